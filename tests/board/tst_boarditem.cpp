/*
 * Checks how a board item takes its level and offset from the tile it carries. The tests build a
 * board and, where needed, a package and a tile on the stack, hand the tile to an item with
 * setTile and read the item back. The tile's four adjustment values decide whether an offset is
 * accepted; the item's angle and the zoom then change how it is reported. The zoom is a shared
 * setting, so init and cleanup both put it back to 1.
 */
#include "knboard.h"
#include "knboarditem.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagetile.h"
#include "velmoratest.h"

#include <QtTest>

class TestBoardItem : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    void setZoom(float zoom) { KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, zoom); }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        setZoom(1.0f);
    }

    void cleanup()
    {
        // The zoom goes back while the environment still exists, because the next step ends it.
        setZoom(1.0f);
        env.reset();
    }

    void levelIsTheTilesLevel()
    {
        KNBoard board;
        KNTilePackage package;
        KNTilePackageTile tile(&package);
        tile.setLevel(7);

        KNBoardItem placed(&board, KNBoardItem::ITEM_TILE);
        QCOMPARE(placed.level(), 0);
        placed.setTile(&tile);
        QCOMPARE(placed.level(), 7);

        // The item's kind counts as well as its tile: a cell holding the level 7 tile still
        // reports 0.
        KNBoardItem cell(&board, KNBoardItem::ITEM_CELL);
        cell.setTile(&tile);
        QCOMPARE(cell.level(), 0);
    }

    // The limits are left, up, right and down: y < 0 moves up, y > 0 down.
    void setOffsetWithinTheLimits_data()
    {
        QTest::addColumn<QList<int>>("limits");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("accepted");
        const QList<int> sides{5, 0, 5, 10};
        QTest::newRow("left edge") << sides << QPoint(-5, 0) << true;
        QTest::newRow("right and down edges") << sides << QPoint(5, 10) << true;
        QTest::newRow("none") << sides << QPoint(0, 0) << true;
        QTest::newRow("past the right") << sides << QPoint(6, 0) << false;
        QTest::newRow("past the left") << sides << QPoint(-6, 0) << false;
        QTest::newRow("up is forbidden") << sides << QPoint(0, -1) << false;
        QTest::newRow("past the bottom") << sides << QPoint(0, 11) << false;
        // Four different values show which one guards which direction; in sides, left and right
        // are both 5, so a swap would go unnoticed.
        const QList<int> apart{1, 2, 3, 4};
        QTest::newRow("up by the second value") << apart << QPoint(0, -2) << true;
        QTest::newRow("past the top") << apart << QPoint(0, -3) << false;
        QTest::newRow("down by the fourth value") << apart << QPoint(0, 4) << true;
        QTest::newRow("past the bottom by one") << apart << QPoint(0, 5) << false;
        QTest::newRow("right by the third value") << apart << QPoint(3, 0) << true;
        QTest::newRow("corner inside") << apart << QPoint(-1, -2) << true;
        // Here y = 4 is just allowed, but x = -2 passes the left limit of 1, and one failing axis
        // refuses the whole offset.
        QTest::newRow("corner outside") << apart << QPoint(-2, 4) << false;
        const int most = std::numeric_limits<int>::max();
        const int least = std::numeric_limits<int>::min();
        // least + 1 equals -most, the lowest int whose negation still fits in an int.
        QTest::newRow("widest limits") << QList<int>{most, most, most, most} << QPoint(least + 1, most) << true;
    }

    void setOffsetWithinTheLimits()
    {
        QFETCH(QList<int>, limits);
        QFETCH(QPoint, offset);
        QFETCH(bool, accepted);
        KNBoard board;
        KNTilePackage package;
        KNTilePackageTile tile(&package);
        QVERIFY(tile.setAdjustmentValues(limits));
        KNBoardItem item(&board, KNBoardItem::ITEM_TILE);
        item.setTile(&tile);

        // The previous offset stays when the new one is refused.
        item.setOffset(QPoint(0, 0));
        item.setOffset(offset);
        QCOMPARE(item.offset(true, false), accepted ? offset : QPoint(0, 0));
    }

    void setOffsetWithoutATile()
    {
        KNBoard board;
        KNBoardItem item(&board, KNBoardItem::ITEM_TILE);
        // Without a tile there are no adjustment values to permit a move, so even a step of 1 is
        // refused.
        item.setOffset(QPoint(1, 0));
        QCOMPARE(item.offset(true, false), QPoint(0, 0));
    }

    void offsetTurnsWithTheItemAndZooms()
    {
        KNBoard board;
        KNTilePackage package;
        KNTilePackageTile tile(&package);
        QVERIFY(tile.setAdjustmentValues({10, 10, 10, 10}));
        KNBoardItem item(&board, KNBoardItem::ITEM_TILE);
        item.setTile(&tile);
        item.setAngle(KNTilePackageTile::ANGLE_90, 0);
        item.setOffset(QPoint(3, 1));

        setZoom(1.5f);
        // With the first flag set the offset comes back as stored, and the zoom flag beside it
        // changes nothing.
        QCOMPARE(item.offset(true, true), QPoint(3, 1));
        // A quarter turn maps (x, y) to (-y, x), so (3, 1) becomes (-1, 3).
        QCOMPARE(item.offset(false, false), QPoint(-1, 3));
        // Turned and then scaled by 1.5 this is (-1.5, 4.5), and the fractions are cut toward
        // zero.
        QCOMPARE(item.offset(false, true), QPoint(-1, 4));
        item.setAngle(KNTilePackageTile::ANGLE_0, 0);
        QCOMPARE(item.offset(false, true), QPoint(4, 1));
    }
};

QTEST_MAIN(TestBoardItem)
#include "tst_boarditem.moc"
