#include "kntilepackageressourceprovider.h"

#include "kntilepackage.h"
#include "kntilepackagebitmap.h"

#include <QPixmap>
#include <QUrl>

namespace {

const int kImageResource = 2;

} // namespace

KNTilePackageRessourceProvider::KNTilePackageRessourceProvider(KNTilePackage* package)
    : package(package)
{
}

QVariant KNTilePackageRessourceProvider::loadResource(int type, const QUrl& name)
{
    if (type != kImageResource)
        return QVariant();
    const KNTilePackageBitmap* bitmap = package->resolveBitmap(name.toString(), false, nullptr);
    if (!bitmap || !bitmap->pixmap())
        return QVariant();
    return *bitmap->pixmap();
}
