// What the board answers about its content: script lines, signature, used tiles and look-ups.

#include "knboard.h"

#include "knboarditem.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntileitemlistsettings.h"
#include "kntilepackage.h"
#include "kntilepackagelayername.h"
#include "kntilepackagetile.h"
#include "kntileusage.h"

#include <algorithm>
#include <functional>

namespace {

// Any sort but kSortNone replaces a level's z-order painting with an order by position.
const int kSortNone = 1;
const int kSortTopDownLeftRight = 2;
const int kSortTopDownRightLeft = 3;
const int kSortBottomUpLeftRight = 4;

bool isTextTile(const KNTilePackageTile* tile)
{
    return tile->kind() == KNTilePackageTile::TILE_TEXT;
}

// The text item of a text tile, null for any other tile.
const KNTextItem* textItemOf(KNTilePackageTile* tile)
{
    if (tile->kind() != KNTilePackageTile::TILE_TEXT)
        return nullptr;
    return KNRessourceManager::instance()->textItemDatabase()->textItem(tile);
}

bool settingOn(int id)
{
    return KNSettingsManager::instance()->value(id).toBool();
}

} // namespace

// Writes the board size first, then the items level by level in stored order. A placement line
// holds six values: tile guid or TEXT_TILE, partner guid, two coordinates, angle and z-order. The
// commands that prepare a text come before its placement, and an adjustment comes after the
// placement it belongs to.
void KNBoard::toScript(KNScript* script) const
{
    script->setBoardSize(boardSize);
    for (const QList<KNBoardItem*>& items : levelItems) {
        for (const KNBoardItem* item : items) {
            KNTilePackageTile* tile = item->tile();
            if (!tile)
                continue;
            const bool text = isTextTile(tile);
            QVariantList line;
            line.reserve(6);
            line << (text ? QStringLiteral("TEXT_TILE") : tile->guid());
            // A missing partner is written as an empty string, so that the coordinates stay third
            // and fourth in the line.
            line << (text || !item->chainedTile() ? QString() : item->chainedTile()->guid());
            // A snapping item dropped where no cell is (a per-pixel tile past the grid) has no
            // column or row: its point places it again.
            const bool byCell = tile->snapGrid() && item->cell();
            // The unit of the coordinates follows byCell: an item on the cell in column 4, row 2
            // writes 4 and 2, one placed by its point writes pixels such as 130 and 75.
            const QPoint at = byCell ? item->cell()->cellPosition() : item->position();
            line << at.x() << at.y();
            // A custom angle is written negated, 30 as -30; the other flags are turned into
            // degrees.
            line << (item->angleFlag() == KNTilePackageTile::ANGLE_CUSTOM
                         ? -item->freeAngle()
                         : KNTilePackageTile::angleDegrees(item->angleFlag()));
            line << item->zOrder();
            if (const KNTextItem* textItem = textItemOf(tile)) {
                script->addCommand(KNScript::CMD_PREPARE_TEXT, QVariantList{QStringLiteral("font")} + textItem->styleList());
                script->addCommand(KNScript::CMD_PREPARE_TEXT, {QStringLiteral("text"), encodeScriptText(textItem->text())});
            }
            script->addCommand(text ? KNScript::CMD_PLACE_TEXT : byCell ? KNScript::CMD_PLACE : KNScript::CMD_PLACE_PX, line);
            const QPoint offset = item->offset(true, true);
            if (!offset.isNull())
                script->addCommand(KNScript::CMD_OPTION_ADJUSTMENT_VALUE, {offset.x(), offset.y()});
        }
    }
}

// Gives one line for the size and one for each item, so a 10 x 8 board starts with W10|H8. The
// lines follow the stored order, so the same items placed in another order on a level can give a
// different list.
QStringList KNBoard::signature() const
{
    QStringList lines{QStringLiteral("W%1|H%2").arg(boardSize.width()).arg(boardSize.height())};
    qsizetype count = 1;
    for (const QList<KNBoardItem*>& items : levelItems)
        count += items.size();
    lines.reserve(count);
    const QLatin1Char bar('|');
    for (const QList<KNBoardItem*>& items : levelItems) {
        for (const KNBoardItem* item : items) {
            // The key alone does not see a tile swapped in the same rectangle, a new z-order
            // or a reworded text; all are changes the user would lose.
            KNTilePackageTile* tile = item->tile();
            const KNTilePackageTile* partner = item->chainedTile();
            QString line = item->key();
            line += bar;
            if (tile)
                line += tile->guid();
            // The bar is written even after a missing tile or partner, so that an empty field does
            // not shift the next one into its place.
            line += bar;
            if (partner)
                line += partner->guid();
            line += bar;
            line += QString::number(item->zOrder());
            if (const KNTextItem* textItem = tile ? textItemOf(tile) : nullptr) {
                line += bar;
                line += textItem->text();
                for (const QVariant& value : textItem->styleList()) {
                    line += bar;
                    line += value.toString();
                }
            }
            lines << line;
        }
    }
    return lines;
}

// Returns records made with new that the board does not keep, so the caller takes them over. In
// the normal list, items with the same key tile share a record; in the miniature list each item
// that passes the test gets its own.
QList<KNTileUsage*> KNBoard::usedTiles(bool miniature) const
{
    QMap<KNTilePackageTile*, KNTileUsage*> records;
    QList<KNTileUsage*> used;
    for (auto it = levelItems.cbegin(); it != levelItems.cend(); ++it) {
        if (it.key() == LEVEL_REPORTING_TOOLS)
            continue;
        for (KNBoardItem* item : it.value()) {
            KNTilePackageTile* tile = item->tile();
            if (!tile)
                continue;
            const KNTileItemListSettings* own = tile->itemListSettings();
            KNTilePackageTile* key = tile;
            // A tile with an original is listed under that original unless it counts as single or
            // is unique. Three such tiles with a count value of 2 each add 2 three times to the
            // one record of the normal list.
            if (!own->isCountAsSingle() && !own->isUnique() && tile->originalTile())
                key = tile->originalTile();
            // The settings of the key decide about the listing, so a tile listed under its
            // original follows the original's switches rather than its own.
            const KNTileItemListSettings* listed = key->itemListSettings();
            if (miniature ? !listed->isMiniatureBoardItem() : !listed->isReportable())
                continue;
            KNTileUsage* record = records.value(key, nullptr);
            if (!record || miniature) {
                record = new KNTileUsage;
                used << record;
                records.insert(key, record);
            }
            record->addCount(tile->tileCountValue());
            record->setBoardItem(item);
            record->setTile(key);
        }
    }
    return used;
}

QList<KNBoardItem*> KNBoard::itemsWithTile(const QString& tileGuid) const
{
    QList<KNBoardItem*> found;
    for (const QList<KNBoardItem*>& items : levelItems) {
        for (KNBoardItem* item : items) {
            if (item->tile() && item->tile()->guid() == tileGuid)
                found << item;
        }
    }
    return found;
}

int KNBoard::itemCount(int level) const
{
    if (level < 1 || level > LEVEL_TEXT)
        return 0;
    const QList<KNBoardItem*> items = levelItems.value(level);
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const KNBoardItem* item) { return item->kind() == KNBoardItem::ITEM_TILE; }));
}

// The cell, if asked for, comes first. The items follow level by level in stored order, not in
// z-order, so the last one found need not be the one painted on top.
QList<KNBoardItem*> KNBoard::itemsAt(const QPoint& point, int flags)
{
    QList<KNBoardItem*> found;
    if (flags & FILTER_CELLS)
        found << cellAtPoint(point, false);
    for (auto it = levelItems.cbegin(); it != levelItems.cend(); ++it) {
        if ((flags & FILTER_VISIBLE_LEVELS) && !settingOn(KNSettingsManager::levelVisibleId(it.key())))
            continue;
        if ((flags & FILTER_UNLOCKED_LEVELS) && settingOn(KNSettingsManager::levelLockedId(it.key())))
            continue;
        for (KNBoardItem* item : it.value()) {
            if (item->isOutside())
                continue;
            if ((flags & FILTER_TILES_ONLY) && item->kind() != KNBoardItem::ITEM_TILE)
                continue;
            if (item->zoomedRect().contains(point))
                found << item;
        }
    }
    return found;
}

int KNBoard::layerSort(int level) const
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    const KNTilePackageLayerName* layer = package ? package->layerName(level) : nullptr;
    return layer ? layer->sort() : kSortNone;
}

// Returns cells before items and keeps each level's items together. KNBoard::paint needs this,
// since it takes a run of equal levels as one level and paints its shadows before its tiles.
QList<KNBoardItem*> KNBoard::itemsInRect(const QRect& area, int flags) const
{
    QList<KNBoardItem*> found;
    const float zoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_ZOOM).toFloat();
    if (flags & FILTER_CELLS) {
        for (KNBoardItem* cell : cellsNear(area, zoom)) {
            if (cell->zoomedRect(zoom).intersects(area))
                found << cell;
        }
    }
    if (!(flags & FILTER_ITEMS))
        return found;
    for (auto it = levelItems.cbegin(); it != levelItems.cend(); ++it) {
        if ((flags & FILTER_VISIBLE_LEVELS) && !settingOn(KNSettingsManager::levelVisibleId(it.key())))
            continue;
        // A level with its own sort is added whole, without the area test, so the result may hold
        // items outside the area.
        if (layerSort(it.key()) != kSortNone) {
            found += sortedLevelItems(it.key());
            continue;
        }
        QList<KNBoardItem*> inArea;
        for (KNBoardItem* item : it.value()) {
            if (item->zoomedRect(zoom).intersects(area))
                inArea << item;
        }
        // Equal z-orders keep their placement order: items with 2, 0, 2 come out as the 0, the
        // first 2 and then the second 2, which is painted last.
        std::stable_sort(inArea.begin(), inArea.end(),
                         [](const KNBoardItem* a, const KNBoardItem* b) { return a->zOrder() < b->zOrder(); });
        found += inArea;
    }
    return found;
}

QList<KNBoardItem*> KNBoard::sortedLevelItems(int level) const
{
    // A sort outside the named values makes both flags false and so runs bottom up, right to left.
    const int sort = layerSort(level);
    const bool topDown = sort == kSortTopDownLeftRight || sort == kSortTopDownRightLeft;
    const bool leftRight = sort == kSortTopDownLeftRight || sort == kSortBottomUpLeftRight;

    struct Entry
    {
        KNBoardItem* item;
        QRect rect;
    };
    const float zoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_ZOOM).toFloat();
    QList<Entry> entries;
    for (KNBoardItem* item : levelItems.value(level))
        entries.append({item, item->zoomedRect(zoom)});
    // Each key is compared so that the item to paint first is the smaller; the stable sort
    // keeps the placement order last.
    const auto vertical = [topDown](const QRect& r) { return topDown ? r.top() : -qint64(r.bottom()); };
    // Right to left negates the right edge: edges 200 and 120 give -200 and -120, so the item at
    // 200 comes first. The 64-bit type keeps the negation from overflowing.
    const auto horizontal = [leftRight](const QRect& r) { return leftRight ? r.left() : -qint64(r.right()); };
    // The horizontal key counts only when the vertical keys are equal, and the z-order only when
    // both are. A high z-order therefore does not lift an item over one whose position puts it
    // later.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const qint64 va = vertical(a.rect);
        const qint64 vb = vertical(b.rect);
        if (va != vb)
            return va < vb;
        const qint64 ha = horizontal(a.rect);
        const qint64 hb = horizontal(b.rect);
        if (ha != hb)
            return ha < hb;
        return a.item->zOrder() < b.item->zOrder();
    });
    QList<KNBoardItem*> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : qAsConst(entries))
        sorted << entry.item;
    return sorted;
}
