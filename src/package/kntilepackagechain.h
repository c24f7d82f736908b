#pragma once

class KNTilePackage;
class KNTilePackageTile;

// A "[chain]" link between two tiles: how many of the chained tile go with one tile.
class KNTilePackageChain
{
public:
    KNTilePackageChain(KNTilePackage* package, KNTilePackageTile* tile, KNTilePackageTile* chainedTile, int value);

    // The other end of the chain seen from t; null when t is neither end.
    KNTilePackageTile* otherTile(KNTilePackageTile* t) const;

    int value() const;
    void setValue(int value);
    // 1 plain, 2 component.
    int type() const;
    void setType(int type);
    KNTilePackage* package() const;
    KNTilePackageTile* tile() const;
    KNTilePackageTile* chainedTile() const;
    KNTilePackageTile* definingTile() const;
    void setDefiningTile(KNTilePackageTile* tile);

private:
    int m_value;
    int m_type = 1;
    KNTilePackage* m_package;
    KNTilePackageTile* m_tile;
    KNTilePackageTile* m_chainedTile;
    KNTilePackageTile* m_definingTile = nullptr;
};
