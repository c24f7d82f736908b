/*
 * Takes one copy of the zoom, grid type, colours and display switches as they stand at the moment
 * of the call. Later changes in the store do not reach that copy, and KNBoard::paint can swap the
 * grid colour in its own copy. Level visibility is answered from the copy where it has a slot and
 * otherwise from the store.
 */
#include "knboardpaintsettings.h"

#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"

KNBoardPaintSettings KNBoardPaintSettings::current()
{
    const KNSettingsManager* store = KNSettingsManager::instance();
    const auto on = [store](int id) { return store->value(id).toBool(); };
    KNBoardPaintSettings settings;
    settings.zoom = store->value(KNSettingsManager::SET_ZOOM).toFloat();
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // Without a tile package the grid type is 0.
    settings.gridType = package ? package->gridType() : 0;
    settings.gridColour = store->color(KNSettingsManager::SET_COLORGRID);
    settings.gridNumberColour = store->color(KNSettingsManager::SET_COLORGRIDNUMBER);
    settings.highlightColour = store->color(KNSettingsManager::SET_WHATTHISHIGHLIGHTCOLOR);
    settings.displayPosition = on(KNSettingsManager::SET_DISPLAYTILEPOSITION);
    settings.displayFill = on(KNSettingsManager::SET_DISPLAYFILLINFORMATION);
    settings.debugTileRect = on(KNSettingsManager::SET_DEBUGDRAWTILERECT);
    settings.destRectOnTop = on(KNSettingsManager::SET_DESTRECTONTOP);
    settings.chainLabel = on(KNSettingsManager::SET_DEBUGDRAWTAILNAME);
    settings.addressLabel = on(KNSettingsManager::SET_DEBUGDRAWPTR);
    for (int level = 0; level < int(settings.levelVisible.size()); ++level)
        settings.levelVisible[level] = on(KNSettingsManager::levelVisibleId(level));
    return settings;
}

bool KNBoardPaintSettings::isLevelVisible(int level) const
{
    // The level number is the index, so only 0 to 12 have a slot; level 13 would read past the
    // array.
    if (level >= 0 && level < int(levelVisible.size()))
        return levelVisible[level];
    return KNSettingsManager::instance()->value(KNSettingsManager::levelVisibleId(level)).toBool();
}
