#include "korvane.h"

#include "knboardwidget.h"
#include "kndebugtoolbar.h"
#include "kndialogrunner.h"
#include "kndocksmanager.h"
#include "kndockwidget.h"
#include "knlevelstoolbar.h"
#include "knlogger.h"
#include "knlogtoolbar.h"
#include "knmaintoolbar.h"
#include "knmenubar.h"
#include "knmessagebox.h"
#include "knpackagemanager.h"
#include "knplatform.h"
#include "knreporteditorwidget.h"
#include "knreportnavigationtoolbar.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "knshortcutmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntoolstoolbar.h"
#include "knversion.h"
#include "knwelcomepage.h"
#include "knwhatsnewdialog.h"
#include "ui_korvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// The central area's first page; the tabs of the editor and the report come next.
const int kStartPage = 0;
const int kEditorTab = 0;
const int kReportTab = 1;

QString layoutFilePath()
{
    return KNPlatform::appPath(QStringLiteral("data/ini/main.ini"));
}

QString dockKey(int id)
{
    return QString::number(id);
}

// Brings a window's normal geometry inside the screen it opens on: one stored on a larger
// screen, or by a session whose window outgrew this screen, would put the status bar and
// the bottom of the board below the screen's edge.
void fitIntoScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen())
        KNDialogRunner::fitInside(window, screen->availableGeometry());
}

} // namespace

Korvane::Korvane(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::KorvaneClass)
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    KNLogger logger;
    const QString block = QStringLiteral("[STARTUP]");
    const QStringList location{tr("Initializing...")};

    logger.setBlock(block, location);
    logger.information(QStringLiteral(VELMORA_NAME));
    logger.information(QStringLiteral(VELMORA_VERSION_TEXT));
    logger.information(tr("Software directory : ") + settings->applicationDir());
    logger.information(tr("OS local : ") + QLocale::system().name());
    logger.information(tr("Language from INI : ") + settings->value(KNSettingsManager::SET_APPLANG).toString());
    logger.information(QStringLiteral("Settings manager"));
    // The stored style name may be one this platform lacks; Fusion stands in while the
    // setting keeps its value.
    const QString styleName = settings->value(KNSettingsManager::SET_APPSTYLE).toString();
    if (QStyleFactory::keys().contains(styleName, Qt::CaseInsensitive))
        QApplication::setStyle(styleName);
    else
        QApplication::setStyle(QStringLiteral("Fusion"));
    logger.information(tr("Applying style \"%1\"").arg(styleName));
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(VELMORA_NAME));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/die")));

    logger.setBlock(block, location);
    logger.information(QStringLiteral("Ressource manager"));
    KNRessourceManager* resources = KNRessourceManager::instance();

    logger.setBlock(block, location);
    logger.information(QStringLiteral("Shortcuts manager"));
    KNShortcutManager::instance()->registerShortcuts(this);

    logger.setBlock(block, location);
    logger.information(QStringLiteral("Load configuration"));
    resources->setMainWindow(this);

    logger.setBlock(block, location);
    logger.information(QStringLiteral("Reset internal ressources"));
    resources->resetProject();

    logger.setBlock(block, location);
    logger.information(QStringLiteral("Init packages"));
    KNPackageManager* packages = KNPackageManager::instance();
    packages->InitPackages();

    logger.setBlock(block, location, true);
    QList<KNTilePackage*> games;
    packages->games(games, false);
    logger.information(tr("%n package(s) loaded.", nullptr, int(games.size())));

    logger.setBlock(block, location);
    logger.information(QStringLiteral("WECOME!"));
    welcomePage = new KNWelcomePage(this);
    // The start page's column of tiles is taller than a small screen; in a scroll area it no
    // longer sets the window's least height, which, above the screen's, makes the window
    // manager drop the maximized state as soon as the editor is built.
    auto* welcomeArea = new QScrollArea;
    welcomeArea->setFrameShape(QFrame::NoFrame);
    welcomeArea->setWidgetResizable(true);
    welcomeArea->setWidget(welcomePage);
    centralStack = new QStackedWidget;
    centralStack->addWidget(welcomeArea);
    setCentralWidget(centralStack);

    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The window's normal geometry is restored while it is still hidden: set on a shown,
    // maximized window, a geometry makes the window manager drop the maximized state while
    // Qt still believes the window maximized.
    {
        QSettings layout(layoutFilePath(), QSettings::IniFormat);
        const QByteArray geometry = layout.value(QStringLiteral("Main_Application/geometry")).toByteArray();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
        // A geometry stored maximized brings the state back with it; the window is maximized
        // below once its normal geometry fits.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        fitIntoScreen(this);
    }
    showMaximized();
    // Connected before any part of the editor exists, so the window hears the project
    // messages first.
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &Korvane::message);

    afterUiTimer = new QTimer;
    afterUiTimer->setSingleShot(true);
    afterUiTimer->setInterval(0);
    connect(afterUiTimer, &QTimer::timeout, this, &Korvane::afterUI);
    afterUiTimer->start();

    setWindowTitle(QStringLiteral(VELMORA_NAME " - " VELMORA_VERSION_TEXT));
}

Korvane::~Korvane()
{
    // The docks and editor parts are deleted after this body, by QWidget, and some of them
    // still send messages on their way out: this window must no longer hear them.
    disconnect(KNMessageManager::instance(), nullptr, this, nullptr);
    delete afterUiTimer;
    delete ui;
}

void Korvane::afterUI()
{
    KNWhatsNewDialog news;
    news.showNews(false);
}

void Korvane::buildEditorUi()
{
    if (editorBuilt) {
        tabWidget->setCurrentIndex(kEditorTab);
        return;
    }
    QSettings layout(layoutFilePath(), QSettings::IniFormat);
    layout.beginGroup(QStringLiteral("Dockings"));

    tabWidget = new QTabWidget;
    connect(tabWidget, &QTabWidget::currentChanged, this, &Korvane::currentTabChanged);
    tabWidget->setTabBarAutoHide(true);
    centralStack->addWidget(tabWidget);
    tabWidget->addTab(new KNBoardWidget(this), QStringLiteral("Editor"));
    tabWidget->addTab(new KNReportEditorWidget(this), QStringLiteral("Report"));
    centralStack->setCurrentIndex(1);

    KNDocksManager* docks = KNDocksManager::instance();
    if (layout.value(dockKey(KNDocksManager::DOCK_ITEM_LIST), true).toBool())
        docks->createDock(KNDocksManager::DOCK_ITEM_LIST, false);
    if (layout.value(dockKey(KNDocksManager::DOCK_PREVIEW), true).toBool())
        docks->createDock(KNDocksManager::DOCK_PREVIEW, false);
    if (KNDocksManager::isDockAllowed(KNDocksManager::DOCK_ADJUSTMENT)
        && layout.value(dockKey(KNDocksManager::DOCK_ADJUSTMENT), false).toBool())
        docks->createDock(KNDocksManager::DOCK_ADJUSTMENT, false);
    if (KNDocksManager::isDockAllowed(KNDocksManager::DOCK_ADJUSTMENT)
        && KNDocksManager::isDockAllowed(KNDocksManager::DOCK_STATISTICS)
        && layout.value(dockKey(KNDocksManager::DOCK_STATISTICS), false).toBool())
        docks->createDock(KNDocksManager::DOCK_STATISTICS, false);
    docks->createDock(KNDocksManager::DOCK_REPORT_CONTROLS, true);
    if (KNSettingsManager::instance()->isAdminMode())
        docks->createDock(KNDocksManager::DOCK_INTERNAL_DEBUG, false);

    if (KNSettingsManager::instance()->value(KNSettingsManager::SET_SHOWDEBUGTOOLBAR).toBool())
        addToolBar(new KNDebugToolbar);
    setMenuBar(new KNMenuBar(this));
    addToolBar(new KNLevelstoolbar);
    addToolBar(new KNMainToolbar(this));
    addToolBar(new KNLogToolbar(this));
    addToolBar(new KNReportNavigationToolbar(this));
    addToolBar(new KNToolsToolbar(this));
    // The window is on screen already: widgets added to it now stay hidden until shown.
    menuBar()->show();
    for (QToolBar* toolbar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        toolbar->show();

    layout.endGroup();
    layout.beginGroup(QStringLiteral("Main_Application"));
    // A window left maximized stays as start-up showed it, its normal geometry restored
    // before; one left at its normal size goes back to that size.
    if (!layout.value(QStringLiteral("maximized"), false).toBool()) {
        restoreGeometry(layout.value(QStringLiteral("geometry")).toByteArray());
        fitIntoScreen(this);
    }
    restoreState(layout.value(QStringLiteral("windowState")).toByteArray(), 0);
    // The stored state hides the docks last seen hidden, those closed with their buttons
    // among them, while the docks manager alone decides which are open: open, shown and
    // ticked in the Windows menu stay one thing.
    for (KNDockWidget* dock : findChildren<KNDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dock->isHidden())
            dock->show();
    }
    editorBuilt = true;
    layout.endGroup();
}

void Korvane::message(KNMessageManager::_Message code, const QVariant&)
{
    switch (code) {
    case KNMessageManager::MSG_SWITCH_EDITOR_TAB:
        // The editor's own components send it; before they exist there is nothing to switch.
        if (tabWidget && !tabWidget->isHidden() && !tabWidget->tabBar()->isHidden())
            tabWidget->setCurrentIndex(tabWidget->currentIndex() == kReportTab ? kEditorTab : kReportTab);
        break;
    case KNMessageManager::MSG_SHOW_REPORT_TAB:
        if (tabWidget)
            tabWidget->setCurrentIndex(kReportTab);
        break;
    case KNMessageManager::MSG_PROJECT_LOADING:
        buildEditorUi();
        break;
    case KNMessageManager::MSG_PROJECT_OPENED:
    case KNMessageManager::MSG_PROJECT_OPEN_FAILED:
        if (tabWidget)
            showProjectTabs();
        break;
    default:
        break;
    }
}

void Korvane::showProjectTabs()
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (package && !package->config()->isPlaceholder()) {
        centralStack->setCurrentWidget(tabWidget);
        tabWidget->show();
        if (package->isReportGeneratorOnly()) {
            tabWidget->setCurrentIndex(kReportTab);
            tabWidget->tabBar()->hide();
        } else {
            tabWidget->setCurrentIndex(kEditorTab);
            tabWidget->tabBar()->setVisible(package->reportEditor() != nullptr);
        }
        return;
    }
    // Nothing is loaded: the start page offers a new project, an open and the recent files,
    // where an empty editor would leave the window blank.
    tabWidget->setCurrentIndex(kReportTab);
    tabWidget->hide();
    centralStack->setCurrentIndex(kStartPage);
}

void Korvane::currentTabChanged(int index)
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_CURRENTEDITOR, index);
    KNMessageManager* bus = KNMessageManager::instance();
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (index == kReportTab && package && package->reportEditor()) {
        bus->sendMessage(KNMessageManager::MSG_REPORT_CLEAR_BOARD_CACHE, this);
        bus->sendMessage(KNMessageManager::MSG_REPORT_UPDATE, this);
    }
    bus->sendMessage(KNMessageManager::MSG_EDITOR_TAB_CHANGED, this, index);
}

bool Korvane::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        keepGrownWindowOnScreen();
    return handled;
}

void Korvane::keepGrownWindowOnScreen()
{
    const QSize least = minimumSize();
    // Qt grows a window in place to its new least size (docks filled after the restore, the
    // longer texts of another language), past the screen's edge. A window the user made
    // larger, or a maximized one, is left where it is.
    const bool grownTo = (least.width() > knownLeastSize.width() && width() == least.width())
        || (least.height() > knownLeastSize.height() && height() == least.height());
    knownLeastSize = least;
    if (grownTo && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        fitIntoScreen(this);
}

void Korvane::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
}

void Korvane::closeEvent(QCloseEvent* event)
{
    KNSettingsManager::instance()->save();
    if (KNRessourceManager::instance()->saveState()->isModified()) {
        KNMessageBox box(KNMessageBox::MB_ICON_WARNING, tr("something changed"), tr("Save your changes before leaving?"),
                         KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK, 0);
        box.setButtonText(KNMessageBox::MB_YES_DONT_ASK, tr("Don't leave"));
        box.setRawResult(true);
        box.setEscapeResult(KNMessageBox::MB_YES_DONT_ASK);
        const int answer = box.ask();
        // A save that fails or is cancelled keeps the window open rather than lose the work.
        if (answer == KNMessageBox::MB_YES_DONT_ASK
            || (answer == KNMessageBox::MB_YES && !KNRessourceManager::instance()->saveState()->save(true))) {
            event->ignore();
            return;
        }
    }
    if (editorBuilt)
        saveLayout();
    QMainWindow::closeEvent(event);
}

bool Korvane::saveLayout()
{
    QSettings layout(layoutFilePath(), QSettings::IniFormat);
    layout.setAtomicSyncRequired(true);
    layout.beginGroup(QStringLiteral("Main_Application"));
    layout.setValue(QStringLiteral("geometry"), saveGeometry());
    layout.setValue(QStringLiteral("windowState"), saveState(0));
    layout.setValue(QStringLiteral("maximized"), isMaximized());
    layout.endGroup();
    layout.beginGroup(QStringLiteral("Dockings"));
    for (int id : KNDocksManager::dockIds())
        layout.setValue(dockKey(id), KNDocksManager::instance()->isDockOpen(id));
    layout.endGroup();
    layout.sync();
    if (layout.status() == QSettings::NoError)
        return true;
    KNLogger logger;
    logger.error(tr("The window layout could not be written to %1.").arg(layoutFilePath()));
    return false;
}
