/*
 * Checks how KNBoard places, refuses and removes tiles: where the item ends up, which codes its
 * cells carry, what the stock counts and which messages go out. A test adds its tiles through the
 * board fixture, builds a board of its own, calls placeTile() and reads the cells back as text
 * through codeText(). The listener connected in init() records messages while a call is still
 * running, so tests clear the list after their setup and then judge just the call that follows.
 */
#include "boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knmessagemanager.h"
#include "knvisibilitycode.h"
#include "velmoratest.h"

#include <QtTest>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

class TestPlacement : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QList<int> messages;
    // The editor zoom as each MSG_BOARD_ITEMS_CHANGED found it.
    QList<float> zoomsHeard;
    QMetaObject::Connection listener;

    static QString codeText(KNBoardItem* cell, int level)
    {
        // The two texts for a cell without marks differ: "-" means the level has no record at all,
        // while "0" is a record whose marks were taken away again. Tests use this to tell a tile
        // refused before its cell was touched from a placement that was made and then undone.
        const KNVisibilityCode* record = cell ? cell->levelCode(level, false) : nullptr;
        return record ? record->toString() : QStringLiteral("-");
    }

    static QPoint centreOf(KNBoard& board, int col, int row)
    {
        // The column and row must lie on the board. QRect::center() rounds down: a 20-pixel cell
        // in column 1 spans 20 to 39, so its centre is 29.
        return board.cell(col, row, true, false)->zoomedRect().center();
    }

    int heard(int message) const { return int(messages.count(message)); }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        resetCurrentProject();
        messages.clear();
        zoomsHeard.clear();
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message id, const QVariant&) {
                               messages << id;
                               // The lambda runs while the message is being sent, before
                               // placeTile() returns. Reading the zoom here catches a board that
                               // announces the item under a temporary zoom, which a check after
                               // the call would miss.
                               if (id == KNMessageManager::MSG_BOARD_ITEMS_CHANGED)
                                   zoomsHeard << setting(KNSettingsManager::SET_ZOOM).toFloat();
                           });
    }

    void cleanup()
    {
        // The listener goes first so that the reset doesn't feed it, and the environment goes last
        // because the reset still works inside it.
        disconnect(listener);
        resetCurrentProject();
        env.reset();
    }

    // The view point is divided by the editor zoom (halves away from zero); the zoom is back
    // when the call returns, and already when the board announces the new item.
    void pointAtTheEditorZoom_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPoint>("position");
        // 101 / 2 = 50.5 becomes 51. In the next row 10 / 1.5 = 6.67 becomes 7 and 29 / 1.5 =
        // 19.33 becomes 19.
        QTest::newRow("zoom 2, 50.5 rounds up") << 2.0f << QPoint(101, 50) << true << QPoint(51, 25);
        QTest::newRow("zoom 1.5") << 1.5f << QPoint(10, 29) << true << QPoint(7, 19);
        // The board is 10 cells of 20 pixels, so x runs from 0 to 199. 401 / 2 = 200.5 lies past
        // that, and so does 100 / 0.5 = 200 in the next row, though 100 itself would be inside.
        QTest::newRow("zoom 2, off the board") << 2.0f << QPoint(401, 50) << false << QPoint();
        QTest::newRow("zoom 0.5, off the board") << 0.5f << QPoint(100, 0) << false << QPoint();
    }

    void pointAtTheEditorZoom()
    {
        QFETCH(float, zoom);
        QFETCH(QPoint, click);
        QFETCH(bool, placed);
        QFETCH(QPoint, position);
        Tile* tile = addTile({QStringLiteral("marker"), Tile::VALIDATION_NONE, QSize(1, 1), {}, 1, -1, false});
        KNBoard board;
        QVERIFY(board.setSize(QSize(10, 10)));
        setSetting(KNSettingsManager::SET_ZOOM, zoom);
        // Messages from the setup must not count, as a refused click has to leave this list empty.
        // zoomsHeard isn't cleared, so the later comparison with one entry also requires that the
        // setup announced no items.
        messages.clear();

        QCOMPARE(board.placeTile(tile, click, Tile::ANGLE_0), placed);
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), zoom);
        if (!placed) {
            QVERIFY(messages.isEmpty());
            QVERIFY(!board.lastPlacedItem());
            return;
        }
        QVERIFY(board.lastPlacedItem());
        QCOMPARE(board.lastPlacedItem()->position(), position);
        // A single entry equal to the zoom shows two things: the item was announced once, and the
        // zoom was already back by then.
        QCOMPARE(zoomsHeard, QList<float>{zoom});
        QCOMPARE(heard(KNMessageManager::MSG_TILE_COUNTS_CHANGED), 1);
    }

    // A free tile is centred on its point, a snapping one takes its cell's corner.
    void itemRectangle_data()
    {
        QTest::addColumn<bool>("freeRotation");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QRect>("rect");
        // 3 x 2 cells of 20 pixels make 60 x 40. Centred on (100, 100), the rectangle starts at
        // (100 - 30, 100 - 20) = (70, 80).
        QTest::newRow("free 60 x 40") << true << false << QPoint(100, 100) << QRect(70, 80, 60, 40);
        // 213 lies in column 10 and 119 in row 5, so the corner is (200, 100).
        QTest::newRow("snapping") << false << true << QPoint(213, 119) << QRect(200, 100, 60, 40);
        QTest::newRow("neither") << false << false << QPoint(213, 119) << QRect(213, 119, 60, 40);
    }

    void itemRectangle()
    {
        QFETCH(bool, freeRotation);
        QFETCH(bool, snap);
        QFETCH(QPoint, click);
        QFETCH(QRect, rect);
        TileSpec wanted{QStringLiteral("plank"), Tile::VALIDATION_NONE, QSize(3, 2)};
        wanted.snap = snap;
        wanted.freeRotation = freeRotation;
        Tile* tile = addTile(wanted);
        KNBoard board;
        QVERIFY(board.setSize(QSize(20, 20)));
        QVERIFY(board.placeTile(tile, click, Tile::ANGLE_0));
        KNBoardItem* item = board.lastPlacedItem();
        QCOMPARE(item->zoomedRect(), rect);
        // The item keeps the clicked point in all three cases, even when its rectangle has snapped
        // elsewhere, and its cell is the one under that point, not under the rectangle's corner.
        QCOMPARE(item->position(), click);
        QCOMPARE(item->cell(), board.cellAtPoint(click, false));
        QCOMPARE(item->tile(), tile);
    }

    // Only the point must lie on the board, its last pixel included.
    void validationNoneTestsThePoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("placed");
        // 10 x 5 cells of 20 pixels cover x from 0 to 199 and y from 0 to 99, so 200 and 100 are
        // the first values outside.
        QTest::newRow("last pixel") << QPoint(199, 99) << true;
        QTest::newRow("first pixel") << QPoint(0, 0) << true;
        QTest::newRow("one past the width") << QPoint(200, 0) << false;
        QTest::newRow("one past the height") << QPoint(0, 100) << false;
        QTest::newRow("left of the board") << QPoint(-1, 5) << false;
    }

    void validationNoneTestsThePoint()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, placed);
        // Three cells wide: the tile may reach far past the board.
        Tile* tile = addTile({QStringLiteral("banner"), Tile::VALIDATION_NONE, QSize(3, 1), {}, 1, -1, false});
        KNBoard board;
        QVERIFY(board.setSize(QSize(10, 5)));
        QCOMPARE(board.placeTile(tile, point, Tile::ANGLE_0), placed);
        QCOMPARE(board.itemsWithTile(QStringLiteral("banner")).size(), placed ? 1 : 0);
    }

    // Refusals that come before any geometry leave no trace.
    void refusedBeforePlacing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("placed");
        QTest::newRow("none left") << 0 << false << false;
        QTest::newRow("one left") << 1 << false << true;
        QTest::newRow("unlimited") << -1 << false << true;
        // The stock is unlimited here, so the lock alone must cause the refusal.
        QTest::newRow("level locked") << -1 << true << false;
    }

    void refusedBeforePlacing()
    {
        QFETCH(int, count);
        QFETCH(bool, locked);
        QFETCH(bool, placed);
        TileSpec wanted{QStringLiteral("stone"), Tile::VALIDATION_BOARD_MAP};
        wanted.level = 4;
        wanted.count = count;
        Tile* tile = addTile(wanted);
        setSetting(KNSettingsManager::levelLockedId(4), locked);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        messages.clear();

        QCOMPARE(board.placeTile(tile, QPoint(30, 30), Tile::ANGLE_0), placed);
        // A refused tile must leave no record, not even the empty "0" that an undone placement
        // leaves.
        QCOMPARE(codeText(board.cell(1, 1, false, false), 4), placed ? QStringLiteral("1") : QStringLiteral("-"));
        QCOMPARE(KNRessourceManager::instance()->tileCount()->entry(tile, true)->used(false), placed ? 1 : 0);
        QCOMPARE(heard(KNMessageManager::MSG_BOARD_ITEMS_CHANGED), placed ? 1 : 0);
        QCOMPARE(heard(KNMessageManager::MSG_TILE_COUNTS_CHANGED), placed ? 1 : 0);
    }

    // A wall along one side needs a neighbour there, and a neighbour whose facing side is
    // free; on both grids.
    void wallSides_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QSize>("cellSize");
        QTest::addColumn<QString>("wall");
        QTest::addColumn<QPoint>("edgeCell");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("facing");
        QTest::addColumn<QPoint>("neighbour");
        // The facing code is what the neighbour would need to claim the same side from its own
        // cell: 3 takes the top of (1, 1), and 9 takes the bottom of (1, 0) above it.
        QTest::newRow("square top side") << kSquare << QSize(20, 20) << QStringLiteral("3") << QPoint(1, 0)
                                         << QPoint(1, 1) << QStringLiteral("9") << QPoint(1, 0);
        QTest::newRow("square left side") << kSquare << QSize(20, 20) << QStringLiteral("17") << QPoint(0, 2)
                                          << QPoint(1, 2) << QStringLiteral("5") << QPoint(0, 2);
        // The upper-right neighbour of (1, 1) is (2, 0), not (1, 0), because odd rows of the hex
        // grid sit half a cell further right.
        QTest::newRow("hex upper-right side") << kHex << QSize(40, 40) << QStringLiteral("3") << QPoint(1, 0)
                                              << QPoint(1, 1) << QStringLiteral("17") << QPoint(2, 0);
        QTest::newRow("hex left side of an even row") << kHex << QSize(40, 40) << QStringLiteral("33") << QPoint(0, 2)
                                                      << QPoint(1, 2) << QStringLiteral("5") << QPoint(0, 2);
    }

    void wallSides()
    {
        QFETCH(int, grid);
        QFETCH(QSize, cellSize);
        QFETCH(QString, wall);
        QFETCH(QPoint, edgeCell);
        QFETCH(QPoint, cell);
        QFETCH(QString, facing);
        QFETCH(QPoint, neighbour);
        setCurrentGrid(grid, cellSize);
        Tile* wallTile = addTile({QStringLiteral("wall"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {wall}});
        Tile* facingTile = addTile({QStringLiteral("facing"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {facing}});
        KNBoard board;
        QVERIFY(board.setSize(QSize(4, 4)));

        // At the board's edge the side has no neighbour.
        QVERIFY(!board.placeTile(wallTile, centreOf(board, edgeCell.x(), edgeCell.y()), Tile::ANGLE_0));
        QCOMPARE(codeText(board.cell(edgeCell.x(), edgeCell.y(), false, false), 1), QStringLiteral("-"));

        QVERIFY(board.placeTile(wallTile, centreOf(board, cell.x(), cell.y()), Tile::ANGLE_0));
        QCOMPARE(codeText(board.cell(cell.x(), cell.y(), false, false), 1), wall);
        // The neighbour's side facing the wall is taken.
        QVERIFY(!board.placeTile(facingTile, centreOf(board, neighbour.x(), neighbour.y()), Tile::ANGLE_0));
        // The wall left no record in the neighbour either, so the refusal has to come from looking
        // across at the wall's own cell.
        QCOMPARE(codeText(board.cell(neighbour.x(), neighbour.y(), false, false), 1), QStringLiteral("-"));
        // Nor can a second wall take the same side.
        QVERIFY(!board.placeTile(wallTile, centreOf(board, cell.x(), cell.y()), Tile::ANGLE_0));
        QCOMPARE(board.itemsWithTile(QStringLiteral("wall")).size(), 1);
        QCOMPARE(board.itemsWithTile(QStringLiteral("facing")).size(), 0);
    }

    // Centres are shared only by letters that differ.
    void sharedCentres_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("codes");
        for (int grid : {kSquare, kHex}) {
            const char* name = grid == kSquare ? "square" : "hex";
            // The letters after the dot decide. A centre without a letter is shared with nobody,
            // whichever tile came first. A refused second tile must leave the first one's code as
            // it was, so in those rows the last column repeats the first.
            QTest::addRow("%s a then b", name) << grid << "1.a" << "1.b" << true << "1.ab";
            QTest::addRow("%s a then a", name) << grid << "1.a" << "1.a" << false << "1.a";
            QTest::addRow("%s a then none", name) << grid << "1.a" << "1" << false << "1.a";
            QTest::addRow("%s none then a", name) << grid << "1" << "1.a" << false << "1";
        }
    }

    void sharedCentres()
    {
        QFETCH(int, grid);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, shared);
        QFETCH(QString, codes);
        setCurrentGrid(grid, QSize(40, 40));
        Tile* a = addTile({QStringLiteral("first"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {first}});
        Tile* b = addTile({QStringLiteral("second"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {second}});
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        const QPoint at = centreOf(board, 1, 1);
        QVERIFY(board.placeTile(a, at, Tile::ANGLE_0));
        QCOMPARE(board.placeTile(b, at, Tile::ANGLE_0), shared);
        QCOMPARE(codeText(board.cell(1, 1, false, false), 1), codes);
    }

    // Removing gives back exactly what the placement took, so the tile fits there again.
    void removeThenPlaceAgain_data()
    {
        QTest::addColumn<int>("grid");
        QTest::newRow("square") << kSquare;
        QTest::newRow("hex") << kHex;
    }

    void removeThenPlaceAgain()
    {
        QFETCH(int, grid);
        setCurrentGrid(grid, QSize(40, 40));
        // On the square grid these codes claim the side between the tile's own two cells from both
        // ends: 5 the right side of the left cell, 17 the left side of the right one. The
        // placement must still succeed, so the cells of one tile don't block each other.
        TileSpec wanted{QStringLiteral("corner"), Tile::VALIDATION_BOARD_MAP, QSize(2, 1), {"5.a", "17"}};
        wanted.count = 1;
        Tile* corner = addTile(wanted);
        Tile* other = addTile({QStringLiteral("other"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {"1.b"}});
        KNBoard board;
        QVERIFY(board.setSize(QSize(4, 3)));
        const QPoint at = centreOf(board, 1, 0);
        QVERIFY(board.placeTile(other, at, Tile::ANGLE_0));
        QVERIFY(board.placeTile(corner, at, Tile::ANGLE_0));
        QCOMPARE(codeText(board.cell(1, 0, false, false), 1), QStringLiteral("5.ba"));
        QCOMPARE(codeText(board.cell(2, 0, false, false), 1), QStringLiteral("17"));
        // The stock holds one piece only.
        QVERIFY(!board.placeTile(corner, centreOf(board, 1, 2), Tile::ANGLE_0));

        KNBoardItem* item = board.lastPlacedItem();
        messages.clear();
        board.removeItem(item, false);
        // Comparing the whole list fixes the order, counts before items, and rules out any further
        // message.
        QCOMPARE(messages, (QList<int>{KNMessageManager::MSG_TILE_COUNTS_CHANGED, KNMessageManager::MSG_BOARD_ITEMS_CHANGED}));
        // After the removal there is no last placed item; it doesn't fall back to the other tile,
        // which is still on the board.
        QVERIFY(!board.lastPlacedItem());
        QCOMPARE(codeText(board.cell(1, 0, false, false), 1), QStringLiteral("1.b"));
        QCOMPARE(codeText(board.cell(2, 0, false, false), 1), QStringLiteral("0"));
        QCOMPARE(board.itemsWithTile(QStringLiteral("corner")).size(), 0);

        // With a stock of one, this works only if the removal gave back the piece as well as the
        // codes.
        QVERIFY(board.placeTile(corner, at, Tile::ANGLE_0));
        QCOMPARE(codeText(board.cell(1, 0, false, false), 1), QStringLiteral("5.ba"));
    }

    // A check that the first footprint cell settles by its letters must not leave marks when
    // a later footprint cell is off the board.
    void refusedMarkLeavesNoCode()
    {
        Tile* first = addTile({QStringLiteral("first"), Tile::VALIDATION_BOARD_MAP, QSize(1, 1), {"1.a"}});
        Tile* wide = addTile({QStringLiteral("wide"), Tile::VALIDATION_BOARD_MAP, QSize(2, 1), {"1.b", "1.b"}});
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 1)));
        const QPoint last = centreOf(board, 2, 0);
        QVERIFY(board.placeTile(first, last, Tile::ANGLE_0));
        // The wide tile's second cell would be column 3 of a board that ends at 2, yet the check
        // says yes, because b can join a in the first cell. placeTile() therefore has to notice
        // the missing cell itself and keep the code at 1.a, not 1.ab.
        QVERIFY(board.checkCellCodes(wide, last, Tile::ANGLE_0, KNBoard::CODES_CHECK));
        messages.clear();

        QVERIFY(!board.placeTile(wide, last, Tile::ANGLE_0));
        QCOMPARE(codeText(board.cell(2, 0, false, false), 1), QStringLiteral("1.a"));
        QVERIFY(messages.isEmpty());
        QCOMPARE(board.itemsWithTile(QStringLiteral("wide")).size(), 0);
    }

    // A pair whose chain is used up is refused by the stock after the fit: the placement is
    // undone.
    void refusedBookingUndoesThePlacement()
    {
        TileSpec wanted{QStringLiteral("bridge"), Tile::VALIDATION_BOARD_MAP};
        // Five bridges against a chain of one: after the first pair four bridges are left, so it
        // is the chain that refuses the second pair.
        wanted.count = 5;
        Tile* bridge = addTile(wanted);
        Tile* pier = addTile({QStringLiteral("pier"), Tile::VALIDATION_BOARD_MAP});
        addChain(bridge, pier, 1);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        QVERIFY(board.placeTile({bridge, pier}, centreOf(board, 0, 0), Tile::ANGLE_0));
        KNBoardItem* booked = board.lastPlacedItem();
        QCOMPARE(booked->chainedTile(), pier);
        messages.clear();

        QVERIFY(!board.placeTile({bridge, pier}, centreOf(board, 1, 1), Tile::ANGLE_0));
        QVERIFY(messages.isEmpty());
        // "0" and not "-": the cell was marked and then cleared, which shows that the refusal came
        // after the fit.
        QCOMPARE(codeText(board.cell(1, 1, false, false), 1), QStringLiteral("0"));
        QCOMPARE(board.itemsWithTile(QStringLiteral("bridge")), QList<KNBoardItem*>{booked});
        // Undoing goes back to the earlier item, unlike removeItem(), after which there is none.
        QCOMPARE(board.lastPlacedItem(), booked);
    }

    // The snap point is the corner of the given cell, of the cell under the point, or the
    // point itself.
    void snapPoint()
    {
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        setSetting(KNSettingsManager::SET_ZOOM, 1.5f);
        // At zoom 1.5 a cell is 30 pixels wide, so (40, 40) lies in cell (1, 1), whose corner is
        // (30, 30).
        QCOMPARE(board.snapPoint(QPoint(40, 40), nullptr), QPoint(30, 30));
        // The given cell wins over the point: column 2 starts at 60.
        QCOMPARE(board.snapPoint(QPoint(40, 40), board.cell(2, 0, false, false)), QPoint(60, 0));
        // Three cells end at 90, so no cell lies under x = 400 and the point comes back unchanged.
        QCOMPARE(board.snapPoint(QPoint(400, 40), nullptr), QPoint(400, 40));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
