/*
 * Keeps the picture record of one angle of a tile: its footprint cells, margins, rectangles,
 * picture and shadow, and works out pixel sizes from them. The picture is held either as a waiting
 * image or as a pixmap, not both, and the first call that needs a pixmap converts the image.
 * Replacing the picture drops the shadow and the scaled copies, which are made again when next
 * drawn. On a hexagonal grid the footprint has to be set before computeHexLayout runs, because
 * widths and shifts rest on the half-column count and the flag it leaves.
 */
#include "kntilepackagetileimage.h"

#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepictureunits.h"
#include "knutils.h"
#include "knvisibilitycode.h"

#include <QPixmap>

#include <algorithm>
#include <limits>

using namespace KNTilePictureUnits;

KNTilePackageTileImage::KNTilePackageTileImage(KNTilePackageTile* tile)
    : cellDescriptor(new KNVisibilityCode)
    , m_tile(tile)
{
}

// The tile is only pointed to and stays alive; the cell descriptor and both pixmaps belong to the
// record.
KNTilePackageTileImage::~KNTilePackageTileImage()
{
    delete cellDescriptor;
    delete m_picture;
    delete shadowPicture;
}

KNTilePackageTile* KNTilePackageTileImage::tile() const
{
    return m_tile;
}

int KNTilePackageTileImage::angleFlag() const
{
    return m_angleFlag;
}

void KNTilePackageTileImage::setAngleFlag(int angleFlag)
{
    m_angleFlag = angleFlag;
}

QPoint KNTilePackageTileImage::offset(bool zoomed) const
{
    if (!zoomed)
        return m_offset;
    const double z = zoom();
    return QPoint(scaled(m_offset.x(), z), scaled(m_offset.y(), z));
}

void KNTilePackageTileImage::setOffset(const QPoint& offset)
{
    m_offset = offset;
}

QRect KNTilePackageTileImage::destRect() const
{
    return m_destRect;
}

void KNTilePackageTileImage::setDestRect(const QRect& rect)
{
    m_destRect = rect;
}

QRect KNTilePackageTileImage::sourceRect() const
{
    return m_sourceRect;
}

void KNTilePackageTileImage::setSourceRect(const QRect& rect)
{
    m_sourceRect = rect;
}

QPixmap* KNTilePackageTileImage::picture() const
{
    // An image waits only while m_picture is null, since setPictureImage deletes the pixmap first,
    // so assigning here loses nothing. Building a QPixmap belongs on the GUI thread, which is why
    // the image is kept until someone asks for the pixmap.
    if (pendingPicture) {
        // The image keeps its format: it is the one the pixmap steps would have given.
        m_picture = new QPixmap(QPixmap::fromImage(std::move(*pendingPicture), Qt::NoOpaqueDetection));
        pendingPicture.reset();
    }
    return m_picture;
}

// Takes ownership of the picture; null removes the current one.
void KNTilePackageTileImage::setPicture(QPixmap* picture)
{
    pendingPicture.reset();
    // Handing back the pixmap already held must not delete it, and its shadow is still right.
    if (picture == m_picture)
        return;
    delete m_picture;
    m_picture = picture;
    scaledPicture.clear();
    dropShadow();
}

QImage KNTilePackageTileImage::pictureImage() const
{
    // A waiting image is handed out as it is, without making the pixmap.
    if (pendingPicture)
        return *pendingPicture;
    return m_picture ? m_picture->toImage() : QImage();
}

bool KNTilePackageTileImage::hasPicture() const
{
    return pendingPicture || m_picture;
}

void KNTilePackageTileImage::setPictureImage(const std::optional<QImage>& picture)
{
    delete m_picture;
    m_picture = nullptr;
    pendingPicture = picture;
    scaledPicture.clear();
    dropShadow();
}

void KNTilePackageTileImage::dropShadow()
{
    // A shadow belongs to the picture it was cast from.
    delete shadowPicture;
    shadowPicture = nullptr;
    scaledShadow.clear();
}

void KNTilePackageTileImage::drawPicture(QPainter* painter, const QRect& target)
{
    if (QPixmap* source = picture())
        scaledPicture.draw(painter, target, *source);
}

void KNTilePackageTileImage::drawShadow(QPainter* painter, const QRect& area)
{
    if (QPixmap* source = shadowPixmap())
        scaledShadow.draw(painter, area, *source);
}

QSize KNTilePackageTileImage::pictureSize() const
{
    if (pendingPicture)
        return pendingPicture->size();
    return m_picture ? m_picture->size() : QSize();
}

bool KNTilePackageTileImage::hasRotatedSource() const
{
    return rotatedSourceSet;
}

void KNTilePackageTileImage::setRotatedSource(const std::function<QImage()>& make)
{
    makeRotatedSource = make;
    rotatedSourceSet = true;
}

QImage KNTilePackageTileImage::sourceImage() const
{
    // Once a rotated source was set, even an empty function counts: the result is then a null
    // image, not the tile's bitmap. The function runs on every call, as its result is not stored
    // here.
    if (rotatedSourceSet)
        return makeRotatedSource ? makeRotatedSource() : QImage();
    const KNTilePackageBitmap* bitmap = m_tile ? m_tile->bitmap() : nullptr;
    return bitmap && bitmap->pixmap() ? bitmap->pixmap()->toImage() : QImage();
}

// Built on first use and owned by the record; null when the tile casts no shadow or none could be
// built.
QPixmap* KNTilePackageTileImage::shadowPixmap()
{
    if (!m_tile || m_tile->shadow() == 0)
        return nullptr;
    if (!shadowPicture)
        buildShadow();
    return shadowPicture;
}

void KNTilePackageTileImage::buildShadow()
{
    dropShadow();
    // Calling picture() first turns a waiting image into m_picture, which the steps below use
    // directly.
    if (!picture() || m_picture->isNull())
        return;
    // The shadow is made in the picture's own pixels, so the radius follows the picture scale, not
    // the board zoom.
    const int radius = std::max(0, scaled(m_tile->shadowSize(false), pictureScale()));
    // The shadow is the picture grown by twice the radius on every side.
    const qint64 growth = qint64(radius) * 4;
    // The sums are made in 64 bits and capped one above the maximum side, so a huge radius still
    // counts as too large instead of wrapping round. A radius of 3 turns 100 x 80 into 112 x 92.
    const QSize grown(int(std::min<qint64>(m_picture->width() + growth, KNUtils::maximumPictureSide + 1)),
                      int(std::min<qint64>(m_picture->height() + growth, KNUtils::maximumPictureSide + 1)));
    if (!KNUtils::checkPictureSize(grown, KNUtils::tr("Shadow of tile %1").arg(m_tile->guid())))
        return;
    shadowPicture = KNUtils::shadowPixmap(*m_picture, radius);
}

int KNTilePackageTileImage::pixelWidth() const
{
    if (!m_tile)
        return 0;
    // A custom angle has no whole-cell footprint to measure, so the picture's size is brought back
    // to zoom 1; without a picture it is 0.
    if (m_angleFlag == KNTilePackageTile::ANGLE_CUSTOM)
        return hasPicture() ? divided(pictureSize().width(), pictureScale()) : 0;
    if (m_angleFlag == KNTilePackageTile::ANGLE_0 && m_tile->isFreeForm()) {
        const KNTilePackageBitmap* bitmap = m_tile->bitmap();
        return bitmap && bitmap->pixmap() ? bitmap->pixmap()->width() : 0;
    }
    const int w = cellSize().width();
    switch (m_tile->gridType()) {
    case SQUARE_GRID: return size.isValid() ? scaled(size.width(), w) : 0;
    // Depends on computeHexLayout having run for the present footprint.
    case HEX_GRID: return hexSpanWidth(m_halfColumns, w);
    default: return 0;
    }
}

int KNTilePackageTileImage::pixelHeight() const
{
    if (!m_tile)
        return 0;
    if (m_angleFlag == KNTilePackageTile::ANGLE_CUSTOM)
        return hasPicture() ? divided(pictureSize().height(), pictureScale()) : 0;
    if (m_angleFlag == KNTilePackageTile::ANGLE_0 && m_tile->isFreeForm()) {
        const KNTilePackageBitmap* bitmap = m_tile->bitmap();
        return bitmap && bitmap->pixmap() ? bitmap->pixmap()->height() : 0;
    }
    // Without this check, zero rows on a hexagonal grid would still give a quarter of a cell.
    if (!size.isValid() || size.height() == 0)
        return 0;
    // With h = 42 a hexagonal row after the first adds 42 / 4 * 3 = 30, the division being done in
    // integers first, so three rows are 2 * 30 + 42 = 102 high.
    const int h = cellSize().height();
    switch (m_tile->gridType()) {
    case SQUARE_GRID: return scaled(size.height(), h);
    // Rows overlap by a quarter of a cell.
    case HEX_GRID: return int(std::min<qint64>(qint64(size.height() - 1) * (h / 4 * 3) + h, std::numeric_limits<int>::max()));
    default: return 0;
    }
}

// Trimming moves the origin by the left and top margins and takes both sides off the size: width
// 100 with margins 10 left and 5 right at zoom 2 gives x 20 and width 170. Free-form tiles are not
// trimmed.
QRect KNTilePackageTileImage::rect(bool zoomed, bool trimmed)
{
    const double z = zoomed ? zoom() : 1.0;
    QMargins used;
    if (trimmed && m_tile && !m_tile->isFreeForm()) {
        // Only the current custom record is measured: asking the tile for a stale one would
        // rebuild it and delete this record.
        if (m_angleFlag == KNTilePackageTile::ANGLE_CUSTOM && !m_tile->hasCustomMargins()
            && m_tile->customAngleBuilt() == m_tile->customAngle())
            m_tile->computeCustomMargins();
        // Read after the custom margins are computed, so that fresh values are used.
        used = m_margins;
    }
    const int width = pixelWidth();
    const int height = pixelHeight();
    return QRect(scaled(used.left(), z), scaled(used.top(), z), scaled(width - used.right() - used.left(), z),
                 scaled(height - used.bottom() - used.top(), z));
}

QMargins KNTilePackageTileImage::margins() const
{
    return m_margins;
}

void KNTilePackageTileImage::setMargins(const QMargins& margins)
{
    m_margins = margins;
}

QSize KNTilePackageTileImage::sizeInCells() const
{
    return size;
}

QList<int> KNTilePackageTileImage::codes() const
{
    return m_codes;
}

QStringList KNTilePackageTileImage::letters() const
{
    return m_letters;
}

int KNTilePackageTileImage::cellIndex(int x, int y) const
{
    if (!size.isValid() || x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return -1;
    // Cells are stored row by row: in a footprint 3 wide, cell (1, 2) has index 7.
    return x + y * size.width();
}

// Returns the one descriptor the record owns, overwritten by the next call, so a caller must not
// delete it or hold two cells at once. Changing it does not change the footprint.
KNVisibilityCode* KNTilePackageTileImage::cellAt(int x, int y)
{
    if (cellIndex(x, y) < 0)
        return nullptr;
    *cellDescriptor = KNVisibilityCode(cellCode(x, y), cellLetters(x, y));
    return cellDescriptor;
}

int KNTilePackageTileImage::cellCode(int x, int y) const
{
    const int index = cellIndex(x, y);
    // A code list shorter than the footprint reads as 0, no cell, for the rest.
    return index >= 0 ? m_codes.value(index, 0) : 0;
}

int KNTilePackageTileImage::cellCodeAt(const QPoint& cell) const
{
    return cellCode(cell.x(), cell.y());
}

QString KNTilePackageTileImage::cellLetters(int x, int y) const
{
    const int index = cellIndex(x, y);
    if (index < 0)
        return QString();
    return index < m_letters.size() ? m_letters.at(index) : QStringLiteral("");
}

// An empty code list fills the whole footprint with 1; any other list is stored without a length
// check. The hexagonal layout is not refreshed here.
void KNTilePackageTileImage::setFootprint(const QSize& cells, const QList<int>& codes, const QStringList& letters)
{
    size = cells;
    // An unset footprint (invalid size) has no cells to fill.
    const int cellCount = cells.isValid() ? cells.width() * cells.height() : 0;
    m_codes = codes.isEmpty() ? QList<int>(cellCount, 1) : codes;
    m_letters = letters.isEmpty() ? QStringList(QList<QString>(cellCount)) : letters;
}

// An empty list also ends up as a footprint filled with 1.
void KNTilePackageTileImage::setFootprintFromCodes(const QSize& cells, const QStringList& codes)
{
    QList<int> parsedCodes;
    QStringList parsedLetters;
    KNVisibilityCode cell;
    for (const QString& text : codes) {
        cell.fromString(text);
        parsedCodes << cell.code();
        parsedLetters << cell.letters();
    }
    setFootprint(cells, parsedCodes, parsedLetters);
}

// Odd hexagonal rows sit half a cell further right. With 3 columns a full odd row would reach 7
// half columns against 6 for an even one; without its last cell it reaches 5. The layout has to be
// computed again afterwards.
void KNTilePackageTileImage::clearLastCellOfOddRows()
{
    if (!size.isValid() || size.width() == 0)
        return;
    for (int y = 1; y < size.height(); y += 2) {
        const int index = cellIndex(size.width() - 1, y);
        if (index < m_codes.size())
            m_codes[index] = 0;
    }
}

int KNTilePackageTileImage::layoutFlags() const
{
    return m_layoutFlags;
}

// Finds the rightmost edge of the occupied cells in half columns: column x ends at 2 * x + 2, plus
// 1 in an odd row. The shift flag is set first and cleared once an even row has a cell in column
// 0, as the shape then starts at the very left.
void KNTilePackageTileImage::computeHexLayout()
{
    m_halfColumns = 0;
    if (!m_tile || m_tile->gridType() != HEX_GRID)
        return;
    m_layoutFlags |= LAYOUT_HALF_CELL_SHIFT;
    const int rows = size.isValid() ? size.height() : 0;
    const int columns = size.isValid() ? size.width() : 0;
    for (int y = 0; y < rows; ++y) {
        if (y % 2 == 0 && cellCode(0, y) != 0)
            m_layoutFlags &= ~LAYOUT_HALF_CELL_SHIFT;
        int reach = 0;
        for (int x = 0; x < columns; ++x) {
            if (cellCode(x, y) != 0)
                reach = std::max(reach, 2 * x + 2);
        }
        m_halfColumns = std::max(m_halfColumns, y % 2 == 1 ? reach + 1 : reach);
    }
}

int KNTilePackageTileImage::halfColumns(bool excludeShift) const
{
    // Leaves out the empty half column at the left: 5 becomes 4.
    if (excludeShift && (m_layoutFlags & LAYOUT_HALF_CELL_SHIFT))
        return m_halfColumns - 1;
    return m_halfColumns;
}

QPoint KNTilePackageTileImage::shiftOffset(bool zoomed) const
{
    if (!m_tile || m_tile->isFreeForm() || !(m_layoutFlags & LAYOUT_HALF_CELL_SHIFT))
        return QPoint(0, 0);
    return QPoint(scaled(cellSize().width() / 2, zoomed ? zoom() : 1.0), 0);
}

// Needs the flag from computeHexLayout. Only the left margin is replaced, so a trimmed rectangle
// starts half a cell in; without the flag the margins stay as they are.
void KNTilePackageTileImage::applyShift()
{
    if (m_layoutFlags & LAYOUT_HALF_CELL_SHIFT)
        m_margins.setLeft(cellSize().width() / 2);
}
