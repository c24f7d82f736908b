/*
 * Shows the server's package list once it has been fetched, or a local copy when the settings
 * carry the local-list stamp. The constructor prepares the downloader and a timer; the timer calls
 * afterUI, which starts the download or goes straight to fileDownloaded. Both routes end there,
 * where the list is loaded or the error is shown.
 */
#include "knpackagedownloaddialog.h"

#include "knfiledownloader.h"
#include "knplatform.h"
#include "knsettingsmanager.h"
#include "ui_knpackagedownloaddialog.h"

#include <QFile>
#include <QTimer>
#include <QUrl>

namespace {

// The list reader reads no list larger than this; a larger reply is refused while it arrives.
const qint64 kMaximumListSize = 16 * 1024 * 1024;

QString downloadedListPath()
{
    return KNPlatform::appPath(QStringLiteral("/data/temp/packages.ini"));
}

} // namespace

KNPackageDownloadDialog::KNPackageDownloadDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNPackageDownloadDialogClass)
    , downloader(new KNFileDownloader(nullptr))
    , startTimer(new QTimer(this))
{
    ui->setupUi(this);
    ui->stackedWidget->setCurrentIndex(0);
    QFile::remove(KNPlatform::appPath(QStringLiteral("/data/temp/packages_log.ini")));

    downloader->setMaximumSize(kMaximumListSize);
    connect(downloader, SIGNAL(downloaded()), this, SLOT(fileDownloaded()));

    startTimer->setSingleShot(true);
    // Zero delay fires on the first pass of the event loop, after the constructor has returned.
    startTimer->setInterval(0);
    connect(startTimer, SIGNAL(timeout()), this, SLOT(afterUI()));
    startTimer->start();

    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Tools")));
    setWindowTitle(tr("Package download manager"));
}

KNPackageDownloadDialog::~KNPackageDownloadDialog()
{
    // Created without a parent, so it is deleted by hand; the timer belongs to the dialog and goes
    // with it.
    delete downloader;
    delete ui;
}

void KNPackageDownloadDialog::afterUI()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    if (settings->hasStamp(KNSettingsManager::STAMP_LOCALPACKAGEINIFILE)) {
        fileDownloaded();
        return;
    }
    // Joined without a separator, so the base address has to end with a slash.
    QString request = settings->serverBaseUrl() + QStringLiteral("download.php?PackageList");
    if (settings->hasStamp(KNSettingsManager::STAMP_NOLOGONDOWNLOAD))
        request += QStringLiteral("&NoLog");
    downloader->download(QUrl(request), downloadedListPath());
}

void KNPackageDownloadDialog::fileDownloaded()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const bool local = settings->hasStamp(KNSettingsManager::STAMP_LOCALPACKAGEINIFILE);
    // The local route never starts the downloader, so its result counts only for a download.
    if (!local && !downloader->succeeded()) {
        // The release last seen stays: nothing new was read. The downloader logged the cause.
        QFile::remove(downloadedListPath());
        ui->label->setText(tr("The package list could not be downloaded: %1.\n"
                              "Check your connection and open the package download manager again.")
                               .arg(downloader->errorString()));
        return;
    }
    ui->stackedWidget->setCurrentIndex(1);
    const QString file = local ? settings->developerDir() + QStringLiteral("server/packages.ini") : downloadedListPath();
    ui->listWidget->loadList(file);
    // The release is read after loadList, once the list is in the widget.
    setWindowTitle(tr("Package download manager (server list release : ")
                   + QStringLiteral("%1)").arg(ui->listWidget->release()));
}
