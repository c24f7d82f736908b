// Placement and removal of tiles, with the occupation codes of the board_map rule.

#include "knboard.h"

#include "knboarditem.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knscopedsetting.h"
#include "kntextitemdatabase.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagechain.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "knvisibilitycode.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const int kHexagonalGrid = 2;

bool oddRow(int row)
{
    return row % 2 != 0;
}

// A footprint cell's position on the board: footprint rows follow the shifted rows of a
// hexagonal grid when the anchor lies on an odd row.
QPoint footprintCell(const QPoint& anchor, int j, int i, bool hexagonal)
{
    QPoint cell = anchor + QPoint(j, i);
    if (hexagonal && oddRow(anchor.y()) && oddRow(i))
        cell.rx() += 1;
    return cell;
}

struct Side
{
    int bit;
    int opposite;
    QPoint evenRow;
    QPoint oddRow;
};

// The sides in the order they are tested, with the neighbour across each.
const Side kSquareSides[] = {
    {2, 8, {0, -1}, {0, -1}},
    {4, 16, {1, 0}, {1, 0}},
    {8, 2, {0, 1}, {0, 1}},
    {16, 4, {-1, 0}, {-1, 0}},
};

const Side kHexSides[] = {
    {4, 32, {1, 0}, {1, 0}},
    {32, 4, {-1, 0}, {-1, 0}},
    {64, 8, {-1, -1}, {0, -1}},
    {8, 64, {0, 1}, {1, 1}},
    {2, 16, {0, -1}, {1, -1}},
    {16, 2, {-1, 1}, {0, 1}},
};

int roundedDivision(int value, double divisor)
{
    return static_cast<int>(std::lround(value / divisor));
}

} // namespace

bool KNBoard::placeTile(KNTilePackageTile* tile, const QPoint& point, int angleFlag)
{
    return placeTile({tile, nullptr}, point, angleFlag);
}

bool KNBoard::placeTile(const QPair<KNTilePackageTile*, KNTilePackageTile*>& pair, const QPoint& point, int angleFlag)
{
    KNTilePackageTile* tile = pair.first;
    if (!tile)
        return false;
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNTilePackageCount* counts = resources->tileCount();
    if (counts->entry(tile, true)->available() < tile->tileCountValue())
        return false;
    KNSettingsManager* settings = KNSettingsManager::instance();
    if (settings->value(KNSettingsManager::levelLockedId(tile->level())).toBool())
        return false;

    // All geometry below is at zoom 1; the guard puts the editor zoom back on every return.
    KNScopedSetting zoom(KNSettingsManager::SET_ZOOM, 1.0f);
    double editorZoom = zoom.previous().toDouble();
    if (editorZoom <= 0.0)
        editorZoom = 1.0;
    QPoint at(roundedDivision(point.x(), editorZoom), roundedDivision(point.y(), editorZoom));

    // The cell is looked up once for the check, the item and the marks.
    KNBoardItem* cell = cellAtPoint(at, false);
    const int validation = tile->validationType();
    if (validation == KNTilePackageTile::VALIDATION_BOARD_MAP && !(cell && applyCellCodes(tile, cell, angleFlag, CODES_CHECK)))
        return false;

    auto* item = new KNBoardItem(this, KNBoardItem::ITEM_TILE);
    item->setPosition(at);
    item->setCell(cell);
    if (tile->snapGrid())
        at = snapPoint(at, cell);
    QRect rect(at, tile->rect(angleFlag, true).size());
    if (tile->isFreeRotation())
        rect.translate(-(rect.width() / 2), -(rect.height() / 2));
    item->setRect(rect);
    item->setTile(tile);
    item->setAngle(angleFlag, tile->customAngle());

    bool fits = true;
    if (validation == KNTilePackageTile::VALIDATION_PER_PIXEL)
        fits = fitsPixels(item);
    else if (validation == KNTilePackageTile::VALIDATION_BOARD_MAP)
        fits = applyCellCodes(tile, cell, angleFlag, CODES_MARK);
    else if (validation == KNTilePackageTile::VALIDATION_NONE)
        fits = fitsInside(item);
    if (!fits) {
        delete item;
        return false;
    }

    QList<KNBoardItem*>& level = levelItems[item->level()];
    level.append(item);
    zoom.restore();
    bool booked = false;
    KNTilePackageTile* chained = counts->take(tile, pair.second, &booked);
    if (!booked && counts->hasEntry(tile)) {
        // The stock refused the pair's chain: the placement did not happen.
        level.removeOne(item);
        if (validation == KNTilePackageTile::VALIDATION_BOARD_MAP)
            applyCellCodes(tile, cell, angleFlag, CODES_UNMARK);
        delete item;
        return false;
    }
    item->setChainedTile(chained);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
    if (tile->kind() == KNTilePackageTile::TILE_TEXT)
        resources->textItemDatabase()->textTilePlaced();
    lastPlaced = item;
    return true;
}

void KNBoard::removeItem(KNBoardItem* item, bool extract)
{
    if (!item)
        return;
    KNTilePackageTile* tile = item->tile();
    KNTilePackageCount* counts = KNRessourceManager::instance()->tileCount();

    // Taken out by hand, the item gives its piece back through the chain the next placement
    // would use, so that the stock follows what the user sees.
    KNTilePackageTile* partner = nullptr;
    if (extract && tile) {
        if (KNTilePackageChain* chain = counts->entry(tile, true)->currentChain()) {
            partner = chain->otherTile(tile);
            if (partner && (counts->entry(partner, true)->used(false) == 0 || partner == item->chainedTile()))
                partner = nullptr;
        }
    }

    if (tile)
        applyCellCodes(tile, item->cell(), item->angleFlag(), CODES_UNMARK);
    counts->release(tile, partner ? partner : item->chainedTile());

    QList<KNBoardItem*>& level = levelItems[item->level()];
    level.removeOne(item);
    if (partner) {
        // The piece went back on another chain than the item's own: the item booked on that
        // chain takes over the removed item's booking.
        for (KNBoardItem* other : qAsConst(level)) {
            if (other->tile() == tile && other->chainedTile() == partner) {
                other->setChainedTile(item->chainedTile());
                break;
            }
        }
    }

    if (tile && tile->kind() == KNTilePackageTile::TILE_TEXT)
        KNRessourceManager::instance()->textItemDatabase()->takeBackTextTile(tile);
    if (lastPlaced == item)
        lastPlaced = nullptr;
    if (inspected == item)
        inspected = nullptr;
    delete item;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

QPoint KNBoard::snapPoint(const QPoint& point, KNBoardItem* cell) const
{
    const KNBoardItem* target = cell ? cell : cellAtPoint(point, false);
    return target ? target->zoomedRect().topLeft() : point;
}

bool KNBoard::checkCellCodes(KNTilePackageTile* tile, const QPoint& point, int angleFlag, int mode)
{
    if (!tile)
        return false;
    if (tile->validationType() == KNTilePackageTile::VALIDATION_NONE)
        return true;
    KNBoardItem* anchor = cellAtPoint(point, false);
    return anchor && applyCellCodes(tile, anchor, angleFlag, mode);
}

bool KNBoard::footprintOnBoard(KNTilePackageTile* tile, KNBoardItem* anchorCell, int angleFlag)
{
    KNTilePackageTileImage* img = tile->image(angleFlag);
    const QSize footprint = img->sizeInCells();
    QSize cellSize;
    const bool hexagonal = grid(&cellSize) == kHexagonalGrid;
    for (int i = 0; i < footprint.height(); ++i) {
        for (int j = 0; j < footprint.width(); ++j) {
            const QPoint at = footprintCell(anchorCell->cellPosition(), j, i, hexagonal);
            if (cell(at.x(), at.y(), false, false))
                continue;
            if (!hexagonal || img->cellCode(j, i) != 0 || !cell(at.x(), at.y(), true, false))
                return false;
        }
    }
    return true;
}

bool KNBoard::applyCellCodes(KNTilePackageTile* tile, KNBoardItem* anchorCell, int angleFlag, int mode)
{
    KNTilePackageTileImage* img = tile && anchorCell ? tile->image(angleFlag) : nullptr;
    if (!img)
        return false;
    if (tile->validationType() != KNTilePackageTile::VALIDATION_BOARD_MAP)
        return true;
    // A mark that stopped at a missing cell would leave the cells before it marked for an
    // item that is never placed: every cell is looked at first.
    if (mode == CODES_MARK && !footprintOnBoard(tile, anchorCell, angleFlag))
        return false;

    const QSize footprint = img->sizeInCells();
    const int level = tile->level();
    QSize cellSize;
    const bool hexagonal = grid(&cellSize) == kHexagonalGrid;
    for (int i = 0; i < footprint.height(); ++i) {
        for (int j = 0; j < footprint.width(); ++j) {
            const QPoint at = footprintCell(anchorCell->cellPosition(), j, i, hexagonal);
            const int code = img->cellCode(j, i);
            KNBoardItem* boardCell = cell(at.x(), at.y(), false, false);
            if (!boardCell) {
                // An empty footprint cell may lie on a half cell or the extra row of a
                // hexagonal grid.
                if (!hexagonal || code != 0 || !cell(at.x(), at.y(), true, false))
                    return false;
                continue;
            }
            if (mode == CODES_CHECK) {
                const KNVisibilityCode* record = boardCell->levelCode(level, false);
                if ((code & 1) && record && (record->code() & 1)) {
                    // Both want the centre: their letters decide, and decide for the whole tile.
                    const KNVisibilityCode* wanted = img->cellAt(j, i);
                    return wanted && record->canShare(wanted);
                }
                if (!sidesFree(boardCell, level, code, hexagonal))
                    return false;
            } else if (mode == CODES_MARK || mode == CODES_UNMARK) {
                if (const KNVisibilityCode* wanted = img->cellAt(j, i))
                    boardCell->levelCode(level, true)->merge(*wanted, mode == CODES_MARK);
            }
        }
    }
    return true;
}

bool KNBoard::sidesFree(KNBoardItem* boardCell, int level, int code, bool hexagonal)
{
    if (!boardCell)
        return false;
    const QPoint at = boardCell->cellPosition();
    const bool odd = oddRow(at.y());
    const int own = boardCell->levelCodeValue(level);
    const auto test = [&](const Side& side) {
        if (!(code & side.bit))
            return true;
        const QPoint across = at + (odd ? side.oddRow : side.evenRow);
        const KNBoardItem* neighbour = cell(across.x(), across.y(), false, false);
        return neighbour && !(neighbour->levelCodeValue(level) & side.opposite) && !(own & side.bit);
    };
    if (hexagonal)
        return std::all_of(std::begin(kHexSides), std::end(kHexSides), test);
    return std::all_of(std::begin(kSquareSides), std::end(kSquareSides), test);
}

bool KNBoard::squareSidesFree(KNBoardItem* boardCell, int level, int code)
{
    return sidesFree(boardCell, level, code, false);
}

bool KNBoard::hexSidesFree(KNBoardItem* boardCell, int level, int code)
{
    return sidesFree(boardCell, level, code, true);
}

bool KNBoard::fitsInside(KNBoardItem* item) const
{
    if (!item)
        return false;
    const QSize board = pixelSize();
    const QPoint at = item->position();
    return at.x() >= 0 && at.x() <= board.width() - 1 && at.y() >= 0 && at.y() <= board.height() - 1;
}
