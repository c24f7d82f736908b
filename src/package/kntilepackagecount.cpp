#include "kntilepackagecount.h"

KNTilePackageCountEntry::KNTilePackageCountEntry(KNTilePackageTile* tile)
    : m_tile(tile)
{
}

KNTilePackageTile* KNTilePackageCountEntry::tile() const
{
    return m_tile;
}

int KNTilePackageCountEntry::usedCount() const
{
    return m_usedCount;
}

KNTilePackageCount::KNTilePackageCount()
    : defaultEntry(new KNTilePackageCountEntry(nullptr))
{
}

KNTilePackageCount::~KNTilePackageCount()
{
    clear();
    delete defaultEntry;
}

void KNTilePackageCount::clear()
{
    qDeleteAll(entries);
    entries.clear();
    usedByChain.clear();
}
