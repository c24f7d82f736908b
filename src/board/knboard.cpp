#include "knboard.h"

#include "knboarditem.h"
#include "knhexagon.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

const int kSquareGrid = 1;
const int kHexagonalGrid = 2;

// Rows of a hexagonal grid overlap: each one starts three quarters of a cell below the last.
int hexRowStep(int cellHeight)
{
    return (cellHeight / 4) * 3;
}

float settingFloat(int id)
{
    return KNSettingsManager::instance()->value(id).toFloat();
}

} // namespace

KNBoard::KNBoard()
    : spareCell(new KNBoardItem(this, KNBoardItem::ITEM_CELL))
{
}

KNBoard::~KNBoard()
{
    clear();
    delete spareCell;
    delete previewItem;
}

bool KNBoard::currentGrid(int* gridType, QSize* cellSize) const
{
    // Asked every time: a new document or a package clearing replaces the package.
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package) {
        *gridType = 0;
        *cellSize = QSize(0, 0);
        return false;
    }
    *gridType = package->gridType();
    *cellSize = package->gridElementSize();
    return true;
}

int KNBoard::grid(QSize* cellSize) const
{
    int gridType = 0;
    if (!currentGrid(&gridType, cellSize)) {
        *cellSize = QSize(0, 0);
        return 0;
    }
    return gridType;
}

bool KNBoard::setSize(const QSize& cells)
{
    if (cells.width() < 0 || cells.height() < 0 || cells.width() > MAX_SIDE || cells.height() > MAX_SIDE) {
        KNLogger().error(tr("Board size %1 x %2 refused: each side must be between 0 and %n cells.", nullptr, MAX_SIDE)
                             .arg(cells.width())
                             .arg(cells.height()));
        return false;
    }

    clear();
    int gridType = 0;
    QSize cellSize;
    if (!currentGrid(&gridType, &cellSize))
        return false;

    boardSize = cells;
    cellsGridType = gridType;
    cellsCellSize = cellSize;
    bool built = true;
    if (gridType == kSquareGrid)
        buildSquareGrid(cellSize);
    else if (gridType == kHexagonalGrid)
        buildHexagonalGrid(cellSize);
    else
        built = false;

    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_RESIZED, this);
    return built;
}

void KNBoard::addCell(const QRect& rect, int col, int row, bool outside)
{
    KNBoardItem* item = new KNBoardItem(this, KNBoardItem::ITEM_CELL);
    item->setRect(rect);
    item->setCellPosition(QPoint(col, row));
    item->setOutside(outside);
    // Rows come in order; one without cells (a hexagonal row of a board without columns)
    // starts where the next one does.
    while (rowStarts.size() <= row) {
        rowStarts.append(int(cells.size()));
        rowFirstColumns.append(col);
    }
    cells.append(item);
}

QList<KNBoardItem*> KNBoard::cellsNear(const QRect& area, float zoom) const
{
    const int w = cellsCellSize.width();
    const int h = cellsCellSize.height();
    const bool hexagonal = cellsGridType == kHexagonalGrid;
    const int rowStep = hexagonal ? hexRowStep(h) : h;
    if (!(zoom > 0.0f) || w <= 0 || rowStep <= 0)
        return cells;
    // The area at zoom 1, a cell wider on every side: the zoomed rectangles are truncated
    // coordinate by coordinate, so they may stray a pixel from the exact scale.
    const double left = std::floor(area.left() / double(zoom)) - w;
    const double right = std::ceil((area.right() + 1) / double(zoom)) + w;
    const double top = std::floor(area.top() / double(zoom)) - h;
    const double bottom = std::ceil((area.bottom() + 1) / double(zoom)) + h;
    const int rows = int(rowStarts.size());
    const int firstRow = int(std::clamp(std::floor((top - h) / rowStep), 0.0, double(rows)));
    const int lastRow = int(std::clamp(std::floor(bottom / rowStep), -1.0, double(rows - 1)));
    // Each row's run of cells, found first so that the list is allocated once.
    QVarLengthArray<QPair<int, int>, 16> runs;
    qsizetype total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int start = rowStarts.at(r);
        const int count = (r + 1 < rows ? rowStarts.at(r + 1) : int(cells.size())) - start;
        const int shift = hexagonal && r % 2 != 0 ? w / 2 - w : 0;
        const int firstIndex = int(std::clamp(std::floor((left - shift - w) / w), 0.0, double(count)));
        const int lastIndex = int(std::clamp(std::floor((right - shift) / w), -1.0, double(count - 1)));
        if (lastIndex >= firstIndex) {
            runs.append({start + firstIndex, start + lastIndex + 1});
            total += lastIndex - firstIndex + 1;
        }
    }
    QList<KNBoardItem*> near;
    near.reserve(total);
    for (const QPair<int, int>& run : runs) {
        for (int i = run.first; i < run.second; ++i)
            near.append(cells.at(i));
    }
    return near;
}

void KNBoard::buildSquareGrid(const QSize& cellSize)
{
    const int w = cellSize.width();
    const int h = cellSize.height();
    cells.reserve(qsizetype(boardSize.width()) * boardSize.height());
    for (int r = 0; r < boardSize.height(); ++r) {
        for (int c = 0; c < boardSize.width(); ++c)
            addCell(QRect(c * w, r * h, w, h), c, r, false);
    }
}

void KNBoard::buildHexagonalGrid(const QSize& cellSize)
{
    const int w = cellSize.width();
    const int h = cellSize.height();
    const int v = hexRowStep(h);
    const int width = boardSize.width();
    const int height = boardSize.height();
    // One row more than the board, and odd rows carry a half cell beyond each end, so that
    // every playable cell has neighbours on all sides.
    for (int r = 0; r <= height; ++r) {
        const int odd = r % 2;
        for (int j = 0; j < width + odd; ++j) {
            // An odd row's cell of column c starts half a cell (w / 2) right of column c of
            // an even row, as cellRect and the tiles' own cells have it.
            const int x = (j - odd) * w + odd * (w / 2);
            const bool outside = (odd && (j == 0 || j == width)) || r == height;
            addCell(QRect(x, r * v, w, h), j - odd, r, outside);
        }
    }
}

void KNBoard::clear()
{
    qDeleteAll(cells);
    cells.clear();
    rowStarts.clear();
    rowFirstColumns.clear();
    for (const QList<KNBoardItem*>& items : qAsConst(levelItems))
        qDeleteAll(items);
    levelItems.clear();
    // Both point into what was just deleted.
    lastPlaced = nullptr;
    inspected = nullptr;
}

QSize KNBoard::size() const
{
    return boardSize;
}

QRect KNBoard::cellRect(int col, int row) const
{
    QSize cellSize;
    const int gridType = grid(&cellSize);
    const int w = cellSize.width();
    const int h = cellSize.height();
    if (gridType == kHexagonalGrid)
        return QRect(col * w + (row % 2 != 0 ? w / 2 : 0), row * hexRowStep(h), w, h);
    if (gridType == kSquareGrid)
        return QRect(col * w, row * h, w, h);
    return QRect();
}

KNBoardItem* KNBoard::cell(int col, int row, bool acceptOutside, bool fallback)
{
    KNBoardItem* found = nullptr;
    if (row >= 0 && row < rowStarts.size()) {
        const int start = rowStarts.at(row);
        const int end = row + 1 < rowStarts.size() ? rowStarts.at(row + 1) : int(cells.size());
        const int index = start + col - rowFirstColumns.at(row);
        if (index >= start && index < end)
            found = cells.at(index);
    }
    if (found)
        return found->isOutside() && !acceptOutside ? nullptr : found;
    if (!fallback)
        return nullptr;
    spareCell->setCellPosition(QPoint(col, row));
    spareCell->setRect(cellRect(col, row));
    spareCell->setOutside(true);
    return spareCell;
}

KNBoardItem* KNBoard::cellAtPoint(const QPoint& point, bool scale) const
{
    // The zoom is read once: a project open asks this for every placed item.
    const float zoom = settingFloat(KNSettingsManager::SET_ZOOM);
    QPoint p = point;
    if (scale) {
        p = QPoint(static_cast<int>(std::lround(point.x() * zoom)), static_cast<int>(std::lround(point.y() * zoom)));
    }

    QVarLengthArray<KNBoardItem*, 4> hits;
    for (KNBoardItem* item : cellsNear(QRect(p, QSize(1, 1)), zoom)) {
        if (item->zoomedRect(zoom).contains(p))
            hits.append(item);
    }
    if (hits.isEmpty())
        return nullptr;
    if (hits.size() == 1)
        return hits.first();

    QSize cellSize;
    const int gridType = grid(&cellSize);
    if (gridType != kHexagonalGrid)
        return nullptr;
    // Rectangles of neighbouring rows overlap; the hexagon under the point decides.
    for (KNBoardItem* item : qAsConst(hits)) {
        KNHexagon hexagon(item->zoomedRect(zoom));
        hexagon.buildPolygon();
        if (hexagon.containsPoint(p))
            return item;
    }
    return hits.first();
}

QSize KNBoard::unzoomedPixelSize() const
{
    QSize cellSize;
    const int gridType = grid(&cellSize);
    const int w = cellSize.width();
    const int h = cellSize.height();
    if (gridType == kHexagonalGrid) {
        // The extra pixel is the right edge that the last cell's outline draws beyond its rectangle.
        return QSize(boardSize.width() * w + 1, (boardSize.height() - 1) * hexRowStep(h) + h);
    }
    return QSize(boardSize.width() * w, boardSize.height() * h);
}

QSize KNBoard::scaledPixelSize(int settingId) const
{
    const QSize unzoomed = unzoomedPixelSize();
    const float factor = settingFloat(settingId);
    return QSize(static_cast<int>(unzoomed.width() * factor), static_cast<int>(unzoomed.height() * factor));
}

QSize KNBoard::pixelSize() const
{
    return scaledPixelSize(KNSettingsManager::SET_ZOOM);
}

QSize KNBoard::renderSize() const
{
    return scaledPixelSize(KNSettingsManager::SET_TILEPICTURESCALE);
}

float KNBoard::validZoom(float zoom)
{
    return zoom >= 0.5f && zoom < 4.0f ? zoom : 1.0f;
}

KNBoardItem* KNBoard::lastPlacedItem() const
{
    return lastPlaced;
}

KNBoardItem* KNBoard::inspectedItem() const
{
    return inspected;
}

void KNBoard::setInspectedItem(KNBoardItem* item)
{
    inspected = item;
}
