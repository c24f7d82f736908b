/*
 * Checks the picture that KNRenderedBoardBuilder draws of the current board and publishes as a
 * package bitmap under a reserved name. Tests place coloured tiles on an emptied board, have the
 * builder draw, and read single pixels: a tile's colour where it lies, transparency beside it. Two
 * reporting tiles mark where the item list and the miniature go. The picture is drawn on request
 * and then kept, so a change on the board shows only after invalidate or build. Board, package and
 * settings are shared by the whole program, which is why each test starts from a reset project and
 * clears it again.
 */
#include "../board/boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardminiature.h"
#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "knreportsectionbloc.h"
#include "kntilepackagereporteditor.h"
#include "kntileitemlistsettings.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

using namespace BoardFixture;

namespace {

// The builder knows the places of the list and the miniature by these guids, so the tiles must
// carry exactly these texts.
const QString kItemListTile = QStringLiteral("{VLM}editor_internal_item_list");
const QString kMiniatureTile = QStringLiteral("{VLM}editor_internal_board_miniature");

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// A failed check returns only from this helper: the test is marked as failed but runs on, without
// the tile on the board.
void place(KNTilePackageTile* tile, int col, int row)
{
    QVERIFY2(placeInCell(tile, col, row), qPrintable(tile->guid()));
}

// Magenta is expected in no picture; it would stand out if the marker tile itself were drawn
// instead of what it stands for.
KNTilePackageTile* reportingTile(const QString& guid)
{
    TileSpec wanted{guid};
    wanted.level = KNBoard::LEVEL_REPORTING_TOOLS;
    return addTile(wanted, Qt::magenta);
}

// A tile that the item list and the miniature both show.
KNTilePackageTile* listedTile(const QString& guid, const QColor& colour, const QSize& cells = QSize(1, 1))
{
    TileSpec wanted{guid};
    wanted.cells = cells;
    KNTilePackageTile* tile = addTile(wanted, colour);
    tile->setName(guid.at(0).toUpper() + guid.mid(1));
    tile->itemListSettings()->setReportable(true);
    tile->itemListSettings()->setMiniatureBoardItem(true);
    return tile;
}

// The picture must not be null, so this cannot be used on the published bitmap between an
// invalidate and the next drawing. Each call converts the whole picture, which is fine for a few
// pixels.
QColor pixel(const QPixmap* picture, int x, int y)
{
    return picture->toImage().pixelColor(x, y);
}

// The receiving side of the builder: the bitmap that package content gets by the reserved name,
// looked up anew on each call.
KNTilePackageBitmap* publishedBitmap()
{
    return currentPackage()->resolveBitmap(QStringLiteral("{VLM}rendered_board"), false, nullptr);
}

} // namespace

class TestRenderedBoard : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    // The environment comes first, because the project and the settings changed after it belong to
    // this one test.
    void init()
    {
        env.emplace();
        env->useMainLog();
        resetCurrentProject();
        currentPackage()->addBuiltInBitmaps();
        // Board pictures are drawn at a render zoom of 2 and scaled back to zoom 1.
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 2.0f);
        // 10 x 8 cells give 200 x 160 pixels at zoom 1, so a cell is 20 pixels wide and high; the
        // pixel positions in the tests follow from that.
        QVERIFY(board()->setSize(QSize(10, 8)));
    }

    // Runs in the reverse order of init: the board and the project are emptied while their
    // environment still exists.
    void cleanup()
    {
        board()->clear();
        resetCurrentProject();
        env.reset();
    }

    void placeholderUntilFirstInvalidated()
    {
        KNRenderedBoardBuilder builder;
        QCOMPARE(builder.pixmap()->toImage(), QPixmap(":/Korvane/help_faq").toImage());
        // The pointers are compared, not the contents: bitmap and builder share one picture, the
        // placeholder included.
        QCOMPARE(publishedBitmap()->pixmap(), builder.pixmap());
    }

    void boardPlusMargins_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("none") << QMargins();
        // Four different margins, so that a swapped side shows in the size, 240 x 220, or in the
        // place of the tile.
        QTest::newRow("10, 20, 30, 40") << QMargins(10, 20, 30, 40);
    }

    void boardPlusMargins()
    {
        QFETCH(QMargins, margins);
        // Cell (2, 1) covers x 40 to 59 and y 20 to 39 before margins. The test reads one point
        // inside it, one to its left and one above it.
        place(listedTile("floor", Qt::darkGreen), 2, 1);
        KNRenderedBoardBuilder builder;
        builder.setMargins(margins);
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        QCOMPARE(picture->size(), QSize(200 + margins.left() + margins.right(), 160 + margins.top() + margins.bottom()));
        QCOMPARE(pixel(picture, margins.left() + 45, margins.top() + 25), QColor(Qt::darkGreen));
        QCOMPARE(pixel(picture, margins.left() + 35, margins.top() + 25).alpha(), 0);
        QCOMPARE(pixel(picture, margins.left() + 45, margins.top() + 15).alpha(), 0);
    }

    void itemListNearTheRightEdgeWidensThePicture()
    {
        listedTile("floor", Qt::darkGreen);
        place(currentPackage()->tile("floor"), 0, 0);
        // Column 9 begins at x 180, so only 20 pixels of the board are left for a list of 305: the
        // picture has to grow to 485.
        place(reportingTile(kItemListTile), 9, 0);
        KNRenderedBoardBuilder builder;
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        const QSize list = builder.itemList()->size(true);
        // Checked by itself, so that a change in the list's layout fails here and not only in the
        // picture's size.
        QCOMPARE(list.width(), 305);
        // The height grows only if the list is taller than the 160 pixels of the board.
        QCOMPARE(picture->size(), QSize(180 + 305, std::max(160, list.height())));
    }

    void onlyTheFirstItemListTileCarriesTheList()
    {
        place(listedTile("floor", Qt::darkGreen), 5, 0);
        KNTilePackageTile* listTile = reportingTile(kItemListTile);
        // Placed first, so this one counts, though the second lies higher on the board: the order
        // of placing decides. Row 6 begins at y 120.
        place(listTile, 0, 6);
        place(listTile, 0, 0);
        KNRenderedBoardBuilder builder;
        // The red background marks the list's area, so one pixel tells whether the list is there.
        builder.itemList()->options()->setBackground(Qt::red);
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        QCOMPARE(pixel(picture, 1, 121), QColor(Qt::red));
        QCOMPARE(pixel(picture, 1, 1).alpha(), 0);
    }

    void miniatureIsLaidWhereItsTileLies()
    {
        TileSpec wide{QStringLiteral("wide")};
        KNTilePackageTile* tile = listedTile("wide", Qt::darkGreen, QSize(2, 1));
        tile->itemListSettings()->setHasMiniatureColour(true);
        tile->itemListSettings()->setMiniatureColour(Qt::blue);
        // A blank text keeps letters off the pixel that is read below.
        tile->itemListSettings()->setMiniatureText(QStringLiteral(" "));
        place(tile, 0, 0);
        place(reportingTile(kMiniatureTile), 4, 4);
        KNRenderedBoardBuilder builder;
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        QCOMPARE(picture->size(), QSize(200, 160));
        // The 50 x 40 miniature at (80, 80), the tile's silhouette at its corner.
        QCOMPARE(pixel(picture, 80 + 5, 80 + 2), QColor(Qt::blue));
        QCOMPARE(pixel(picture, 80 + 12, 80 + 2).alpha(), 0);
    }

    // Turns on what must not get into the picture, and expects the builder to draw without it and
    // leave the user's settings as they were.
    void gridAndToolsNeverShowAndSettingsComeBack()
    {
        setSetting(KNSettingsManager::levelVisibleId(KNBoard::LEVEL_GRID), true);
        setSetting(KNSettingsManager::SET_TOOLSVISIBLE, true);
        setSetting(KNSettingsManager::SET_ZOOM, 2.0f);
        // No tile is listed, so both markers have nothing to show. The size proves that an empty
        // list does not widen the picture: one of 305 pixels from x 60 would.
        place(reportingTile(kItemListTile), 3, 3);
        place(reportingTile(kMiniatureTile), 6, 3);
        KNRenderedBoardBuilder builder;
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        QCOMPARE(picture->size(), QSize(200, 160));
        // Images of different formats do not compare as equal, so the empty one is converted to
        // the picture's format first.
        QVERIFY(picture->toImage() == [] {
            QImage empty(200, 160, QImage::Format_ARGB32_Premultiplied);
            empty.fill(Qt::transparent);
            return empty;
        }().convertToFormat(picture->toImage().format()));
        QCOMPARE(setting(KNSettingsManager::levelVisibleId(KNBoard::LEVEL_GRID)).toBool(), true);
        QCOMPARE(setting(KNSettingsManager::SET_TOOLSVISIBLE).toBool(), true);
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), 2.0f);
    }

    // The bitmap shows the builder's picture, and never one it deleted.
    void pixmapIsKeptUntilInvalidatedAndPublished()
    {
        KNRenderedBoardBuilder builder;
        builder.invalidate();
        // Invalidating takes the old picture from the bitmap at once; a new one is drawn only when
        // the builder is asked for it.
        QVERIFY(!publishedBitmap()->pixmap());
        QPixmap* first = builder.pixmap();
        QCOMPARE(publishedBitmap()->pixmap(), first);
        place(listedTile("floor", Qt::darkGreen), 0, 0);
        // Placing a tile does not invalidate anything: the same picture comes back, still without
        // the tile.
        QCOMPARE(builder.pixmap(), first);
        QCOMPARE(pixel(first, 5, 5).alpha(), 0);
        // Draws anew without an invalidate before it. The pointer in first must not be used from
        // here on, as its picture may be gone.
        builder.build();
        QCOMPARE(publishedBitmap()->pixmap(), builder.pixmap());
        QCOMPARE(pixel(builder.pixmap(), 5, 5), QColor(Qt::darkGreen));
        builder.invalidate();
        QVERIFY(!publishedBitmap()->pixmap());
    }

    // A board past the picture cap is drawn at the largest zoom that fits, and said so.
    void oversizedBoardIsDrawnAtAFittingZoom()
    {
        // 12000 pixels wide at zoom 1: 36000 at the render zoom is past the side cap.
        QVERIFY(board()->setSize(QSize(600, 10)));
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 3.0f);
        // The last cell of the board, at x 11980 and y 180: a picture that was cut off instead of
        // drawn at a smaller zoom would lose it.
        place(listedTile("floor", Qt::darkGreen), 599, 9);
        KNRenderedBoardBuilder builder;
        builder.invalidate();
        // The smaller render zoom changes only the sharpness; the finished picture still has the
        // size of zoom 1.
        QCOMPARE(builder.pixmap()->size(), QSize(12000, 200));
        QCOMPARE(pixel(builder.pixmap(), 11990, 190), QColor(Qt::darkGreen));
        QVERIFY2(env->mainLogText().contains("too large at render zoom 3"), qPrintable(env->mainLogText()));
    }

    // The tile-list bloc paints the list of the board as it is now at the bloc's place.
    void tileListBlocPaintsTheItemList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("painted");
        QTest::newRow("visible tile list") << "tile_list" << true << true << true;
        // Handled and painted are separate answers: a hidden tile list is still recognised as one,
        // though nothing is drawn for it.
        QTest::newRow("hidden tile list") << "tile_list" << false << true << false;
        QTest::newRow("other bloc") << "text" << true << false << false;
    }

    void tileListBlocPaintsTheItemList()
    {
        QFETCH(QString, type);
        QFETCH(bool, visible);
        QFETCH(bool, handled);
        QFETCH(bool, painted);
        KNTilePackageReportEditor controller(currentPackage());
        KNRenderedBoardBuilder* builder = controller.renderedBoardBuilder();
        builder->itemList()->options()->setBackground(Qt::red);
        place(listedTile("floor", Qt::darkGreen), 0, 0);
        KNReportSectionBloc bloc;
        // The bloc is recognised by this dynamic property, not by its set type.
        bloc.setProperty("real_type", type);
        bloc.setVisible(visible);
        bloc.setPosition(QPoint(10, 20));
        QImage page(400, 300, QImage::Format_ARGB32);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        // The origin (5, 5) and the bloc's position (10, 20) add up to (15, 25), the first pixel
        // of the list.
        QCOMPARE(controller.renderTileListBloc(&painter, QPoint(5, 5), &bloc), handled);
        // The painter has to be finished before the page is read, so that all it drew is in the
        // image.
        painter.end();
        // Compares two truth values, so the same line also checks that nothing was painted in the
        // rows that expect none.
        QCOMPARE(page.pixelColor(15, 25) == QColor(Qt::red), painted);
        // One pixel up and to the left must stay clear, which catches a list drawn too early or
        // with only one of the two offsets.
        QCOMPARE(page.pixelColor(14, 24).alpha(), 0);
    }

    // tools/screenshot-renderedboard keeps the picture to look at.
    void picture()
    {
        // Without the variable the picture goes to the test's own application folder, so an
        // ordinary run leaves nothing elsewhere.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        QVERIFY(board()->setSize(QSize(16, 12)));
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 3.0f);
        KNTilePackageTile* wall = listedTile("wall", QColor(120, 90, 60), QSize(2, 1));
        KNTilePackageTile* door = listedTile("door", QColor(200, 160, 40));
        KNTilePackageTile* well = listedTile("well", QColor(40, 110, 200), QSize(2, 2));
        well->itemListSettings()->setHasMiniatureColour(true);
        well->itemListSettings()->setMiniatureColour(QColor(20, 60, 160));
        place(wall, 0, 0);
        // The same tile is placed twice, so the list has a tile with more than one piece to show.
        place(wall, 2, 0);
        place(door, 4, 0);
        place(well, 1, 2);
        // Row 5 begins at y 100, below the tiles, and the miniature at x 200 lies to their right,
        // so nothing covers anything else.
        place(reportingTile(kItemListTile), 0, 5);
        place(reportingTile(kMiniatureTile), 10, 1);
        KNRenderedBoardBuilder builder;
        builder.itemList()->options()->setBackground(QColor(250, 245, 230));
        builder.invalidate();
        const QPixmap* picture = builder.pixmap();
        const QString file = folder + QStringLiteral("/rendered_board.png");
        QVERIFY(picture->save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        // A point on the first wall, to make sure that the saved picture is not an empty one.
        QCOMPARE(pixel(picture, 5, 5), QColor(120, 90, 60));
    }
};

QTEST_MAIN(TestRenderedBoard)
#include "tst_renderedboard.moc"
