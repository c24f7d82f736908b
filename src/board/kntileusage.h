#pragma once

class KNBoardItem;
class KNTilePackageTile;

// One tile used on the board: how many pieces its placed items take, and the last of them.
class KNTileUsage
{
public:
    KNTileUsage() = default;

    void addCount(int n);
    int count() const;
    KNBoardItem* boardItem() const;
    void setBoardItem(KNBoardItem* item);
    KNTilePackageTile* tile() const;
    void setTile(KNTilePackageTile* tile);

private:
    int pieces = 0;
    KNBoardItem* item = nullptr;
    KNTilePackageTile* usedTile = nullptr;
};
