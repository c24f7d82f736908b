#include "kntilepackagetile.h"

#include "kntilepackagechain.h"

KNTilePackageTile::KNTilePackageTile(KNTilePackage* package)
    : m_package(package)
{
}

KNTilePackage* KNTilePackageTile::package() const
{
    return m_package;
}

QString KNTilePackageTile::guid() const
{
    return m_guid;
}

void KNTilePackageTile::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTilePackageTile::name() const
{
    return m_name;
}

void KNTilePackageTile::setName(const QString& name)
{
    m_name = name;
}

QList<KNTilePackageChain*> KNTilePackageTile::chains() const
{
    return chainList;
}

void KNTilePackageTile::addChain(KNTilePackageChain* chain)
{
    chainList << chain;
}

QList<KNTilePackageTile*> KNTilePackageTile::chainedTiles() const
{
    QList<KNTilePackageTile*> tiles;
    for (const KNTilePackageChain* chain : chainList) {
        if (KNTilePackageTile* other = chain->otherTile(const_cast<KNTilePackageTile*>(this)))
            tiles << other;
    }
    return tiles;
}
