// Stand-ins for the package loader's loads of installed packages: the installed packages
// are found in a map that tests fill instead of the package manager.

#include "kntilepackage.h"

#include "kntilepackageinformation.h"

namespace {

const int kLoaderFlags = KNTilePackage::LOAD_KEEP_CONTENT | KNTilePackage::LOAD_SKIP_HEADER;
const int kAddOnFlags = kLoaderFlags | KNTilePackage::LOAD_SET_DEPOT_PATH | KNTilePackage::LOAD_SKIP_GENERATED;

} // namespace

QMap<QString, KNTilePackage*>& KNTilePackage::pendingInstalledPackages()
{
    static QMap<QString, KNTilePackage*> installed;
    return installed;
}

bool KNTilePackage::pendingLoadMainPackage(const QString& guid, KNTilePackage* target)
{
    KNTilePackage* installed = pendingInstalledPackages().value(guid, nullptr);
    return installed && target->loadInstalled(installed, kLoaderFlags);
}

bool KNTilePackage::pendingAddAddOn(const QString& guid, KNTilePackage* target)
{
    KNTilePackage* installed = pendingInstalledPackages().value(guid, nullptr);
    if (!installed)
        return false;
    KNTilePackageInformation* game = target->information();
    target->setInformation(installed->information());
    const bool loaded = target->loadInstalled(installed, kAddOnFlags);
    target->setInformation(game);
    target->addAddOnInformation(installed->information());
    return loaded;
}
