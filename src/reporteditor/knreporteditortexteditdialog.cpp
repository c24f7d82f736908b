#include "knreporteditortexteditdialog.h"

#include "ui_knreporteditortexteditdialog.h"

#include "knassetcreator.h"
#include "knassetcreatordialog.h"
#include "kncolorpickerbutton.h"
#include "kndialogrunner.h"
#include "kneditoricon.h"
#include "knfontandcolor.h"
#include "knhtmltagreader.h"
#include "knimagefragment.h"
#include "knlonglinewrap.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knplaintext.h"
#include "knplatform.h"
#include "knqtextdocument.h"
#include "knreportrichtext.h"
#include "knressourcemanager.h"
#include "kntabledepthguard.h"
#include "kntextbounds.h"
#include "kntextlooks.h"
#include "kntilepackage.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackageressourceprovider.h"
#include "knwarningdialog.h"

#include <QComboBox>
#include <QDebug>
#include <QFontComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Widest picture placed in the text at its own size; wider ones are shown at this width.
constexpr int kShownIconWidth = 150;
constexpr int kNoticeNeverShowId = 2515;
constexpr int kFreeFontsOnNeverAskId = 2517;
constexpr int kFreeFontsOffNeverAskId = 2518;

KNTilePackageReportEditor* controller()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

KNImageFragment* fragmentOf(const QComboBox* box)
{
    return box ? static_cast<KNImageFragment*>(box->currentData(Qt::UserRole).value<void*>()) : nullptr;
}

QString continueTitle()
{
    return KNReportEditorTextEditDialog::tr("Continue ?");
}

bool hasSize(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize)
        || format.hasProperty(QTextFormat::FontSizeAdjustment);
}

void clearSize(QTextCharFormat& format)
{
    format.clearProperty(QTextFormat::FontPixelSize);
    format.clearProperty(QTextFormat::FontPointSize);
    format.clearProperty(QTextFormat::FontSizeAdjustment);
}

// Takes the own size of the text between the cursor's ends away, so that a size given after
// it replaces it whatever its unit: of two sizes of one format, Qt applies the one set later.
// With onlyOutsideSteps, only sizes in pixels or points of text without a size step of its own.
void clearSizes(const QTextCursor& selection, bool onlyOutsideSteps = false)
{
    QTextDocument* document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    struct Span
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Span> spans;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from >= to || format.isImageFormat() || !hasSize(format)
                || (onlyOutsideSteps && format.hasProperty(QTextFormat::FontSizeAdjustment)))
                continue;
            clearSize(format);
            spans.append({from, to, format});
        }
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const Span& span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
    cursor.endEditBlock();
}

// Gives the text the base format beneath its own, as markup opening before it would, and
// to its blocks for what is typed in them; nothing of it can be undone.
void underlayFormat(QTextDocument* document, const QTextCharFormat& base)
{
    if (!base.isValid() || base.properties().isEmpty())
        return;
    struct Span
    {
        int start;
        int end; // -1 for the block's own format
        QTextCharFormat format;
    };
    // Gathered first: formatting merges and splits the fragments being read.
    // A size step scales the report's default font, not the editor's, which is the report
    // font's: the text holds the sizes the steps give in the report instead.
    const QFont reportDefault;
    const QTextCharFormat beneath = withSizeStepResolved(base, reportDefault);
    QList<Span> spans;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCharFormat format = beneath;
        format.merge(block.charFormat());
        spans.append({block.position(), -1, withSizeStepResolved(format, reportDefault)});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            format = beneath;
            format.merge(fragment.charFormat());
            spans.append({fragment.position(), fragment.position() + fragment.length(),
                          withSizeStepResolved(format, reportDefault)});
        }
    }
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    // One change for the layout, however many fragments.
    cursor.beginEditBlock();
    for (const Span& span : spans) {
        cursor.setPosition(span.start);
        if (span.end < 0) {
            cursor.setBlockCharFormat(span.format);
            continue;
        }
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

} // namespace

KNReportEditorTextEditDialog::KNReportEditorTextEditDialog(KNTilePackageEditorContentEditor* editor)
    : QDialog(nullptr)
    , editor(editor)
    , ui(new Ui::KNReportEditorTextEditDialogClass)
{
    ui->setupUi(this);
    toolBar = new QToolBar(this);
    layout()->setMenuBar(toolBar);

    setWindowTitle(tr("Text editor - \"%1\"").arg(editor->displayName()));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Log")));
    // Closed only by Ok or Cancel, which decide what happens to the pictures.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);

    freeFontsAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/fontEdit")), tr("Enable Free Fonts"));
    freeFontsAction->setCheckable(true);
    freeFontsAction->setChecked(editor->fullFont());

    fontBox = new QFontComboBox(this);
    fontBox->setObjectName(QStringLiteral("fontBox"));
    fontBoxAction = toolBar->addWidget(fontBox);

    sizeBox = new QComboBox(this);
    sizeBox->setObjectName(QStringLiteral("sizeBox"));
    sizeBox->setEditable(true);
    sizeBox->setFixedWidth(70);
    sizeBox->setValidator(new QIntValidator(8, 150, sizeBox));
    // A size typed is applied once given (Enter, leaving the box), not at each key: "36" is no
    // 3 on its way. The list keeps its sizes.
    sizeBox->setInsertPolicy(QComboBox::NoInsert);
    sizeBox->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                       QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                       QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                       QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    sizeBoxAction = toolBar->addWidget(sizeBox);

    colorButton = new KNColorPickerButton;
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedWidth(32);
    colorButtonAction = toolBar->addWidget(colorButton);

    resetFontButton = new QToolButton(this);
    resetFontButton->setObjectName(QStringLiteral("resetFontButton"));
    resetFontButton->setFixedWidth(32);
    resetFontButton->setIcon(QIcon(QStringLiteral(":/Korvane/Refresh")));
    resetFontButtonAction = toolBar->addWidget(resetFontButton);
    connect(resetFontButton, SIGNAL(released()), this, SLOT(resetFont()));
    showFontControls(editor->fullFont());

    toolBar->addSeparator();
    boldAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/BoldV2")), QStringLiteral("Bold"));
    boldAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    boldAction->setCheckable(true);
    italicAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/ItalicV2")), QStringLiteral("Italic"));
    italicAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    italicAction->setCheckable(true);
    underlineAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/UnderlineV2")), QStringLiteral("Underline"));
    underlineAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    underlineAction->setCheckable(true);

    bulletBox = fragmentBox(QStringLiteral("bulletBox"), KNImageFragment::KIND_BULLET, -1);
    if (bulletBox) {
        toolBar->addSeparator();
        toolBar->addWidget(bulletBox);
        addBulletAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/Current")), QStringLiteral("Add Bullet"));
    }
    connect(toolBar, SIGNAL(actionTriggered(QAction*)), this, SLOT(actionTriggered(QAction*)));

    if (editor->flag(KNTilePackageEditorContentEditor::FLAG_ADD_MINIBOARD)) {
        toolBar->addSeparator();
        boardMiniatureAction =
            toolBar->addAction(QIcon(QStringLiteral(":/Korvane/Grid02")), QStringLiteral("Add board miniature"));
    }

    connect(fontBox, SIGNAL(currentFontChanged(QFont)), this, SLOT(currentFontChanged(QFont)));
    connect(sizeBox, SIGNAL(textActivated(QString)), this, SLOT(currentFontSizeChanged(QString)));
    connect(sizeBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (sizeBox->lineEdit()->isModified())
            currentFontSizeChanged(sizeBox->currentText());
    });
    connect(colorButton, SIGNAL(colorSelected(QColor)), this, SLOT(fontColorChanged(QColor)));

    pictureBox = fragmentBox(QStringLiteral("pictureBox"), KNImageFragment::KIND_PICTURE, 0);
    secondPictureBox = fragmentBox(QStringLiteral("secondPictureBox"), KNImageFragment::KIND_PICTURE, 1);
    if (pictureBox || secondPictureBox)
        toolBar->addSeparator();
    if (pictureBox) {
        toolBar->addWidget(pictureBox);
        pictureAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/Paint")), tr("Insert picture"));
    }
    if (secondPictureBox) {
        toolBar->addWidget(secondPictureBox);
        secondPictureAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/Paint")), tr("Insert picture"));
    }

    toolBar->addSeparator();
    for (KNAssetCreator* creator : editor->assetCreators()) {
        // A name of the editor's list that no creator answers.
        if (!creator)
            continue;
        auto* button = new QToolButton;
        connect(button, SIGNAL(released()), this, SLOT(launchCreator()));
        button->setObjectName(creator->guid());
        toolBar->addWidget(button);
        button->setIcon(QIcon(*creator->iconPixmap()));
        button->setToolTip(KNPlainText::tip(creator->name()));
    }

    toolBar->addSeparator();
    resetContentAction = toolBar->addAction(QIcon(QStringLiteral(":/Korvane/Refresh")), QStringLiteral("Reset content"));

    // A package with many pictures and creators would otherwise hide its last tools.
    resize(qMax(width(), toolBar->sizeHint().width() + layout()->contentsMargins().left()
                             + layout()->contentsMargins().right()),
           height());

    connect(ui->textEdit, SIGNAL(currentCharFormatChanged(QTextCharFormat)), this,
            SLOT(currentCharFormatChanged(QTextCharFormat)));

    // The stored text is read apart; the box's document gets the form it is shown in.
    const std::unique_ptr<KNQTextDocument> stored(newDocument());
    stored->setHtml(KNTextBounds::markup(editor->valueText(QString()), editor->textOwner()));
    // A report font sized by a size step gives its step to the whole text, and Qt applies a
    // step over any size in pixels or points: the report prints such sizes at the font's.
    reportFont = editor->font();
    if (openingCharFormat(reportFont).hasProperty(QTextFormat::FontSizeAdjustment)) {
        QTextCursor whole(stored.get());
        whole.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        clearSizes(whole, true);
        // Sizes typed or picked are printed at the nearest step.
        QStringList steps;
        for (int step = -2; step <= 4; ++step) {
            const QString shown = QString::number(shownPixelSize(fontOfSizeStep(step, QFont())));
            if (!steps.contains(shown))
                steps << shown;
        }
        sizeBox->setToolTip(tr("This report's font comes in size steps: a size typed or picked prints at the nearest "
                               "of %1 px.")
                                .arg(steps.join(QStringLiteral(", "))));
    }
    // The text is edited in the form it is stored in, where tables are lines of their cells.
    ui->tablesLabel->setVisible(KNTableDepthGuard::depth(stored.get()) > 0);
    KNTextBounds::limit(stored.get(), editor->textOwner());
    // The box gets its document empty: it gives a document its own wrap mode, which laid a long
    // run of the text out word by word, for seconds, before the long-line wrap took it back.
    // The text comes in later, as the wrap follows each change.
    document = newDocument();
    ui->textEdit->setDocument(document);
    KNLongLineWrap::keep(document);
    ui->textEdit->setRichTextConverter(
        [this](const QString& text, Qt::TextFormat format) { return keptForm(text, format); });

    QPalette palette = ui->textEdit->palette();
    palette.setColor(QPalette::Base, editor->backgroundColor());
    ui->textEdit->setPalette(palette);
    // A reference to another editor's text opens with that text (reportFont).
    const KNFontAndColor base = fontAndColorFromHtml(reportFont);
    // A size step leaves the font's size unmarked as its own, which the widget would then
    // take from the dialog's font.
    QFont shownFont = base.font;
    if (shownFont.pixelSize() > 0)
        shownFont.setPixelSize(shownFont.pixelSize());
    else
        shownFont.setPointSizeF(shownFont.pointSizeF());
    ui->textEdit->setFont(shownFont);
    ui->textEdit->setTextColor(base.color);
    ui->textEdit->setStyleSheet(QStringLiteral("QTextEdit{color:rgb(%1,%2,%3);}")
                                    .arg(base.color.red())
                                    .arg(base.color.green())
                                    .arg(base.color.blue()));

    // Icons show at most 150 wide and without their spacers while edited; Ok stores them
    // again at their own sizes. The text takes the report's font as the font's markup would
    // give it, without the markup itself: its tables or words never become the text's.
    // Read under the box's font, as the text was when the box held it.
    stored->setDefaultFont(document->defaultFont());
    const QString shown = shownHtml(stored.get(), true);
    qDebug().noquote() << "INIT TEXT EDITOR, HTML IS : " + shown;
    showText(shown);
    ui->textEdit->moveCursor(QTextCursor::Start);

    initialIconNames = editorIconNames(document);
    initialHtml = comparableHtml();
    initialStoredHtml = storedHtml();
    // Before any change, the text says what of it an edit would lose.
    const QStringList lost = lostLooks(editor->valueText(QString()));
    ui->looksLabel->setVisible(!lost.isEmpty());
    if (!lost.isEmpty())
        ui->looksLabel->setText(tr("This text holds %1, which this editor cannot keep: it shows them otherwise than "
                                   "the report prints them. Ok keeps the text as it was unless you change it; once it "
                                   "is changed, they are lost.")
                                    .arg(lost.join(QStringLiteral(", "))));

    connect(ui->okButton, SIGNAL(released()), this, SLOT(acceptEditing()));
    connect(ui->cancelButton, SIGNAL(released()), this, SLOT(cancelEdition()));
}

KNReportEditorTextEditDialog::~KNReportEditorTextEditDialog()
{
    // The text edit uses the document until it is gone.
    delete ui->textEdit;
    delete document;
    delete ui;
}

int KNReportEditorTextEditDialog::exec()
{
    KNWarningDialog notice;
    notice.setOkOnly();
    notice.setSearchPath(KNPlatform::appPath(QStringLiteral("data/html/images")));
    notice.execPage(QStringLiteral("editor_wysiwig"), kNoticeNeverShowId);
    // A test answers the dialog in place of its event loop.
    return KNDialogRunner::hasRunner() ? KNDialogRunner::exec(this) : QDialog::exec();
}

void KNReportEditorTextEditDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter in a box of the toolbar ends what was typed there, which the box applies; the
    // dialog would take it for Ok. Back in the text, the user goes on writing.
    QWidget* focus = focusWidget();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focus && toolBar->isAncestorOf(focus)) {
        event->accept();
        auto* box = qobject_cast<QComboBox*>(focus);
        if (!box)
            box = qobject_cast<QComboBox*>(focus->parentWidget());
        if (box && box->isEditable())
            ui->textEdit->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

QComboBox* KNReportEditorTextEditDialog::fragmentBox(const QString& objectName, int kindMask, int group)
{
    KNTilePackageReportEditor* report = controller();
    if (!report)
        return nullptr;
    QList<KNImageFragment*> fragments;
    for (KNImageFragment* fragment : report->textEditorFragments(kindMask)) {
        if (group < 0 || fragment->isSecondPictureList() == (group == 1))
            fragments << fragment;
    }
    if (fragments.isEmpty())
        return nullptr;
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    if (group >= 0)
        box->setMinimumWidth(250);
    for (KNImageFragment* fragment : fragments)
        box->addItem(QIcon(fragment->pixmap()), fragment->name(), QVariant::fromValue<void*>(fragment));
    box->model()->sort(0, Qt::AscendingOrder);
    box->setCurrentIndex(0);
    return box;
}

void KNReportEditorTextEditDialog::showFontControls(bool visible)
{
    fontBoxAction->setVisible(visible);
    sizeBoxAction->setVisible(visible);
    colorButtonAction->setVisible(visible);
    resetFontButtonAction->setVisible(visible);
    if (!visible)
        ui->sizeNoteLabel->hide();
}

void KNReportEditorTextEditDialog::applyCharFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const bool size = hasSize(format);
    if (size)
        clearSizes(cursor);
    cursor.mergeCharFormat(format);
    if (size && !ui->textEdit->textCursor().hasSelection()) {
        QTextCharFormat typed = ui->textEdit->currentCharFormat();
        clearSize(typed);
        typed.merge(format);
        ui->textEdit->setCurrentCharFormat(typed);
        return;
    }
    ui->textEdit->mergeCurrentCharFormat(format);
}

void KNReportEditorTextEditDialog::showText(const QString& html)
{
    ui->textEdit->setHtml(html);
    underlayFormat(document, openingCharFormat(reportFont));
}

QFont KNReportEditorTextEditDialog::sizedFont(const QFont& font, int pixels) const
{
    QFont sized = font;
    // Under a report font sized by an HTML step only steps reach the report.
    if (openingCharFormat(reportFont).hasProperty(QTextFormat::FontSizeAdjustment)) {
        QFont typed = font;
        typed.setPixelSize(pixels);
        const QFont reportDefault;
        const QFont step = fontOfSizeStep(nearestSizeStep(typed, reportDefault), reportDefault);
        if (step.pointSizeF() > 0)
            sized.setPointSizeF(step.pointSizeF());
        else
            sized.setPixelSize(step.pixelSize());
        return sized;
    }
    sized.setPixelSize(pixels);
    return sized;
}

int KNReportEditorTextEditDialog::shownPixelSize(const QFont& font) const
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return qRound(font.pointSizeF() * ui->textEdit->logicalDpiY() / 72.0);
}

void KNReportEditorTextEditDialog::currentFontChanged(const QFont& font)
{
    if (!controlsActive)
        return;
    QTextCharFormat format;
    format.setFont(sizedFont(font, sizeBox->currentText().toInt()), QTextCharFormat::FontPropertiesAll);
    applyCharFormat(format);
}

void KNReportEditorTextEditDialog::currentFontSizeChanged(const QString& text)
{
    if (!controlsActive)
        return;
    sizeBox->lineEdit()->setModified(false);
    const int size = text.toInt();
    // A box emptied has no size to apply.
    if (size <= 0)
        return;
    const QFont sized = sizedFont(QFont(), size);
    QTextCharFormat format;
    if (sized.pixelSize() > 0)
        format.setProperty(QTextFormat::FontPixelSize, sized.pixelSize());
    else
        format.setFontPointSize(sized.pointSizeF());
    applyCharFormat(format);
    // The box shows the size the report prints; where that is another, the line below the text
    // says why.
    const int printed = shownPixelSize(sized);
    controlsActive = false;
    sizeBox->setCurrentText(QString::number(printed));
    controlsActive = true;
    ui->sizeNoteLabel->setVisible(printed != size);
    if (printed != size)
        ui->sizeNoteLabel->setText(tr("%1 px prints as %2 px: this report's font comes in size steps, and %2 px is "
                                      "the nearest of them.")
                                       .arg(size)
                                       .arg(printed));
}

void KNReportEditorTextEditDialog::fontColorChanged(const QColor& color)
{
    if (!controlsActive)
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    applyCharFormat(format);
}

void KNReportEditorTextEditDialog::resetFont()
{
    ui->sizeNoteLabel->hide();
    controlsActive = false;
    const KNFontAndColor base = fontAndColorFromHtml(reportFont);
    sizeBox->setCurrentText(QString::number(shownPixelSize(base.font)));
    fontBox->setCurrentFont(base.font);
    colorButton->setColor(base.color);
    // The report font's size in its own unit: a size in points stays one.
    QTextCharFormat format;
    format.setForeground(QBrush(base.color));
    format.setFont(base.font, QTextCharFormat::FontPropertiesAll);
    applyCharFormat(format);
    controlsActive = true;
}

void KNReportEditorTextEditDialog::currentCharFormatChanged(const QTextCharFormat& format)
{
    const QFont font = format.font();
    boldAction->setChecked(font.bold());
    italicAction->setChecked(font.italic());
    underlineAction->setChecked(font.underline());
    controlsActive = false;
    fontBox->setCurrentFont(font);
    sizeBox->setCurrentText(QString::number(shownPixelSize(font)));
    colorButton->setColor(format.foreground().color());
    controlsActive = true;
}

void KNReportEditorTextEditDialog::actionTriggered(QAction* action)
{
    if (!action)
        return;
    if (action == freeFontsAction) {
        toggleFreeFonts();
    } else if (action == resetContentAction) {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, continueTitle(),
            tr("This will reset the bloc, do you want to continue? All your work will be lost."),
            KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0);
        // The pictures stay registered until the dialog closes, which sorts them out.
        if (answer != KNMessageBox::MB_NO)
            ui->textEdit->setHtml(QString());
    } else if (action == addBulletAction) {
        if (const KNImageFragment* fragment = fragmentOf(bulletBox)) {
            ui->textEdit->textCursor().insertHtml(
                QStringLiteral("<img") + KNHtmlTagReader::sourceAttribute(QStringLiteral("ed_bullet:") + fragment->guid())
                + QStringLiteral(" height=16>"));
        }
    } else if (action == boardMiniatureAction) {
        insertBoardMiniature();
    } else if (action == boldAction) {
        QTextCharFormat format;
        format.setFontWeight(boldAction->isChecked() ? QFont::Bold : QFont::Normal);
        applyCharFormat(format);
    } else if (action == italicAction) {
        QTextCharFormat format;
        format.setFontItalic(italicAction->isChecked());
        applyCharFormat(format);
    } else if (action == underlineAction) {
        QTextCharFormat format;
        format.setFontUnderline(underlineAction->isChecked());
        applyCharFormat(format);
    } else if (action == pictureAction) {
        insertPicture(false);
    } else if (action == secondPictureAction) {
        insertPicture(true);
    }
}

bool KNReportEditorTextEditDialog::insertIcon(KNEditorIcon* icon, int maxWidth)
{
    KNTilePackageReportEditor* report = controller();
    if (!icon->fragment()) {
        if (report)
            report->removeEditorIcon(icon->name());
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Picture missing"),
                                  tr("The picture could not be made, so nothing was inserted. Check the report "
                                     "package's pictures and try again."),
                                  KNMessageBox::MB_OK, 0);
        return false;
    }
    const QSize size = icon->pictureSize().width() > maxWidth ? QSize(maxWidth, -1) : QSize(-1, -1);
    ui->textEdit->textCursor().insertHtml(icon->imgTag(size));
    return true;
}

void KNReportEditorTextEditDialog::insertPicture(bool second)
{
    KNImageFragment* fragment = fragmentOf(second ? secondPictureBox : pictureBox);
    KNTilePackageReportEditor* report = controller();
    if (!fragment || !report)
        return;
    KNEditorIcon* icon = report->createEditorIcon();
    icon->setFragment(fragment);
    icon->setEditorName(editor->guid());
    insertIcon(icon, kShownIconWidth);
}

void KNReportEditorTextEditDialog::insertBoardMiniature()
{
    KNTilePackageReportEditor* report = controller();
    if (!report)
        return;
    KNEditorIcon* icon = report->createEditorIcon();
    icon->setFragment(report->miniBoardFragment());
    icon->setEditorName(editor->guid());
    icon->setType(KNEditorIcon::TYPE_BOARD_MINIATURE);
    insertIcon(icon, kShownIconWidth);
}

void KNReportEditorTextEditDialog::launchCreator()
{
    KNTilePackageReportEditor* report = controller();
    KNAssetCreator* creator = report && sender() ? report->assetCreator(sender()->objectName()) : nullptr;
    if (!creator)
        return;
    KNAssetCreatorDialog dialog(creator);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    KNEditorIcon* icon = dialog.editorIcon();
    if (!icon)
        return;
    icon->setEditorName(editor->guid());
    insertIcon(icon, icon->maxWidth());
}

void KNReportEditorTextEditDialog::toggleFreeFonts()
{
    const bool on = freeFontsAction->isChecked();
    const int buttons = KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK;
    if (on) {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, continueTitle(),
            tr("The default fonts are designed to closely match the game's original mission reports. You can "
               "customize them, but this will create a clear visual break from the original material.\nCustom fonts "
               "are not saved with the project and must be provided separately.\n"),
            buttons, kFreeFontsOnNeverAskId);
        if (answer == KNMessageBox::MB_NO) {
            freeFontsAction->setChecked(false);
            return;
        }
    } else {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, continueTitle(),
            tr("If you continue, all custom font changes will be removed and the original fonts will be restored."),
            buttons, kFreeFontsOffNeverAskId);
        if (answer == KNMessageBox::MB_NO) {
            freeFontsAction->setChecked(true);
            return;
        }
        showText(shownHtml(document, false));
    }
    showFontControls(freeFontsAction->isChecked());
}

void KNReportEditorTextEditDialog::acceptEditing()
{
    const bool freeFonts = freeFontsAction->isChecked();
    const QString text = storedHtml();
    const bool samePictures = editorIconNames(document) == initialIconNames;
    // The stored text may hold what the editor does not show (tables, links, font spans while
    // free fonts are off): unless the edit changed what Ok stores, it stays whole.
    if (text != initialStoredHtml || !samePictures)
        editor->setValue(QVariant(text));
    editor->setFullFont(freeFonts);
    cleanupIcons(true);
    // Any other set of pictures, also one replaced by another, changes the inline items.
    if (!samePictures)
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED, this, QVariant(),
                                                  true);
    accept();
}

void KNReportEditorTextEditDialog::cancelEdition()
{
    if (comparableHtml() == initialHtml) {
        reject();
        return;
    }
    const int answer = KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, continueTitle(),
                                                 tr("Content has changed. Continue?"),
                                                 KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0);
    if (answer == KNMessageBox::MB_NO)
        return;
    cleanupIcons(false);
    reject();
}

QString KNReportEditorTextEditDialog::comparableHtml() const
{
    return documentToHtml(document, DTH_ICON_ATTRIBUTES, QSize(-1, -1), QString(), QString());
}

QString KNReportEditorTextEditDialog::storedHtml() const
{
    // Without free fonts the text can take no new size, family or colour: they are hidden,
    // taken out of pasted text and out of the text when free fonts are turned off. What the
    // text still shows came with the stored text and is kept, or the report would print the
    // word otherwise than shown. The report font is read before the text in both modes, so
    // a word taken out of its bold, say, is written as such.
    return documentToHtml(document, DTH_ICON_ATTRIBUTES, QSize(-1, -1), editor->extraImageStyle(), reportFont);
}

QString KNReportEditorTextEditDialog::shownHtml(QTextDocument* text, bool fontSpans) const
{
    // Words of no size or colour of their own after a span of another take the report font's,
    // as in the report, where the text follows the report font. A size step would scale the
    // editor's font, which is the report font, where the report scales its default font: the
    // text takes the sizes the steps give in the report.
    return documentToHtml(text,
                          DTH_ICON_MAX_WIDTH | DTH_NO_SPACERS | DTH_STEPS_AS_SIZES | (fontSpans ? 0 : DTH_NO_FONT_SPANS),
                          QSize(kShownIconWidth, 0), QString(), reportFont);
}

QStringList KNReportEditorTextEditDialog::lostLooks(const QString& stored) const
{
    // What Ok writes of the text as it opened, against the text itself, both as the report reads
    // them; written by this editor, they are the same.
    if (stored == initialStoredHtml)
        return {};
    const std::unique_ptr<KNQTextDocument> printed(newDocument());
    KNTextBounds::read(printed.get(), bulletsToTables(reportFont + stored), editor->textOwner());
    const std::unique_ptr<KNQTextDocument> kept(newDocument());
    KNTextBounds::read(kept.get(), bulletsToTables(reportFont + initialStoredHtml), editor->textOwner());
    QStringList names;
    for (const KNTextLooks::Look look : KNTextLooks(printed.get()).differences(KNTextLooks(kept.get()))) {
        // The notice of tables says what becomes of them: lines of their cells' text.
        const bool ofTables = look == KNTextLooks::Tables || look == KNTextLooks::Words;
        if (!ofTables || !ui->tablesLabel->isVisibleTo(this))
            names << KNTextLooks::name(look);
    }
    return names;
}

KNQTextDocument* KNReportEditorTextEditDialog::newDocument()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    auto* text = new KNQTextDocument;
    text->setRessourceProvider(package ? package->ressourceProvider() : nullptr);
    return text;
}

QString KNReportEditorTextEditDialog::keptForm(const QString& text, Qt::TextFormat format) const
{
    // Read as a stored text is, so that a deep paste is bounded before it is laid out.
    const std::unique_ptr<KNQTextDocument> pasted(newDocument());
    if (format == Qt::MarkdownText)
        pasted->setMarkdown(text);
    else
        pasted->setHtml(KNTextBounds::markup(text, editor->textOwner()));
    KNTextBounds::limit(pasted.get(), editor->textOwner());
    return shownHtml(pasted.get(), freeFontsAction->isChecked());
}

void KNReportEditorTextEditDialog::cleanupIcons(bool accepted)
{
    KNTilePackageReportEditor* report = controller();
    if (!report)
        return;
    const QStringList current = editorIconNames(document);
    const QStringList& kept = accepted ? current : initialIconNames;
    const QStringList& candidates = accepted ? initialIconNames : current;
    for (const QString& name : candidates) {
        if (kept.contains(name))
            continue;
        // A picture copied within the text names its icon twice, and a pasted one may name an
        // icon that was never registered.
        KNEditorIcon* icon = report->findEditorIcon(name);
        if (!icon)
            continue;
        if (icon->fragment() && icon->fragment()->kind() == KNImageFragment::KIND_CREATED)
            report->removeImageFragment(icon->fragment(), true);
        report->removeEditorIcon(name);
    }
}
