/*
 * Checks how an item list of tiles is laid out and painted: row breaks, sizes, sorting, grouping,
 * captions, compositions and placement. A test builds coloured tiles in the current package, wraps
 * them in usages, sets the options and caption, and hands the usages to the list. layout() then
 * has to run before rows, cells, sizes or painting are looked at, because the settings take effect
 * there. Expected values are mostly exact pixels, so they depend on the list's defaults wherever a
 * test leaves a setting alone. A fresh environment and project surround each run, so tiles of one
 * test cannot reach the next.
 */
#include "../board/boardfixture.h"
#include "definitionline.h"
#include "knglobalmanager.h"
#include "knitemlist.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagecomposition.h"
#include "kntileusage.h"
#include "velmoratest.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace BoardFixture;

namespace {

// Pairs a tile with a number of pieces. The count is added to a new usage, so the result holds
// exactly that number, as the caption "wall x3" confirms for a count of 3.
KNTileUsage* usageOf(KNTilePackageTile* tile, int count = 1)
{
    auto* usage = new KNTileUsage;
    usage->setTile(tile);
    usage->addCount(count);
    return usage;
}

// Reduces cells to their tiles' guids, in cell order, so that a failed comparison prints readable
// names instead of pointers.
QStringList guidsOf(const QList<KNItemListCell*>& cells)
{
    QStringList guids;
    for (const KNItemListCell* cell : cells)
        guids << cell->tile()->guid();
    return guids;
}

// Keeps the row split as nested lists, so one comparison checks both the order of the cells and
// where each row breaks.
QList<QStringList> rowsOf(const KNItemList& list)
{
    QList<QStringList> rows;
    for (const KNItemListRow* row : list.rows())
        rows << guidsOf(row->cells);
    return rows;
}

// A QPixmap gives no access to single pixels, hence the conversion to an image. It converts the
// whole picture on each call, which is fine for the few small pictures probed here.
QColor pixel(const QPixmap* picture, int x, int y)
{
    return picture->toImage().pixelColor(x, y);
}

} // namespace

// QtTest runs the private slots as tests and feeds a test from the slot of the same name ending in
// _data. Helpers such as addTiles() must stay outside that section, or they would be taken for
// test slots.
class TestItemList : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // One tile per colour, one cell each.
    QList<KNTilePackageTile*> addTiles(const QStringList& guids)
    {
        // The order matters: tests recognise a tile in a painted result by its colour, the first
        // being red, the second green and so on. A seventh tile would be red again and could not
        // be told from the first.
        static const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
        QList<KNTilePackageTile*> tiles;
        for (int i = 0; i < guids.size(); ++i)
            tiles << addTile({guids.at(i)}, colours.at(i % colours.size()));
        return tiles;
    }

private Q_SLOTS:
    // Runs before each test and each data row. The environment has to exist before the project is
    // reset, and the main log has to be in use before a test reads mainLogText().
    void init()
    {
        env.emplace();
        env->useMainLog();
        resetCurrentProject();
        currentPackage()->addBuiltInBitmaps();
    }

    // Undoes init() in reverse: the project goes while the environment still exists.
    void cleanup()
    {
        resetCurrentProject();
        env.reset();
    }

    void defaultWidthWhateverTheCells_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("five") << 5;
    }

    // A single cell still gives the width of a full row: two cells of 150 plus a spacing of 5 make
    // 305. The row count rounds up, so 1, 3 and 5 cells make 1, 2 and 3 rows.
    void defaultWidthWhateverTheCells()
    {
        QFETCH(int, cells);
        QStringList guids;
        for (int i = 0; i < cells; ++i)
            guids << QStringLiteral("t%1").arg(i);
        QList<KNTileUsage*> usages;
        for (KNTilePackageTile* tile : addTiles(guids))
            usages << usageOf(tile);
        KNItemList list;
        list.setItems(usages);
        list.layout();
        QCOMPARE(list.size(false).width(), 305);
        QCOMPARE(list.rows().size(), (cells + 1) / 2);
    }

    void threeCellsMakeRowsOfTwoAndOne()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"c", "a", "b"});
        KNItemList list;
        // Without sorting the cells keep the order of the usages. The guids are deliberately not
        // alphabetical, so any sorting would show up as a different order.
        list.options()->setSortMode(KNItemListOptions::SORT_NONE);
        list.setItems({usageOf(tiles.at(0)), usageOf(tiles.at(1)), usageOf(tiles.at(2))});
        list.layout();
        QCOMPARE(rowsOf(list), (QList<QStringList>{{"c", "a"}, {"b"}}));
        // Rows: the minimum picture height of 70 and the tallest caption each, spaced by 5.
        const int height = list.rows().at(0)->height() + 5 + list.rows().at(1)->height();
        QCOMPARE(list.rows().at(0)->pictureHeight(), 70);
        QCOMPARE(list.size(false), QSize(305, height));
    }

    void emptyListIsEmptyAndPaintsNothing()
    {
        KNItemList list;
        // The background is set so that a list painting it despite being empty would leave an
        // opaque red pixel.
        list.options()->setBackground(Qt::red);
        list.setItems({});
        list.layout();
        QCOMPARE(list.size(true), QSize(0, 0));
        QImage canvas(20, 20, QImage::Format_ARGB32);
        // A new QImage has undefined contents. Filling it first makes an alpha of 0 proof that
        // nothing was drawn there.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        list.paint(&painter);
        painter.end();
        QCOMPARE(canvas.pixelColor(0, 0).alpha(), 0);
    }

    void perRowOfZeroCountsAsOne()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"a", "b"});
        KNItemList list;
        list.options()->setPerRow(0);
        list.setItems({usageOf(tiles.at(0)), usageOf(tiles.at(1))});
        list.layout();
        QCOMPARE(list.rows().size(), 2);
        // One column has no spacing beside it, so the width is the bare cell width of 150 rather
        // than 305.
        QCOMPARE(list.size(false).width(), 150);
    }

    // A tile picture is scaled to the cell width times its height in cells over the tile
    // ratio, smaller for a larger item_list_scale; a ratio or scale of 0 keeps the width.
    void pictureWidth_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        // With the default cell width of 150: 150 / 3 = 50 for the ratio of 3, and 150 * 100 / 200
        // = 75 for the scale of 200. The 20 in the last two rows is the unscaled width of the
        // fixture's tile picture.
        QTest::newRow("ratio 1") << 1 << 100 << 150;
        QTest::newRow("ratio 3") << 3 << 100 << 50;
        QTest::newRow("scale 200") << 1 << 200 << 75;
        QTest::newRow("ratio 0") << 0 << 100 << 20;
        QTest::newRow("scale 0") << 1 << 0 << 20;
    }

    void pictureWidth()
    {
        QFETCH(int, ratio);
        QFETCH(int, scale);
        QFETCH(int, width);
        KNTilePackageTile* tile = addTiles({"wall"}).first();
        tile->itemListSettings()->setScale(scale);
        KNItemList list;
        list.caption()->setTileRatio(ratio);
        list.setItems({usageOf(tile)});
        list.layout();
        QCOMPARE(list.cells().first()->picture->width(), width);
    }

    void groupOfFiveMakesRowsOfOneTwoTwoWithTheFirstCentred()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"m1", "m2", "m3", "m4", "m5"});
        KNTilePackageTile* group = addTile({QStringLiteral("group")}, Qt::black);
        // The guid "absent" belongs to no tile. It must neither take up a place in the picture nor
        // keep the group from forming.
        group->itemListSettings()->setGroupList({"m1", "m2", "m3", "m4", "m5", "absent"});
        group->itemListSettings()->setPerRow(2);
        group->itemListSettings()->setSpacing(QSize(2, 2));
        QList<KNTileUsage*> usages;
        // Only the members get usages. The group tile enters the list through its group settings,
        // and its count is the sum 5 * 2 = 10.
        for (KNTilePackageTile* tile : tiles)
            usages << usageOf(tile, 2);
        KNItemList list;
        list.setItems(usages);
        list.layout();

        // Only the group cell is listed; it counts its members' pieces.
        QCOMPARE(rowsOf(list), (QList<QStringList>{{"group"}}));
        const KNItemListCell* cell = list.rows().first()->cells.first();
        QCOMPARE(cell->usage->count(), 10);
        QCOMPARE(cell->span, 1);
        QCOMPARE(cell->caption->toPlainText(), QStringLiteral("group x10"));
        // Pictures of 21 pixels: rows of 21, 44 and 44 pixels, three rows high.
        const QPixmap* picture = cell->picture;
        // The height is 3 * 21 plus two spacings of 2, which is 67, so the rows start at 0, 23 and
        // 46. The probes at y 10, 33 and 56 fall near the middle of each row.
        QCOMPARE(picture->size(), QSize(48, 67));
        // Five members at two per row leave one over, and it goes into the first row. Being
        // centred, it leaves the left edge transparent at x 5 and shows red at x 23.
        QCOMPARE(pixel(picture, 5, 10).alpha(), 0);
        QCOMPARE(pixel(picture, 23, 10), QColor(Qt::red));
        QCOMPARE(pixel(picture, 5, 33), QColor(Qt::green));
        QCOMPARE(pixel(picture, 33, 33), QColor(Qt::blue));
        QCOMPARE(pixel(picture, 5, 56), QColor(Qt::yellow));
        QCOMPARE(pixel(picture, 33, 56), QColor(Qt::cyan));
    }

    void sizeSortPutsTheWideGroupFirstThenLowerPictures()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"tall", "low", "c", "d"});
        // A scale below 100 enlarges: 60 * 100 / 75 = 80, against 60 for the tile called "low".
        // That makes the two pictures differ in height, so the sort has something to order.
        tiles.at(0)->itemListSettings()->setScale(75);
        KNTilePackageTile* group = addTile({QStringLiteral("group")}, Qt::black);
        group->itemListSettings()->setGroupList({"c", "d"});
        KNItemList list;
        list.caption()->setTileRatio(1);
        list.caption()->setCellWidth(60);
        list.setItems({usageOf(tiles.at(0)), usageOf(tiles.at(1)), usageOf(tiles.at(2)), usageOf(tiles.at(3))});
        list.layout();
        // The tiles "c" and "d" vanish into the group, which spans both columns and so fills a row
        // alone. Its width is 2 * 60 + 5 = 125.
        QCOMPARE(rowsOf(list), (QList<QStringList>{{"group"}, {"low", "tall"}}));
        QCOMPARE(list.rows().first()->cells.first()->span, 2);
        QCOMPARE(list.rows().first()->cells.first()->width, 125);
        QCOMPARE(list.rows().at(1)->cells.at(0)->picture->height(), 60);
        QCOMPARE(list.rows().at(1)->cells.at(1)->picture->height(), 80);
    }

    // Cells of one sort key all stay, in their order.
    void cellsOfOneKeyAllStay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("size") << int(KNItemListOptions::SORT_SIZE);
        QTest::newRow("predefined value") << int(KNItemListOptions::SORT_PREDEFINED_VALUE);
    }

    void cellsOfOneKeyAllStay()
    {
        QFETCH(int, mode);
        const QList<KNTilePackageTile*> tiles = addTiles({"b", "a"});
        // The sort values run against the alphabet, so the two modes give different orders: "b"
        // comes first by value, "a" first by size.
        tiles.at(0)->itemListSettings()->setSortValue(1);
        tiles.at(1)->itemListSettings()->setSortValue(2);
        KNItemList list;
        list.options()->setSortMode(mode);
        // The tile "a" is listed twice with different counts, giving two cells with the same key.
        // A container holding one cell per key would lose one of them.
        list.setItems({usageOf(tiles.at(1), 1), usageOf(tiles.at(0)), usageOf(tiles.at(1), 4)});
        list.layout();
        const QList<KNItemListCell*> cells = list.cells();
        QCOMPARE(cells.size(), 3);
        // All pictures have the same size here, yet the expected order is a, a, b rather than the
        // input order a, b, a, so equal sizes alone do not decide it.
        const QStringList expected = mode == KNItemListOptions::SORT_SIZE ? QStringList{"a", "a", "b"} : QStringList{"b", "a", "a"};
        QCOMPARE(guidsOf(cells), expected);
        const int firstA = expected.indexOf("a");
        // The counts 1 and 4 tell the two equal cells apart and show that they keep their input
        // order.
        QCOMPARE(cells.at(firstA)->usage->count(), 1);
        QCOMPARE(cells.at(firstA + 1)->usage->count(), 4);
    }

    void captionShowsTheCountWhenAsked_data()
    {
        QTest::addColumn<bool>("displayCount");
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("text");
        QTest::newRow("with count") << true << 3 << "wall x3";
        QTest::newRow("without count") << false << 3 << "wall";
        // With a display of 1 the caption stays empty even though the count is asked for.
        QTest::newRow("picture only") << true << 1 << "";
    }

    void captionShowsTheCountWhenAsked()
    {
        QFETCH(bool, displayCount);
        QFETCH(int, display);
        QFETCH(QString, text);
        KNTilePackageTile* tile = addTiles({"wall"}).first();
        tile->itemListSettings()->setDisplayCount(displayCount);
        KNItemList list;
        list.caption()->setDisplay(display);
        list.setItems({usageOf(tile, 3)});
        list.layout();
        const KNItemListCell* cell = list.cells().first();
        QCOMPARE(cell->caption->toPlainText(), text);
        // An empty caption has no text fragment to take a format from. The cell then also drops
        // the gap of 5 between picture and caption, so its height is the picture's alone.
        if (!text.isEmpty()) {
            // The prefix's style: italic, in the caption font's size.
            const QTextCharFormat format = cell->caption->begin().begin().fragment().charFormat();
            QVERIFY(format.fontItalic());
            QCOMPARE(format.font().pixelSize(), 20);
            QCOMPARE(cell->height, cell->picture->height() + 5 + qRound(cell->caption->size().height()));
        } else {
            QCOMPARE(cell->height, cell->picture->height());
        }
    }

    void missingCompositionIsLoggedAndShowsTheHelpPicture()
    {
        KNTilePackageTile* tile = addTiles({"wall"}).first();
        KNItemList list;
        list.caption()->setCompositions({"missing"});
        list.setItems({usageOf(tile)});
        list.layout();
        // The whole log is passed as the failure message, since a bare substring check would not
        // show what was logged instead.
        QVERIFY2(env->mainLogText().contains("Warning : in [Item List], composition missing is not found!"),
                 qPrintable(env->mainLogText()));
        QCOMPARE(list.cells().first()->picture->toImage(), QPixmap(":/Korvane/help_faq").toImage());
    }

    // Compositions draw the cell's tile through the reserved bitmap, which shows the
    // default picture again afterwards; later compositions make further pictures.
    void compositionsDrawTheCurrentTile()
    {
        KNTilePackageTile* tile = addTiles({"wall"}).first();
        auto* composition = new KNTilePackageComposition(currentPackage());
        composition->setName(QStringLiteral("cell"));
        QVERIFY(composition->parseLine(line("size, 30, 30")));
        QVERIFY(composition->parseLine(line("layer, 1, bitmap, {VLM}current_tile_in_list")));
        // Naming the member through PackageUnderTest still yields a pointer to a member of
        // KNTilePackage, so it can be applied to the current package without a cast. The
        // composition has to be in the map before layout() looks it up.
        QMap<QString, KNTilePackageComposition*> KNTilePackage::*compositions = &PackageUnderTest::compositionMap;
        (currentPackage()->*compositions).insert(composition->guid(), composition);

        KNItemList list;
        // Naming the composition twice is intended: the first becomes the cell's picture, the
        // second its one further picture.
        list.caption()->setCompositions({"cell", "cell"});
        list.setItems({usageOf(tile)});
        list.layout();
        const KNItemListCell* cell = list.cells().first();
        QCOMPARE(cell->picture->size(), QSize(30, 30));
        QCOMPARE(pixel(cell->picture, 15, 15), QColor(Qt::red));
        QCOMPARE(cell->furtherPictures.size(), 1);
        // After layout() the reserved bitmap must no longer show the red tile, and the layout
        // state must be back at position -1 with no tile. Otherwise the last cell drawn would leak
        // into later uses of the bitmap.
        KNTilePackageBitmap* current = currentPackage()->resolveBitmap("{VLM}current_tile_in_list", false, nullptr);
        QCOMPARE(current->pixmap(), KNGlobalManager::instance()->defaultPicture());
        QCOMPARE(list.layoutState()->position(), -1);
        QVERIFY(!list.layoutState()->tile());
    }

    void gridPlacementTakesTheOptionsSize()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"a", "b", "c"});
        KNItemList list;
        list.options()->setPlacement(KNItemListOptions::PLACEMENT_ADJUSTED_GRID);
        list.options()->setSize(QSize(200, 120));
        list.options()->setMargins(QMargins(10, 10, 10, 10));
        list.options()->setBackground(Qt::white);
        list.caption()->setTileRatio(1);
        list.caption()->setCellWidth(20);
        list.setItems({usageOf(tiles.at(0)), usageOf(tiles.at(1)), usageOf(tiles.at(2))});
        list.layout();
        // The given size holds although the pictures are only 20 pixels wide: the cells are
        // stretched to fill it, not the other way round.
        QCOMPARE(list.size(true), QSize(200, 120));
        // Cells of (200 - 20 - 5) / 2 x (120 - 20 - 5) / 2, pictures centred in them.
        QCOMPARE(list.cellSize(), QSize(87, 47));
        QImage canvas(200, 120, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        list.paint(&painter);
        painter.end();
        QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::white));
        // Each probe is the margin, plus a cell and a spacing where one lies before it, plus half
        // a cell. The third tile wraps to the first column of the second row.
        QCOMPARE(canvas.pixelColor(10 + 43, 10 + 23), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(10 + 87 + 5 + 43, 10 + 23), QColor(Qt::green));
        QCOMPARE(canvas.pixelColor(10 + 43, 10 + 47 + 5 + 23), QColor(Qt::blue));
    }

    void automaticPlacementPaintsPicturesOnTheRowBottom()
    {
        const QList<KNTilePackageTile*> tiles = addTiles({"a"});
        KNItemList list;
        list.caption()->setTileRatio(1);
        list.caption()->setCellWidth(40);
        list.options()->setMargins(QMargins(3, 4, 0, 0));
        // Higher than the 40-pixel picture, so 20 empty pixels remain in the row and reveal where
        // the picture is aligned.
        list.options()->setMinimumPictureHeight(60);
        list.setItems({usageOf(tiles.at(0))});
        list.layout();
        QImage canvas(list.size(false), QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        list.paint(&painter);
        painter.end();
        // A 40-pixel picture at the bottom of the 60-pixel picture row.
        QCOMPARE(canvas.pixelColor(3 + 20, 4 + 10).alpha(), 0);
        QCOMPARE(canvas.pixelColor(3 + 20, 4 + 30), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(3 + 20, 4 + 59), QColor(Qt::red));
    }
};

// Supplies a main() with an application object, which QPixmap needs. The moc file is included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestItemList)
#include "tst_itemlist.moc"
