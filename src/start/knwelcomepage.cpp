/*
 * Builds the start page and turns clicks on its tiles, update button and recent-file table into
 * dialogs, web pages or project loads. The constructor fills the widgets and arms a timer; the
 * timer sends the version request, and the reply sets the update frame and the mark on the
 * download tile. Package list releases pass through the settings: the reply stores the server's
 * number, and closing the download dialog copies it as seen. Messages about changed files or
 * packages rebuild the table at once or leave a flag for the next show.
 */
#include "knwelcomepage.h"

#include "ui_knwelcomepage.h"

#include "kndialogrunner.h"
#include "knfiledownloader.h"
#include "knfileopendialog.h"
#include "knlinks.h"
#include "knlogdisplaydialog.h"
#include "knmessagebox.h"
#include "knnewfiledialogv2.h"
#include "knpackagedownloaddialog.h"
#include "knpackagemanager.h"
#include "knpackmanagmentdialog.h"
#include "knplaintext.h"
#include "knplatform.h"
#include "knrecentfilewidget.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "knversion.h"
#include "knwhatsnewdialog.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTimer>

namespace {

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

KNSaveState* document()
{
    return KNRessourceManager::instance()->saveState();
}

// The dialog lives on the stack without a parent, so it is destroyed when exec returns, and its
// result is dropped.
template <typename Dialog>
void runDialog()
{
    Dialog dialog(nullptr);
    KNDialogRunner::exec(&dialog);
}

} // namespace

KNWelcomePage::KNWelcomePage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KNWelcomePageClass)
    , afterUiTimer(new QTimer)
    , logo(nullptr)
    , versionDownloader(new KNFileDownloader)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("welcome_page"));

    ui->titleLabel->setText(QStringLiteral(VELMORA_NAME));
    // The title's display face is seldom installed: fall back to a serif that is.
    if (!QFontDatabase::families().contains(QStringLiteral("Cooper Black"))) {
        QFont title = ui->titleLabel->font();
        title.setFamilies({QStringLiteral("Cooper Black"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
        title.setBold(true);
        ui->titleLabel->setFont(title);
    }
    ui->byLabel->setText(tr("A board editor for tile-based board games, by Ostravo."));

    logo = new QPixmap(QPixmap(QStringLiteral(":/Images/Logo")).scaledToWidth(130, Qt::SmoothTransformation));
    ui->pictureLabel->setPixmap(logo);

    if (!settings()->isAdminMode())
        ui->gettingStartedManagePackage->hide();
    ui->updateFrame->hide();
    ui->iconUpdateLabel->setPixmap(QPixmap(QStringLiteral(":/Korvane/Refresh_24")));
    connect(ui->updateButton, &QPushButton::released, this, &KNWelcomePage::gettingStarted);

    // One row per tile. A new tile needs a row here and a branch in gettingStarted, since that
    // shared slot ignores a sender it does not know.
    const struct {
        KNGettingtartedWidget* tile;
        QString title;
        QString description;
        const char* icon;
    } tiles[] = {
        {ui->gettingStartedNewProject, tr("New project"), tr("Choose a package and create a new project."), ":/Korvane/New"},
        {ui->gettingStartedOpenFileWidget, tr("Open project"), tr("Open a project (.knv) file."), ":/Korvane/Open"},
        {ui->gettingStartedDownloadPackage, tr("Download new packages"), tr("Get new packages for your favorites games."),
         ":/Korvane/find_file"},
        {ui->gettingStartedManagePackage, tr("Manage packages"), tr("Manage packages (import, remove, check, ...)."),
         ":/Korvane/manage_package"},
        {ui->gettingStartedShowLog, tr("Open Log"), tr("Display log."), ":/Korvane/Log"},
        {ui->gettingStartedSettings, tr("Settings"), tr("Display the current settings."), ":/Korvane/tools02"},
        {ui->gettingStartedVLMForum, tr("Velmora - Facebook"), tr("Visit the Velmora Facebook page"), ":/Images/brind_60"},
        {ui->gettingStartedOstravoYTChannel, tr("Ostravo"), tr("Visit the Ostravo youtube channel."), ":/Images/ostravo_60"},
        {ui->gettingStartedLastNews, tr("Last news"), tr("Display the lastest news"), ":/Korvane/News"},
    };
    for (const auto& entry : tiles) {
        entry.tile->setTitle(entry.title);
        entry.tile->setDescription(entry.description);
        entry.tile->setIcon(new QPixmap(QString::fromLatin1(entry.icon)));
        // The empty qOverload picks the mouseReleaseEvent without arguments, not the event handler
        // of the same name.
        connect(entry.tile, qOverload<>(&KNGettingtartedWidget::mouseReleaseEvent), this, &KNWelcomePage::gettingStarted);
    }

    refreshRecentFiles();
    ui->recentFilesTableWidget->setStyleSheet(
        QStringLiteral("QTableWidget {background-color: transparent; gridline-color: ")
        + settings()->color(KNSettingsManager::SET_TABLEGRIDLINECOLOR).name()
        + QStringLiteral(";}QHeaderView::section {background-color: transparent;}QHeaderView {background-color: "
                         "transparent;}QTableCornerButton::section {background-color: transparent;}"
                         "QTableView::item:selected{ background-color : ")
        + settings()->color(KNSettingsManager::SET_TABLESELECTIONCOLOR).name() + QStringLiteral("; selection-color : #000000;}"));
    connect(ui->recentFilesTableWidget, &QTableWidget::cellDoubleClicked, this, &KNWelcomePage::cellDoubleClicked);
    connect(ui->recentFilesTableWidget, &QTableWidget::cellClicked, this, &KNWelcomePage::cellClicked);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNWelcomePage::message);

    // A zero interval fires once the event loop runs, so after this constructor has returned. That
    // is why the timer may start before the downloader's signal is connected below.
    afterUiTimer->setSingleShot(true);
    afterUiTimer->setInterval(0);
    connect(afterUiTimer, &QTimer::timeout, this, &KNWelcomePage::afterUI);
    afterUiTimer->start();

    // The reply is outside data: a few KiB hold every field we read.
    versionDownloader->setMaximumSize(MAX_VERSION_REPLY);
    connect(versionDownloader, &KNFileDownloader::downloaded, this, &KNWelcomePage::versionDownloaded);
}

// Cutting off the message manager first keeps message() from running on a half-destroyed page.
// Deleting ui frees only the struct of pointers; the widgets are children of the page and go with
// the QWidget base.
KNWelcomePage::~KNWelcomePage()
{
    disconnect(KNMessageManager::instance(), nullptr, this, nullptr);
    delete versionDownloader;
    delete afterUiTimer;
    delete ui;
    delete logo;
}

void KNWelcomePage::refreshRecentFiles()
{
    // Cleared before the rebuild, so a change reported while it runs can set the flag again and is
    // not lost.
    recentFilesStale = false;
    ui->recentFilesTableWidget->refresh();
}

void KNWelcomePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), settings()->color(KNSettingsManager::SET_WELCOMEBACKGROUNDCOLOR));
}

void KNWelcomePage::message(KNMessageManager::_Message code, const QVariant&)
{
    if (code != KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED && code != KNMessageManager::MSG_RECENT_FILES_CHANGED)
        return;
    // A pin on one of this table's rows has rebuilt the table already.
    auto* from = qobject_cast<QWidget*>(KNMessageManager::instance()->sender());
    // Only a recent-files message is skipped this way; a package change rebuilds the table whoever
    // sent it. A sender that is no widget leaves from null, and the table is refreshed as usual.
    if (code == KNMessageManager::MSG_RECENT_FILES_CHANGED && from && ui->recentFilesTableWidget->isAncestorOf(from))
        return;
    // Each row reads its project file: a page the editor hides catches up once shown again,
    // rather than at every save.
    if (isVisible())
        refreshRecentFiles();
    else
        recentFilesStale = true;
}

void KNWelcomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events also come when a minimized window is restored; the flag keeps those from
    // rebuilding a current table.
    if (recentFilesStale)
        refreshRecentFiles();
}

void KNWelcomePage::afterUI()
{
    // The file name is appended as is, so the base URL has to end in a slash.
    versionDownloader->download(QUrl(settings()->serverBaseUrl() + QStringLiteral("version.php")), QString());
}

// Reads a comma-separated reply: build, version text, package list release. With "123,4.5,7" the
// build is above 122, so the frame shows 4.5, and 7 is stored as the server's list release.
void KNWelcomePage::versionDownloaded()
{
    QStringList fields = QString::fromUtf8(versionDownloader->data().left(MAX_VERSION_REPLY)).split(QLatin1Char(','));
    // split gives at least one field, so the two zeros make at(1) and at(2) valid for any reply.
    // An empty reply reads as build 0 and release 0: no frame appears and the tile's mark is
    // cleared.
    fields << QStringLiteral("0") << QStringLiteral("0");
    const int build = fields.at(0).trimmed().toInt();
    if (build > BUILD_NUMBER) {
        // The version text comes from the server.
        KNPlainText::showAsWritten(ui->updateLabel);
        ui->updateLabel->setText(tr("A new version (") + fields.at(1) + tr(") is available."));
        ui->updateFrame->show();
    }
    settings()->setValue(KNSettingsManager::SET_SERVERPACKAGELISTRELEASE, fields.at(2).trimmed().toInt());
    updatePackageListStatus();
}

void KNWelcomePage::updatePackageListStatus()
{
    // A missing setting or an unreadable field reads as 0, so a server release of 0 counts as
    // unknown and clears the mark. Otherwise a difference in either direction sets it: seen 5 and
    // server 7 show the warning, seen 7 and server 7 remove it.
    const int seen = settings()->value(KNSettingsManager::SET_PACKAGELISTRELEASE).toInt();
    const int server = settings()->value(KNSettingsManager::SET_SERVERPACKAGELISTRELEASE).toInt();
    if (server == 0 || server == seen)
        ui->gettingStartedDownloadPackage->setStatusIcon(nullptr);
    else
        ui->gettingStartedDownloadPackage->setStatusIcon(new QPixmap(QStringLiteral(":/Korvane/Warning")));
}

void KNWelcomePage::cellDoubleClicked(int row, int)
{
    // The row's widget sits in column 0, whichever column was clicked. The cast gives null for a
    // row without one, and the click is ignored.
    const auto* widget = qobject_cast<KNRecentFileWidget*>(ui->recentFilesTableWidget->cellWidget(row, 0));
    if (!widget)
        return;
    if (widget->isDonation())
        KNPlatform::openUrl(KNLinks::donationUrl());
    else if (widget->fileMissing())
        document()->offerRemoveRecentFile(widget->path(), tr("File has been removed or is currently inaccessible."));
    else
        document()->openOrClear(widget->path(), KNSaveState::OPEN_ADD_RECENT | KNSaveState::OPEN_SET_FILE_NAME, false);
}

// A single click acts only on the donation row; project rows wait for the double click. With the
// roll stamp set, the click sets the row's labels instead of opening the page.
void KNWelcomePage::cellClicked(int row, int)
{
    auto* widget = qobject_cast<KNRecentFileWidget*>(ui->recentFilesTableWidget->cellWidget(row, 0));
    if (!widget || !widget->isDonation())
        return;
    if (settings()->hasStamp(KNSettingsManager::STAMP_ROLLDONATIONBANNER))
        widget->setDonnationLabels();
    else
        KNPlatform::openUrl(KNLinks::donationUrl());
}

void KNWelcomePage::gettingStarted()
{
    // sender() is set only while a signal is being delivered, so this slot has to be reached
    // through a connection; a plain call matches no branch.
    QObject* from = sender();
    if (from == ui->gettingStartedSettings) {
        runDialog<KNSettingsDialog>();
    } else if (from == ui->gettingStartedNewProject) {
        QList<KNTilePackage*> games;
        KNPackageManager::instance()->games(games, true);
        if (games.isEmpty()) {
            // Any answer but No opens the downloader. Either way the slot ends here, even if a
            // package was just installed, so the user has to click New project again.
            if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("No packages."),
                                          tr("No packages found. Launch the downloader instead?"),
                                          KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
                != KNMessageBox::MB_NO)
                runDialog<KNPackageDownloadDialog>();
            return;
        }
        KNNewFileDialogV2 dialog(nullptr);
        // The path is read from the dialog after it closes, which runDialog would not allow. A
        // cancelled dialog leaves the current document alone.
        if (KNDialogRunner::exec(&dialog) == QDialog::Accepted)
            document()->openOrClear(dialog.projectPath(),
                                    KNSaveState::OPEN_ASK_IF_MODIFIED | KNSaveState::OPEN_SELECT_MODEL | KNSaveState::OPEN_NEW_PROJECT,
                                    false);
    } else if (from == ui->gettingStartedOpenFileWidget) {
        const QString path = KNFileOpenDialog::getOpenFileName(nullptr, tr("Open projet"),
                                                               settings()->value(KNSettingsManager::SET_LASTPROJECTDIR).toString(),
                                                               tr("Korvane! project files (*.knv)"), true);
        if (!path.isEmpty())
            document()->openOrClear(path, KNSaveState::OPEN_ADD_RECENT | KNSaveState::OPEN_SET_FILE_NAME, false);
    } else if (from == ui->gettingStartedDownloadPackage) {
        runDialog<KNPackageDownloadDialog>();
        // The list the server offers now counts as seen (absent stays absent and reads 0).
        settings()->setValue(KNSettingsManager::SET_PACKAGELISTRELEASE,
                             settings()->value(KNSettingsManager::SET_SERVERPACKAGELISTRELEASE));
        // Saved at once, so the mark does not return at the next start for a list already seen.
        settings()->save();
        updatePackageListStatus();
    } else if (from == ui->gettingStartedManagePackage) {
        runDialog<KNPackManagmentDialog>();
    } else if (from == ui->gettingStartedShowLog) {
        KNLogDisplayDialog log(nullptr);
        KNDialogRunner::exec(&log);
    } else if (from == ui->gettingStartedLastNews) {
        KNWhatsNewDialog news(nullptr);
        news.showNews(true);
    } else if (from == ui->gettingStartedVLMForum) {
        KNLinks::open(KNLinks::LINK_PRODUCT_SOCIAL_PAGE);
    } else if (from == ui->gettingStartedOstravoYTChannel) {
        KNLinks::open(KNLinks::LINK_MAKER_VIDEO_CHANNEL);
    } else if (from == ui->updateButton) {
        KNLinks::open(KNLinks::LINK_WEB_SITE);
    }
}
