#include "kntextitemdatabase.h"

#include "kntilepackagetile.h"

KNTextItemDatabase::KNTextItemDatabase()
{
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNTextItemDatabase::message);
}

KNTextItemDatabase::~KNTextItemDatabase()
{
    clear();
}

void KNTextItemDatabase::clear()
{
    removeTextTile();
    qDeleteAll(placed);
    placed.clear();
}

KNTilePackageTile* KNTextItemDatabase::currentTextTile() const
{
    return current;
}

QList<KNTilePackageTile*> KNTextItemDatabase::placedTextTiles() const
{
    return placed;
}

void KNTextItemDatabase::message(KNMessageManager::_Message code, const QVariant& value)
{
    if (code != KNMessageManager::MSG_SELECT_TILE)
        return;
    auto* tile = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
    if (!tile || tile == current)
        return;
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    removeTextTile();
    if (placed.removeOne(tile))
        current = tile;
    bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

void KNTextItemDatabase::removeTextTile()
{
    delete current;
    current = nullptr;
}
