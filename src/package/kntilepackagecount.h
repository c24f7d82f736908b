#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariant>

class KNTilePackageChain;
class KNTilePackageCount;
class KNTilePackageTile;

// What one tile of the current package has used of its stock, and the chain its next
// placement prefers.
class KNTilePackageCountEntry
{
public:
    // Without a model, the resource manager's tile counts are asked about chains.
    explicit KNTilePackageCountEntry(KNTilePackageTile* tile, KNTilePackageCount* model = nullptr);

    KNTilePackageTile* tile() const;
    void setTile(KNTilePackageTile* tile);
    // Placements booked directly on the tile (tiles without plain chains only).
    int usedCount() const;
    KNTilePackageChain* currentChain() const;

    // Placements left; 99999999 for an unlimited tile.
    int available() const;
    // The own placements, plus those booked on the tile's plain chains unless ownOnly.
    int used(bool ownOnly) const;
    // Announces the chain's tiles; null changes nothing.
    void setCurrentChain(KNTilePackageChain* chain);
    // The current chain when it still fits one placement, else the first plain chain that
    // does; null when none fits or the tile has no plain chains.
    KNTilePackageChain* pickChain() const;
    // The first plain chain with the largest value.
    void chooseInitialChain();
    // Books units (the tile count value for -1) on the chain and the tile's components, or
    // gives them back. A refused booking changes nothing and returns false.
    bool book(KNTilePackageChain* chain, bool take, int units = -1);

private:
    KNTilePackageCount* owner() const;
    QList<KNTilePackageChain*> plainChains() const;
    bool fitsChain(KNTilePackageChain* chain, int units) const;

    int m_usedCount = 0;
    KNTilePackageTile* m_tile;
    KNTilePackageChain* m_currentChain = nullptr;
    KNTilePackageCount* model;
};

// The tile stock of the current project: placements of every tile of the current package,
// booked on the tile itself or on one of its chains. Changes are announced on the bus.
class KNTilePackageCount : public QObject
{
    Q_OBJECT

public:
    KNTilePackageCount();
    ~KNTilePackageCount() override;

    // Deletes the entries and empties both maps.
    void clear();
    // One entry per tile and an empty booking per chain of the current package.
    void build();
    // Forgets every booking: clear, build, then MSG_REFRESH_PACKAGE_VIEWS.
    void reset();

    // With useOriginal, an option tile's original is looked up. A tile without an entry
    // gets the shared default entry, which has booked nothing.
    KNTilePackageCountEntry* entry(KNTilePackageTile* tile, bool useOriginal);
    // Whether the stock keeps the tile (an option tile by its original); tiles outside the
    // package, such as text tiles, are never booked.
    bool hasEntry(KNTilePackageTile* tile) const;
    int chainUsed(KNTilePackageChain* chain) const;
    int chainAvailable(KNTilePackageChain* chain) const;
    // Books one placement of the tile, on its chain to the partner when one is given, and
    // returns the tile chained to it by the chain used (null without chain). A placement
    // that does not fit returns null, changes no count and sets booked to false.
    KNTilePackageTile* take(KNTilePackageTile* tile, KNTilePackageTile* partner, bool* booked = nullptr);
    // Gives one placement back.
    void release(KNTilePackageTile* tile, KNTilePackageTile* partner);
    // Announces the tile and the other tiles of its plain chains.
    void notifyTile(KNTilePackageTile* tile);
    // A plain chain's booking changes silently; a component booking changes every component
    // chain of the chain's defining tile and announces the tiles concerned.
    void adjustChain(KNTilePackageChain* chain, int delta);

    // While a batch lives, the tiles whose counts change are only noted; the end of the last
    // batch announces them in one MSG_TILE_COUNTS_CHANGED, a list holding each tile once in
    // the order it was first announced. A script's thousands of placements thus refresh each
    // row of the Item List once, not once per placement. Clearing the stock forgets what was
    // noted: those tiles go with their package.
    class Batch
    {
    public:
        explicit Batch(KNTilePackageCount* counts);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KNTilePackageCount* counts;
    };

private:
    friend class KNTilePackageCountEntry;

    // Sends the value (a tile as void*, or a list of them), or notes its tiles while a batch
    // lives.
    void announce(const QVariant& tiles);

    QMap<KNTilePackageChain*, int> usedByChain;
    QMap<KNTilePackageTile*, KNTilePackageCountEntry*> entries;
    KNTilePackageCountEntry* defaultEntry;
    int batches = 0;
    QVariantList batchedTiles;
    QSet<void*> batchedTileSet;
};
