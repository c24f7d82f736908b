/*
 * Fills a target package from the installed packages held by KNPackageManager and tells listeners
 * when the current package has been emptied and when loading is over. For the current package the
 * order of calls is clearPackage, loadMainPackage, addAddOn for each add-on, then finishLoading.
 * The load methods work on whichever target they are given, while clearing and finishing act on
 * the package held by KNRessourceManager.
 */
#include "knpackageloader.h"

#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "kntextitemdatabase.h"
#include "kntilepackage.h"
#include "kntilepackagecount.h"
#include "kntilepackageinformation.h"

#include <QPixmap>

namespace {

const int kLoaderFlags = KNTilePackage::LOAD_KEEP_CONTENT | KNTilePackage::LOAD_SKIP_HEADER;
const int kAddOnFlags = kLoaderFlags | KNTilePackage::LOAD_SET_DEPOT_PATH | KNTilePackage::LOAD_SKIP_GENERATED;

// A copy of source owned by owner.
KNTilePackageInformation* copyInformation(const KNTilePackageInformation* source, KNTilePackage* owner)
{
    // Only what is set here reaches the copy, so a new field that must survive the copy needs its
    // own call. The pixmap and the links are held by pointer and are built anew, so the copy stays
    // whole when the source is deleted.
    auto* copy = new KNTilePackageInformation(owner);
    copy->setAddonPriority(source->addonPriority());
    copy->setSoftwareVersion(source->softwareVersion());
    copy->setMaximumInstance(source->maximumInstance());
    copy->setPack(source->isPack());
    copy->setDebugPackage(source->isDebugPackage());
    copy->setMasterSlave(source->isMasterSlave());
    copy->setOfficial(source->isOfficial());
    copy->setGuid(source->guid());
    copy->setAuthor(source->author());
    copy->setVersion(source->version());
    copy->setGameName(source->gameName());
    copy->setPackagePath(source->packagePath());
    copy->setDepotPath(source->depotPath());
    copy->setThumbnail(source->thumbnail());
    copy->setPath(source->path());
    copy->setServerPackageName(source->serverPackageName());
    copy->setDescriptionLanguage(source->descriptionLanguage());
    copy->setParentGuids(source->parentGuids());
    if (source->thumbnailPixmap())
        copy->setThumbnailPixmap(new QPixmap(*source->thumbnailPixmap()));
    copy->setPackageType(source->packageType());
    copy->setPresetKeys(source->presetKeys());
    copy->setProjectPackages(source->projectPackages());
    const QMap<QString, QString> descriptions = source->descriptions();
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it)
        copy->setDescription(it.key(), it.value());
    for (const KNTilePackageLink* link : source->wwwLinks()) {
        auto* linkCopy = new KNTilePackageLink;
        linkCopy->setLabel(link->label());
        linkCopy->setUrl(link->url());
        copy->addLink(linkCopy);
    }
    return copy;
}

} // namespace

bool KNPackageLoader::clearPackage()
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    resources->tileCount()->clear();
    resources->textItemDatabase()->clear();
    resources->resetPackage();
    // Sent last, so that listeners find the tile count, the text items and the package already
    // reset.
    return KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_PACKAGE_CLEARED, this,
                                                     KNMessageManager::pointerValue(resources->tilePackage()));
}

bool KNPackageLoader::loadInstalledPackage(const QString& guid, int flags, KNTilePackage* target)
{
    KNTilePackage* installed = KNPackageManager::instance()->packageByGuid(guid);
    if (!installed)
        return false;
    // The loader flags are added to whatever the caller passes, which is why loadMainPackage can
    // pass 0. The result is kept until the information block has been replaced, so a failed load
    // gets its own copy too.
    const bool loaded = target->loadInstalled(installed, flags | kLoaderFlags);
    // The installed package's block dies with the next rescan.
    if (target->information() == installed->information())
        target->setInformation(copyInformation(installed->information(), target));
    return loaded;
}

bool KNPackageLoader::loadMainPackage(const QString& guid, KNTilePackage* target)
{
    return loadInstalledPackage(guid, 0, target);
}

// Needs a target whose information block is already set, because the block's owner is read before
// anything is merged: load the game first.
bool KNPackageLoader::addAddOn(const QString& guid, KNTilePackage* target)
{
    KNTilePackage* installed = KNPackageManager::instance()->packageByGuid(guid);
    if (!installed)
        return false;

    // The add-on's load replaces the target's block, which releases a block the target owns:
    // put back a copy of the game's block then.
    KNTilePackageInformation* game = target->information();
    // The copy has to be taken before the next call, while the game's block still exists. A block
    // owned by another package outlives the swap, so its pointer is simply put back.
    KNTilePackageInformation* kept = game->ownerPackage() == target ? copyInformation(game, target) : game;
    target->setInformation(installed->information());
    const bool loaded = target->loadInstalled(installed, kAddOnFlags);
    // Restored whatever the load returned, so a failed add-on also leaves the game's block in
    // place.
    target->setInformation(kept);

    // Merging the same guid again repeats the load but not the list entry.
    if (!target->addOnGuids().contains(guid))
        target->addAddOnInformation(copyInformation(installed->information(), target));
    return loaded;
}

bool KNPackageLoader::finishLoading()
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNTilePackage* package = resources->tilePackage();
    // A refused package is reset; the views still hear that the load is over.
    const bool finalized = package->finalize();
    resources->tileCount()->build();
    const bool sent = KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_PACKAGE_LOADED, this,
                                                                KNMessageManager::pointerValue(package));
    return finalized && sent;
}
