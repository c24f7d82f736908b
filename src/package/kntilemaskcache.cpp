/*
 * Paints the cell masks of tile footprints and keeps them, together with hexagonal turns, in two
 * hash tables of one shared instance. mask() builds a key from everything the painting reads,
 * looks it up and calls paint() on a miss; turn() does the same with a key and a work function
 * from its caller. One mutex guards both tables and is held only for lookups and inserts, never
 * while painting or working. Results are returned by value, so clearing a full table leaves those
 * already handed out intact.
 */
#include "kntilemaskcache.h"

#include "knhexagon.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntilepicturecanvas.h"
#include "kntilepictureunits.h"
#include "knutils.h"

#include <QBitArray>
#include <QDataStream>
#include <QMutexLocker>
#include <QPainter>

using namespace KNTilePictureUnits;

namespace {

// Packages have a few dozen footprints; the caps only bound what a hostile one could pile up.
const int kCachedMasks = 1024;
const int kCachedTurns = 4096;

// Expects one bit per pixel. The byte count is rounded up, so a width of 10 reads 2 bytes, and the
// alignment padding after them is not looked at.
bool anyBitSet(const QImage& bits)
{
    const int bytes = (bits.width() + 7) / 8;
    for (int y = 0; y < bits.height(); ++y) {
        const uchar* line = bits.constScanLine(y);
        for (int i = 0; i < bytes; ++i) {
            if (line[i])
                return true;
        }
    }
    return false;
}

QPoint scaledPoint(const QPoint& point, double factor)
{
    return QPoint(scaled(point.x(), factor), scaled(point.y(), factor));
}

} // namespace

KNTileMaskCache* KNTileMaskCache::instance()
{
    // C++ initialises a local static once even when several threads arrive together, so no lock is
    // needed here.
    static KNTileMaskCache cache;
    return &cache;
}

QByteArray KNTileMaskCache::key(KNTilePackageTile* tile, KNTilePackageTileImage* image, double scale)
{
    if (!image)
        return QByteArray();
    // A negative scale is resolved first, so -1 and the picture scale given outright lead to the
    // same key.
    const double f = scale < 0 ? pictureScale() : scale;
    const QSize size = scaled(QSize(image->pixelWidth(), image->pixelHeight()), f);
    const QSize cells = image->sizeInCells();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Whatever paint() comes to depend on has to be added here, or footprints with different masks
    // would share one entry.
    out << tile->gridType() << tile->isFreeForm() << size << f << cellSize() << cells << keyColour().rgba();
    // Only whether a cell is empty shows in the mask, not its code.
    QBitArray filled(qMax(0, cells.width()) * qMax(0, cells.height()));
    for (int y = 0; y < cells.height(); ++y) {
        // Bits are numbered row by row: in a footprint 3 cells wide, cell (2, 1) has bit 1 * 3 + 2
        // = 5.
        for (int x = 0; x < cells.width(); ++x)
            filled.setBit(y * cells.width() + x, image->cellCode(x, y) != 0);
    }
    out << filled;
    return key;
}

KNTileMaskCache::Mask KNTileMaskCache::mask(KNTilePackageTile* tile, KNTilePackageTileImage* image, double scale)
{
    if (!image)
        return Mask();
    const double f = scale < 0 ? pictureScale() : scale;
    const QSize size = scaled(QSize(image->pixelWidth(), image->pixelHeight()), f);
    // Tested before the lookup, so an empty or refused size never gets an entry.
    if (size.isEmpty() || !KNUtils::checkPictureSize(size, KNUtils::tr("Mask of tile %1").arg(tile->guid())))
        return Mask();

    KNTileMaskCache* cache = instance();
    const QByteArray id = key(tile, image, f);
    {
        const QMutexLocker lock(&cache->mutex);
        const auto found = cache->masks.constFind(id);
        if (found != cache->masks.constEnd())
            return *found;
    }
    // Painted outside the lock; two threads may paint the same mask, with the same result.
    Mask made;
    made.picture = paint(tile, image, f, size);
    if (!made.picture.isNull()) {
        // ARGB32 gives the pixels the same layout as the key colour's rgba value, and only exact
        // matches set a bit.
        made.bits = made.picture.convertToFormat(QImage::Format_ARGB32).createMaskFromColor(keyColour().rgba(),
                                                                                            Qt::MaskInColor);
        made.cuts = anyBitSet(made.bits);
    }
    const QMutexLocker lock(&cache->mutex);
    // A full table is emptied as a whole; masks needed again are simply painted anew.
    if (cache->masks.size() >= kCachedMasks)
        cache->masks.clear();
    cache->masks.insert(id, made);
    return made;
}

QImage KNTileMaskCache::paint(KNTilePackageTile* tile, KNTilePackageTileImage* image, double f, const QSize& size)
{
    // A free-form tile has no cells to cut out, so its mask is one plain area.
    if (tile->isFreeForm())
        return KNTilePictureCanvas::filled(size, Qt::black);

    const QSize unscaledCell = cellSize();
    const QSize cell = scaled(unscaledCell, f);
    const QSize cells = image->sizeInCells();
    const int grid = tile->gridType();
    // The grids work in opposite directions: a hexagonal mask starts as key colour and gets its
    // filled cells painted in, while a square one starts black and gets its empty cells painted
    // out.
    QImage out = KNTilePictureCanvas::filled(size, grid == HEX_GRID ? keyColour() : QColor(Qt::black));
    if (out.isNull())
        return out;
    // Antialiasing stays off, as is QPainter's default. Blended edge pixels would carry false cell
    // coordinates and miss the exact match with the key colour.
    QPainter painter(&out);
    for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < cells.width(); ++x) {
            const QPoint origin = tile->cellOrigin(x, y);
            const int code = image->cellCode(x, y);
            if (grid == SQUARE_GRID && code == 0) {
                painter.fillRect(QRect(scaledPoint(origin, f), cell), keyColour());
            } else if (grid == HEX_GRID && code != 0) {
                // Each cell carries its own coordinates, which the hexagonal rotation reads back.
                const QColor colour(qBound(0, x, 255), qBound(0, y, 255), 2, 255);
                // The hexagon takes the unscaled rectangle because buildPolygon() is given the
                // factor, whereas the square branch scales origin and cell itself.
                KNHexagon hexagon(QRect(origin, unscaledCell));
                hexagon.buildPolygon(f);
                painter.setPen(colour);
                painter.setBrush(QBrush(colour, Qt::SolidPattern));
                painter.drawPolygon(hexagon.polygon(), Qt::OddEvenFill);
            }
        }
    }
    return out;
}

KNTileMaskCache::Turn KNTileMaskCache::turn(const QByteArray& key, const std::function<Turn()>& work)
{
    KNTileMaskCache* cache = instance();
    {
        const QMutexLocker lock(&cache->mutex);
        const auto found = cache->turns.constFind(key);
        if (found != cache->turns.constEnd())
            return *found;
    }
    // The work must run without the lock: the hexagonal rotation's work calls mask(), which locks
    // the same non-recursive mutex and would deadlock. Two threads may therefore work out the same
    // turn, and the later insert replaces the earlier one.
    const Turn made = work();
    // A turn of a mask that could not be made is worked out (and its refusal logged) each time.
    if (!made.complete)
        return made;
    const QMutexLocker lock(&cache->mutex);
    if (cache->turns.size() >= kCachedTurns)
        cache->turns.clear();
    cache->turns.insert(key, made);
    return made;
}
