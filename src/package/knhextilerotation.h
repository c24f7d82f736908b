#pragma once

#include "kntilemaskcache.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QSize>

class KNTilePackageTile;
class KNTilePackageTileImage;
class QImage;
class QPixmap;

// Turns a tile on a hexagonal grid by drawing: the cell mask, in which every cell carries
// its own coordinates as a colour, is rotated like the picture and sampled at the centres
// of a fresh hexagonal grid, which tells which base cell lies where after the turn. Used
// for the duration of one rotation.
class KNHexTileRotation
{
public:
    explicit KNHexTileRotation(KNTilePackageTile* tile);

    // Fills the image for its angle: footprint, rotated source, rectangles and picture.
    void rotate(KNTilePackageTileImage* image);

    // The empty margins of the tile turned by a free angle, in unscaled pixels.
    static QMargins customAngleMargins(KNTilePackageTile* tile, int degrees);
    // Left and right count the empty columns, top and bottom the empty rows less one; a
    // side without any opaque pixel stays -1. A pixel is empty when its blue is 1.
    static QMargins opaqueMargins(const QPixmap& picture);
    static QMargins opaqueMargins(const QImage& picture);

private:
    void buildRotatedFootprint();
    void renderRotatedSource();
    // Reads the base cell mask turned by the angle.
    KNTileMaskCache::Turn workOutTurn(int degrees) const;
    QList<int> rotateCellCodes() const;

    QSize size;
    QMargins margins;
    KNTilePackageTile* tile;
    KNTilePackageTileImage* image = nullptr;
    QList<QList<QPoint>> cellMap;
};
