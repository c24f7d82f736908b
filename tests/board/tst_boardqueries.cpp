/*
 * Checks what a board reports about its own contents: the script commands and signature that
 * describe it, the tiles it uses, and the items found at a point or in a rectangle. Most tests
 * size a KNBoard before placing tiles on it and then compare a whole returned list with the
 * expected one, so order counts as much as content. Slots ending in _data supply rows that the
 * slot of the same name fetches one at a time. Settings and package data live outside the board,
 * so a fresh environment and project surround each row. The expected positions rest on cells 20
 * pixels wide and high at zoom 1.
 */
#include "boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knscript.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagelayername.h"
#include "kntileusage.h"
#include "velmoratest.h"

#include <QtTest>

#include <limits>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

namespace {

// Copies the commands into a plain list, so that one comparison covers their number, their order
// and their arguments together.
QList<QVariantList> commandsOf(const KNScript& script)
{
    QList<QVariantList> lines;
    for (int i = 0; i < script.commandCount(); ++i)
        lines << script.command(i);
    return lines;
}

// Gives the middle of a cell at the zoom in force, ready to be passed to placeTile. The cell is
// dereferenced at once, so col and row must name a cell on the board.
QPoint centreOf(KNBoard& board, int col, int row)
{
    return board.cell(col, row, true, false)->zoomedRect().center();
}

} // namespace

// Qt Test finds the private slots by name and calls init and cleanup around every data row, not
// just around every test. A _data slot runs before the init of its first row, so it may only build
// plain values and must not rely on env, settings or a board.
class TestBoardQueries : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        // The environment comes up before the project is reset and goes down after the reset in
        // cleanup, so both resets run while it exists.
        env.emplace();
        resetCurrentProject();
    }

    void cleanup()
    {
        resetCurrentProject();
        env.reset();
    }

    void emptyBoard()
    {
        KNBoard board;
        QVERIFY(board.setSize(QSize(20, 15)));
        // Without items the signature still holds one entry, the board's size, so resizing an
        // empty board changes it too.
        QCOMPARE(board.signature(), QStringList{QStringLiteral("W20|H15")});
        KNScript script;
        board.toScript(&script);
        QCOMPARE(script.boardSize(), QSize(20, 15));
        QCOMPARE(script.commandCount(), 0);
        // An index past the end or below zero yields an empty command, so callers can ask without
        // checking the count first.
        QVERIFY(script.command(0).isEmpty());
        QVERIFY(script.command(-1).isEmpty());
    }

    // One group of lines per item: the position by cell for a snapping tile, by point for
    // the others, and the offset after the placement.
    void scriptLines_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<bool>("freeRotation");
        QTest::addColumn<int>("angleFlag");
        QTest::addColumn<int>("customAngle");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QList<QVariantList>>("lines");
        const QString guid = QStringLiteral("tower");
        // The drop point (70, 90) lies in column 70 / 20 = 3 and row 90 / 20 = 4. A snapping tile
        // is written as command 1 with that cell in place of the point.
        QTest::newRow("snapping at 90") << true << false << int(Tile::ANGLE_90) << 0 << QPoint()
                                        << QList<QVariantList>{{1, guid, QString(), 3, 4, 90, 0}};
        // The offset gets a command 8 of its own after the placement; with a null offset, as in
        // the other rows, no such line is written.
        QTest::newRow("snapping with an offset")
            << true << false << int(Tile::ANGLE_90) << 0 << QPoint(2, -3)
            << QList<QVariantList>{{1, guid, QString(), 3, 4, 90, 0}, {8, 2, -3}};
        // A freely rotated tile is written as command 2 with the drop point, and its custom angle
        // changes sign: 45 becomes -45. The fixed angles 90 and 180 keep theirs.
        QTest::newRow("free at 45") << false << true << int(Tile::ANGLE_CUSTOM) << 45 << QPoint()
                                    << QList<QVariantList>{{2, guid, QString(), 70, 90, -45, 0}};
        QTest::newRow("free at 0") << false << true << int(Tile::ANGLE_CUSTOM) << 0 << QPoint()
                                   << QList<QVariantList>{{2, guid, QString(), 70, 90, 0, 0}};
        QTest::newRow("by point at 180") << false << false << int(Tile::ANGLE_180) << 0 << QPoint()
                                         << QList<QVariantList>{{2, guid, QString(), 70, 90, 180, 0}};
    }

    void scriptLines()
    {
        QFETCH(bool, snap);
        QFETCH(bool, freeRotation);
        QFETCH(int, angleFlag);
        QFETCH(int, customAngle);
        QFETCH(QPoint, offset);
        QFETCH(QList<QVariantList>, lines);
        TileSpec wanted{QStringLiteral("tower")};
        wanted.snap = snap;
        wanted.freeRotation = freeRotation;
        Tile* tile = addTile(wanted);
        // These values appear in none of the expected lines: the written point stays (70, 90), not
        // shifted by 5.
        QVERIFY(tile->setAdjustmentValues({5, 5, 5, 5}));
        // placeTile receives only the flag ANGLE_CUSTOM; the degrees come from the tile, so they
        // are set before it is placed.
        tile->setCustomAngle(customAngle);
        KNBoard board;
        QVERIFY(board.setSize(QSize(10, 10)));
        QVERIFY(board.placeTile(tile, QPoint(70, 90), angleFlag));
        // The offset belongs to the placed item, not to the tile, so it can only be set once the
        // item exists.
        board.lastPlacedItem()->setOffset(offset);

        KNScript script;
        board.toScript(&script);
        QCOMPARE(commandsOf(script), lines);
    }

    // Items come level by level, in placement order within a level; the partner booked with
    // a tile is written beside it.
    void scriptOrderAndPartner()
    {
        TileSpec low{QStringLiteral("low")};
        low.level = 2;
        Tile* lowTile = addTile(low);
        TileSpec high{QStringLiteral("high")};
        high.level = 5;
        high.count = 3;
        Tile* highTile = addTile(high);
        Tile* partner = addTile({QStringLiteral("partner")});
        addChain(highTile, partner, 3);
        KNBoard board;
        QVERIFY(board.setSize(QSize(5, 5)));
        // The tile of level 5 goes down first and the two of level 2 after it, so plain placement
        // order would give a different script.
        QVERIFY(board.placeTile(highTile, centreOf(board, 4, 0), Tile::ANGLE_0));
        // The z-order comes back as the last argument of the item's command; items that were not
        // given one are written with 0.
        board.lastPlacedItem()->setZOrder(7);
        QVERIFY(board.placeTile(lowTile, centreOf(board, 1, 1), Tile::ANGLE_0));
        QVERIFY(board.placeTile(lowTile, centreOf(board, 0, 2), Tile::ANGLE_0));

        KNScript script;
        board.toScript(&script);
        // The third argument is the partner's guid, or an empty string for a tile without one. The
        // two low tiles keep their placement order, (1, 1) before (0, 2).
        QCOMPARE(commandsOf(script), (QList<QVariantList>{{1, QStringLiteral("low"), QString(), 1, 1, 0, 0},
                                                           {1, QStringLiteral("low"), QString(), 0, 2, 0, 0},
                                                           {1, QStringLiteral("high"), QStringLiteral("partner"), 4, 0, 0, 7}}));
    }

    // A text tile is written with its style and encoded words before its placement; taken
    // off the board it is the text in preparation again.
    void textTile()
    {
        KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
        Tile* tile = texts->prepareTextTile(nullptr, true);
        KNTextItem* item = texts->textItem(tile);
        item->setText(QStringLiteral("Hi, you"));
        // The words are changed on the text item, so the tile is refreshed from it before being
        // placed.
        texts->refreshTextTile(tile);
        KNBoard board;
        QVERIFY(board.setSize(QSize(10, 10)));
        QVERIFY(board.placeTile(tile, QPoint(50, 60), Tile::ANGLE_0));
        // Placing the tile moves it from being the current text to the list of placed ones; it is
        // not in both at once.
        QVERIFY(!texts->currentTextTile());
        QCOMPARE(texts->placedTextTiles(), QList<Tile*>{tile});

        KNScript script;
        board.toScript(&script);
        // Two commands 6 come first, one with the style list and one with the words, then command
        // 5 places the text by its point. Each character of the words is four hex digits after a
        // slash, so the comma in "Hi, you" becomes /002c.
        QCOMPARE(commandsOf(script),
                 (QList<QVariantList>{QVariantList{6, QStringLiteral("font")} + item->styleList(),
                                      {6, QStringLiteral("text"), QStringLiteral("/0048/0069/002c/0020/0079/006f/0075")},
                                      {5, QStringLiteral("TEXT_TILE"), QString(), 50, 60, 0, 0}}));

        // New words are a change to save.
        const QStringList before = board.signature();
        // Only the words change here, neither refreshed nor moved, and the signature must still
        // differ.
        item->setText(QStringLiteral("Bye"));
        QVERIFY(board.signature() != before);

        board.removeItem(board.lastPlacedItem(), false);
        QCOMPARE(texts->currentTextTile(), tile);
        QVERIFY(texts->placedTextTiles().isEmpty());
        // The database is reached through the resource manager, not the board, so the text now in
        // preparation would not go away with the board.
        texts->clear();
    }

    void itemKey_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("key");
        // The key is ZEV21, then x, y, width and height in decimal without separators, then 00:
        // 100, 200, 86 and 100 give 100 200 86 100 run together.
        QTest::newRow("on the board") << QRect(100, 200, 86, 100) << "ZEV211002008610000";
        // Negative coordinates keep their minus sign, and a width of 0 is still written as a
        // digit.
        QTest::newRow("past its corner") << QRect(-7, -1230, 0, 4) << "ZEV21-7-12300400";
        // The smallest int must come out with all its digits, so coordinates are neither padded
        // nor cut to a fixed width.
        QTest::newRow("farthest") << QRect(std::numeric_limits<int>::min(), 2147483000, 1, 1)
                                  << "ZEV21-2147483648214748300011" + QStringLiteral("00");
    }

    void itemKey()
    {
        QFETCH(QRect, rect);
        QFETCH(QString, key);
        KNBoard board;
        // The item is never placed on the board; its key depends on the rectangle set here.
        KNBoardItem item(&board, KNBoardItem::ITEM_TILE);
        item.setRect(rect);
        QCOMPARE(item.key(), key);
    }

    // Whatever the user would lose changes the signature: a tile swapped in the same
    // rectangle, a new z-order, a moved item.
    void signatureSeesEveryChange()
    {
        Tile* grass = addTile({QStringLiteral("grass")});
        Tile* sand = addTile({QStringLiteral("sand")});
        KNBoard board;
        QVERIFY(board.setSize(QSize(4, 4)));
        QVERIFY(board.placeTile(grass, centreOf(board, 1, 1), Tile::ANGLE_0));
        const QStringList first = board.signature();
        // One entry for the board's size and one for the single item, which begins with the item's
        // key.
        QCOMPARE(first.size(), 2);
        QVERIFY(first.at(1).startsWith(board.lastPlacedItem()->key()));

        board.lastPlacedItem()->setZOrder(1);
        const QStringList reordered = board.signature();
        QVERIFY(reordered != first);

        board.removeItem(board.lastPlacedItem(), false);
        QVERIFY(board.placeTile(sand, centreOf(board, 1, 1), Tile::ANGLE_0));
        const QStringList swapped = board.signature();
        QVERIFY(swapped != first);
        // The part before the first bar is the key, equal for both tiles because they fill the
        // same rectangle. The difference must therefore come from the rest of the entry.
        QCOMPARE(swapped.at(1).section(QLatin1Char('|'), 0, 0), first.at(1).section(QLatin1Char('|'), 0, 0));

        board.removeItem(board.lastPlacedItem(), false);
        QVERIFY(board.placeTile(grass, centreOf(board, 1, 1), Tile::ANGLE_0));
        // A new item with the same tile, place and z-order restores the first signature, so it
        // describes contents and not item identity or history. Undoing a change by hand thus
        // leaves nothing to save.
        QCOMPARE(board.signature(), first);
    }

    // Tiles that stand for the same tile share one record unless listed apart; the
    // miniature gets one record per item.
    void usedTiles_data()
    {
        QTest::addColumn<bool>("miniature");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("tiles");
        // The variants stand for 2 and 3 tiles. Summed, they give one record of 2 + 3 = 5 under
        // road; listed apart, each keeps its own count and guid.
        QTest::newRow("summed under the original") << false << false << QList<int>{5} << QStringList{"road"};
        QTest::newRow("unique ones apart") << false << true << QList<int>{2, 3} << QStringList{"road_a", "road_b"};
        // The miniature keeps one record per item but still names the original tile, so road
        // appears twice.
        QTest::newRow("miniature per item") << true << false << QList<int>{2, 3} << QStringList{"road", "road"};
    }

    void usedTiles()
    {
        QFETCH(bool, miniature);
        QFETCH(bool, unique);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, tiles);
        Tile* road = addTile({QStringLiteral("road")});
        road->itemListSettings()->setReportable(true);
        road->itemListSettings()->setMiniatureBoardItem(true);
        QList<Tile*> variants;
        for (const QString& guid : {QStringLiteral("road_a"), QStringLiteral("road_b")}) {
            Tile* variant = addTile({guid});
            variant->setOriginalTile(road);
            // The count is taken from the list size before the variant is appended: 2 + 0 for
            // road_a and 2 + 1 for road_b.
            variant->setTileCountValue(2 + int(variants.size()));
            variant->itemListSettings()->setUnique(unique);
            // Unless the variants are unique, only the original is reportable, so the summed row
            // depends on the original's settings being looked up.
            variant->itemListSettings()->setReportable(unique);
            variants << variant;
        }
        // Reporting tools are never listed.
        TileSpec tool{QStringLiteral("ruler")};
        // The ruler has both list settings switched on, so its level alone keeps it out of the
        // records.
        tool.level = KNBoard::LEVEL_REPORTING_TOOLS;
        Tile* ruler = addTile(tool);
        ruler->itemListSettings()->setReportable(true);
        ruler->itemListSettings()->setMiniatureBoardItem(true);

        KNBoard board;
        QVERIFY(board.setSize(QSize(4, 4)));
        QVERIFY(board.placeTile(ruler, centreOf(board, 0, 0), Tile::ANGLE_0));
        QVERIFY(board.placeTile(variants[0], centreOf(board, 1, 1), Tile::ANGLE_0));
        QVERIFY(board.placeTile(variants[1], centreOf(board, 2, 2), Tile::ANGLE_0));

        const QList<KNTileUsage*> used = board.usedTiles(miniature);
        QList<int> foundCounts;
        QStringList foundTiles;
        for (KNTileUsage* record : used) {
            foundCounts << record->count();
            foundTiles << record->tile()->guid();
        }
        QCOMPARE(foundCounts, counts);
        QCOMPARE(foundTiles, tiles);
        // A summed record points at the item placed last among those it covers, so this holds for
        // one record as well as for two.
        QCOMPARE(used.last()->boardItem(), board.lastPlacedItem());
        // The records returned by usedTiles belong to the caller, which has to delete them.
        qDeleteAll(used);
    }

    void itemCountCountsTileLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("count");
        QTest::newRow("grid") << 0 << 0;
        QTest::newRow("package level") << 3 << 1;
        QTest::newRow("text") << 10 << 1;
        // An item does lie on this level and on the next one, yet the count is 0: only package
        // levels and text count as tiles.
        QTest::newRow("shadows") << 11 << 0;
        QTest::newRow("reporting tools") << 12 << 0;
    }

    void itemCountCountsTileLevels()
    {
        QFETCH(int, level);
        QFETCH(int, count);
        KNBoard board;
        QVERIFY(board.setSize(QSize(4, 4)));
        // One tile goes on each of the four levels at the same point, so every count is either 1
        // or 0.
        for (int l : {3, 10, 11, 12}) {
            TileSpec wanted{QStringLiteral("level%1").arg(l)};
            wanted.level = l;
            QVERIFY(board.placeTile(addTile(wanted), QPoint(5, 5), Tile::ANGLE_0));
        }
        QCOMPARE(board.itemCount(level), count);
    }

    // The cell comes first when asked for, even none; hidden and locked levels drop out on request.
    void itemsAt_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QStringList>("found");
        // View pixels at zoom 2: the items cover 40 to 79 both ways.
        QTest::newRow("items") << 0 << QPoint(50, 50) << QStringList{"low", "hidden", "locked"};
        // The flags are added bits: 1 puts the cell first, 4 drops hidden levels and 8 drops
        // locked ones.
        QTest::newRow("with the cell") << 1 << QPoint(50, 50) << QStringList{"cell", "low", "hidden", "locked"};
        QTest::newRow("visible levels") << 4 << QPoint(50, 50) << QStringList{"low", "locked"};
        QTest::newRow("unlocked levels") << 8 << QPoint(50, 50) << QStringList{"low", "hidden"};
        QTest::newRow("edge included") << 0 << QPoint(79, 79) << QStringList{"low", "hidden", "locked"};
        QTest::newRow("beside them") << 0 << QPoint(80, 50) << QStringList{};
        // The board ends at 3 * 20 * 2 = 120 view pixels, so x = 130 meets no cell. The list then
        // holds a null entry where the cell would be.
        QTest::newRow("off the board") << 1 << QPoint(130, 50) << QStringList{"none"};
    }

    void itemsAt()
    {
        QFETCH(int, flags);
        QFETCH(QPoint, point);
        QFETCH(QStringList, found);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        int level = 1;
        for (const QString& guid : {QStringLiteral("low"), QStringLiteral("hidden"), QStringLiteral("locked")}) {
            TileSpec wanted{guid};
            // Levels run 1, 2, 3 in the order of the guids, which ties "hidden" to level 2 and
            // "locked" to level 3 in the settings below.
            wanted.level = level++;
            QVERIFY(board.placeTile(addTile(wanted), QPoint(25, 25), Tile::ANGLE_0));
        }
        setSetting(KNSettingsManager::levelVisibleId(2), false);
        setSetting(KNSettingsManager::levelLockedId(3), true);
        // The zoom changes only after placing, because placeTile takes view pixels: at zoom 2 the
        // point (25, 25) would fall in cell (0, 0) instead of (1, 1).
        setSetting(KNSettingsManager::SET_ZOOM, 2.0f);

        QStringList names;
        for (KNBoardItem* item : board.itemsAt(point, flags)) {
            // A null entry is a valid answer here, so it has to be tested before the item's kind
            // is read.
            if (!item)
                names << QStringLiteral("none");
            else if (item->kind() == KNBoardItem::ITEM_CELL)
                names << QStringLiteral("cell");
            else
                names << item->tile()->guid();
        }
        QCOMPARE(names, found);
    }

    // With a sort order the whole level is painted in that order; without, only what meets
    // the area, by z-order.
    void paintingOrder_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<int>>("zOrders");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<int>>("order");
        // The first two points share a row and differ by one pixel in x, so the horizontal
        // direction decides between them. With up-down, left-right, x = 99 comes before 100 and y
        // = 50 comes last: 1, 0, 2.
        const QList<QPoint> row{{100, 10}, {99, 10}, {0, 50}};
        QTest::newRow("up-down, left-right") << "updown_leftright" << row << QList<int>{0, 0, 0} << QRect(0, 0, 5, 5)
                                             << QList<int>{1, 0, 2};
        QTest::newRow("up-down, right-left") << "updown_rightleft" << row << QList<int>{0, 0, 0} << QRect(0, 0, 5, 5)
                                             << QList<int>{0, 1, 2};
        QTest::newRow("down-up, left-right") << "downup_leftright" << row << QList<int>{0, 0, 0} << QRect(0, 0, 5, 5)
                                             << QList<int>{2, 1, 0};
        QTest::newRow("down-up, right-left") << "downup_rightleft" << row << QList<int>{0, 0, 0} << QRect(0, 0, 5, 5)
                                             << QList<int>{2, 0, 1};
        const QList<QPoint> same{{40, 40}, {40, 40}, {40, 40}};
        // When the rectangles tie, the z-order decides, then the placement order: z-orders 2, 1, 1
        // give 1, 2, 0.
        QTest::newRow("equal rectangles") << "updown_leftright" << same << QList<int>{2, 1, 1} << QRect(0, 0, 5, 5)
                                          << QList<int>{1, 2, 0};
        // The area spans x 95 to 104 and y 0 to 29, which leaves out the third item. The other two
        // come by z-order, 1 before 3. In the sorted rows the area meets no item, yet all are
        // returned.
        QTest::newRow("no sort, by z-order in the area")
            << "none" << row << QList<int>{3, 1, 2} << QRect(95, 0, 10, 30) << QList<int>{1, 0};
    }

    void paintingOrder()
    {
        QFETCH(QString, sort);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<int>, zOrders);
        QFETCH(QRect, area);
        QFETCH(QList<int>, order);
        QVERIFY(currentPackage()->layerName(6)->setSort(sort));
        TileSpec wanted{QStringLiteral("hut")};
        wanted.level = 6;
        // Without snapping, the one-pixel difference between the points survives the placement.
        wanted.snap = false;
        Tile* hut = addTile(wanted);
        KNBoard board;
        QVERIFY(board.setSize(QSize(10, 10)));
        QList<KNBoardItem*> placed;
        for (int i = 0; i < points.size(); ++i) {
            QVERIFY(board.placeTile(hut, points[i], Tile::ANGLE_0));
            board.lastPlacedItem()->setZOrder(zOrders[i]);
            placed << board.lastPlacedItem();
        }

        QList<int> painted;
        for (KNBoardItem* item : board.itemsInRect(area, KNBoard::FILTER_ITEMS))
            painted << int(placed.indexOf(item));
        QCOMPARE(painted, order);
    }

    void itemsInRectCellsAndHiddenLevels()
    {
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        TileSpec wanted{QStringLiteral("hidden")};
        wanted.level = 2;
        QVERIFY(board.placeTile(addTile(wanted), QPoint(5, 5), Tile::ANGLE_0));
        setSetting(KNSettingsManager::levelVisibleId(2), false);
        // The rectangle covers pixels 15 to 24 both ways and crosses the cell border at 20, so it
        // touches four cells, which come row by row.
        const QList<KNBoardItem*> cells = board.itemsInRect(QRect(15, 15, 10, 10), KNBoard::FILTER_CELLS);
        QList<QPoint> positions;
        for (KNBoardItem* cell : cells)
            positions << cell->cellPosition();
        QCOMPARE(positions, (QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
        // Hidden levels are included unless FILTER_VISIBLE_LEVELS is added, so a caller that draws
        // or picks must ask for the filter itself.
        QCOMPARE(board.itemsInRect(QRect(0, 0, 10, 10), KNBoard::FILTER_ITEMS).size(), 1);
        QCOMPARE(board.itemsInRect(QRect(0, 0, 10, 10), KNBoard::FILTER_ITEMS | KNBoard::FILTER_VISIBLE_LEVELS).size(), 0);
    }

    void encodedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("letters") << "abc" << "/0061/0062/0063";
        QTest::newRow("empty") << "" << "";
        // Commas, quotes and line breaks are encoded like letters, so none of them appears raw in
        // the script text.
        QTest::newRow("comma, quote and line break") << ",\"\n" << "/002c/0022/000a";
        QTest::newRow("beyond latin") << QString::fromUtf8("é€") << "/00e9/20ac";
    }

    void encodedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(encodeScriptText(text), encoded);
    }
};

// Supplies main and the application object. The class with Q_OBJECT is defined in this source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(TestBoardQueries)
#include "tst_boardqueries.moc"
