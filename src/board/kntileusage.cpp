/*
 * Tallies the pieces of one tile: addCount adds to the running total, while the setters replace
 * pointers the object does not own.
 */
#include "kntileusage.h"

void KNTileUsage::addCount(int n)
{
    pieces += n;
}

int KNTileUsage::count() const
{
    return pieces;
}

KNBoardItem* KNTileUsage::boardItem() const
{
    return item;
}

void KNTileUsage::setBoardItem(KNBoardItem* boardItem)
{
    item = boardItem;
}

KNTilePackageTile* KNTileUsage::tile() const
{
    return usedTile;
}

void KNTileUsage::setTile(KNTilePackageTile* tile)
{
    usedTile = tile;
}
