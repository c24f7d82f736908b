/*
 * Checks the grid geometry of the board: which cells a size produces, where they lie, which cell a
 * point hits and how zoom changes the numbers. GridBoard supplies the grid type and cell size, so
 * no tile package has to be loaded. The zoom and picture scale come from the shared settings
 * manager, which is why init and cleanup set them around each test. Board messages are recorded by
 * a slot, so that tests can tell an announced resize from a silent one.
 */
#include "knboard.h"
#include "knboarditem.h"
#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knsettingsmanager.h"
#include "knvisibilitycode.h"
#include "velmoratest.h"

#include <QtTest>

namespace {

// Grid type numbers as currentGrid reports them to the board. setSizeFailures uses 3 as a type the
// board does not know.
const int kSquare = 1;
const int kHexagonal = 2;

// A board whose current package is played by the test.
class GridBoard : public KNBoard
{
public:
    GridBoard(int gridType, const QSize& cellSize)
        : gridType(gridType)
        , cellSize(cellSize)
    {
    }

    // Public and changeable, so that a test can swap the grid or take the package away between two
    // calls on the same board.
    int gridType;
    QSize cellSize;
    bool hasPackage = true;

protected:
    // The board asks here instead of looking up the real current package. Type and size are filled
    // in even when the result is false, so the return value alone plays the missing package.
    bool currentGrid(int* type, QSize* size) const override
    {
        *type = gridType;
        *size = cellSize;
        return hasPackage;
    }
};

// Copies of a cell's values, so a result list stays usable after the board drops its cells. The
// rectangle is the zoomed one, which equals the grid's own at the zoom of 1 set by init.
struct CellInfo
{
    QPoint position;
    QRect rect;
    bool outside;
};

// Every cell of the board found by its key in a window well around the board, so that a
// missing or extra key shows up.
QList<CellInfo> scanCells(KNBoard& board)
{
    QList<CellInfo> found;
    // Rows run outside and columns inside, so cells come out row by row from left to right. The
    // expected lists in grid_data must follow that order. The margin of 3 takes in column -1 and
    // the extra bottom row of hexagonal grids.
    for (int row = -3; row <= board.size().height() + 3; ++row) {
        for (int col = -3; col <= board.size().width() + 3; ++col) {
            // Outside cells are wanted here, but the fallback stays off: with it, a missing key
            // would yield the spare cell and look like a real one.
            if (KNBoardItem* item = board.cell(col, row, true, false)) {
                if (item->cellPosition() != QPoint(col, row))
                    qWarning("cell %d|%d holds position %d|%d", col, row, item->cellPosition().x(),
                             item->cellPosition().y());
                found.append({item->cellPosition(), item->zoomedRect(), item->isOutside()});
            }
        }
    }
    return found;
}

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Filled in step by the slot below: entry i of senders belongs to entry i of messages.
    QList<int> messages;
    QList<QObject*> senders;

    void setZoom(float zoom) { KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, zoom); }

public Q_SLOTS:
    void message(KNMessageManager::_Message id, QVariant value)
    {
        Q_UNUSED(value);
        messages << id;
        // The signal carries no sender, so it is read from the manager while the message is being
        // handled.
        senders << KNMessageManager::instance()->sender();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Connected once for the whole run. Connecting again in init would add a connection per
        // test, and one message would be recorded several times.
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &TestBoard::message);
    }

    void init()
    {
        // A fresh environment for each test and each data row. The main log is needed by
        // setSizeRefusesUnreasonableSizes, which reads the refusal back from it.
        env.emplace().useMainLog();
        messages.clear();
        senders.clear();
        setZoom(1.0f);
        // This factor is what makes renderSize three times the unzoomed size in pixelSize_data.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_TILEPICTURESCALE, 3.0f);
    }

    void cleanup()
    {
        setZoom(1.0f);
        env.reset();
    }

    void newBoardIsEmpty()
    {
        GridBoard board(kSquare, QSize(100, 100));
        // A default QSize is -1 x -1, so a board that was never sized differs from one set to 0 x
        // 0.
        QCOMPARE(board.size(), QSize());
        QVERIFY(!board.cell(0, 0, true, false));
        QVERIFY(!board.cellAtPoint(QPoint(0, 0), false));
        QVERIFY(!board.lastPlacedItem());
        QVERIFY(!board.inspectedItem());
    }

    // Cells by key with their rectangles and outside flags, for both grids of the examples.
    void grid_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QSize>("cellSize");
        QTest::addColumn<QSize>("boardSize");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QList<bool>>("outside");

        QTest::newRow("square 3 x 2")
            << kSquare << QSize(100, 100) << QSize(3, 2)
            << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}
            << QList<QRect>{{0, 0, 100, 100},   {100, 0, 100, 100},   {200, 0, 100, 100},
                            {0, 100, 100, 100}, {100, 100, 100, 100}, {200, 100, 100, 100}}
            << QList<bool>{false, false, false, false, false, false};

        QTest::newRow("square cells need not be square")
            << kSquare << QSize(50, 30) << QSize(2, 2) << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}
            << QList<QRect>{{0, 0, 50, 30}, {50, 0, 50, 30}, {0, 30, 50, 30}, {50, 30, 50, 30}}
            << QList<bool>{false, false, false, false};

        // Rows step by (100 / 4) * 3 = 75, and odd rows shift right by half a width, 43. Row 1
        // therefore needs a half cell at each end, columns -1 and 2, to fill the edges. Row 2 lies
        // below the two wanted rows and fills the gaps along the bottom. Those half cells and the
        // extra row are the outside ones: 3 + 4 + 3 = 10 cells, 5 of them outside.
        QTest::newRow("hexagonal 3 x 2")
            << kHexagonal << QSize(86, 100) << QSize(3, 2)
            << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}
            << QList<QRect>{{0, 0, 86, 100},    {86, 0, 86, 100},   {172, 0, 86, 100},  {-43, 75, 86, 100},
                            {43, 75, 86, 100},  {129, 75, 86, 100}, {215, 75, 86, 100}, {0, 150, 86, 100},
                            {86, 150, 86, 100}, {172, 150, 86, 100}}
            << QList<bool>{false, false, false, true, false, false, true, true, true, true};

        // h = 90 steps rows by (90 / 4) * 3 = 66.
        QTest::newRow("hexagonal 1 x 3, h not a multiple of 4")
            << kHexagonal << QSize(78, 90) << QSize(1, 3)
            << QList<QPoint>{{0, 0}, {-1, 1}, {0, 1}, {0, 2}, {-1, 3}, {0, 3}}
            << QList<QRect>{{0, 0, 78, 90},    {-39, 66, 78, 90}, {39, 66, 78, 90},
                            {0, 132, 78, 90}, {-39, 198, 78, 90}, {39, 198, 78, 90}}
            << QList<bool>{false, true, true, false, true, true};

        // An empty board is a valid size: setSize must succeed and simply create no cells, not
        // even the extra bottom row.
        QTest::newRow("hexagonal 0 x 0") << kHexagonal << QSize(86, 100) << QSize(0, 0) << QList<QPoint>{}
                                         << QList<QRect>{} << QList<bool>{};
    }

    void grid()
    {
        QFETCH(int, gridType);
        QFETCH(QSize, cellSize);
        QFETCH(QSize, boardSize);
        QFETCH(QList<QPoint>, positions);
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<bool>, outside);

        GridBoard board(gridType, cellSize);
        QVERIFY(board.setSize(boardSize));
        QCOMPARE(board.size(), boardSize);

        const QList<CellInfo> cells = scanCells(board);
        // The counts must agree first, because the loop indexes the expected lists by the position
        // of the found cell.
        QCOMPARE(cells.size(), positions.size());
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells[i].position, positions[i]);
            QCOMPARE(cells[i].rect, rects[i]);
            QCOMPARE(cells[i].outside, outside[i]);
            // Outside cells are handed out only on request.
            KNBoardItem* strict = board.cell(positions[i].x(), positions[i].y(), false, false);
            // The strict lookup must give null exactly for the cells marked outside and a cell for
            // the others.
            QCOMPARE(strict == nullptr, outside[i]);
            // Every cell, even one that does not exist yet, has the rectangle the grid gives it.
            QCOMPARE(board.cellRect(positions[i].x(), positions[i].y()), rects[i]);
        }
    }

    void pixelSize_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QSize>("cellSize");
        QTest::addColumn<QSize>("boardSize");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QSize>("unzoomed");
        QTest::addColumn<QSize>("zoomed");
        QTest::addColumn<QSize>("rendered");

        // The zoomed size is 300 * 1.5 = 450 wide, while the rendered one is 300 * 3 = 900:
        // rendering starts from the unzoomed size and ignores the zoom.
        QTest::newRow("square") << kSquare << QSize(100, 100) << QSize(3, 2) << 1.5f << QSize(300, 200)
                                << QSize(450, 300) << QSize(900, 600);
        // 259 * 1.1f = 284.9 and 175 * 1.1f = 192.5: truncated, not rounded.
        QTest::newRow("hexagonal") << kHexagonal << QSize(86, 100) << QSize(3, 2) << 1.1f << QSize(259, 175)
                                   << QSize(284, 192) << QSize(777, 525);
        // The fixed part of the hexagonal size: one pixel in width and a quarter cell, 100 / 4 =
        // 25, in height. The 3 x 2 board above adds 3 * 86 and 2 * 75 to it, giving 259 x 175.
        QTest::newRow("hexagonal 0 x 0") << kHexagonal << QSize(86, 100) << QSize(0, 0) << 1.0f << QSize(1, 25)
                                         << QSize(1, 25) << QSize(3, 75);
    }

    void pixelSize()
    {
        QFETCH(int, gridType);
        QFETCH(QSize, cellSize);
        QFETCH(QSize, boardSize);
        QFETCH(float, zoom);
        QFETCH(QSize, unzoomed);
        QFETCH(QSize, zoomed);
        QFETCH(QSize, rendered);

        GridBoard board(gridType, cellSize);
        QVERIFY(board.setSize(boardSize));
        // Set after the grid was built: the sizes must follow the zoom in force when they are
        // asked for, without another setSize.
        setZoom(zoom);
        QCOMPARE(board.unzoomedPixelSize(), unzoomed);
        QCOMPARE(board.pixelSize(), zoomed);
        QCOMPARE(board.renderSize(), rendered);
    }

    void spareCell()
    {
        GridBoard board(kHexagonal, QSize(86, 100));
        QVERIFY(board.setSize(QSize(3, 2)));

        // The third argument admits outside cells, the fourth asks for the spare cell when the key
        // has none.
        QVERIFY(!board.cell(-1, 1, false, false));
        KNBoardItem* half = board.cell(-1, 1, true, false);
        QVERIFY(half);
        QVERIFY(half->isOutside());
        QCOMPARE(half->zoomedRect(), QRect(-43, 75, 86, 100));
        // An existing outside cell is refused even with fallback, rather than replaced by the spare cell.
        QVERIFY(!board.cell(-1, 1, false, true));

        QVERIFY(!board.cell(5, 5, false, false));
        KNBoardItem* spare = board.cell(5, 5, false, true);
        QVERIFY(spare);
        QCOMPARE(spare->kind(), int(KNBoardItem::ITEM_CELL));
        QCOMPARE(spare->cellPosition(), QPoint(5, 5));
        // Row 5 is odd, so x is 5 * 86 + 43 = 473 and y is 5 * 75 = 375.
        QCOMPARE(spare->zoomedRect(), QRect(473, 375, 86, 100));
        QVERIFY(spare->isOutside());

        // One spare cell serves every caller: the next call moves it.
        QCOMPARE(board.cell(-2, -1, true, true), spare);
        // A caller that keeps the pointer sees the position change under it, so the values must be
        // used before the next fallback call.
        QCOMPARE(spare->cellPosition(), QPoint(-2, -1));
        // Row -1 counts as odd too: x is -2 * 86 + 43 = -129. A plain test for a remainder of 1
        // would miss it, as -1 % 2 is -1 in C++.
        QCOMPARE(spare->zoomedRect(), QRect(-129, -75, 86, 100));

        // It is not a cell of the grid, so a point over it finds nothing.
        QVERIFY(!board.cellAtPoint(QPoint(500, 400), false));
    }

    void cellAtPoint_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QSize>("cellSize");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("scale");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("square inside") << kSquare << QSize(100, 100) << 1.0f << QPoint(150, 50) << false << true
                                       << QPoint(1, 0);
        // Column 0 covers x from 0 to 99 and row 1 covers y from 100 to 199, so this is the last
        // pixel of the cell in both directions.
        QTest::newRow("square edges belong to the cell") << kSquare << QSize(100, 100) << 1.0f << QPoint(99, 199)
                                                         << false << true << QPoint(0, 1);
        // Three columns of 100 end at x = 299, so 300 is the first pixel past the board.
        QTest::newRow("square off the board") << kSquare << QSize(100, 100) << 1.0f << QPoint(300, 50) << false
                                              << false << QPoint();
        // At zoom 1.5, (110, 10) is (165, 15) on screen: the second cell; taken as it is, the first.
        QTest::newRow("scaled point") << kSquare << QSize(100, 100) << 1.5f << QPoint(110, 10) << true << true
                                      << QPoint(1, 0);
        QTest::newRow("unscaled point") << kSquare << QSize(100, 100) << 1.5f << QPoint(110, 10) << false << true
                                        << QPoint(0, 0);
        // Row 1 starts at y = 75, so at y = 40 only one rectangle holds the point and no hexagon
        // has to decide.
        QTest::newRow("hexagonal single hit") << kHexagonal << QSize(86, 100) << 1.0f << QPoint(43, 40) << false
                                              << true << QPoint(0, 0);
        // From y = 75 to 99 the rectangles of rows 0 and 1 overlap. At x = 70 the lower right edge
        // of hexagon (0, 0) runs at about y = 84, so y = 90 lies below it, in cell (0, 1).
        QTest::newRow("hexagonal band, later rectangle's hexagon") << kHexagonal << QSize(86, 100) << 1.0f
                                                                   << QPoint(70, 90) << false << true << QPoint(0, 1);
        // At x = 50 the same edge runs at about y = 96, so y = 80 is still inside cell (0, 0).
        QTest::newRow("hexagonal band, first rectangle's hexagon") << kHexagonal << QSize(86, 100) << 1.0f
                                                                   << QPoint(50, 80) << false << true << QPoint(0, 0);
        // A half cell is a proper answer here: a point lookup hands out outside cells without
        // being asked to.
        QTest::newRow("hexagonal band, outside half cell") << kHexagonal << QSize(86, 100) << 1.0f << QPoint(10, 90)
                                                           << false << true << QPoint(-1, 1);
        // Both rectangle (1, 0) and rectangle (0, 1) hold this point. With no hexagon to decide,
        // the result must still be a cell, the one in the upper row, rather than null.
        QTest::newRow("hexagonal band, corner no hexagon covers")
            << kHexagonal << QSize(86, 100) << 1.0f << QPoint(87, 76) << false << true << QPoint(1, 0);
        // y = 240 is past the pixel height of 175 but within the extra row, which spans 150 to
        // 249.
        QTest::newRow("hexagonal extra bottom row") << kHexagonal << QSize(86, 100) << 1.0f << QPoint(43, 240)
                                                    << false << true << QPoint(0, 2);
        // The point is already in screen pixels. Halved it is (70, 90), the same spot as in the
        // row for the later hexagon, so the hexagon test has to follow the zoom.
        QTest::newRow("hexagonal band at zoom 2") << kHexagonal << QSize(86, 100) << 2.0f << QPoint(140, 180)
                                                  << false << true << QPoint(0, 1);
    }

    void cellAtPoint()
    {
        QFETCH(int, gridType);
        QFETCH(QSize, cellSize);
        QFETCH(float, zoom);
        QFETCH(QPoint, point);
        QFETCH(bool, scale);
        QFETCH(bool, found);
        QFETCH(QPoint, expected);

        GridBoard board(gridType, cellSize);
        QVERIFY(board.setSize(QSize(3, 2)));
        setZoom(zoom);
        KNBoardItem* item = board.cellAtPoint(point, scale);
        QCOMPARE(item != nullptr, found);
        if (item)
            QCOMPARE(item->cellPosition(), expected);
    }

    void setSizeAnnouncesTheNewGrid()
    {
        GridBoard board(kSquare, QSize(100, 100));
        QVERIFY(board.setSize(QSize(2, 2)));
        // Exactly one message per successful resize, and the board itself is its sender.
        QCOMPARE(messages, QList<int>{KNMessageManager::MSG_BOARD_RESIZED});
        QCOMPARE(senders, QList<QObject*>{&board});

        // Resizing rebuilds from scratch: no cell of the old grid survives.
        QVERIFY(board.setSize(QSize(1, 1)));
        QCOMPARE(scanCells(board).size(), 1);
        QVERIFY(!board.cell(1, 1, true, false));
    }

    void setSizeFailures()
    {
        GridBoard board(kSquare, QSize(100, 100));
        QVERIFY(board.setSize(QSize(2, 2)));
        // Drops the message of the successful resize, so that the checks below see only what the
        // failing calls send.
        messages.clear();

        // Without a current package the board is cleared, keeps its size and says nothing.
        board.hasPackage = false;
        // A false result does not mean that nothing changed: the old cells are gone, although the
        // old size stays.
        QVERIFY(!board.setSize(QSize(4, 4)));
        QCOMPARE(board.size(), QSize(2, 2));
        QVERIFY(scanCells(board).isEmpty());
        QVERIFY(messages.isEmpty());
        QCOMPARE(board.cellRect(0, 0), QRect());

        // An unknown grid type builds nothing, yet announces the empty grid.
        board.hasPackage = true;
        board.gridType = 3;
        // This failure differs from the one above: the new size is kept and the message is sent,
        // so listeners learn that the grid is now empty.
        QVERIFY(!board.setSize(QSize(4, 4)));
        QCOMPARE(board.size(), QSize(4, 4));
        QVERIFY(scanCells(board).isEmpty());
        QCOMPARE(messages, QList<int>{KNMessageManager::MSG_BOARD_RESIZED});
        QCOMPARE(board.cellRect(1, 1), QRect());
        // The spare cell is handed out even without a usable grid, but its rectangle is empty.
        QCOMPARE(board.cell(1, 1, true, true)->zoomedRect(), QRect());
    }

    void setSizeRefusesUnreasonableSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("too wide") << QSize(KNBoard::MAX_SIDE + 1, 2);
        QTest::newRow("too high") << QSize(2, KNBoard::MAX_SIDE + 1);
        // Both sides fit an int, but their product, 2 to the power of 60, does not.
        QTest::newRow("huge") << QSize(1 << 30, 1 << 30);
        QTest::newRow("negative") << QSize(-1, 5);
        // A default QSize is -1 x -1, so it is refused like other negative sizes, whereas 0 x 0 is
        // accepted.
        QTest::newRow("never set") << QSize();
    }

    void setSizeRefusesUnreasonableSizes()
    {
        QFETCH(QSize, size);
        GridBoard board(kHexagonal, QSize(86, 100));
        QVERIFY(board.setSize(QSize(3, 2)));
        messages.clear();

        QVERIFY(!board.setSize(size));
        // Refused before anything happens: the old grid stays and nothing is announced.
        QCOMPARE(board.size(), QSize(3, 2));
        // The ten cells are the full hexagonal 3 x 2 grid, half cells and extra row included.
        QCOMPARE(scanCells(board).size(), 10);
        QVERIFY(messages.isEmpty());
        const QString log = QString::fromUtf8(VelmoraTestEnvironment::readFile(env->path("data/logs/main.txt")));
        QVERIFY2(log.contains(QStringLiteral("Error : Board size %1 x %2 refused").arg(size.width()).arg(size.height())),
                 qPrintable(log));
    }

    void setSizeAcceptsTheLargestSide()
    {
        GridBoard board(kSquare, QSize(10, 10));
        QVERIFY(board.setSize(QSize(KNBoard::MAX_SIDE, 1)));
        // 9990 pixels at 10 per cell make 999 columns, so the limit itself is still allowed and
        // only one more is refused.
        QCOMPARE(board.unzoomedPixelSize(), QSize(9990, 10));
        QVERIFY(board.cell(KNBoard::MAX_SIDE - 1, 0, false, false));
    }

    void clearKeepsSize()
    {
        GridBoard board(kHexagonal, QSize(86, 100));
        QVERIFY(board.setSize(QSize(3, 2)));
        messages.clear();
        // The inspected item is one of the board's own cells. Once clear removes them, the board
        // must not go on pointing at it.
        board.setInspectedItem(board.cell(0, 0, false, false));
        QVERIFY(board.inspectedItem());
        board.clear();
        QVERIFY(!board.inspectedItem());
        QCOMPARE(board.size(), QSize(3, 2));
        QVERIFY(scanCells(board).isEmpty());
        QVERIFY(messages.isEmpty());
        // The pixel size follows from the board size and the grid, not from existing cells, so it
        // survives the clearing.
        QCOMPARE(board.unzoomedPixelSize(), QSize(259, 175));
    }

    void validZoom_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("expected");
        // A zoom out of range becomes 1, not the nearest limit: 0.4 does not turn into 0.5.
        QTest::newRow("below") << 0.4f << 1.0f;
        QTest::newRow("lowest") << 0.5f << 0.5f;
        QTest::newRow("inside") << 3.5f << 3.5f;
        // The range is half open: 0.5 is accepted, 4 is not.
        QTest::newRow("highest is excluded") << 4.0f << 1.0f;
        QTest::newRow("negative") << -2.0f << 1.0f;
    }

    void validZoom()
    {
        QFETCH(float, zoom);
        QFETCH(float, expected);
        QCOMPARE(KNBoard::validZoom(zoom), expected);
    }

    void itemDefaultsAndLevelCodes()
    {
        // A plain KNBoard will do, since the item is only examined by itself and no grid is built.
        KNBoard board;
        KNBoardItem item(&board, KNBoardItem::ITEM_TILE);
        QCOMPARE(item.kind(), int(KNBoardItem::ITEM_TILE));
        QCOMPARE(item.angleFlag(), 1);
        QCOMPARE(item.freeAngle(), 0);
        QVERIFY(!item.isOutside());
        QVERIFY(!item.tile());
        QVERIFY(!item.cell());
        QCOMPARE(item.zoomedRect(), QRect());
        item.setAngle(4, 30);
        QCOMPARE(item.angleFlag(), 4);
        QCOMPARE(item.freeAngle(), 30);

        // With false, levelCode only looks up and gives null for a level without a record. With
        // true it creates the record and returns the same one on later calls.
        QVERIFY(!item.levelCode(3, false));
        // A missing record reads as 0, just like a new one. To tell the two apart, use levelCode
        // with false.
        QCOMPARE(item.levelCodeValue(3), 0);
        KNVisibilityCode* record = item.levelCode(3, true);
        QVERIFY(record);
        QCOMPARE(record->code(), 0);
        QCOMPARE(item.levelCode(3, false), record);
        QCOMPARE(item.levelCode(3, true), record);
        // Creating the record for level 3 must leave the other levels without one.
        QVERIFY(!item.levelCode(4, false));
    }

    void zoomedRectScalesEachValue()
    {
        KNBoard board;
        KNBoardItem item(&board, KNBoardItem::ITEM_CELL);
        // The item keeps the unzoomed rectangle; the zoom set afterwards is applied when
        // zoomedRect is asked.
        item.setRect(QRect(3, 5, 7, 9));
        setZoom(1.5f);
        // 3 * 1.5 = 4.5 and 7 * 1.5 = 10.5 truncate to 4 and 10: the width is scaled, not the right edge.
        QCOMPARE(item.zoomedRect(), QRect(4, 7, 10, 13));
    }
};

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
