#include "kndocksmanager.h"

#include "knadjustmentwidget.h"
#include "kndebugoutput.h"
#include "kndebugwidget.h"
#include "kndockwidget.h"
#include "knpreviewtilewidget.h"
#include "knreporteditorcontrolswidget.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "knstatswidget.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "kntilepackagetile.h"
#include "kntileselectionwidget.h"
#include "korvane.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

const int kCoreCardGenerator = 4;
// The tile list sends its bus messages and shows its extraction and text buttons.
const int kTileListFlags = 3;

// The least width of every dock, whatever its content.
const int kDockLeastWidth = 230;
// Beside a dock at its widest: the separator, the dock's frame and the window's frame.
const int kBesideDock = 60;

// A dock is as wide as its content needs, with room for the scroll bar, so that no field
// or button is cut at its right edge; it follows the content's least width when that grows
// or shrinks later (a long guid in the Preview). A content wider than the room the board
// leaves on the screen scrolls sideways.
class DockScroller : public QScrollArea
{
public:
    DockScroller()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    QSize minimumSizeHint() const override
    {
        const QSize base = QScrollArea::minimumSizeHint();
        const QWidget* content = widget();
        if (!content)
            return base;
        const int contentWidth = std::max(content->minimumSizeHint().width(), content->minimumWidth());
        const int wanted = std::min(contentWidth + verticalScrollBar()->sizeHint().width(), widestDock());
        return QSize(std::max(base.width(), wanted), base.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The content's layout changed, and its least width may have too: the dock's layout
        // keeps this scroller's hint until told, and keeps the dock as wide as it once made
        // it, so the dock starts again from its own least width.
        // A dock on its way out is left alone.
        auto* dock = qobject_cast<QDockWidget*>(parentWidget());
        if (dock && watched == widget() && event->type() == QEvent::LayoutRequest) {
            dock->setMinimumWidth(kDockLeastWidth);
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The screen's width less what the board needs beside the dock.
    int widestDock() const
    {
        const QScreen* shownOn = screen();
        if (!shownOn)
            return std::numeric_limits<int>::max();
        const auto* window = qobject_cast<const QMainWindow*>(this->window());
        const QWidget* board = window ? window->centralWidget() : nullptr;
        const int boardWidth = board ? std::max(board->minimumSizeHint().width(), board->minimumWidth()) : 0;
        return std::max(kDockLeastWidth, shownOn->availableGeometry().width() - boardWidth - kBesideDock);
    }
};

} // namespace

KNDocksManager* KNDocksManager::instance()
{
    static KNDocksManager* manager = new KNDocksManager;
    return manager;
}

KNDocksManager::KNDocksManager()
{
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNDocksManager::message);
}

KNDockWidget* KNDocksManager::createDock(int id, bool fill)
{
    if (docks.contains(id) || !dockIds().contains(id))
        return nullptr;
    Korvane* window = KNRessourceManager::instance()->mainWindow();
    auto* dock = new KNDockWidget(window, id);
    dock->setAttribute(Qt::WA_DeleteOnClose);
    // A least width only: a dock's least height is its scroll area's, so that the window fits
    // a 1366 x 768 screen.
    dock->setMinimumWidth(kDockLeastWidth);
    QWidget* content = nullptr;
    switch (id) {
    case DOCK_ITEM_LIST: {
        dock->setObjectName(QStringLiteral("item_list_dock"));
        auto* list = new KNTileSelectionWidget(nullptr, kTileListFlags);
        if (fill)
            list->rebuildTree();
        content = list;
        break;
    }
    case DOCK_ADJUSTMENT: {
        dock->setObjectName(QStringLiteral("adjustment_dock"));
        auto* adjustment = new KNAdjustmentWidget;
        if (fill && tileInHand)
            adjustment->message(KNMessageManager::MSG_SELECT_TILE, KNMessageManager::pointerValue(tileInHand.data()));
        content = adjustment;
        break;
    }
    case DOCK_STATISTICS: {
        dock->setObjectName(QStringLiteral("statistics_dock"));
        auto* statistics = new KNStatsWidget;
        if (fill)
            statistics->refresh();
        content = statistics;
        break;
    }
    case DOCK_PREVIEW: {
        dock->setObjectName(QStringLiteral("preview_dock"));
        // Room for a picture of the tile beside its name, even on a small screen.
        dock->setMinimumHeight(170);
        auto* preview = new KNPreviewTileWidget;
        // Reopened from the Windows menu, it would otherwise wait for the next tile.
        if (fill && tileInHand)
            preview->messageReceived(KNMessageManager::MSG_SELECT_TILE, KNMessageManager::pointerValue(tileInHand.data()));
        content = preview;
        break;
    }
    case DOCK_REPORT_CONTROLS: {
        dock->setObjectName(QStringLiteral("report_controls_dock"));
        auto* controls = new KNReportEditorControlsWidget;
        // Reopened from the Windows menu, it would otherwise wait for the next project.
        if (fill)
            controls->showOpenProject();
        content = controls;
        break;
    }
    case DOCK_INTERNAL_DEBUG: {
        dock->setObjectName(QStringLiteral("item_internal_debug"));
        auto* debug = new KNDebugWidget;
        KNDebugOutput::instance()->setWidget(debug);
        content = debug;
        break;
    }
    default:
        break;
    }
    // Docks share the height of their column: a dock short of room scrolls its content rather
    // than ask the window for more than the screen has.
    auto* scroller = new DockScroller;
    scroller->setWidget(content);
    dock->setWidget(scroller);
    if (window)
        window->addDockWidget(Qt::RightDockWidgetArea, dock);
    return dock;
}

bool KNDocksManager::closeDock(int id)
{
    KNDockWidget* dock = docks.value(id, nullptr);
    if (!dock)
        return false;
    delete dock;
    docks.remove(id);
    return true;
}

bool KNDocksManager::isDockOpen(int id) const
{
    return docks.contains(id);
}

QList<int> KNDocksManager::dockIds()
{
    return {DOCK_ITEM_LIST, DOCK_ADJUSTMENT, DOCK_STATISTICS, DOCK_PREVIEW, DOCK_REPORT_CONTROLS, DOCK_INTERNAL_DEBUG};
}

bool KNDocksManager::isDockAllowed(int id)
{
    if (KNSettingsManager::instance()->isAdminMode())
        return true;
    return id != DOCK_ADJUSTMENT && id != DOCK_STATISTICS && id != DOCK_INTERNAL_DEBUG;
}

QString KNDocksManager::dockTitle(int id)
{
    switch (id) {
    case DOCK_ITEM_LIST:
        return tr("Item List");
    case DOCK_ADJUSTMENT:
        return tr("Adjustment");
    case DOCK_STATISTICS:
        return tr("Statistics");
    case DOCK_PREVIEW:
        return tr("Preview");
    case DOCK_REPORT_CONTROLS: {
        const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
        const KNTilePackageInformation* information = package ? package->information() : nullptr;
        return information && information->packageType() == kCoreCardGenerator ? tr("Card Editor") : tr("Quest Editor");
    }
    case DOCK_INTERNAL_DEBUG:
        return tr("Internal Debug");
    default:
        return QString();
    }
}

void KNDocksManager::registerDock(KNDockWidget* dock)
{
    if (docks.contains(dock->dockId()))
        return;
    docks.insert(dock->dockId(), dock);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_DOCKS_CHANGED, this);
}

void KNDocksManager::unregisterDock(KNDockWidget* dock)
{
    // Only the registered dock of an id speaks for it.
    if (docks.value(dock->dockId(), nullptr) != dock)
        return;
    if (dock->dockId() == DOCK_INTERNAL_DEBUG)
        KNDebugOutput::instance()->setWidget(nullptr);
    docks.remove(dock->dockId());
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_DOCKS_CHANGED, this);
}

void KNDocksManager::message(KNMessageManager::_Message code, const QVariant& value)
{
    if (code == KNMessageManager::MSG_SELECT_TILE)
        tileInHand = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
    else if (code == KNMessageManager::MSG_CLEAR_CURRENT_TILE)
        tileInHand = nullptr;
    // Closing the project sends no project message: it replaces the package.
    if (code != KNMessageManager::MSG_PROJECT_OPENED && code != KNMessageManager::MSG_PROJECT_OPEN_FAILED
        && code != KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS)
        return;
    if (KNDockWidget* dock = docks.value(DOCK_REPORT_CONTROLS, nullptr))
        dock->setWindowTitle(dockTitle(DOCK_REPORT_CONTROLS));
}
