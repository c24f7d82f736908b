/*
 * Scans the package folders, keeps one header-only package per guid and answers lookups from that
 * list. InitPackages fills the list and has to run before a lookup can find anything. The order of
 * registration carries meaning: it decides which of two packages with the same guid is kept, which
 * match a lookup returns first, and how add-ons with equal names are sorted. The lookups hand out
 * pointers to packages that the manager keeps owning.
 */
#include "knpackagemanager.h"

#include "knlogger.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

void warn(const QString& text)
{
    KNLogger* log = KNRessourceManager::instance()->logger();
    log->setBlock(QStringLiteral("[PACKAGE MANAGER]"), {QStringLiteral("InitPackages")});
    log->warning(text);
}

// The order is a priority: InitPackages keeps the first package it meets for a guid and treats
// index 0 as the official folder. In admin mode with the debug stamp, the developer folder is the
// only entry and so takes index 0.
QStringList packageFolders()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    if (settings->isAdminMode() && settings->hasStamp(KNSettingsManager::STAMP_ONLYDEBUGPACKAGES))
        return {settings->developerDir()};
    return {KNPlatform::appPath(QStringLiteral("\\data\\Packages_official\\")),
            KNPlatform::appPath(QStringLiteral("\\data\\Packages_compressed\\")),
            KNPlatform::appPath(QStringLiteral("\\data\\packages\\"))};
}

} // namespace

KNPackageManager* KNPackageManager::instance()
{
    static KNPackageManager* manager = new KNPackageManager;
    return manager;
}

KNPackageManager::KNPackageManager() = default;

KNPackageManager::~KNPackageManager() = default;

bool KNPackageManager::InitPackages()
{
    clear();
    // A pack's guid goes into both sets. The second set only selects the warning for a folder that
    // repeats a pack, so it has to be tested before the general set, which would match as well.
    QSet<QString> registeredGuids;
    QSet<QString> packGuids;
    const QStringList folders = packageFolders();
    for (int i = 0; i < folders.size(); ++i) {
        const QDir folder(folders.at(i));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            // The comparison is case-sensitive, so a file ending in ".PACK" is passed over without
            // a warning.
            if (!name.endsWith(QLatin1String(".pack")))
                continue;
            auto* package = new KNTilePackage;
            if (!package->loadFromPack(folder.filePath(name), KNTilePackage::LOAD_HEADER_ONLY, nullptr)) {
                warn(QStringLiteral("Package \"") + name + QStringLiteral("\" cannot be loaded. Ignoring."));
                delete package;
                continue;
            }
            KNTilePackageInformation* block = package->information();
            if (registeredGuids.contains(block->guid())) {
                warn(QStringLiteral("Package \"") + name
                     + QStringLiteral("\", a package with the same GUID already exists. Ignoring."));
                delete package;
                continue;
            }
            registeredGuids.insert(block->guid());
            packGuids.insert(block->guid());
            packages << package;
            // Only packs of the first folder are marked, not package folders found there. baseName
            // stops at the first dot: "chess.v2.pack" gives "chess".
            if (i == 0) {
                block->setServerPackageName(QFileInfo(name).baseName());
                block->setOfficial(true);
            }
        }

        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            auto* package = new KNTilePackage;
            if (!package->loadFromDirectory(folder.filePath(name), KNTilePackage::LOAD_HEADER_ONLY, nullptr)) {
                warn(QStringLiteral("Package \"") + name + QStringLiteral("\" cannot be loaded. Ignoring."));
                delete package;
                continue;
            }
            const QString guid = package->information()->guid();
            if (packGuids.contains(guid)) {
                warn(QStringLiteral("Package \"") + name
                     + QStringLiteral("\" already exists as a package (.pack), ignoring."));
                delete package;
                continue;
            }
            if (registeredGuids.contains(guid)) {
                warn(QStringLiteral("Package \"") + name
                     + QStringLiteral("\", a package with the same GUID already exists. Ignoring."));
                delete package;
                continue;
            }
            registeredGuids.insert(guid);
            packages << package;
        }
    }
    return true;
}

void KNPackageManager::clear()
{
    // qDeleteAll frees the packages but leaves their pointers in the list, so the list must be
    // emptied as well.
    qDeleteAll(packages);
    packages.clear();
}

KNTilePackage* KNPackageManager::packageByGuid(const QString& guid) const
{
    for (KNTilePackage* package : packages) {
        if (package->information()->guid() == guid)
            return package;
    }
    return nullptr;
}

KNTilePackage* KNPackageManager::packageByNumber(int number) const
{
    // Numbers are not checked for duplicates during the scan; if two packages share one, the one
    // registered first is returned.
    for (KNTilePackage* package : packages) {
        if (package->information()->serverNumber() == number)
            return package;
    }
    return nullptr;
}

void KNPackageManager::games(QList<KNTilePackage*>& out, bool mainOnly) const
{
    out.clear();
    for (KNTilePackage* package : packages) {
        const KNTilePackageInformation* block = package->information();
        if (!mainOnly || block->parentGuids().isEmpty() || block->isMasterSlave() || block->isCoreGenerator())
            out << package;
    }
}

void KNPackageManager::addOns(QList<KNTilePackage*>& out, KNTilePackage* game, int typeFlags) const
{
    out.clear();
    if (!game)
        return;
    const QString gameGuid = game->information()->guid();
    QMap<QString, KNTilePackage*> sorted;
    for (int k = 0; k < packages.size(); ++k) {
        const KNTilePackageInformation* block = packages.at(k)->information();
        const int kind = block->packageKind();
        // Only kinds 1 and 2 are filtered by typeFlags. A package of another kind passes even when
        // typeFlags is 0.
        if ((kind == 1 && !(typeFlags & ADDON_GAME_DATA)) || (kind == 2 && !(typeFlags & ADDON_REPORT_GENERATOR)))
            continue;
        // The index in the key keeps add-ons with the same game name from overwriting each other
        // in the map. Its zero padding keeps them in registration order: "Chess_00000002" sorts
        // before "Chess_00000010", whereas a plain "Chess_10" would come before "Chess_2".
        if (block->parentGuids().contains(gameGuid))
            sorted.insert(block->gameName() + QStringLiteral("_%1").arg(k, 8, 10, QLatin1Char('0')), packages.at(k));
    }
    out = sorted.values();
}

void KNPackageManager::addOnInformations(QList<KNTilePackageInformation*>& out,
                                         KNTilePackageInformation* gameInformation, int typeFlags) const
{
    out.clear();
    if (!gameInformation)
        return;
    QList<KNTilePackage*> found;
    // A block without an owner package yields an empty list, because addOns returns early for a
    // null game. The blocks handed out belong to the installed packages and last only until the
    // next clear.
    addOns(found, gameInformation->ownerPackage(), typeFlags);
    for (KNTilePackage* package : found)
        out << package->information();
}
