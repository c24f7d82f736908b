#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QMutex>
#include <QPoint>

#include <functional>

class KNTilePackageTile;
class KNTilePackageTileImage;

// The cell masks of tile pictures and what a hexagonal turn reads from them. They depend only
// on a footprint's geometry, so every tile of one shape shares them, at every angle, and each
// is made once. Usable from any thread.
class KNTileMaskCache
{
public:
    struct Mask
    {
        // The mask picture: key colour where no cell lies; hexagonal cells carry their column
        // in red and their row in green.
        QImage picture;
        // Set where the picture is key-coloured, ready for a QBitmap.
        QImage bits;
        // True when some pixel is cut away.
        bool cuts = false;
    };

    // Where the cells of a base footprint lie after a hexagonal turn.
    struct Turn
    {
        // Per row of the turned footprint, the base cell of each place; (-1, -1) where none.
        QList<QList<QPoint>> cellMap;
        // The empty margins of the turned mask, in scaled pixels.
        QMargins margins;
        // False when the mask could not be made.
        bool complete = false;
    };

    // The mask of the tile's image at the scale (-1 is the picture scale); null pictures when
    // the size is empty or refused, which is logged on every call.
    static Mask mask(KNTilePackageTile* tile, KNTilePackageTileImage* image, double scale);
    // What the mask of the image at the scale depends on: images with one key share one mask.
    static QByteArray key(KNTilePackageTile* tile, KNTilePackageTileImage* image, double scale);
    // The turn of the key, worked out by work the first time.
    static Turn turn(const QByteArray& key, const std::function<Turn()>& work);

private:
    static KNTileMaskCache* instance();
    static QImage paint(KNTilePackageTile* tile, KNTilePackageTileImage* image, double scale, const QSize& size);

    QMutex mutex;
    QHash<QByteArray, Mask> masks;
    QHash<QByteArray, Turn> turns;
};
