#pragma once

#include "knmessagemanager.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMenuBar>

class QMenu;

// The main window's menu bar. Entries carry [code] or [code, argument] in their data; the
// menu bar carries out its own codes and hands the document commands to KNGlobalActions.
// It re-evaluates its entries on every bus message, and makes the Reporting and Levels menus
// anew only when what they list changed.
class KNMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    enum ActionCode {
        ACT_ABOUT = 100000,
        ACT_VIEW_HELP = 100001,
        ACT_RESIZE_BOARD = 100002,
        ACT_PROJECT_ADDONS = 100003,
        ACT_OPEN_RECENT_FILE = 100004,
        ACT_SETTINGS = 100005,
        ACT_SHORTCUT_HELP = 100006,
        ACT_TOGGLE_DOCK = 100007,
        ACT_SEND_MESSAGE = 100008,
        ACT_LEVEL_VISIBILITY = 100009,
        ACT_LEVEL_LOCK = 100010,
        ACT_VISIBILITY_CODES = 100011,
        ACT_PACKAGE_DOWNLOAD = 100012,
        ACT_PACK_MANAGEMENT = 100013,
        ACT_TILE_MACHINE = 100014,
        ACT_OPEN_MAKER_VIDEO_CHANNEL = 100015,
        ACT_OPEN_FORUM = 100016,
        ACT_OPEN_PRODUCT_SOCIAL_PAGE = 100017,
        ACT_OPEN_MAKER_SOCIAL_PAGE = 100018,
        ACT_RESTART_PACKAGE_MANAGER = 100019,
        ACT_OPEN_PACKAGE_FOLDER = 100020,
        ACT_CROSS_OVERS = 100021,
        ACT_CLOSE_REPORT = 100022,
        ACT_LOAD_REPORT = 100023,
        ACT_REFRESH_REPORT = 100024,
        ACT_DONATE = 100025,
        ACT_RECENT_LIST = 100026,
        ACT_ADJUST_ITEMS_COUNT = 100027
    };

    explicit KNMenuBar(QWidget* parent = nullptr);
    ~KNMenuBar() override;

    // Whether the command behind a code exists in this build. Entries of the others stay
    // disabled whatever their own rule says.
    static bool isAvailable(int code);

public Q_SLOTS:
    void fillReportMenu();
    void menuTriggered(QAction* action);
    void message(KNMessageManager::_Message id, const QVariant& value);

private:
    QAction* addEntry(QMenu* menu, const QString& text, const QKeySequence& key, const QString& icon,
                      const QVariantList& data);
    // The picture of a name of ":/Korvane/", read once.
    const QIcon& icon(const QString& name);
    // The enabled states of the Reporting menu's entries, one bit each.
    static int reportMenuState();
    // fillReportMenu, unless the menu already shows that state.
    void refreshReportMenu();
    void fillLevelsMenu();
    void fillWindowsMenu();
    void fillRecentMenu();
    void updateEditorActions();
    void updateReportPageActions();
    void updateProjectActions();
    void updateZoomActions();
    void updateRevertAction();
    void send(KNMessageManager::_Message id);

    QMenu* recentMenu = nullptr;
    QMenu* windowsMenu = nullptr;
    QMenu* levelsMenu = nullptr;
    QMenu* reportMenu = nullptr;
    QAction* switchEditorAction = nullptr;
    QList<QAction*> boardToolActions;
    QList<QAction*> projectActions;
    QList<QAction*> zoomActions;
    QList<QAction*> reportPageActions;
    QList<QAction*> editingActions;
    QAction* revertAction = nullptr;
    QHash<QString, QIcon> icons;
    // The state the Reporting menu was made for; -1 before it was made.
    int reportMenuShown = -1;
};
