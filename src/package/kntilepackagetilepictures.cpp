// The picture side of a tile: its per-angle picture cache, grid geometry and the building
// of its pictures and masks.

#include "kntilepackagetile.h"

#include "knglobalmanager.h"
#include "knhextilerotation.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagedrawing.h"
#include "kntilepackagetileimage.h"
#include "kntilemaskcache.h"
#include "kntilepicturecanvas.h"
#include "kntilepictureshare.h"
#include "kntilepictureunits.h"
#include "knutils.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace KNTilePictureUnits;

namespace {

// Bit that setDestRect raises in m_flags once it has stored a rectangle. fixDestRect does not
// consult it; it recognises an unset rectangle by comparing it with QRect().
const int kDestRectSet = 1;
// The four side bits in turning order, so that a quarter turn is one step along the list, wrapping
// at its end. Bit 1, the centre, is left out because no turn moves it.
const QList<int> kSquareSides = {2, 4, 8, 16};
// Centre first, then the side bits in ascending order; flagsToList hands its flags out in this
// order.
const QList<int> kSideFlags = {1, 2, 4, 8, 16, 32, 64};

// Unless the angle is a multiple of 90 degrees, the result is larger than the input, since it has
// to hold the turned corners. buildCustomImage therefore takes its rectangle from the result, not
// from the base picture.
QPixmap turned(const QPixmap& picture, int degrees)
{
    if (picture.isNull())
        return QPixmap();
    return picture.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
}

// The area of the picture the record's source is drawn into.
QRect sourceArea(const KNTilePackageTileImage* record)
{
    // The half-cell shift moves the left edge in and is taken off the width as well, so the right
    // edge stays put. At scale 1 a destination 100 wide at x 0 with a shift of 10 becomes 90 wide
    // at x 10.
    const double s = pictureScale();
    const QRect dest = record->destRect();
    const QPoint shift = record->shiftOffset(false);
    return QRect(scaled(dest.x() + shift.x(), s), scaled(dest.y() + shift.y(), s), scaled(dest.width() - shift.x(), s),
                 scaled(dest.height() - shift.y(), s));
}

// The part of the source a drawing takes: a side of no length runs to the source's edge.
QRect drawnPart(const QRect& sourceRect, const QImage& source)
{
    // This has to match how QPainter::drawImage reads a source rectangle, because the callers pass
    // the raw rectangle to it. With a source 200 wide, x 50 and width 0 give a part 150 wide.
    const int width = sourceRect.width() > 0 ? sourceRect.width() : source.width() - sourceRect.x();
    const int height = sourceRect.height() > 0 ? sourceRect.height() : source.height() - sourceRect.y();
    return QRect(sourceRect.x(), sourceRect.y(), width, height);
}

// The picture, when the source drawn over all of it from inside itself leaves nothing of the
// ground: an opaque source over any ground, or a premultiplied one over a clear ground. The
// ground is then neither filled nor blended, which spares a pass over fresh memory per tile:
// the source is taken as it is when it has the picture's size, else drawn in place of the
// ground. Empty otherwise, and for a size the ground refuses, which the ground then logs.
std::optional<QImage> sourceOverNothing(const KNTilePackageTileImage* record, const QImage& source,
                                        const QColor& ground)
{
    const QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;
    // RGB32 has no alpha, so nothing shines through it. A premultiplied source over a fully clear
    // ground blends to exactly itself.
    const bool hides = source.format() == QImage::Format_RGB32
        || (source.format() == premultiplied && ground.alpha() == 0);
    const QRect from = drawnPart(record->sourceRect(), source);
    const QSize size = scaled(QSize(record->pixelWidth(), record->pixelHeight()), pictureScale());
    if (source.isNull() || !hides || from.isEmpty() || !source.rect().contains(from)
        || sourceArea(record) != QRect(QPoint(0, 0), size) || !KNUtils::fitsPictureCaps(size))
        return std::nullopt;
    // The format of the ground.
    const QImage::Format format = ground.alpha() != 255 ? premultiplied : QImage::Format_RGB32;
    // Without scaling or cropping there is nothing to draw. When the format matches too, the
    // result still shares its pixels with the source, which is why composePicture lets go of the
    // source before it cuts.
    if (from == source.rect() && from.size() == size)
        return source.convertToFormat(format);
    QImage picture(size, format);
    if (picture.isNull())
        return std::nullopt;
    QPainter painter(&picture);
    // The new image's pixels are uninitialised, so they have to be replaced, alpha included, and
    // not blended with.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture.rect(), source, record->sourceRect());
    return picture;
}

// Paints the record's source into its area of the picture.
void drawSource(QImage* target, const KNTilePackageTileImage* record, const QImage& source)
{
    if (!target || target->isNull() || source.isNull())
        return;
    // The area can be empty when the destination rectangle was never set or the shift uses up its
    // width; the ground then stays as it is.
    const QRect area = sourceArea(record);
    if (area.isEmpty())
        return;
    QPainter painter(target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, source, record->sourceRect());
}

} // namespace

// Records are built on first request and kept in images, which owns them. A customAngle of -1
// keeps the angle set last. The record of the free angle is deleted as soon as another angle is
// asked for, so a pointer to it must not be held across calls. On a grid that is neither square
// nor hexagonal an angle not yet cached gives null.
KNTilePackageTileImage* KNTilePackageTile::image(int angleFlag, int customAngle)
{
    if (customAngle != -1)
        m_customAngle = customAngle;
    // The free angle follows the mouse: its picture is rebuilt whenever the angle moved.
    if (angleFlag == ANGLE_CUSTOM && images.contains(ANGLE_CUSTOM) && m_customAngleBuilt != m_customAngle)
        delete images.take(ANGLE_CUSTOM);
    if (!images.contains(angleFlag)) {
        if (angleFlag == ANGLE_CUSTOM)
            buildCustomImage();
        else if (gridType() == SQUARE_GRID)
            buildSquareImage(angleFlag);
        else if (gridType() == HEX_GRID)
            buildHexImage(angleFlag);
    }
    return images.value(angleFlag, nullptr);
}

// The record is put in the map before it is filled, so that a nested image() call for the same
// angle during the build finds it and does not start the build again.
KNTilePackageTileImage* KNTilePackageTile::newImage(int angleFlag)
{
    auto* record = new KNTilePackageTileImage(this);
    record->setAngleFlag(angleFlag);
    images.insert(angleFlag, record);
    return record;
}

// A null image stands for the base image, which is built here if need be; the result can still be
// null when the tile has no usable grid.
KNTilePackageTileImage* KNTilePackageTile::baseImage(KNTilePackageTileImage* image)
{
    return image ? image : this->image(ANGLE_0);
}

// Turned records take everything from the base record: its offset, its picture and its footprint.
// Each part is optional, so a base without a picture still hands on its footprint and the other
// way round.
void KNTilePackageTile::buildSquareImage(int angleFlag)
{
    KNTilePackageTileImage* record = newImage(angleFlag);
    // The base image is the empty record the section reader fills.
    if (angleFlag == ANGLE_0)
        return;
    KNTilePackageTileImage* base = image(ANGLE_0);
    // For an angle that is no quarter turn rotatePoint gives (0, 0), and the record then stays
    // without picture and footprint.
    record->setOffset(rotatePoint(angleFlag, base->offset()));
    if (angleFlag != ANGLE_90 && angleFlag != ANGLE_180 && angleFlag != ANGLE_270)
        return;

    // A finalized tile's base picture is the composed one; composing it again per angle
    // would only repeat the work.
    const std::optional<QImage> composed =
        m_finalized && base->hasPicture() ? std::optional<QImage>(base->pictureImage()) : composePicture(base);
    if (composed)
        record->setPictureImage(KNTilePictureCanvas::turned(*composed, angleDegrees(angleFlag)));

    const QSize cells = base->sizeInCells();
    if (!cells.isValid())
        return;
    // The base footprint read so that it comes out turned clockwise by the angle.
    QList<int> codes;
    QStringList letters;
    // Adds one base cell to the turned footprint. Moving the cell is not enough: its side bits
    // turn with it, while its letters stay as they are.
    auto take = [&](int x, int y) {
        codes << rotatedSideCode(base->cellCode(x, y), angleFlag);
        letters << base->cellLetters(x, y);
    };
    const int width = cells.width();
    const int height = cells.height();
    // The top row of the result is the left column of the base read upwards. A base of 2 by 3
    // cells is read as (0,2), (0,1), (0,0), then (1,2), (1,1), (1,0), which makes two rows of
    // three.
    if (angleFlag == ANGLE_90) {
        for (int x = 0; x < width; ++x)
            for (int y = height - 1; y >= 0; --y)
                take(x, y);
    } else if (angleFlag == ANGLE_180) {
        for (int y = height - 1; y >= 0; --y)
            for (int x = width - 1; x >= 0; --x)
                take(x, y);
    } else {
        // The top row of the result is the right column of the base read downwards.
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < height; ++y)
                take(x, y);
    }
    // Quarter turns swap width and height, so 2 by 3 cells become 3 by 2; the codes above were
    // collected in rows of that new width.
    record->setFootprint(angleFlag == ANGLE_180 ? cells : cells.transposed(), codes, letters);
}

// The rotation has to fill the record before applyShift runs, because the half-cell shift depends
// on the turned footprint and not on that of the base.
void KNTilePackageTile::buildHexImage(int angleFlag)
{
    KNTilePackageTileImage* record = newImage(angleFlag);
    if (angleFlag == ANGLE_0)
        return;
    KNHexTileRotation rotation(this);
    rotation.rotate(record);
    record->applyShift();
    record->setOffset(rotatePoint(angleFlag, image(ANGLE_0)->offset()));
}

// The free angle turns the finished base picture and sets no footprint. Remembering the angle it
// was built for lets image() notice a later change, and margins computed for the previous angle
// are marked stale.
void KNTilePackageTile::buildCustomImage()
{
    const KNTilePackageTileImage* base = image(ANGLE_0);
    const QPixmap picture = turned(base && base->picture() ? *base->picture() : QPixmap(), m_customAngle);
    auto* record = new KNTilePackageTileImage(this);
    record->setPicture(new QPixmap(picture));
    record->setDestRect(picture.rect());
    record->setAngleFlag(ANGLE_CUSTOM);
    m_customAngleBuilt = m_customAngle;
    images.insert(ANGLE_CUSTOM, record);
    customMarginsValid = false;
}

// The image has to be fetched before the flag is tested: fetching may rebuild the record for a new
// angle, and that clears customMarginsValid. Testing first would leave the new record without
// margins.
void KNTilePackageTile::computeCustomMargins()
{
    KNTilePackageTileImage* custom = image(ANGLE_CUSTOM);
    if (!custom || customMarginsValid)
        return;
    custom->setMargins(KNHexTileRotation::customAngleMargins(this, m_customAngle));
    customMarginsValid = true;
}

// Until the tile is finalized this is the default picture shared by the whole program, so the
// caller must neither change nor delete what it gets.
QPixmap* KNTilePackageTile::pixmap(int angleFlag)
{
    if (!m_finalized)
        return KNGlobalManager::instance()->defaultPicture();
    KNTilePackageTileImage* record = image(angleFlag);
    return record ? record->picture() : nullptr;
}

QRect KNTilePackageTile::rect(int angleFlag, bool zoomed)
{
    KNTilePackageTileImage* record = image(angleFlag);
    return record ? record->rect(zoomed, false) : QRect();
}

QRect KNTilePackageTile::trimmedRect(int angleFlag, bool zoomed)
{
    KNTilePackageTileImage* record = image(angleFlag);
    return record ? record->rect(zoomed, true) : QRect();
}

QRect KNTilePackageTile::imageRect(KNTilePackageTileImage* image, bool zoomed)
{
    KNTilePackageTileImage* record = baseImage(image);
    return record ? record->rect(zoomed, false) : QRect();
}

// Reads the map directly, so unlike rect() it builds nothing and gives an empty rectangle while
// there is no base record.
QRect KNTilePackageTile::destRect(bool zoomed) const
{
    const KNTilePackageTileImage* base = images.value(ANGLE_0, nullptr);
    if (!base)
        return QRect();
    const QRect rect = base->destRect();
    if (!zoomed)
        return rect;
    const double z = zoom();
    return QRect(scaled(rect.x(), z), scaled(rect.y(), z), scaled(rect.width(), z), scaled(rect.height(), z));
}

void KNTilePackageTile::setDestRect(const QRect& rect)
{
    KNTilePackageTileImage* base = image(ANGLE_0);
    if (!base)
        return;
    base->setDestRect(rect);
    m_flags |= kDestRectSet;
}

QRect KNTilePackageTile::sourceRect(KNTilePackageTileImage* image)
{
    KNTilePackageTileImage* record = baseImage(image);
    return record ? record->sourceRect() : QRect();
}

void KNTilePackageTile::setSourceRect(const QRect& rect, KNTilePackageTileImage* image)
{
    if (KNTilePackageTileImage* record = baseImage(image))
        record->setSourceRect(rect);
}

QPoint KNTilePackageTile::offset() const
{
    const KNTilePackageTileImage* base = images.value(ANGLE_0, nullptr);
    return base ? base->offset() : QPoint(0, 0);
}

QSize KNTilePackageTile::tileSize(int angleFlag)
{
    const KNTilePackageTileImage* record = image(angleFlag);
    return record ? record->sizeInCells() : QSize();
}

void KNTilePackageTile::setFootprint(const QSize& cells, const QList<int>& codes)
{
    if (KNTilePackageTileImage* base = image(ANGLE_0))
        base->setFootprint(cells, codes, QStringList());
}

void KNTilePackageTile::setFootprintFromCodes(const QSize& cells, const QStringList& codes)
{
    if (KNTilePackageTileImage* base = image(ANGLE_0))
        base->setFootprintFromCodes(cells, codes);
}

void KNTilePackageTile::clearLastCellOfOddRows()
{
    if (KNTilePackageTileImage* base = image(ANGLE_0))
        base->clearLastCellOfOddRows();
}

// Each key is an angle bit, so one mask can drop several angles. Dropped turned records are
// rebuilt on demand, but a mask holding the bit of ANGLE_0 also discards the offset, rectangles
// and footprint the section reader stored there, and that record comes back empty.
void KNTilePackageTile::clearImageCache(int angleMask)
{
    for (auto it = images.begin(); it != images.end();) {
        if (it.key() & angleMask) {
            delete it.value();
            it = images.erase(it);
        } else {
            ++it;
        }
    }
}

// qDeleteAll frees the records but leaves their pointers in the map, hence the clear() after it.
void KNTilePackageTile::clearImages()
{
    qDeleteAll(images);
    images.clear();
    customMarginsValid = false;
}

// The new picture is composed before the old one is replaced, so a failure leaves the record as it
// was.
bool KNTilePackageTile::rebuildBaseImage()
{
    KNTilePackageTileImage* base = image(ANGLE_0);
    if (!base)
        return false;
    const std::optional<QImage> picture = composePicture(base);
    if (!picture)
        return false;
    base->setPictureImage(picture);
    base->applyShift();
    return true;
}

// Fills in the whole image rectangle where none was given. A rectangle written as 0, 0, 0, 0
// counts as not given, since it equals QRect(); one with another origin is kept even when it is
// empty.
void KNTilePackageTile::fixDestRect(KNTilePackageTileImage* image)
{
    KNTilePackageTileImage* record = baseImage(image);
    if (record && record->destRect() == QRect())
        record->setDestRect(imageRect(record, false));
}

// With hexagonal cells of 40 by 48, cell (2, 3) starts at x 2 * 40 + 20 = 100 and y 3 * 36 = 108.
// The height is divided before it is multiplied, so the row step is a whole number and the same
// for each row.
QPoint KNTilePackageTile::cellOrigin(int x, int y) const
{
    const QSize cell = cellSize();
    switch (gridType()) {
    case SQUARE_GRID: return QPoint(x * cell.width(), y * cell.height());
    // Odd rows are shifted by half a cell; rows overlap by a quarter of a cell.
    case HEX_GRID: return QPoint(x * cell.width() + (y % 2) * (cell.width() / 2), y * (cell.height() / 4 * 3));
    default: return QPoint(0, 0);
    }
}

// Turns clockwise about the origin with y pointing down: on a square grid (10, 3) becomes (-3, 10)
// at 90 degrees. Hexagonal results are cut towards zero, so turning a point in several steps can
// drift from turning it once.
QPoint KNTilePackageTile::rotatePoint(int angleFlag, const QPoint& point) const
{
    const int grid = gridType();
    if (grid == SQUARE_GRID) {
        switch (angleFlag) {
        case ANGLE_0: return point;
        case ANGLE_90: return QPoint(-point.y(), point.x());
        case ANGLE_180: return QPoint(-point.x(), -point.y());
        case ANGLE_270: return QPoint(point.y(), -point.x());
        default: return QPoint(0, 0);
        }
    }
    if (grid == HEX_GRID) {
        const float angle = qDegreesToRadians(static_cast<float>(angleDegrees(angleFlag)));
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        return QPoint(static_cast<int>(point.x() * cosine - point.y() * sine),
                      static_cast<int>(point.y() * cosine + point.x() * sine));
    }
    return QPoint(0, 0);
}

// Moves each side bit on by one place per quarter turn and keeps the centre bit. Code 19 (1 + 2 +
// 16) at 90 degrees gives 7: 2 becomes 4, 16 wraps round to 2, and 1 stays. Any other angle keeps
// the centre bit alone.
int KNTilePackageTile::rotateSquareCode(int code, int angleFlag)
{
    int steps = 0;
    switch (angleFlag) {
    // No turn keeps the sides where they are.
    case ANGLE_0: steps = 0; break;
    case ANGLE_90: steps = 1; break;
    case ANGLE_180: steps = 2; break;
    case ANGLE_270: steps = 3; break;
    default: return code & 1;
    }
    int result = code & 1;
    for (int side = 0; side < kSquareSides.size(); ++side) {
        if (code & kSquareSides.at(side))
            result |= kSquareSides.at((side + steps) % kSquareSides.size());
    }
    return result;
}

// Off the square grid this is 0 and not the code unchanged, so a caller must not use it to pass
// hexagonal codes through.
int KNTilePackageTile::rotatedSideCode(int code, int angleFlag) const
{
    return gridType() == SQUARE_GRID ? rotateSquareCode(code, angleFlag) : 0;
}

// Walks a side bit round the ring of the grid and leaves the centre bit 1 alone. On a square grid
// 8 moved by 2 steps goes to 16, then 32, which wraps to 2; on a hexagonal grid the wrap comes
// after 64. The grid is that of gridPackage(), not of a particular tile, and without a package the
// bit doubles with no wrap.
int KNTilePackageTile::advanceFlag(int flag, int steps)
{
    if (flag == 1)
        return 1;
    const KNTilePackage* current = KNTilePictureUnits::gridPackage();
    const int grid = current ? current->gridType() : 0;
    for (int step = 0; step < steps; ++step) {
        flag <<= 1;
        if (grid == SQUARE_GRID && flag >= 32)
            flag = 2;
        else if (grid == HEX_GRID && flag > 64)
            flag = 2;
    }
    return flag;
}

QList<int> KNTilePackageTile::flagsToList(int mask)
{
    QList<int> flags;
    for (int flag : kSideFlags) {
        if (mask & flag)
            flags << flag;
    }
    return flags;
}

// An angle the grid does not have counts as the first one, so the result can be used as an index
// as long as the list is not empty.
int KNTilePackageTile::gridAngleIndex(int angleFlag)
{
    return std::max(0, int(gridAngles().indexOf(angleFlag)));
}

// The caller owns the new pixmap. Null means that no picture could be composed.
QPixmap* KNTilePackageTile::basePicture(KNTilePackageTileImage* image)
{
    const std::optional<QImage> picture = composePicture(image);
    return picture ? new QPixmap(QPixmap::fromImage(*picture, Qt::NoOpaqueDetection)) : nullptr;
}

// Builds the picture in a fixed order: ground and source, flip, cell mask, corner shape, drawing.
// A free-form tile stops after the source. Empty means there is no record or the ground was
// refused; a tile without a source still gets its plain ground.
std::optional<QImage> KNTilePackageTile::composePicture(KNTilePackageTileImage* image)
{
    KNTilePackageTileImage* record = baseImage(image);
    if (!record)
        return std::nullopt;
    // A rotated source is turned from the base picture, which carries the flips already.
    const bool mirrored = m_mirror != 0 && !record->hasRotatedSource();
    const KNTileMaskCache::Mask mask =
        m_maskingMode == MASKING_AUTO && !freeForm ? KNTileMaskCache::mask(this, record, -1) : KNTileMaskCache::Mask();
    // A picture that leaves the drawing as it is can be shared with the tiles that draw the same.
    const bool asDrawn = freeForm || (!mirrored && !mask.cuts && m_roundedCorners == 0 && !m_drawing);
    std::optional<QImage> made;
    {
        // Let go of before the cuts below, so that they change the picture in place when it
        // is the source itself.
        const QImage source = record->sourceImage();
        // The key holds all that the drawn source depends on: the source's pixels, the part taken,
        // the area filled, the picture size and the ground colour. Anything new that changes this
        // stage has to join the key, or tiles would get each other's pictures.
        const KNTilePictureShare::Key key{source.cacheKey(), record->sourceRect(), sourceArea(record),
                                          pictureSize(record), m_initialBackgroundColour};
        made = KNTilePictureShare::find(key);
        if (!made) {
            made = sourceOverNothing(record, source, m_initialBackgroundColour);
            if (!made) {
                made = backgroundPicture(record);
                if (!made)
                    return std::nullopt;
                drawSource(&*made, record, source);
            }
            // A picture still to be cut is not kept: a second holder would make the cut copy all
            // its pixels first.
            if (asDrawn)
                KNTilePictureShare::keep(key, *made);
        }
    }
    QImage& picture = *made;
    if (freeForm || picture.isNull())
        return made;

    // The flip comes before the cuts, so it turns the source and the ground but not the mask, the
    // corner shape or the drawing.
    if (mirrored)
        picture = KNTilePictureCanvas::settled(picture.mirrored(m_mirror & MIRROR_HORIZONTAL, m_mirror & MIRROR_VERTICAL));

    // A mask that cuts nothing would leave the picture as it is.
    if (mask.cuts && mask.bits.size() == picture.size())
        KNTilePictureCanvas::cut(picture, mask.bits);

    // The shape is cut from the base image's size; a rotated picture of another size
    // carries the cut already.
    const QImage shape = cornerShapePicture();
    if (!shape.isNull() && shape.size() == picture.size())
        KNTilePictureCanvas::cut(picture, shape.convertToFormat(QImage::Format_ARGB32).createMaskFromColor(
                                              QColor(Qt::white).rgba(), Qt::MaskInColor));

    // Painted last, so neither the flip nor the cuts touch the drawing.
    if (m_drawing)
        m_drawing->paintInto(&picture);
    return made;
}

QSize KNTilePackageTile::pictureSize(const KNTilePackageTileImage* record)
{
    return scaled(QSize(record->pixelWidth(), record->pixelHeight()), pictureScale());
}

// Asks about the size without logging, whereas backgroundPicture reports a size it refuses.
bool KNTilePackageTile::basePictureFits()
{
    const KNTilePackageTileImage* base = image(ANGLE_0);
    return base && KNUtils::fitsPictureCaps(pictureSize(base));
}

std::optional<QImage> KNTilePackageTile::backgroundPicture(KNTilePackageTileImage* image)
{
    KNTilePackageTileImage* record = baseImage(image);
    if (!record)
        return std::nullopt;
    const QSize size = pictureSize(record);
    if (!KNUtils::checkPictureSize(size, KNUtils::tr("Picture of tile %1").arg(m_guid)))
        return std::nullopt;
    // A negative side is raised to 0, so the fill gets a size that is empty at worst.
    return KNTilePictureCanvas::filled(size.expandedTo(QSize(0, 0)), m_initialBackgroundColour);
}

void KNTilePackageTile::paintSource(QImage* target, KNTilePackageTileImage* image)
{
    KNTilePackageTileImage* record = baseImage(image);
    if (record && target && !target->isNull())
        drawSource(target, record, record->sourceImage());
}

// The output is emptied first, so a tile without a mask leaves a null pixmap and not the caller's
// previous one.
void KNTilePackageTile::maskPixmap(QPixmap* out, KNTilePackageTileImage* image, double scale)
{
    if (!out)
        return;
    *out = QPixmap();
    const QImage mask = KNTileMaskCache::mask(this, baseImage(image), scale).picture;
    if (!mask.isNull())
        *out = QPixmap::fromImage(mask);
}

void KNTilePackageTile::cellMask(QBitmap* out, KNTilePackageTileImage* image)
{
    if (!out)
        return;
    *out = QBitmap();
    const QImage bits = KNTileMaskCache::mask(this, baseImage(image), -1).bits;
    if (!bits.isNull())
        *out = QBitmap::fromImage(bits);
}

// Draws the shape in black on white at the base picture's size. The painter stays without
// antialiasing, because composePicture finds the outside by an exact match with white and blended
// edge pixels would be missed. Null when the corners are left alone.
QImage KNTilePackageTile::cornerShapePicture()
{
    if (m_roundedCorners == 0)
        return QImage();
    KNTilePackageTileImage* base = image(ANGLE_0);
    if (!base)
        return QImage();
    const double s = pictureScale();
    const int width = base->pixelWidth();
    const int height = base->pixelHeight();
    const QSize outer = scaled(QSize(width, height), s);
    if (outer.isEmpty() || !KNUtils::checkPictureSize(outer, KNUtils::tr("Shape of tile %1").arg(m_guid)))
        return QImage();
    // The offset comes off each side: at scale 1 a width of 100 and an offset of 5 give a shape 90
    // wide, starting at 5.
    const int c = m_cutOffset;
    const QRect inner(scaled(c, s), scaled(c, s), scaled(width - 2 * c, s), scaled(height - 2 * c, s));

    QImage picture = KNTilePictureCanvas::filled(outer, Qt::white);
    QPainterPath path;
    if (m_roundedCorners == 1)
        path.addRoundedRect(inner, scaled(m_cornerSize.width(), s), scaled(m_cornerSize.height(), s), Qt::AbsoluteSize);
    else if (m_roundedCorners == 2)
        path.addEllipse(inner);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPath(path);
    return picture;
}
