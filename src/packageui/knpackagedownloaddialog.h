#pragma once

#include <QDialog>

class KNFileDownloader;
class QTimer;

namespace Ui {
class KNPackageDownloadDialogClass;
}

// The package download manager: fetches the server's package list once the dialog shows
// and hands it to the download table.
class KNPackageDownloadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KNPackageDownloadDialog(QWidget* parent = nullptr);
    ~KNPackageDownloadDialog() override;

public Q_SLOTS:
    void afterUI();
    void fileDownloaded();

private:
    Ui::KNPackageDownloadDialogClass* ui;
    KNFileDownloader* downloader;
    QTimer* startTimer;
};
