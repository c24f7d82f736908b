/*
 * Creates, hands out and replaces the objects that make up the open project. The one instance
 * builds them in its constructor, and the accessors return its current pointers. resetProject
 * swaps in a new board and package but only clears the tile count and the text items, so those two
 * keep their addresses. resetPackage replaces the package alone.
 */
#include "knressourcemanager.h"

#include "knboard.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackagecount.h"

KNRessourceManager* KNRessourceManager::instance()
{
    // Nothing here deletes the object at exit. The constructors it starts must not call instance()
    // again, since this static is still being initialised.
    static KNRessourceManager* manager = new KNRessourceManager;
    return manager;
}

KNRessourceManager::KNRessourceManager()
{
    // The text item database connects to the bus here, before any other component.
    m_board = new KNBoard;
    m_tilePackage = new KNTilePackage;
    m_saveState = new KNSaveState;
    m_tileCount = new KNTilePackageCount;
    m_textItemDatabase = new KNTextItemDatabase;
    m_logger = new KNLogger;
    defaultConfig = new KNTilePackageConfig;
    defaultConfig->setPlaceholder(true);
}

KNRessourceManager::~KNRessourceManager()
{
    delete m_board;
    m_board = nullptr;
    delete m_logger;
    m_logger = nullptr;
    delete m_tileCount;
    m_tileCount = nullptr;
    delete m_saveState;
    m_saveState = nullptr;
    delete m_tilePackage;
    m_tilePackage = nullptr;
    delete m_textItemDatabase;
    m_textItemDatabase = nullptr;
    delete defaultConfig;
    defaultConfig = nullptr;
}

KNTilePackageCount* KNRessourceManager::tileCount() const
{
    return m_tileCount;
}

KNSaveState* KNRessourceManager::saveState() const
{
    return m_saveState;
}

KNTilePackage* KNRessourceManager::tilePackage() const
{
    return m_tilePackage;
}

Korvane* KNRessourceManager::mainWindow() const
{
    return m_mainWindow;
}

void KNRessourceManager::setMainWindow(Korvane* window)
{
    // Kept but not owned: the destructor leaves the window alone.
    m_mainWindow = window;
}

KNTextItemDatabase* KNRessourceManager::textItemDatabase() const
{
    return m_textItemDatabase;
}

KNBoard* KNRessourceManager::board() const
{
    return m_board;
}

KNLogger* KNRessourceManager::logger() const
{
    return m_logger;
}

bool KNRessourceManager::resetProject()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    settings->setAllLevelsVisible(true);
    settings->setAllLevelsLocked(false);

    KNMessageManager* bus = KNMessageManager::instance();
    // These three go out while the old board and package still exist, so receivers can still read
    // them.
    bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    bus->sendMessage(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, this);
    bus->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, this);

    // No message goes out while the board and the package are missing.
    delete m_board;
    m_board = nullptr;
    delete m_tilePackage;
    m_tilePackage = nullptr;
    m_tileCount->clear();
    m_textItemDatabase->clear();
    // The board is built while tilePackage() returns null, so its constructor cannot rely on a
    // package.
    m_board = new KNBoard;
    m_tilePackage = new KNTilePackage;

    // Must follow the replacement; taken earlier, it would run against the old project.
    m_saveState->takeSnapshot();

    bus->sendMessage(KNMessageManager::MSG_BOARD_RESIZED, this);
    bus->sendMessage(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS, this);
    return bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

void KNRessourceManager::resetPackage()
{
    delete m_tilePackage;
    m_tilePackage = nullptr;
    m_tilePackage = new KNTilePackage;
    // Only this path copies the template's flags; the package made by resetProject stays as
    // constructed.
    m_tilePackage->config()->copyFlags(*defaultConfig);
}
