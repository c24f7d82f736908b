#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>

class QStatusBar;

namespace Ui {
class KNPictureExportDialogClass;
}

// Turns the current board into a picture file or a clipboard picture: a preview drawn with
// the chosen levels on the chosen background, the picture size (optionally locked to the
// board's ratio), the format and the compression. The choices are the project's export
// configuration; they are read when the dialog opens and stored when it is destroyed.
class KNPictureExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNPictureExportDialog(QWidget* parent);
    ~KNPictureExportDialog() override;

public Q_SLOTS:
    void toolButtonReleased();
    void buttonReleased();
    void somethingChanged();
    void sizeChanged(int value);
    void currentIndexChanged(int index);
    void colorChanged(QString key, QColor color);

private:
    void buildSizeRows();
    void buildLevelRows();
    void buildImageRows();
    void refreshPreview();
    // The picture at the size of the size fields, scaled from the preview; null when there is
    // no preview or the size is too large to hold.
    QPixmap exportPixmap();
    void exportPicture();
    void chooseFile();
    void openPicture();
    void openFolder();
    void copyToClipboard();
    void updateFileName();
    void storeConfiguration();
    QString fileName() const;
    void showStatus(const QString& text);
    void showError(const QString& text);

    Ui::KNPictureExportDialogClass* ui;
    QPixmap* preview = nullptr;
    bool ready = false;
    QStatusBar* statusBar = nullptr;
};
