#pragma once

#include <QDialog>
#include <QStringList>

class KNColorPickerButton;
class KNEditorIcon;
class KNQTextDocument;
class KNTilePackageEditorContentEditor;
class QAction;
class QComboBox;
class QFontComboBox;
class QKeyEvent;
class QTextCharFormat;
class QTextDocument;
class QToolBar;
class QToolButton;

namespace Ui {
class KNReportEditorTextEditDialogClass;
}

// The modal rich-text editor of a report text: bold, italic, underline, optional free fonts,
// the package's bullets and pictures, the board miniature and asset creators' pictures. The
// text goes back into the content editor only on Ok. Pictures are editor icons registered in
// the report controller; the icons the closing text no longer needs leave the registry.
class KNReportEditorTextEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNReportEditorTextEditDialog(KNTilePackageEditorContentEditor* editor);
    ~KNReportEditorTextEditDialog() override;

    // Shows the editor's notice page first, then runs the dialog.
    int exec() override;

public Q_SLOTS:
    void resetFont();
    void acceptEditing();
    void cancelEdition();
    void currentCharFormatChanged(const QTextCharFormat& format);
    void actionTriggered(QAction* action);
    void launchCreator();
    void currentFontChanged(const QFont& font);
    void currentFontSizeChanged(const QString& text);
    void fontColorChanged(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A size in the format replaces the text's own in either unit.
    void applyCharFormat(const QTextCharFormat& format);
    // Shows the text with the report font beneath it.
    void showText(const QString& html);
    // The font at the size of that many pixels, or at the size step nearest it where the
    // report font is sized by steps.
    QFont sizedFont(const QFont& font, int pixels) const;
    // What the size box shows for the font: its size in pixels, also for one in points.
    int shownPixelSize(const QFont& font) const;
    // The text as it is compared with the one the dialog opened.
    QString comparableHtml() const;
    // The text as Ok stores it, with free fonts on or off.
    QString storedHtml() const;
    // A text as the dialog shows it: pictures at most 150 wide, no spacers.
    QString shownHtml(QTextDocument* text, bool fontSpans) const;
    // The names of the looks that the stored text has and Ok would not keep, as the report
    // prints them; none for a text this editor wrote.
    QStringList lostLooks(const QString& stored) const;
    // A document that shows the package's pictures.
    static KNQTextDocument* newDocument();
    // Pasted rich text (HTML or markdown) as the dialog shows what it keeps: its tables
    // become lines.
    QString keptForm(const QString& text, Qt::TextFormat format) const;
    void cleanupIcons(bool accepted);
    void insertPicture(bool second);
    void insertBoardMiniature();
    void toggleFreeFonts();
    // Puts the icon's tag at the cursor; an icon without picture is removed again instead.
    bool insertIcon(KNEditorIcon* icon, int maxWidth);
    QComboBox* fragmentBox(const QString& objectName, int kindMask, int group);
    void showFontControls(bool visible);

    bool controlsActive = true;
    // The report's font and colour opening, another editor's text when it names one.
    QString reportFont;
    QString initialHtml;
    // What Ok would have stored for the text as it opened.
    QString initialStoredHtml;
    QStringList initialIconNames;
    QToolBar* toolBar = nullptr;
    QAction* boldAction = nullptr;
    QAction* italicAction = nullptr;
    QAction* underlineAction = nullptr;
    QAction* freeFontsAction = nullptr;
    QAction* pictureAction = nullptr;
    QAction* secondPictureAction = nullptr;
    QAction* resetContentAction = nullptr;
    QAction* fontBoxAction = nullptr;
    QAction* sizeBoxAction = nullptr;
    QAction* boardMiniatureAction = nullptr;
    QAction* colorButtonAction = nullptr;
    QAction* resetFontButtonAction = nullptr;
    QAction* addBulletAction = nullptr;
    QComboBox* pictureBox = nullptr;
    QComboBox* secondPictureBox = nullptr;
    QComboBox* bulletBox = nullptr;
    QComboBox* sizeBox = nullptr;
    QToolButton* resetFontButton = nullptr;
    QFontComboBox* fontBox = nullptr;
    KNColorPickerButton* colorButton = nullptr;
    KNTilePackageEditorContentEditor* editor;
    KNQTextDocument* document = nullptr;
    Ui::KNReportEditorTextEditDialogClass* ui;
};
