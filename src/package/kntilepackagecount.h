#pragma once

#include <QMap>
#include <QObject>

class KNTilePackageChain;
class KNTilePackageTile;

// What one tile of the current package has used of its stock.
class KNTilePackageCountEntry
{
public:
    explicit KNTilePackageCountEntry(KNTilePackageTile* tile);

    KNTilePackageTile* tile() const;
    int usedCount() const;

private:
    int m_usedCount = 0;
    KNTilePackageTile* m_tile;
};

// The tile stock of the current project. Building it from a package, booking placements
// and chains come with the tile counts.
class KNTilePackageCount : public QObject
{
    Q_OBJECT

public:
    KNTilePackageCount();
    ~KNTilePackageCount() override;

    // Deletes the entries and empties both maps.
    void clear();

private:
    QMap<KNTilePackageChain*, int> usedByChain;
    QMap<KNTilePackageTile*, KNTilePackageCountEntry*> entries;
    KNTilePackageCountEntry* defaultEntry;
};
