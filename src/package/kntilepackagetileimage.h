#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class KNTilePackageTile;

// One picture of a tile at one rotation angle, with the cells it covers. Only the footprint,
// the offset and the rectangles are held so far; the pictures come with the tile pictures.
class KNTilePackageTileImage
{
public:
    explicit KNTilePackageTileImage(KNTilePackageTile* tile);

    KNTilePackageTile* tile() const;
    int angleFlag() const;
    void setAngleFlag(int angleFlag);
    QPoint offset() const;
    void setOffset(const QPoint& offset);
    QRect destRect() const;
    void setDestRect(const QRect& rect);
    QRect sourceRect() const;
    void setSourceRect(const QRect& rect);

    // Invalid until a footprint is set.
    QSize sizeInCells() const;
    QList<int> codes() const;
    QStringList letters() const;
    // Missing codes become 1 (centre only) and missing letters empty texts, one per cell.
    void setFootprint(const QSize& cells, const QList<int>& codes, const QStringList& letters);

private:
    KNTilePackageTile* m_tile;
    QPoint m_offset;
    QSize size;
    QRect m_destRect;
    QRect m_sourceRect;
    QList<int> m_codes;
    QStringList m_letters;
    int m_angleFlag = 1;
};
