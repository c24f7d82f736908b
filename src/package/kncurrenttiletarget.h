#pragma once

#include <QSize>
#include <QString>

class KNTilePackageTile;

// The picture size and the tile that the board is drawing right now, read by the
// current-tile variables of compositions.
class KNCurrentTileTarget
{
public:
    QSize size() const;
    void setSize(const QSize& size);
    KNTilePackageTile* tile() const;
    void setTile(KNTilePackageTile* tile);
    // "" when no tile is being drawn.
    QString tileGuid() const;

private:
    QSize m_size;
    KNTilePackageTile* m_tile = nullptr;
};
