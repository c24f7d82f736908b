/*
 * Places tiles on the shared board and checks the small picture that KNBoardMiniature draws of it.
 * The board belongs to the resource manager's singleton, so each test starts from a reset project
 * and a board of 20 x 15 cells and clears it again at the end. Tests place a tile, ask for the
 * picture and compare single pixels or the bounding box of what is not transparent. The picture is
 * cached, so tiles have to be in place before the first call of picture() or be followed by
 * invalidate().
 */
#include "../board/boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardminiature.h"
#include "kntileitemlistsettings.h"
#include "velmoratest.h"

#include <QtTest>

using namespace BoardFixture;

namespace {

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// Placed with its top-left cell at (col, row); the tile shows on the miniature.
KNTilePackageTile* placeMiniatureTile(const TileSpec& wanted, int col, int row)
{
    KNTilePackageTile* tile = addTile(wanted);
    tile->itemListSettings()->setMiniatureBoardItem(true);
    // A blank label leaves the silhouette's pixels as they are.
    tile->itemListSettings()->setMiniatureText(QStringLiteral(" "));
    // QVERIFY leaves its function with a bare return, which a function returning a pointer can't
    // have, so it sits in a void lambda. A failed placement is recorded, and the tile is still
    // returned.
    [&] { QVERIFY(placeInCell(tile, col, row)); }();
    return tile;
}

// The bounding box of the opaque pixels.
QRect opaqueArea(const QPixmap* picture)
{
    const QImage image = picture->toImage();
    // Starts as a null rectangle, which a union ignores; a picture without a visible pixel
    // therefore gives a null result.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class TestBoardMiniature : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace();
        resetCurrentProject();
        setSetting(KNSettingsManager::SET_KEYCOLOR, QColor(255, 0, 255).rgba());
        QVERIFY(board()->setSize(QSize(20, 15)));
    }

    void cleanup()
    {
        // The board and project are reset while the environment still exists; init sets it up
        // first for the same order.
        board()->clear();
        resetCurrentProject();
        env.reset();
    }

    void sizeIsTheBoardTimesTheScale()
    {
        KNBoardMiniature miniature;
        // The default scale is 5 pixels a cell: 20 x 5 by 15 x 5. With scale 3 the size follows at
        // once, to 60 x 45.
        QCOMPARE(miniature.size(), QSize(100, 75));
        miniature.settings()->setScale(3);
        QCOMPARE(miniature.size(), QSize(60, 45));
    }

    void noRecordsGiveATransparentPicture()
    {
        KNBoardMiniature miniature;
        const QPixmap* picture = miniature.picture();
        QCOMPARE(picture->size(), QSize(100, 75));
        QVERIFY(opaqueArea(picture).isNull());
    }

    void silhouetteCoversTheTileCellsMovedByTheOffset_data()
    {
        QTest::addColumn<bool>("ownColour");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("miniature colour") << true << QColor(Qt::red);
        // The tile's own colour is set to red in this row too, and must be ignored while its flag
        // is off.
        QTest::newRow("common colour") << false << QColor(130, 154, 165);
    }

    void silhouetteCoversTheTileCellsMovedByTheOffset()
    {
        QFETCH(bool, ownColour);
        QFETCH(QColor, colour);
        TileSpec wanted{QStringLiteral("wide")};
        wanted.cells = QSize(2, 1);
        KNTilePackageTile* tile = placeMiniatureTile(wanted, 3, 4);
        tile->itemListSettings()->setHasMiniatureColour(ownColour);
        tile->itemListSettings()->setMiniatureColour(Qt::red);
        KNBoardMiniature miniature;
        const QPixmap* picture = miniature.picture();
        // Cells 3 and 4 of row 4 cover x 15 to 24 and y 20 to 24 at scale 5. The silhouette starts
        // one pixel further in, at (16, 21), and still ends at 24. The corners of this QRect are
        // inclusive.
        QCOMPARE(opaqueArea(picture), QRect(QPoint(16, 21), QPoint(24, 24)));
        QCOMPARE(picture->toImage().pixelColor(20, 22), colour);
    }

    // Cells the footprint leaves empty stay transparent.
    void silhouetteFollowsTheCellMask()
    {
        TileSpec wanted{QStringLiteral("corner")};
        wanted.cells = QSize(2, 2);
        // The fourth code is the cell at column 1, row 1. At scale 10 without an offset it covers
        // 10 to 19 both ways, so the pixel at (14, 14) has to be empty.
        wanted.codes = QStringList{"1", "1", "1", "0"};
        placeMiniatureTile(wanted, 0, 0);
        KNBoardMiniature miniature;
        miniature.settings()->setScale(10);
        miniature.settings()->setOffset(0);
        const QImage image = miniature.picture()->toImage();
        QCOMPARE(image.pixelColor(4, 4).alpha(), 255);
        QCOMPARE(image.pixelColor(14, 4).alpha(), 255);
        QCOMPARE(image.pixelColor(4, 14).alpha(), 255);
        QCOMPARE(image.pixelColor(14, 14).alpha(), 0);
    }

    void labelIsFittedIntoTheSilhouette()
    {
        TileSpec wanted{QStringLiteral("wide")};
        wanted.cells = QSize(4, 2);
        KNTilePackageTile* tile = placeMiniatureTile(wanted, 2, 2);
        tile->itemListSettings()->setMiniatureText(QStringLiteral("WWWW"));
        tile->itemListSettings()->setHasMiniatureColour(true);
        // On a black silhouette a bright pixel can be told to come from the label.
        tile->itemListSettings()->setMiniatureColour(Qt::black);
        KNBoardMiniature miniature;
        const QPixmap* picture = miniature.picture();
        // The white label is fitted into the silhouette's size from the tile's corner.
        QVERIFY(QRect(QPoint(10, 10), QPoint(29, 19)).contains(opaqueArea(picture)));
        const QImage image = picture->toImage();
        bool white = false;
        for (int y = 11; y <= 19; ++y)
            for (int x = 11; x <= 29; ++x)
                white = white || image.pixelColor(x, y).lightness() > 128;
        QVERIFY(white);
    }

    void pictureIsKeptUntilInvalidated()
    {
        KNBoardMiniature miniature;
        const QPixmap* first = miniature.picture();
        QCOMPARE(miniature.picture(), first);
        placeMiniatureTile({QStringLiteral("late")}, 1, 1);
        // Placing a tile does not refresh the cached picture, so it is still empty here.
        QVERIFY(opaqueArea(miniature.picture()).isNull());
        miniature.invalidate();
        // One cell at (1, 1) spans 5 to 9 at scale 5, and the offset moves its start to 6.
        QCOMPARE(opaqueArea(miniature.picture()), QRect(QPoint(6, 6), QPoint(9, 9)));
    }
};

QTEST_MAIN(TestBoardMiniature)
#include "tst_boardminiature.moc"
