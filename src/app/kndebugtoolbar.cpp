/*
 * Builds a row of developer buttons from a table and runs the shortcut behind each one. Every
 * action carries its id as data, and the toolbar's own actionTriggered signal brings all clicks to
 * one switch. From there the shortcuts work on the shared package, board and save state, or send a
 * zoom factor over the message bus.
 */
#include "kndebugtoolbar.h"

#include "knboard.h"
#include "knmessagemanager.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "kntilepackage.h"

#include <QSize>

namespace {

// Loads a package folder of the application into the current package; the result is not
// checked, as these are developer shortcuts.
void loadPackage(const char* folder)
{
    // "Package01", for example, is loaded from data/packages/Package01 as resolved by appPath.
    KNRessourceManager::instance()->tilePackage()->loadFromDirectory(
        KNPlatform::appPath(QStringLiteral("data/packages/") + QLatin1String(folder)), 0, nullptr);
}

void sizeBoard(int width, int height)
{
    KNRessourceManager::instance()->board()->setSize(QSize(width, height));
}

} // namespace

KNDebugToolbar::KNDebugToolbar()
{
    setObjectName(QStringLiteral("debug_toolbar"));
    setWindowTitle(tr("Debug Toolbar"));
    const struct {
        const char* text;
        int id;
    } buttons[] = {
        {"HEX + resize board 20x20", DBG_HEX_BOARD_20}, {"Load package", DBG_LOAD_PACKAGE},
        {"Package + board", DBG_PACKAGE_AND_BOARD},     {"Package 02 + board", DBG_PACKAGE2_AND_BOARD},
        {"HEX rotation", DBG_HEX_ROTATION},             {"1", DBG_ZOOM_1},
        {"1.5", DBG_ZOOM_1_5},                          {"2", DBG_ZOOM_2},
        {"3", DBG_ZOOM_3},                              {"S", DBG_SAVE_SCRIPT},
        {"L", DBG_RUN_SCRIPT},                          {"Test", DBG_TEST},
    };
    // The id is what the switch reads back, so a button's text can change without touching the
    // handler.
    for (const auto& button : buttons)
        addAction(QString::fromLatin1(button.text))->setData(button.id);
    connect(this, &QToolBar::actionTriggered, this, &KNDebugToolbar::actionTriggered);
}

void KNDebugToolbar::actionTriggered(QAction* action)
{
    KNMessageManager* bus = KNMessageManager::instance();
    // An action without a number as data gives 0, which matches no id and ends in the default
    // branch.
    switch (action->data().toInt()) {
    case DBG_HEX_BOARD_20:
        loadPackage("Package03");
        // Set after the load, so that it applies on top of whatever the package brought with it.
        KNRessourceManager::instance()->tilePackage()->setGridElementSize(QSize(50, 0));
        sizeBoard(20, 20);
        break;
    case DBG_LOAD_PACKAGE:
        loadPackage("Package01");
        break;
    case DBG_PACKAGE_AND_BOARD:
        loadPackage("Package01");
        sizeBoard(100, 100);
        break;
    case DBG_PACKAGE2_AND_BOARD:
        loadPackage("Package02");
        sizeBoard(26, 19);
        break;
    case DBG_ZOOM_1:
        // The toolbar changes no zoom itself; it only announces the factor, as a float for all
        // four buttons.
        bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.0f);
        break;
    case DBG_ZOOM_1_5:
        bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.5f);
        break;
    case DBG_ZOOM_2:
        bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 2.0f);
        break;
    case DBG_ZOOM_3:
        bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 3.0f);
        break;
    case DBG_SAVE_SCRIPT: {
        KNScript script;
        script.buildFromBoard();
        break;
    }
    case DBG_RUN_SCRIPT: {
        KNScript script;
        script.fullScriptExecution(false);
        // Taken once the script has run, so that the snapshot follows its changes.
        KNRessourceManager::instance()->saveState()->takeSnapshot();
        break;
    }
    default:
        // "HEX rotation" and "Test" do nothing.
        break;
    }
}
