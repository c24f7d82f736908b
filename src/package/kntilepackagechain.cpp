/*
 * Links two tiles and carries a value, a type and the tile that defines the link. The package and
 * both ends are fixed by the constructor, the rest can change later, and none of the pointers is
 * deleted here.
 */
#include "kntilepackagechain.h"

KNTilePackageChain::KNTilePackageChain(KNTilePackage* package, KNTilePackageTile* tile,
                                       KNTilePackageTile* chainedTile, int value)
    : m_value(value)
    , m_package(package)
    , m_tile(tile)
    , m_chainedTile(chainedTile)
{
}

KNTilePackageTile* KNTilePackageChain::otherTile(KNTilePackageTile* t) const
{
    // Tiles are compared by address, so an option tile does not match its original; the counts
    // therefore ask with the original.
    if (t == m_tile)
        return m_chainedTile;
    if (t == m_chainedTile)
        return m_tile;
    return nullptr;
}

int KNTilePackageChain::value() const
{
    return m_value;
}

void KNTilePackageChain::setValue(int value)
{
    m_value = value;
}

int KNTilePackageChain::type() const
{
    return m_type;
}

void KNTilePackageChain::setType(int type)
{
    m_type = type;
}

KNTilePackage* KNTilePackageChain::package() const
{
    return m_package;
}

KNTilePackageTile* KNTilePackageChain::tile() const
{
    return m_tile;
}

KNTilePackageTile* KNTilePackageChain::chainedTile() const
{
    return m_chainedTile;
}

KNTilePackageTile* KNTilePackageChain::definingTile() const
{
    return m_definingTile;
}

void KNTilePackageChain::setDefiningTile(KNTilePackageTile* tile)
{
    m_definingTile = tile;
}
