/*
 * Builds the main menus, keeps their entries in step with the program and runs the chosen command.
 * Every command entry carries a list as its data: the command code first, then an argument if it
 * needs one. menuTriggered reads that list and either acts itself or passes the code to
 * KNGlobalActions. The constructor makes the menus; from then on the bus calls message(), which
 * updates the enabled states and refills the menus whose contents vary. Such a refill can happen
 * while an entry of the same menu is still running its command, which shapes several of the
 * methods.
 */
#include "knmenubar.h"

#include "knaboutdialog.h"
#include "kndialogrunner.h"
#include "kndocksmanager.h"
#include "knglobalactions.h"
#include "knlinks.h"
#include "knmessagebox.h"
#include "knpackagedownloaddialog.h"
#include "knpackagemanager.h"
#include "knpackmanagmentdialog.h"
#include "knplatform.h"
#include "knrecentfiles.h"
#include "knrecentprojectsdialog.h"
#include "knreportloader.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "knshortcuthelpdialog.h"
#include "kntileadjustmentdialog.h"
#include "kntilecodedialog.h"
#include "kntilemachinedialog.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagereporteditor.h"
#include "kntoolstoolbar.h"
#include "knzoom.h"

#include <QIcon>
#include <QMenu>

namespace {

using Bus = KNMessageManager;

// A package of this type gives the report menu another title and disables the level entries.
const int kCardPackageType = 4;

// May be null; the helpers that use it test for that before they ask the package anything.
KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// No package counts as a placeholder, so a caller that gets false here also knows that there is a
// package.
bool isPlaceholder()
{
    KNTilePackage* package = currentPackage();
    return !package || package->config()->isPlaceholder();
}

bool isReportGeneratorOnly()
{
    KNTilePackage* package = currentPackage();
    return package && package->isReportGeneratorOnly();
}

bool hasReportEditor()
{
    KNTilePackage* package = currentPackage();
    return package && package->reportEditor();
}

bool isCardPackage()
{
    KNTilePackage* package = currentPackage();
    return package && package->information()->packageType() == kCardPackageType;
}

bool hasFileName()
{
    return !KNRessourceManager::instance()->saveState()->fileName().isEmpty();
}

// Command dialogs are built without parent for one run each.
template <class Dialog>
void runDialog()
{
    // The dialog's result is dropped. A command that needs it, such as the recent list, runs its
    // dialog itself.
    Dialog dialog(nullptr);
    KNDialogRunner::exec(&dialog);
}

// The code is the first item of the entry's data, so {ACT_LEVEL_LOCK, 2003} gives ACT_LEVEL_LOCK.
// An action without data gives 0.
int codeOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    return data.isEmpty() ? 0 : data.first().toInt();
}

// An entry is enabled by its rule only while its command exists.
void enable(QAction* action, bool rule)
{
    action->setEnabled(rule && KNMenuBar::isAvailable(codeOf(action)));
}

void enableAll(const QList<QAction*>& actions, bool rule)
{
    for (QAction* action : actions)
        enable(action, rule);
}

// Calls for a level that the package knows; without a package the name is empty.
QString levelName(int level)
{
    KNTilePackage* package = currentPackage();
    return package ? package->layerName(level)->name() : QString();
}

bool levelUsed(int level)
{
    KNTilePackage* package = currentPackage();
    return package && package->layerName(level)->isUsed();
}

} // namespace

// The order of construction matters: message() reaches into the action lists, the report menu and
// the windows menu, so all of them must exist before its first call further down.
KNMenuBar::KNMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    setObjectName(QStringLiteral("menu_bar"));
    using GA = KNGlobalActions;

    QMenu* file = addMenu(tr("&File"));
    addEntry(file, tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New"), {GA::GA_NEW_PROJECT});
    addEntry(file, tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("Open"), {GA::GA_OPEN_PROJECT});
    revertAction = addEntry(file, tr("&Revert"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), QStringLiteral("revert"),
                            {GA::GA_REVERT});
    updateRevertAction();
    recentMenu = file->addMenu(tr("Open Recent..."));
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // QMenu also reports the actions of its submenus, so this connection serves the recent
    // projects too. A second one on recentMenu would run each of them twice.
    connect(file, &QMenu::triggered, this, &KNMenuBar::menuTriggered);
    file->addSeparator();
    // The list an entry joins decides the rule that enables it later: projectActions needs a real
    // project, boardToolActions also a package that is more than a report generator, and
    // editingActions a tab other than the report. An entry in no list keeps the state it gets from
    // addEntry unless it is updated by name.
    projectActions << addEntry(file, tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save"),
                               {GA::GA_SAVE_PROJECT});
    projectActions << addEntry(file, tr("Save &As"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QStringLiteral("SaveAs"),
                               {GA::GA_SAVE_PROJECT_AS});
    projectActions << addEntry(file, tr("&Close Project"), QKeySequence(Qt::CTRL | Qt::Key_W), QStringLiteral("Close"),
                               {GA::GA_CLOSE_PROJECT});
    file->addSeparator();
    addEntry(file, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("close"), {GA::GA_QUIT});

    QMenu* tools = addMenu(tr("&Tools"));
    projectActions << addEntry(tools, tr("&Export"), QKeySequence(Qt::CTRL | Qt::Key_E), QStringLiteral("Picture"),
                               {GA::GA_EXPORT});
    boardToolActions << addEntry(tools, tr("Resize &board"), QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Resize"),
                                 {ACT_RESIZE_BOARD});
    addEntry(tools, tr("Adj&ust items count"), QKeySequence(), QStringLiteral("stats"), {ACT_ADJUST_ITEMS_COUNT});
    tools->addSeparator();
    boardToolActions << addEntry(tools, tr("Manage current projet add-ons"), QKeySequence(),
                                 QStringLiteral("manage_package"), {ACT_PROJECT_ADDONS});
    boardToolActions << addEntry(tools, tr("Manage Cross-Overs"), QKeySequence(), QStringLiteral("import_package"),
                                 {ACT_CROSS_OVERS});
    tools->addSeparator();
    addEntry(tools, tr("Visibility Codes Calculator"), QKeySequence(), QStringLiteral("borders"), {ACT_VISIBILITY_CODES});
    addEntry(tools, tr("Tile Machine"), QKeySequence(), QStringLiteral("Machine"), {ACT_TILE_MACHINE});
    tools->addSeparator();
    addEntry(tools, tr("Download packages"), QKeySequence(), QStringLiteral("download"), {ACT_PACKAGE_DOWNLOAD});
    addEntry(tools, tr("Restart Package manager"), QKeySequence(), QStringLiteral("Refresh"), {ACT_RESTART_PACKAGE_MANAGER});
    addEntry(tools, tr("Open Package Folder"), QKeySequence(), QStringLiteral("Package"), {ACT_OPEN_PACKAGE_FOLDER});
    connect(tools, &QMenu::triggered, this, &KNMenuBar::menuTriggered);

    QMenu* keys = addMenu(tr("&Keys"));
    // These entries share one command code and differ in the message number passed as argument, so
    // a new one needs no case of its own in menuTriggered.
    const auto sendEntry = [this, keys](const QString& text, const QKeySequence& key, const char* icon, Bus::_Message id) {
        return addEntry(keys, text, key, QString::fromLatin1(icon), {ACT_SEND_MESSAGE, int(id)});
    };
    switchEditorAction = sendEntry(tr("Switch between editors (board and report)"), QKeySequence(Qt::Key_Tab), "gallery",
                                   Bus::MSG_SWITCH_EDITOR_TAB);
    keys->addSeparator();
    editingActions << sendEntry(tr("Switch &main modes (normal / placement)"), QKeySequence(Qt::Key_M), "tool03",
                                Bus::MSG_TOGGLE_PLACEMENT_MODE);
    editingActions << sendEntry(tr("&Inspector"), QKeySequence(Qt::Key_I), "glass", Bus::MSG_TOGGLE_INSPECTOR);
    editingActions << sendEntry(tr("&Rotate"), QKeySequence(Qt::Key_R), "Refresh", Bus::MSG_ROTATE_TILE);
    editingActions << sendEntry(tr("Add &text"), QKeySequence(Qt::Key_T), "Tag", Bus::MSG_ADD_TEXT_TILE);
    keys->addSeparator();
    editingActions << sendEntry(tr("&Next linked tile"), QKeySequence(Qt::Key_N), "Flip", Bus::MSG_NEXT_LINKED_TILE);
    editingActions << sendEntry(tr("Next &option"), QKeySequence(Qt::Key_O), "Options", Bus::MSG_NEXT_OPTION);
    // "[" steps back through the valid tiles and "]" forward, as the shortcut help says.
    editingActions << sendEntry(tr("Previous valid tile (&[)"), QKeySequence(Qt::Key_BracketLeft), "previous",
                                Bus::MSG_PREVIOUS_VALID_TILE);
    editingActions << sendEntry(tr("Next valid tile (&])"), QKeySequence(Qt::Key_BracketRight), "next",
                                Bus::MSG_NEXT_VALID_TILE);
    keys->addSeparator();
    // updateZoomActions finds these three by position: 0 is in, 1 is reset and 2 is out. Keep the
    // order.
    zoomActions << addEntry(keys, tr("Zoom in (&+)"), QKeySequence(Qt::Key_Plus), QStringLiteral("zoom_in"), {GA::GA_ZOOM_IN});
    zoomActions << addEntry(keys, tr("Zoom reset (&*)"), QKeySequence(Qt::Key_Asterisk), QStringLiteral("zoom_original"),
                            {GA::GA_ZOOM_RESET});
    zoomActions << addEntry(keys, tr("Zoom out (&-)"), QKeySequence(Qt::Key_Minus), QStringLiteral("zoom_out"),
                            {GA::GA_ZOOM_OUT});
    keys->addSeparator();
    // updateReportPageActions finds these four by position: first, previous, next, last. Keep the
    // order.
    reportPageActions << sendEntry(tr("First page of the report."), QKeySequence(Qt::Key_Home), "First",
                                   Bus::MSG_REPORT_FIRST_PAGE);
    reportPageActions << sendEntry(tr("Previous page of the report."), QKeySequence(Qt::Key_PageDown), "previous",
                                   Bus::MSG_REPORT_PREVIOUS_PAGE);
    reportPageActions << sendEntry(tr("Next page of the report."), QKeySequence(Qt::Key_PageUp), "next",
                                   Bus::MSG_REPORT_NEXT_PAGE);
    reportPageActions << sendEntry(tr("Last page of the report."), QKeySequence(Qt::Key_End), "Last",
                                   Bus::MSG_REPORT_LAST_PAGE);
    connect(keys, &QMenu::triggered, this, &KNMenuBar::menuTriggered);

    levelsMenu = addMenu(tr("&Levels"));
    fillLevelsMenu();
    connect(levelsMenu, &QMenu::triggered, this, &KNMenuBar::menuTriggered);

    QMenu* view = addMenu(tr("&View"));
    addEntry(view, tr("&log"), QKeySequence(Qt::CTRL | Qt::Key_M), QStringLiteral("Log"), {GA::GA_SHOW_LOG});
    addEntry(view, tr("&Settings"), QKeySequence(), QStringLiteral("tools02"), {ACT_SETTINGS});
    connect(view, &QMenu::triggered, this, &KNMenuBar::menuTriggered);

    reportMenu = addMenu(tr("&Reporting"));
    connect(reportMenu, &QMenu::triggered, this, &KNMenuBar::menuTriggered);
    // Also sets reportMenuShown, which the call of message() just below compares with the current
    // state.
    fillReportMenu();

    windowsMenu = addMenu(tr("&Windows"));
    // The windows menu is filled through the same path that later serves the docks manager's
    // announcements.
    message(Bus::MSG_DOCKS_CHANGED, QVariant(0));
    connect(windowsMenu, &QMenu::triggered, this, &KNMenuBar::menuTriggered);

    QMenu* help = addMenu(tr("Help"));
    connect(help, &QMenu::triggered, this, &KNMenuBar::menuTriggered);
    addEntry(help, tr("Shortcut"), QKeySequence(Qt::Key_F2), QStringLiteral("question_mark"), {ACT_SHORTCUT_HELP});
    QAction* viewHelp = addEntry(help, tr("View help"), QKeySequence(Qt::Key_F1), QStringLiteral("question_mark"),
                                 {ACT_VIEW_HELP});
    // addEntry has enabled it by its code; as it is in none of the action lists, the updates leave
    // it disabled.
    viewHelp->setEnabled(false);
    addEntry(help, tr("About"), QKeySequence(), QStringLiteral("help_faq"), {ACT_ABOUT});
    help->addSeparator();
    addEntry(help, tr("Velmora - Forum"), QKeySequence(), QString(), {ACT_OPEN_FORUM});
    addEntry(help, tr("Velmora - Facebook"), QKeySequence(), QString(), {ACT_OPEN_PRODUCT_SOCIAL_PAGE});
    addEntry(help, tr("Ostravo - Youtube Channel"), QKeySequence(), QString(), {ACT_OPEN_MAKER_VIDEO_CHANNEL});
    addEntry(help, tr("Ostravo - Youtube Facebook"), QKeySequence(), QString(), {ACT_OPEN_MAKER_SOCIAL_PAGE});

    QMenu* donation = addMenu(tr("Donation"));
    connect(donation, &QMenu::triggered, this, &KNMenuBar::menuTriggered);
    addEntry(donation, tr("Buy me a cofee! (tipeee)"), QKeySequence(), QStringLiteral("Tip"), {ACT_DONATE});

    connect(Bus::instance(), &Bus::messageSent, this, &KNMenuBar::message);
    // message() has no case for this id, so the call just runs the updates common to all messages,
    // now that every menu is complete.
    message(Bus::MSG_SELECT_TILE, QVariant());
    message(Bus::MSG_RECENT_FILES_CHANGED, QVariant());
}

KNMenuBar::~KNMenuBar() = default;

// Menu codes that stand for a shared command ask KNGlobalActions about that command. Other codes
// from ACT_ABOUT upward are the menu's own and count as available; a lower code is put to
// KNGlobalActions, which refuses ids it does not know. A new menu code must therefore not be
// numbered below ACT_ABOUT.
bool KNMenuBar::isAvailable(int code)
{
    switch (code) {
    case ACT_RECENT_LIST:
        return KNGlobalActions::isAvailable(KNGlobalActions::GA_OPEN_PROJECT);
    case ACT_OPEN_RECENT_FILE:
        return KNGlobalActions::isAvailable(KNGlobalActions::GA_OPEN_PROJECT);
    case ACT_RESTART_PACKAGE_MANAGER:
        return KNGlobalActions::isAvailable(KNGlobalActions::GA_RELOAD_PACKAGE_MANAGER);
    case ACT_OPEN_PACKAGE_FOLDER:
        return KNGlobalActions::isAvailable(KNGlobalActions::GA_OPEN_PACKAGE_FOLDER);
    default:
        return code >= ACT_ABOUT || KNGlobalActions::isAvailable(code);
    }
}

// The data must hold at least the command code, since its first item is read without a test. The
// entry starts out enabled by availability alone; a rule about the project or the tab is applied
// later by enable().
QAction* KNMenuBar::addEntry(QMenu* menu, const QString& text, const QKeySequence& key, const QString& icon,
                             const QVariantList& data)
{
    QAction* action = menu->addAction(text);
    if (!icon.isEmpty())
        action->setIcon(this->icon(icon));
    action->setShortcut(key);
    action->setData(data);
    action->setEnabled(isAvailable(data.first().toInt()));
    return action;
}

// Loads a picture on first use and answers from the cache afterwards. The reference points into
// that cache, so hand it on at once instead of keeping it across another call.
const QIcon& KNMenuBar::icon(const QString& name)
{
    // A picture made from a file looks its type up and reads the file.
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(QStringLiteral(":/Korvane/") + name));
    return *it;
}

// Names the menu bar as sender, which is how message() recognises its own level messages.
void KNMenuBar::send(KNMessageManager::_Message id)
{
    Bus::instance()->sendMessage(id, this, QVariant());
}

void KNMenuBar::message(KNMessageManager::_Message id, const QVariant&)
{
    // These updates run for any message, because the project, the tab, the report page or the zoom
    // may have changed with it. The switch below then refills the menus that list things.
    updateZoomActions();
    updateEditorActions();
    updateReportPageActions();
    updateProjectActions();
    reportMenu->setTitle(isCardPackage() ? tr("Ca&rd") : tr("&Reporting"));
    refreshReportMenu();

    switch (id) {
    case Bus::MSG_LEVEL_LOCKS_CHANGED:
    case Bus::MSG_LEVEL_VISIBILITY_CHANGED:
        // Our own level messages leave the menu alone: the entry that sent them is still
        // running its command.
        if (Bus::instance()->sender() != this)
            fillLevelsMenu();
        break;
    case Bus::MSG_FILE_NAME_CHANGED:
        updateRevertAction();
        break;
    case Bus::MSG_DOCKS_CHANGED:
        fillWindowsMenu();
        break;
    case Bus::MSG_RECENT_FILES_CHANGED:
        fillRecentMenu();
        break;
    // Which levels are used and what they are called comes from the package, so a newly loaded one
    // may need other entries.
    case Bus::MSG_PACKAGE_LOADED:
        fillLevelsMenu();
        break;
    case Bus::MSG_PROJECT_OPENED:
        refreshReportMenu();
        break;
    default:
        break;
    }
}

// An untitled project has no file to go back to, so the entry is off.
void KNMenuBar::updateRevertAction()
{
    enable(revertAction, hasFileName());
}

// Switching tabs needs both a board and a report, while the board tools need just the board. The
// editing keys ask for a real project and go off on the report tab, the one stored as 1.
void KNMenuBar::updateEditorActions()
{
    const bool board = !isPlaceholder() && !isReportGeneratorOnly();
    enable(switchEditorAction, board && hasReportEditor());
    enableAll(boardToolActions, board);
    const bool reportTab = KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt() == 1;
    enableAll(editingActions, !isPlaceholder() && !reportTab);
}

void KNMenuBar::updateReportPageActions()
{
    // Returns before a placeholder is asked for a report.
    if (isPlaceholder()) {
        enableAll(reportPageActions, false);
        return;
    }
    // Pages are counted as the report's navigation counts them: hidden ones are passed over.
    const KNTilePackage* package = currentPackage();
    const KNTilePackageReportEditor* report = package ? package->reportEditor() : nullptr;
    const int current = report ? report->currentInstanceIndex(true) : 0;
    const int count = report ? report->instanceCount(true) : 0;
    // Without this test an empty report would enable Next and Last, since 0 differs from a last
    // index of -1.
    if (count == 0) {
        // No page to go to.
        enableAll(reportPageActions, false);
        return;
    }
    // Pages count from 0. With three pages, page 0 leaves just Next and Last enabled, page 1
    // enables all four, and page 2 leaves First and Previous. With a single page all four are off,
    // as 0 is both the first and the last index.
    enable(reportPageActions.at(0), current != 0);
    enable(reportPageActions.at(1), current != 0);
    enable(reportPageActions.at(2), current != count - 1);
    enable(reportPageActions.at(3), current != count - 1);
}

void KNMenuBar::updateProjectActions()
{
    enableAll(projectActions, !isPlaceholder());
}

void KNMenuBar::updateZoomActions()
{
    // The zoom state is asked anew each time, and an entry goes off when its command would change
    // nothing.
    const KNZoom zoom;
    enable(zoomActions.at(0), !zoom.isMaximum());
    enable(zoomActions.at(1), !zoom.isOriginal());
    enable(zoomActions.at(2), !zoom.isMinimum());
}

namespace {

// Bits that reportMenuState joins into one number, so the values must stay distinct powers of two.
enum ReportEntry {
    REPORT_REFRESH = 1,
    REPORT_LOAD = 2,
    REPORT_CLOSE = 4
};

} // namespace

// Sums up which report entries are usable, so that one comparison shows whether the menu is out of
// date. An open report gives 1 + 4 = 5, or 1 in a package that is a report generator only, whose
// report cannot be closed. A package without a report gives 2 when it has report add-ons and 0
// when it has none. Loading and closing are thus not offered together.
int KNMenuBar::reportMenuState()
{
    const bool report = hasReportEditor();
    const bool generatorOnly = isReportGeneratorOnly();
    bool canLoad = false;
    // The add-ons are searched just when a report could be loaded at all; this method runs for
    // every message.
    if (!report && !generatorOnly && currentPackage()) {
        QList<KNTilePackage*> generators;
        KNPackageManager::instance()->addOns(generators, currentPackage(), 2);
        canLoad = !generators.isEmpty();
    }
    return (report ? REPORT_REFRESH : 0) | (canLoad ? REPORT_LOAD : 0) | (report && !generatorOnly ? REPORT_CLOSE : 0);
}

void KNMenuBar::refreshReportMenu()
{
    // Every message asks; the entries are made anew only when one of them changed, so that
    // a project's thousands of placements do not remake them thousands of times.
    if (reportMenuState() != reportMenuShown)
        fillReportMenu();
}

void KNMenuBar::fillReportMenu()
{
    // May run while one of these entries' own command sends a message: the old entries go
    // once control is back in the event loop.
    const QList<QAction*> old = reportMenu->actions();
    for (QAction* action : old) {
        // Removal takes effect at once, so the new entries do not stand beside the old ones until
        // the deletion. Actions that belong to another object are taken out but not deleted.
        reportMenu->removeAction(action);
        if (action->parent() == reportMenu)
            action->deleteLater();
    }

    const int state = reportMenuState();
    QAction* refresh = addEntry(reportMenu, tr("Refresh"), QKeySequence(Qt::Key_F5), QStringLiteral("Refresh_24"),
                                {ACT_REFRESH_REPORT});
    enable(refresh, state & REPORT_REFRESH);
    reportMenu->addSeparator();
    QAction* load = addEntry(reportMenu, tr("Load a report"), QKeySequence(), QStringLiteral("Clipboard"), {ACT_LOAD_REPORT});
    enable(load, state & REPORT_LOAD);
    QAction* close = addEntry(reportMenu, tr("Close current report"), QKeySequence(), QStringLiteral("Eraser"),
                              {ACT_CLOSE_REPORT});
    enable(close, state & REPORT_CLOSE);
    // Remembers what the menu now shows; if this were left out, refreshReportMenu would compare
    // with an old state and could refill the menu at every message.
    reportMenuShown = state;
}

// Works in two stages: first it lists the entries the menu should have, then it compares them with
// those it has and refills the menu if they differ. Without a real project, or with a card
// package, the entries stay listed but are disabled.
void KNMenuBar::fillLevelsMenu()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const bool enabled = !(isPlaceholder() || isCardPackage());

    struct Entry
    {
        QString text;
        QKeySequence key;
        bool checked;
        QString picture;
        QVariantList data;
    };
    QList<Entry> visibility;
    // Levels 1 to 9 come from the package and are left out when it does not use them; 0, 10, 11
    // and 12 are the program's own and are listed for every package.
    for (int level = 0; level <= 12; ++level) {
        QString text;
        QKeySequence key;
        if (level == 0) {
            text = tr("Grid Level");
            key = QKeySequence(Qt::Key_QuoteLeft);
        } else if (level <= 9) {
            if (!levelUsed(level))
                continue;
            text = levelName(level);
            // The key is the level's own digit: level 3 gets the key 3.
            key = QKeySequence(Qt::Key_0 + level);
        } else if (level == 10) {
            text = tr("Text Level");
            key = QKeySequence(Qt::Key_0);
        } else if (level == 11) {
            text = tr("Shadows");
            key = QKeySequence(Qt::Key_Slash);
        } else {
            // No key: 0 belongs to the text level.
            text = tr("Editor tools");
        }
        const bool visible = settings->value(KNSettingsManager::levelVisibleId(level)).toBool();
        // The argument is 1000 plus the level, so level 3 becomes 1003; menuTriggered takes the
        // 1000 off again. Locks use 2000 in the same way, which keeps the two ranges apart.
        visibility.append({text, key, visible, visible ? QStringLiteral("eye_open") : QStringLiteral("eye_closed"),
                           QVariantList{ACT_LEVEL_VISIBILITY, 1000 + level}});
    }
    QList<Entry> locks;
    // Just the package's levels and the text level can be locked; the grid, the shadows and the
    // editor tools have no lock entry.
    for (int level = 1; level <= 10; ++level) {
        if (level < 10 && !levelUsed(level))
            continue;
        const QString text = level == 10 ? tr("(un)lock : text Level") : tr("(un)lock : ") + levelName(level);
        const bool locked = settings->value(KNSettingsManager::levelLockedId(level)).toBool();
        // The remainder maps level 10 to the digit 0 and leaves 1 to 9 as they are, so the lock is
        // Ctrl with the key that shows or hides the same level.
        locks.append({text, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + level % 10)), locked,
                      locked ? QStringLiteral("lock_closed") : QStringLiteral("lock_open"),
                      QVariantList{ACT_LEVEL_LOCK, 2000 + level}});
    }

    // The menu is made anew only when it would show something else: a long job sends the
    // level messages again and again with nothing changed.
    const QList<QAction*> shown = levelsMenu->actions();
    // The 1 stands for the separator between the two groups. With 6 visibility entries it is at
    // index 6, and index 7 is the first lock, 7 - 6 - 1 = 0.
    bool same = shown.size() == visibility.size() + 1 + locks.size();
    for (int i = 0; same && i < shown.size(); ++i) {
        const QAction* action = shown.at(i);
        if (i == visibility.size()) {
            same = action->isSeparator();
            continue;
        }
        const Entry& entry = i < visibility.size() ? visibility.at(i) : locks.at(i - visibility.size() - 1);
        // The picture is not compared because it follows from the check mark. An entry the user
        // has toggled carries its new mark already, so once the setting is stored it counts as
        // unchanged.
        same = action->text() == entry.text && action->shortcut() == entry.key && action->isChecked() == entry.checked
               && action->isEnabled() == enabled && action->data().toList() == entry.data;
    }
    if (same)
        return;

    // clear() deletes the menu's own actions immediately, not later as in the report menu. An
    // entry whose command is still running must not get here, hence the sender test in message().
    levelsMenu->clear();
    const auto add = [this, enabled](const Entry& entry) {
        QAction* action = levelsMenu->addAction(entry.text);
        action->setShortcut(entry.key);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        action->setIcon(icon(entry.picture));
        action->setData(entry.data);
        action->setEnabled(enabled);
    };
    for (const Entry& entry : visibility)
        add(entry);
    levelsMenu->addSeparator();
    for (const Entry& entry : locks)
        add(entry);
}

// Takes the check marks from the docks manager at each refill, so a panel closed by other means
// loses its mark too. Docks that are not allowed get no entry.
void KNMenuBar::fillWindowsMenu()
{
    windowsMenu->clear();
    KNDocksManager* docks = KNDocksManager::instance();
    for (int id : KNDocksManager::dockIds()) {
        if (!KNDocksManager::isDockAllowed(id))
            continue;
        QAction* action = windowsMenu->addAction(KNDocksManager::dockTitle(id));
        action->setData(QVariantList{ACT_TOGGLE_DOCK, id});
        action->setCheckable(true);
        action->setChecked(docks->isDockOpen(id));
    }
}

void KNMenuBar::fillRecentMenu()
{
    // An entry of this menu may be the one being triggered (opening a recent project ends
    // here): it is taken out now and deleted once its signal has returned.
    for (QAction* entry : recentMenu->actions()) {
        recentMenu->removeAction(entry);
        entry->deleteLater();
    }
    // Stays at the top even when there are no recent files.
    addEntry(recentMenu, tr("Recent list"), QKeySequence(), QString(), {ACT_RECENT_LIST});
    recentMenu->addSeparator();
    const QList<KNRecentFileEntry> files = KNRecentFiles().files(true, true);
    for (int i = 0; i < files.size(); ++i) {
        // The numbers shown start at 1. The path is added after arg() has run, so a "%1" in a path
        // stays as it is, and it also travels as the argument, which spares menuTriggered from
        // cutting it out of the text.
        addEntry(recentMenu, QStringLiteral("%1 ").arg(i + 1) + files.at(i).path, QKeySequence(), QString(),
                 {ACT_OPEN_RECENT_FILE, files.at(i).path});
    }
}

// The one slot behind all the menus. It acts on the codes that belong to the menu bar and passes
// the others on.
void KNMenuBar::menuTriggered(QAction* action)
{
    // Read once: the command may rebuild the menu that holds the entry.
    const QVariantList data = action->data().toList();
    if (data.isEmpty())
        return;
    const int code = data.at(0).toInt();
    // value() gives an invalid variant when the entry has a code and no argument, where at() would
    // read past the end.
    const QVariant argument = data.value(1);
    KNSettingsManager* settings = KNSettingsManager::instance();

    switch (code) {
    case ACT_ABOUT:
        runDialog<KNAboutDialog>();
        break;
    case ACT_VIEW_HELP:
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("Need help?"), tr("You'll have it... later!"),
                                  KNMessageBox::MB_OK, 0);
        break;
    case ACT_OPEN_RECENT_FILE:
        KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PROJECT, argument.toString());
        break;
    case ACT_SETTINGS: {
        runDialog<KNSettingsDialog>();
        // Sent whatever way the dialog was closed, as its result is not looked at.
        send(Bus::MSG_BOARD_CHANGED);
        send(Bus::MSG_REFRESH_PACKAGE_VIEWS);
        break;
    }
    case ACT_SHORTCUT_HELP:
        runDialog<KNShortcutHelpDialog>();
        break;
    case ACT_TOGGLE_DOCK:
        // Qt flips the check mark before it emits the signal, so the mark already tells the state
        // the user wants. The same holds for the level entries below.
        if (action->isChecked())
            KNDocksManager::instance()->createDock(argument.toInt(), true);
        else
            KNDocksManager::instance()->closeDock(argument.toInt());
        break;
    case ACT_SEND_MESSAGE:
        send(Bus::_Message(argument.toInt()));
        break;
    case ACT_LEVEL_VISIBILITY: {
        const int value = argument.toInt();
        // Accepts just the numbers that fillLevelsMenu gives to visibility entries, 1000 to 1999.
        if (value < 1000 || value >= 2000)
            break;
        const bool checked = action->isChecked();
        // The picture is changed by hand because message() does not refill the levels menu for
        // messages sent by the menu bar itself.
        action->setIcon(icon(checked ? QStringLiteral("eye_open") : QStringLiteral("eye_closed")));
        // Stored before the messages go out, so that a receiver reading the setting sees the new
        // value.
        settings->setValue(KNSettingsManager::levelVisibleId(value - 1000), checked);
        send(Bus::MSG_LEVEL_VISIBILITY_CHANGED);
        send(Bus::MSG_BOARD_CHANGED);
        break;
    }
    case ACT_LEVEL_LOCK: {
        const int value = argument.toInt();
        if (value < 2000)
            break;
        // As with the visibility, the picture and the setting are brought up to date before the
        // announcement; 2010 is the lock of the text level, 10.
        const bool checked = action->isChecked();
        action->setIcon(icon(checked ? QStringLiteral("lock_closed") : QStringLiteral("lock_open")));
        settings->setValue(KNSettingsManager::levelLockedId(value - 2000), checked);
        send(Bus::MSG_LEVEL_LOCKS_CHANGED);
        break;
    }
    case ACT_VISIBILITY_CODES:
        runDialog<KNTileCodeDialog>();
        break;
    case ACT_PACKAGE_DOWNLOAD:
        runDialog<KNPackageDownloadDialog>();
        break;
    case ACT_PACK_MANAGEMENT:
        runDialog<KNPackManagmentDialog>();
        break;
    case ACT_TILE_MACHINE:
        runDialog<KNTileMachineDialog>();
        break;
    case ACT_OPEN_MAKER_VIDEO_CHANNEL:
        KNLinks::open(KNLinks::LINK_MAKER_VIDEO_CHANNEL);
        break;
    case ACT_OPEN_FORUM:
        KNLinks::open(KNLinks::LINK_FORUM);
        break;
    case ACT_OPEN_PRODUCT_SOCIAL_PAGE:
        KNLinks::open(KNLinks::LINK_PRODUCT_SOCIAL_PAGE);
        break;
    case ACT_OPEN_MAKER_SOCIAL_PAGE:
        KNLinks::open(KNLinks::LINK_MAKER_SOCIAL_PAGE);
        break;
    case ACT_RESTART_PACKAGE_MANAGER:
        KNGlobalActions::execute(KNGlobalActions::GA_RELOAD_PACKAGE_MANAGER);
        break;
    case ACT_OPEN_PACKAGE_FOLDER:
        KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PACKAGE_FOLDER);
        break;
    case ACT_REFRESH_REPORT:
        send(Bus::MSG_REPORT_CLEAR_BOARD_CACHE);
        send(Bus::MSG_REPORT_UPDATE);
        break;
    case ACT_DONATE:
        KNPlatform::openUrl(KNLinks::donationUrl());
        break;
    case ACT_RESIZE_BOARD:
        runDialog<KNResizeBoardDialog>();
        break;
    case ACT_ADJUST_ITEMS_COUNT:
        runDialog<KNTileAdjustmentDialog>();
        break;
    case ACT_RECENT_LIST: {
        // The dialog is run here and not through runDialog because the chosen file is read from it
        // afterwards. Cancelling, or accepting with nothing selected, opens nothing.
        KNRecentProjectsDialog dialog(nullptr);
        if (KNDialogRunner::exec(&dialog) && !dialog.selectedFile().isEmpty())
            KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PROJECT, dialog.selectedFile());
        break;
    }
    case ACT_PROJECT_ADDONS:
        KNToolsToolbar::openTool(KNToolsToolbar::TOOLS_PROJECT_ADDONS);
        break;
    case ACT_CROSS_OVERS:
        KNToolsToolbar::openTool(KNToolsToolbar::TOOLS_CROSS_OVERS);
        break;
    case ACT_LOAD_REPORT:
        KNReportLoader().chooseReport();
        break;
    case ACT_CLOSE_REPORT:
        KNReportLoader().removeReport();
        break;
    default:
        // Entries that carry a KNGlobalActions id, such as New, Save or the zoom steps, arrive
        // here. They need no argument, and an id unknown there does nothing.
        KNGlobalActions::execute(code, QVariant());
        break;
    }
}
