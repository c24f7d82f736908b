/*
 * Works out where the cells of a hexagonal tile lie after a turn and fills a tile image for that
 * angle. rotate() drives the steps: buildRotatedFootprint() asks KNTileMaskCache for the turn,
 * which calls workOutTurn() when it holds none for the key, and leaves cellMap, margins and size
 * in the object. rotateCellCodes() and renderRotatedSource() read those fields, so they depend on
 * that order. opaqueMargins() measures the empty border of a turned mask and also serves
 * customAngleMargins(), which needs no object.
 */
#include "knhextilerotation.h"

#include "knfastimgrgbaccess.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntilepicturecanvas.h"
#include "kntilepictureunits.h"
#include "knutils.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

using namespace KNTilePictureUnits;

namespace {

// Cells are painted into the mask with blue 2, so even cell (0, 0), whose red and green are both
// 0, differs from an empty pixel.
const int kEmptyBlue = 1;

// The picture on a key-coloured ground, so that the corners a rotation opened read as empty.
QImage onKeyGround(const QImage& picture)
{
    QImage ground = KNTilePictureCanvas::filled(picture.size(), keyColour());
    if (ground.isNull())
        return ground;
    QPainter painter(&ground);
    painter.drawImage(picture.rect(), picture);
    return ground;
}

QImage baseCellMask(KNTilePackageTile* tile, int degrees)
{
    // The mask is taken at the picture scale, so margins and sample points derived from it are in
    // scaled pixels.
    const QImage mask = KNTileMaskCache::mask(tile, tile->image(KNTilePackageTile::ANGLE_0), pictureScale()).picture;
    return onKeyGround(KNTilePictureCanvas::turned(KNTilePictureCanvas::settled(mask), degrees));
}

} // namespace

KNHexTileRotation::KNHexTileRotation(KNTilePackageTile* tile)
    : tile(tile)
{
}

void KNHexTileRotation::rotate(KNTilePackageTileImage* image)
{
    this->image = image;
    // The footprint comes first, because it sets the size and margins that cut the source out of
    // the turned picture.
    buildRotatedFootprint();
    renderRotatedSource();
    tile->fixDestRect(image);
    image->setPictureImage(tile->composePicture(image));
}

// Trims the turned mask to its content, then samples one pixel per place of an upright hexagonal
// grid. The red and green of a sample are the column and row of the base cell that now lies there.
KNTileMaskCache::Turn KNHexTileRotation::workOutTurn(int degrees) const
{
    KNTileMaskCache::Turn turn;
    const QImage ground = baseCellMask(tile, degrees);
    // KNTileMaskCache::turn() stores only complete turns, so a failed mask is tried again on the
    // next call.
    turn.complete = !ground.isNull();
    turn.margins = opaqueMargins(ground);
    const QMargins& margins = turn.margins;
    const QSize trimmed(ground.width() - margins.left() - margins.right(),
                        ground.height() - margins.top() - margins.bottom());
    if (trimmed.isEmpty())
        return turn;
    QImage mask(trimmed, QImage::Format_ARGB32);
    // The top and bottom margins can be -1, which makes the trimmed mask a row taller than the
    // ground on that side. The fill gives such a row the empty blue.
    mask.fill(QColor(255, 0, kEmptyBlue, 255));
    {
        // The inner block ends the painter before the mask's pixels are accessed directly.
        QPainter painter(&mask);
        painter.drawImage(0, 0, ground, margins.left(), margins.top(), trimmed.width(), trimmed.height());
    }

    const QSize cell = scaled(cellSize(), pictureScale());
    const int w = cell.width();
    const int h = cell.height();
    const int rowStep = h / 4 * 3;
    const int keyBlue = keyColour().blue();
    // Both steps must be positive or the loops below would not advance. A cell height of 3 gives a
    // rowStep of 3 / 4 * 3 = 0.
    if (w <= 0 || rowStep <= 0)
        return turn;
    KNFastImgRGBAccess pixels(&mask);
    auto empty = [&](int x, int y) { return qBlue(pixels.pixel(x, y)) == keyBlue; };
    // Samples lie three quarters across a cell. With 64 x 64 cells the first is at (48, 32) and
    // odd rows start 32 further right, at 80. If the pixel at (16, 32) is empty, the top row is
    // the indented one: sampling then starts at 16, which yields an empty place, and odd rows
    // start at 48, inside their first cell.
    QPoint first(w / 4 * 3, h / 2);
    // A top row that begins half a cell in starts with an empty sample.
    if (w / 4 < mask.width() && h / 2 < mask.height() && empty(w / 4, h / 2))
        first.rx() -= w / 2;
    QList<QList<QPoint>>& cellMap = turn.cellMap;
    for (int row = 0, y = first.y(); y < mask.height(); ++row, y += rowStep) {
        QList<QPoint> points;
        for (int x = first.x() + (row % 2) * w / 2; x < mask.width(); x += w) {
            if (empty(x, y)) {
                points << QPoint(-1, -1);
            } else {
                const QRgb pixel = pixels.pixel(x, y);
                points << QPoint(qRed(pixel), qGreen(pixel));
            }
        }
        // Rows shorter than the top row are filled up with empty places, since the footprint takes
        // its width from the top row and the codes and letters are passed as flat lists.
        if (row > 0) {
            while (points.size() < cellMap.first().size())
                points << QPoint(-1, -1);
        }
        cellMap << points;
    }
    return turn;
}

void KNHexTileRotation::buildRotatedFootprint()
{
    const int degrees = KNTilePackageTile::angleDegrees(image->angleFlag());
    QByteArray key = KNTileMaskCache::key(tile, tile->image(KNTilePackageTile::ANGLE_0), pictureScale());
    // The base key describes only the unturned mask, so the angle is appended to give each turn
    // its own entry.
    key += QByteArray::number(degrees);
    const KNTileMaskCache::Turn turn =
        KNTileMaskCache::turn(key, [&] { return workOutTurn(degrees); });
    cellMap = turn.cellMap;
    margins = turn.margins;

    const KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    // Letters are gathered row by row, in the same order as rotateCellCodes() gathers the codes,
    // so that equal indexes mean the same place.
    QStringList letters;
    for (const QList<QPoint>& points : std::as_const(cellMap)) {
        for (const QPoint& point : points)
            letters << (base ? base->cellLetters(point.x(), point.y()) : QString());
    }
    const QSize cell = scaled(cellSize(), pictureScale());
    // This must stay the same formula as in workOutTurn(), division first: a height of 66 gives
    // 48, not 49.
    const int rowStep = cell.height() / 4 * 3;
    const int rows = int(cellMap.size());
    image->setFootprint(QSize(rows ? int(cellMap.first().size()) : 0, rows), rotateCellCodes(), letters);
    image->computeHexLayout();
    // A footprint that begins half a cell in leaves that half out.
    const int halfColumns = image->halfColumns(false);
    const int shift = (halfColumns - image->halfColumns(true)) * (cell.width() / 2);
    // Rows overlap by a quarter of a cell, so only the last one adds its full height: three rows
    // of 64 pixel cells take 2 * 48 + 64 = 160 pixels.
    size = rows ? QSize(hexSpanWidth(halfColumns, cell.width()) - shift, (rows - 1) * rowStep + cell.height()) : QSize(0, 0);
}

// Moves each flag of a base cell's code on by the number of grid steps in the angle and joins the
// results with OR. Without a base image every code is 0.
QList<int> KNHexTileRotation::rotateCellCodes() const
{
    const KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    const int steps = KNTilePackageTile::gridAngleIndex(image->angleFlag());
    QList<int> codes;
    for (const QList<QPoint>& points : cellMap) {
        for (const QPoint& point : points) {
            const int code = base ? base->cellCodeAt(point) : 0;
            int turned = 0;
            for (int bit : KNTilePackageTile::flagsToList(code))
                turned |= KNTilePackageTile::advanceFlag(bit, steps);
            codes << turned;
        }
    }
    return codes;
}

void KNHexTileRotation::renderRotatedSource()
{
    const KNTilePackageTileImage* base = tile->image(KNTilePackageTile::ANGLE_0);
    const QImage picture = base ? base->pictureImage() : QImage();
    const int degrees = KNTilePackageTile::angleDegrees(image->angleFlag());
    // An empty or refused size leaves the image with no source and an empty source rectangle.
    if (size.isEmpty() || !KNUtils::checkPictureSize(size, KNUtils::tr("Rotated tile %1").arg(tile->guid()))) {
        image->setRotatedSource(nullptr);
        image->setSourceRect(QImage().rect());
        return;
    }
    const QRect area(QPoint(margins.left(), margins.top()), size);
    // The closure captures its values by copy and not this object, which lives only for one
    // rotation.
    image->setRotatedSource([picture, degrees, area] { return KNTilePictureCanvas::turnedPart(picture, degrees, area); });
    image->setSourceRect(QRect(QPoint(0, 0), size));
}

QMargins KNHexTileRotation::customAngleMargins(KNTilePackageTile* tile, int degrees)
{
    const QMargins found = opaqueMargins(baseCellMask(tile, degrees));
    const double s = pictureScale();
    return QMargins(divided(found.left(), s), divided(found.top(), s), divided(found.right(), s),
                    divided(found.bottom(), s));
}

QMargins KNHexTileRotation::opaqueMargins(const QPixmap& picture)
{
    return opaqueMargins(picture.toImage());
}

// Scans inwards from both ends at once and stops as soon as both sides are found. In a picture 10
// wide with content in columns 2 to 6, left is 2 and right is 3.
QMargins KNHexTileRotation::opaqueMargins(const QImage& picture)
{
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return QMargins(left, top, right, bottom);
    KNFastImgRGBAccess access(&pixels);
    const int width = pixels.width();
    const int height = pixels.height();
    auto columnHasContent = [&](int x) {
        for (int y = 0; y < height; ++y) {
            if (qBlue(access.pixel(x, y)) != kEmptyBlue)
                return true;
        }
        return false;
    };
    auto rowHasContent = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (qBlue(access.pixel(x, y)) != kEmptyBlue)
                return true;
        }
        return false;
    };
    for (int i = 0; i < width && (left < 0 || right < 0); ++i) {
        if (left < 0 && columnHasContent(i))
            left = i;
        if (right < 0 && columnHasContent(width - 1 - i))
            right = i;
    }
    // Top and bottom keep one empty row next to the content.
    bool topFound = false;
    bool bottomFound = false;
    // Separate flags are needed here because -1 is also a valid result, for content in the very
    // first or last row. In a picture 10 high with content in rows 2 to 6, top is 1 and bottom is
    // 2.
    for (int k = 0; k < height && (!topFound || !bottomFound); ++k) {
        if (!topFound && rowHasContent(k)) {
            top = k - 1;
            topFound = true;
        }
        if (!bottomFound && rowHasContent(height - 1 - k)) {
            bottom = k - 1;
            bottomFound = true;
        }
    }
    return QMargins(left, top, right, bottom);
}
