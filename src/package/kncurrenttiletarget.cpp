/*
 * Stores the picture size and tile pointer as given; the tile is never deleted here and must stay
 * valid while set, because tileGuid() dereferences it.
 */
#include "kncurrenttiletarget.h"

#include "kntilepackagetile.h"

QSize KNCurrentTileTarget::size() const
{
    return m_size;
}

void KNCurrentTileTarget::setSize(const QSize& size)
{
    m_size = size;
}

KNTilePackageTile* KNCurrentTileTarget::tile() const
{
    return m_tile;
}

void KNCurrentTileTarget::setTile(KNTilePackageTile* tile)
{
    m_tile = tile;
}

QString KNCurrentTileTarget::tileGuid() const
{
    return m_tile ? m_tile->guid() : QString();
}
