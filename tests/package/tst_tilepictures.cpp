/*
 * Checks the pictures and the geometry of single tiles on square and hexagonal grids: turns,
 * offsets, masks, mirrors, corner cuts, shadows, the free angle and the size cap. A typical test
 * sets the current grid and the picture units, makes a package and a bitmap, gives a tile its
 * bitmap, footprint and look, calls finalize(), and then compares sizes or samples pixels. Grid
 * and units are shared settings outside the tiles, so they are put back to the defaults around
 * every test. Package and bitmap are declared ahead of the tiles that point to them, so that they
 * outlive them.
 */
#include "knglobalmanager.h"
#include "knlogmanager.h"
#include "kntilepackagedrawing.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "knvisibilitycode.h"
#include "tilepicturefixture.h"
#include "velmoratest.h"

#include <QBitmap>
#include <QtTest>

#include <cmath>

using Tile = KNTilePackageTile;
using namespace TilePictureFixture;

namespace {

// Where base cell (x, y) of a footprint of width x height lies after the turn.
QPoint turnedCell(int angleFlag, int x, int y, const QSize& base)
{
    switch (angleFlag) {
    // In the 2 x 3 footprint, cell (1, 2) goes to (3 - 1 - 2, 1) = (0, 1) of the turned 3 x 2
    // footprint.
    case Tile::ANGLE_90: return QPoint(base.height() - 1 - y, x);
    case Tile::ANGLE_180: return QPoint(base.width() - 1 - x, base.height() - 1 - y);
    // The same cell (1, 2) goes to (2, 2 - 1 - 1) = (2, 0) here.
    case Tile::ANGLE_270: return QPoint(y, base.width() - 1 - x);
    default: return QPoint(x, y);
    }
}

// Brings pictures to one format, so that comparing two of them depends on the pixels and not on
// how each is stored.
QImage argb(const QPixmap* picture)
{
    return picture->toImage().convertToFormat(QImage::Format_ARGB32);
}

// Only a fully transparent pixel counts; a blended edge pixel does not.
bool transparent(const QColor& colour)
{
    return colour.alpha() == 0;
}

} // namespace

// Packages, bitmaps and tiles are locals of the tests; the members hold only what surrounds a
// test, its environment and its log.
class TestTilePictures : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString logPath;

private Q_SLOTS:
    void init()
    {
        logPath = env.emplace().useMainLog();
        // Some tests set no grid or units and count on the defaults, so these are put in place
        // before a test as well as after it.
        restoreDefaults();
    }

    void cleanup()
    {
        restoreDefaults();
        env.reset();
    }

    // A 2 x 3 square tile (codes row by row: 3 1 / 1 1 / 0 17) at every quarter turn, drawn at
    // picture scale 2 from a source of one colour per cell.
    void squareTileAtEveryAngle_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("zoomedRect");
        // The offset turns as a vector: (4, -2) becomes (2, 4) at 90 degrees, (-4, 2) at 180 and
        // (-2, -4) at 270.
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("0") << int(Tile::ANGLE_0) << QSize(2, 3) << QList<int>{3, 1, 1, 1, 0, 17}
                           << QRect(0, 0, 20, 30) << QRect(0, 0, 30, 45) << QPoint(4, -2);
        // The codes move with their cells, and their side bits turn too: 3 (centre 1 and top 2)
        // becomes 5 (centre 1 and right 4), and 17 (centre 1 and left 16) becomes 3.
        QTest::newRow("90") << int(Tile::ANGLE_90) << QSize(3, 2) << QList<int>{0, 1, 5, 3, 1, 1}
                            << QRect(0, 0, 30, 20) << QRect(0, 0, 45, 30) << QPoint(2, 4);
        QTest::newRow("180") << int(Tile::ANGLE_180) << QSize(2, 3) << QList<int>{5, 0, 1, 1, 1, 9}
                             << QRect(0, 0, 20, 30) << QRect(0, 0, 30, 45) << QPoint(-4, 2);
        QTest::newRow("270") << int(Tile::ANGLE_270) << QSize(3, 2) << QList<int>{1, 1, 9, 17, 1, 0}
                             << QRect(0, 0, 30, 20) << QRect(0, 0, 45, 30) << QPoint(-2, -4);
    }

    void squareTileAtEveryAngle()
    {
        QFETCH(int, angle);
        QFETCH(QSize, cells);
        QFETCH(QList<int>, codes);
        QFETCH(QRect, rect);
        QFETCH(QRect, zoomedRect);
        QFETCH(QPoint, offset);

        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(2.0f, 1.5f);
        PackageUnderTest package;
        const QSize base(2, 3);
        // The source is 14 x 21 pixels and the finished picture 40 x 60, so the drawing has to
        // scale it.
        auto bitmap = cellBitmap(base, QSize(7, 7));
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        // Each text is a code, optionally followed by a dot and letters: "17.b" is code 17 with
        // the letter b.
        tile.setFootprintFromCodes(base, {"3.a", "1", "1", "1", "0", "17.b"});
        // Only the unturned image is given an offset; the images at the other angles must derive
        // theirs from it.
        tile.image(Tile::ANGLE_0)->setOffset(QPoint(4, -2));
        QVERIFY(tile.finalize());
        // No destination was set, so it covers the footprint: 2 x 3 cells of 10 units, and half as
        // much again when zoomed.
        QCOMPARE(tile.destRect(), QRect(0, 0, 20, 30));
        QCOMPARE(tile.destRect(true), QRect(0, 0, 30, 45));

        KNTilePackageTileImage* image = tile.image(angle);
        QVERIFY(image);
        QCOMPARE(image->angleFlag(), angle);
        QCOMPARE(tile.tileSize(angle), cells);
        QCOMPARE(image->codes(), codes);
        QCOMPARE(tile.rect(angle, false), rect);
        QCOMPARE(tile.trimmedRect(angle, false), rect);
        QCOMPARE(tile.rect(angle, true), zoomedRect);
        QCOMPARE(image->offset(false), offset);
        // The values 4 and 2 become exactly 6 and 3, so rounding plays no part in this check.
        QCOMPARE(image->offset(true), QPoint(int(offset.x() * 1.5f), int(offset.y() * 1.5f)));

        // The picture is at the picture scale; each cell shows its base cell, the empty one
        // is transparent.
        const QPixmap* picture = tile.pixmap(angle);
        QVERIFY(picture);
        // The size follows the picture scale of 2 alone; the zoom of 1.5 does not enter it.
        QCOMPARE(picture->size(), rect.size() * 2);
        const QImage pixels = picture->toImage();
        for (int y = 0; y < base.height(); ++y) {
            for (int x = 0; x < base.width(); ++x) {
                const QPoint cell = turnedCell(angle, x, y, base);
                // A cell is 20 picture pixels wide, so the sample is taken at its centre, away
                // from the borders where scaling may mix neighbouring colours.
                const QColor found = pixels.pixelColor(cell.x() * 20 + 10, cell.y() * 20 + 10);
                if (x == 0 && y == 2)
                    QVERIFY(transparent(found));
                else
                    QCOMPARE(found, cellColour(x, y));
                // Letters travel with their cell but, unlike the codes, stay as they are when the
                // tile turns.
                const QString letters = x == 0 && y == 0 ? QStringLiteral("a") : x == 1 && y == 2 ? QStringLiteral("b") : QString();
                QCOMPARE(image->cellLetters(cell.x(), cell.y()), letters);
            }
        }
    }

    // The sizes of a 2 x 3 footprint on 50 x 50 cells at the default picture scale 3.
    void squarePictureSizesAtThePictureScale()
    {
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(100, 150), Qt::green);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(2, 3), {});
        QVERIFY(tile.finalize());
        QCOMPARE(tile.rect(Tile::ANGLE_0, false), QRect(0, 0, 100, 150));
        // 2 x 50 x 3 = 300 pixels wide and 3 x 50 x 3 = 450 high; a quarter turn swaps the two.
        QCOMPARE(tile.pixmap(Tile::ANGLE_0)->size(), QSize(300, 450));
        QCOMPARE(tile.rect(Tile::ANGLE_90, false), QRect(0, 0, 150, 100));
        QCOMPARE(tile.pixmap(Tile::ANGLE_90)->size(), QSize(450, 300));
        QCOMPARE(tile.cellOrigin(1, 2), QPoint(50, 100));
    }

    void pictureCacheBuildsEachAngleOnce()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(20, 10), Qt::red);
        Tile tile(&package);
        // Without a bitmap and a footprint the tile hands out the shared default picture and not a
        // null pointer.
        QCOMPARE(tile.pixmap(Tile::ANGLE_0), KNGlobalManager::instance()->defaultPicture());
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(2, 1), {});
        QVERIFY(tile.finalize());

        KNTilePackageTileImage* base = tile.image(Tile::ANGLE_0);
        KNTilePackageTileImage* turned = tile.image(Tile::ANGLE_90);
        const QPixmap* picture = turned->picture();
        // The pointers are compared, not the pixels: getting the same objects back shows that
        // nothing was built anew.
        QCOMPARE(tile.image(Tile::ANGLE_90), turned);
        QCOMPARE(tile.pixmap(Tile::ANGLE_90), picture);

        // Angle flags can be combined, and 270 degrees may be named although this test never asked
        // for it. The base image must survive. The turned one is only checked to be there again,
        // since a new object could land at the old address.
        tile.clearImageCache(Tile::ANGLE_90 | Tile::ANGLE_270);
        QCOMPARE(tile.image(Tile::ANGLE_0), base);
        QVERIFY(tile.image(Tile::ANGLE_90));
        QCOMPARE(tile.tileSize(Tile::ANGLE_90), QSize(1, 2));

        // Unlike clearImageCache() with some angles, this drops the base image as well, so even
        // the unturned tile no longer has a size.
        tile.clearImages();
        QVERIFY(!tile.hasCustomMargins());
        QCOMPARE(tile.tileSize(Tile::ANGLE_0), QSize());
    }

    // The free angle is rebuilt only when it moved; its trimmed rectangle leaves out the
    // columns that the empty top row turned into.
    void customAnglePicture()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(2.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(20, 30), Qt::blue);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(2, 3), {0, 0, 1, 1, 1, 1});
        QVERIFY(tile.finalize());

        // The second argument moves the free angle before the image is made; the call without it
        // below keeps 90 degrees and returns the same image.
        KNTilePackageTileImage* custom = tile.image(Tile::ANGLE_CUSTOM, 90);
        QVERIFY(custom);
        QCOMPARE(tile.customAngleBuilt(), 90);
        QCOMPARE(tile.image(Tile::ANGLE_CUSTOM), custom);
        QCOMPARE(custom->picture()->size(), QSize(60, 40));
        QCOMPARE(tile.rect(Tile::ANGLE_CUSTOM, false), QRect(0, 0, 30, 20));
        // The margins are worked out by the first call of trimmedRect(), so this check has to come
        // before it.
        QVERIFY(!tile.hasCustomMargins());
        // After the turn the empty top row is the right column, 10 units wide, which leaves 20 of
        // the 30 units.
        QCOMPARE(tile.trimmedRect(Tile::ANGLE_CUSTOM, false), QRect(0, 0, 20, 20));
        QVERIFY(tile.hasCustomMargins());

        tile.setCustomAngle(45);
        KNTilePackageTileImage* moved = tile.image(Tile::ANGLE_CUSTOM);
        QVERIFY(moved);
        QCOMPARE(tile.customAngleBuilt(), 45);
        // The margins found at 90 degrees do not hold at 45, so they must be gone once the image
        // has been rebuilt.
        QVERIFY(!tile.hasCustomMargins());
        // A 40 x 60 picture turned by 45 degrees spans about (40 + 60) x 0.707, or 71 pixels.
        QVERIFY(moved->picture()->width() > 60);
    }

    void cellsOfTheFootprint()
    {
        PackageUnderTest package;
        Tile tile(&package);
        tile.setFootprintFromCodes(QSize(2, 1), {"3.ab", "0"});
        KNTilePackageTileImage* base = tile.image(Tile::ANGLE_0);
        // Positions outside the footprint are allowed: they give a null cell, code 0 and null
        // letters.
        QCOMPARE(base->cellAt(-1, 0), nullptr);
        QCOMPARE(base->cellCode(2, 0), 0);
        QVERIFY(base->cellLetters(0, 1).isNull());
        KNVisibilityCode* first = base->cellAt(0, 0);
        QVERIFY(first);
        QCOMPARE(first->code(), 3);
        QCOMPARE(first->letters(), QStringLiteral("ab"));
        // cellAt() hands out one object that it refills on each call, so the earlier pointer now
        // describes the second cell. Callers must read what they need before they ask for another
        // cell.
        QCOMPARE(base->cellAt(1, 0), first);
        QCOMPARE(first->code(), 0);
        QCOMPARE(base->cellCodeAt(QPoint(0, 0)), 3);

        tile.setFootprint(QSize(2, 3), {1, 1, 1, 1, 1, 1});
        tile.clearLastCellOfOddRows();
        // Rows count from 0, so row 1 is the odd one and loses its last cell, index 3 of the list.
        // The image fetched before setFootprint() is still the one in use.
        QCOMPARE(base->codes(), QList<int>({1, 1, 1, 0, 1, 1}));
    }

    void squareSideCodes_data()
    {
        // Bit 1 is the centre, and 2, 4, 8 and 16 are the top, right, bottom and left sides. A
        // quarter turn moves each side bit one place up, with 16 going back to 2, and leaves the
        // centre alone.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("turned");
        QTest::newRow("top by 90") << 2 << int(Tile::ANGLE_90) << 4;
        QTest::newRow("top by 180") << 2 << int(Tile::ANGLE_180) << 8;
        QTest::newRow("top by 270") << 2 << int(Tile::ANGLE_270) << 16;
        QTest::newRow("left by 90") << 16 << int(Tile::ANGLE_90) << 2;
        QTest::newRow("centre and all sides") << 31 << int(Tile::ANGLE_90) << 31;
        // Three quarter turns take the right side 4 over 8 and 16 to 2, which gives 3 together
        // with the centre.
        QTest::newRow("centre and right by 270") << 5 << int(Tile::ANGLE_270) << 3;
        QTest::newRow("no turn") << 11 << int(Tile::ANGLE_0) << 11;
        // 60 degrees is no quarter turn, so the sides of 11 (1 + 2 + 8) are dropped and only the
        // centre is left.
        QTest::newRow("hexagonal angle keeps the centre") << 11 << int(Tile::ANGLE_60) << 1;
    }

    void squareSideCodes()
    {
        QFETCH(int, code);
        QFETCH(int, angle);
        QFETCH(int, turned);
        PackageUnderTest package;
        Tile tile(&package);
        QCOMPARE(Tile::rotateSquareCode(code, angle), turned);
        QCOMPARE(tile.rotatedSideCode(code, angle), turned);
        // The grid changes after the tile was made, and the tile follows, so it must ask its
        // package at each call. The static function knows no grid and is not affected.
        setGrid(&package, kHex);
        QCOMPARE(tile.rotatedSideCode(code, angle), 0);
    }

    // Rows overlap by a quarter of a cell and odd rows are shifted by half a cell.
    void hexagonalGeometry_data()
    {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("shifted");
        // Widths are counted in half cells of 30 units, so 3 halves make 90 and 4 make 120.
        QTest::addColumn<int>("halfColumns");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("trimmed");
        // Rows lie 39 units apart, three quarters of 52: three rows take 2 x 39 + 52 = 130 units
        // and two take 91.
        QTest::newRow("three rows") << QSize(1, 3) << QList<int>{1, 1, 1} << false << 3 << QRect(0, 0, 90, 130)
                                    << QRect(0, 0, 90, 130);
        // The even row lacks its first cell and the odd row starts half a cell in, so the leftmost
        // 30 units stay free and are trimmed.
        QTest::newRow("shifted pair") << QSize(2, 2) << QList<int>{0, 1, 1, 0} << true << 4 << QRect(0, 0, 120, 91)
                                      << QRect(30, 0, 90, 91);
        // The first cell of the even row is filled here, so nothing is free on the left and the
        // rectangle keeps its full width.
        QTest::newRow("even row with a first cell") << QSize(2, 2) << QList<int>{1, 1, 1, 0} << false << 4
                                                    << QRect(0, 0, 120, 91) << QRect(0, 0, 120, 91);
    }

    void hexagonalGeometry()
    {
        QFETCH(QSize, cells);
        QFETCH(QList<int>, codes);
        QFETCH(bool, shifted);
        QFETCH(int, halfColumns);
        QFETCH(QRect, rect);
        QFETCH(QRect, trimmed);

        setCurrentGrid(kHex, QSize(60, 52));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        setGrid(&package, kHex);
        auto bitmap = plainBitmap(QSize(10, 10), Qt::darkGreen);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(cells, codes);
        QVERIFY(tile.finalize());

        KNTilePackageTileImage* base = tile.image(Tile::ANGLE_0);
        QCOMPARE(bool(base->layoutFlags() & KNTilePackageTileImage::LAYOUT_HALF_CELL_SHIFT), shifted);
        QCOMPARE(base->halfColumns(false), halfColumns);
        // With true, the free half column of a shifted footprint is left out of the count.
        QCOMPARE(base->halfColumns(true), shifted ? halfColumns - 1 : halfColumns);
        QCOMPARE(base->shiftOffset(false), QPoint(shifted ? 30 : 0, 0));
        QCOMPARE(tile.rect(Tile::ANGLE_0, false), rect);
        QCOMPARE(tile.trimmedRect(Tile::ANGLE_0, false), trimmed);
        // Column 1 of odd row 1 starts at 60 + 30, that of even row 2 at 60. The origin comes from
        // the position alone, as the two-row footprints have no row 2.
        QCOMPARE(tile.cellOrigin(1, 1), QPoint(90, 39));
        QCOMPARE(tile.cellOrigin(1, 2), QPoint(60, 78));

        // The source is drawn half a cell to the right of a shifted footprint.
        const QImage pixels = tile.pixmap(Tile::ANGLE_0)->toImage();
        QCOMPARE(pixels.size(), rect.size());
        // Samples the centre of cell (0, 1), which is filled in each data row.
        QCOMPARE(pixels.pixelColor(tile.cellOrigin(0, 1) + QPoint(30, 26)), QColor(Qt::darkGreen));
        // A point at the left edge, halfway down row 0. It lies in cell (0, 0), or in the free
        // half column if the footprint is shifted.
        QCOMPARE(transparent(pixels.pixelColor(2, 26)), shifted);
    }

    void shadowIsBuiltOnce()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(2.0f, 1.5f);
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(10, 10), Qt::yellow);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(1, 1), {});
        tile.setShadowSize(3);
        QVERIFY(tile.finalize());
        QCOMPARE(tile.shadowSize(false), 3);
        // 3 x 1.5 = 4.5 is cut down to 4, not rounded up.
        QCOMPARE(tile.shadowSize(true), 4);

        KNTilePackageTileImage* base = tile.image(Tile::ANGLE_0);
        // A tile whose shadow is not switched on has no shadow picture, even though its size is
        // set.
        QCOMPARE(base->shadowPixmap(), nullptr);
        tile.setShadow(1);
        QPixmap* shadow = base->shadowPixmap();
        QVERIFY(shadow);
        // A radius of 3 x 2 grows the picture by twice the radius on every side.
        QCOMPARE(shadow->size(), QSize(20 + 24, 20 + 24));
        QCOMPARE(base->shadowPixmap(), shadow);
    }

    // Automatic masking makes the empty cell transparent; without masking it stays opaque.
    void cellMaskingMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rightCellTransparent");
        QTest::newRow("auto") << int(Tile::MASKING_AUTO) << true;
        QTest::newRow("none") << int(Tile::MASKING_NONE) << false;
    }

    void cellMaskingMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, rightCellTransparent);
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(20, 10), Qt::red);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(2, 1), {1, 0});
        tile.setMaskingMode(mode);
        QVERIFY(tile.finalize());
        const QPixmap* picture = tile.pixmap(Tile::ANGLE_0);
        QCOMPARE(pixelAt(picture, 5, 5), QColor(Qt::red));
        QCOMPARE(transparent(pixelAt(picture, 15, 5)), rightCellTransparent);

        QBitmap mask;
        // The masks are asked for in both data rows, so they must come out the same whether or not
        // the picture itself is masked.
        tile.cellMask(&mask, nullptr);
        QCOMPARE(mask.size(), QSize(20, 10));
        QPixmap maskPicture;
        tile.maskPixmap(&maskPicture, nullptr, 2);
        QCOMPARE(maskPicture.size(), QSize(40, 20));
        QCOMPARE(pixelAt(&maskPicture, 5, 5), QColor(Qt::black));
        // At scale 2 the empty second cell spans x from 20 to 39. It gets the same colour that the
        // hexagonal mask shows outside its cells.
        QCOMPARE(pixelAt(&maskPicture, 35, 5), QColor(255, 0, 1));
    }

    // Both flips are a half turn; the mirrored tile's quarter turn is the half-turned
    // picture turned once more.
    void mirrorBothWaysIsAHalfTurn()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        // Source cells and grid cells are both 10 x 10 at scale 1, so no scaling can blur the
        // pictures, which are compared whole.
        auto bitmap = cellBitmap(QSize(2, 3), QSize(10, 10));
        Tile plain(&package);
        Tile mirrored(&package);
        for (Tile* tile : {&plain, &mirrored}) {
            tile->setBitmap(bitmap.get());
            tile->setFootprint(QSize(2, 3), {});
        }
        mirrored.setMirror(Tile::MIRROR_HORIZONTAL | Tile::MIRROR_VERTICAL);
        QVERIFY(plain.finalize());
        QVERIFY(mirrored.finalize());
        QCOMPARE(argb(mirrored.pixmap(Tile::ANGLE_0)), argb(plain.pixmap(Tile::ANGLE_180)));
        QCOMPARE(argb(mirrored.pixmap(Tile::ANGLE_90)), argb(plain.pixmap(Tile::ANGLE_270)));
    }

    void horizontalMirror()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = cellBitmap(QSize(2, 1), QSize(10, 10));
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        // An empty list of codes masks nothing: both cells show their colour below.
        tile.setFootprint(QSize(2, 1), {});
        tile.setMirror(Tile::MIRROR_HORIZONTAL);
        QVERIFY(tile.finalize());
        QCOMPARE(pixelAt(tile.pixmap(Tile::ANGLE_0), 5, 5), cellColour(1, 0));
        QCOMPARE(pixelAt(tile.pixmap(Tile::ANGLE_0), 15, 5), cellColour(0, 0));
    }

    // The "round" cut leaves an ellipse touching the edges; the rounded rectangle cuts the
    // corners only; an inset moves the shape in.
    void cornerCuts_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("inset");
        QTest::newRow("ellipse") << 2 << 0;
        QTest::newRow("ellipse with inset") << 2 << 2;
        // Runs without an inset only, as the fixed sample points used for this shape do not allow
        // for one.
        QTest::newRow("rounded rectangle") << 1 << 0;
    }

    void cornerCuts()
    {
        QFETCH(int, shape);
        QFETCH(int, inset);
        setCurrentGrid(kSquare, QSize(20, 20));
        setPictureUnits(2.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(40, 20), Qt::red);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        tile.setFootprint(QSize(2, 1), {});
        tile.setRoundedCorners(shape);
        tile.setCornerSize(QSize(5, 5));
        tile.setCutOffset(inset);
        QVERIFY(tile.finalize());
        const QImage pixels = tile.pixmap(Tile::ANGLE_0)->toImage();
        QCOMPARE(pixels.size(), QSize(80, 40));

        // The 80 x 40 picture has corners of 5 units, or 10 pixels. The extreme corners must be
        // gone, while the middles of the top and left edges and the point (12, 12), just past the
        // corner, must remain.
        if (shape == 1) {
            QVERIFY(transparent(pixels.pixelColor(0, 0)));
            QVERIFY(transparent(pixels.pixelColor(79, 39)));
            QCOMPARE(pixels.pixelColor(40, 0), QColor(Qt::red));
            QCOMPARE(pixels.pixelColor(0, 20), QColor(Qt::red));
            QCOMPARE(pixels.pixelColor(12, 12), QColor(Qt::red));
            return;
        }
        // Every pixel clearly inside the ellipse is opaque, every one clearly outside is gone.
        const double cx = 40.0;
        const double cy = 20.0;
        // The inset is in units and the scale is 2, so an inset of 2 shortens the radii by 4
        // pixels, to 36 and 16.
        const double rx = 40.0 - 2 * inset;
        const double ry = 20.0 - 2 * inset;
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                // Measured from the centre of the pixel and divided by the radius, so that the
                // outline of the ellipse lies at distance 1.
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                const double distance = std::sqrt(dx * dx + dy * dy);
                // Pixels between 0.9 and 1.1 are left unchecked, since the outline may blend or
                // round there.
                if (distance < 0.9) {
                    QCOMPARE(pixels.pixelColor(x, y), QColor(Qt::red));
                    ++inside;
                } else if (distance > 1.1) {
                    QVERIFY2(transparent(pixels.pixelColor(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++outside;
                }
            }
        }
        // Guards against a loop that checked nothing because no pixel fell on one of the two
        // sides.
        QVERIFY(inside > 0 && outside > 0);
    }

    // The background fills what the destination rectangle leaves free; a free-form tile is
    // its bitmap on that background, neither flipped, masked, cut nor overdrawn.
    void backgroundAndFreeForm()
    {
        setCurrentGrid(kSquare, QSize(10, 10));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        auto bitmap = cellBitmap(QSize(2, 1), QSize(6, 6));
        Tile clear(&package);
        Tile backed(&package);
        for (Tile* tile : {&clear, &backed}) {
            tile->setBitmap(bitmap.get());
            tile->setFootprint(QSize(2, 1), {});
            // The destination covers the first of the two cells only. The whole 12 x 6 bitmap is
            // squeezed into it, its colours meeting at x = 5, which leaves x = 15 free for the
            // background.
            tile->setDestRect(QRect(0, 0, 10, 10));
        }
        backed.setInitialBackgroundColour(Qt::white);
        QVERIFY(clear.finalize());
        QVERIFY(backed.finalize());
        QCOMPARE(pixelAt(clear.pixmap(Tile::ANGLE_0), 3, 3), cellColour(0, 0));
        QCOMPARE(pixelAt(clear.pixmap(Tile::ANGLE_0), 8, 3), cellColour(1, 0));
        QVERIFY(transparent(pixelAt(clear.pixmap(Tile::ANGLE_0), 15, 5)));
        QCOMPARE(pixelAt(backed.pixmap(Tile::ANGLE_0), 15, 5), QColor(Qt::white));

        KNTilePackageDrawing frame;
        frame.setShape(2);
        frame.setPenColour(Qt::black);
        Tile freeForm(&package);
        freeForm.setBitmap(bitmap.get());
        freeForm.setFreeForm(true);
        // The single cell is empty, so an ordinary tile would be masked away here. The mirror, the
        // corners and the drawing below are likewise set only to show that they have no effect.
        freeForm.setFootprint(QSize(1, 1), {0});
        freeForm.setMirror(Tile::MIRROR_HORIZONTAL);
        freeForm.setRoundedCorners(2);
        freeForm.setDrawing(&frame);
        QVERIFY(freeForm.finalize());
        // The size is that of the bitmap, 12 x 6, and not that of a 10 x 10 cell.
        QCOMPARE(freeForm.rect(Tile::ANGLE_0, false), QRect(0, 0, 12, 6));
        const QImage pixels = freeForm.pixmap(Tile::ANGLE_0)->toImage();
        QCOMPARE(pixels.size(), QSize(12, 6));
        // Opposite corner pixels tell all the effects at once: a flip would swap their colours, an
        // elliptic cut would clear them and a frame would paint over them.
        QCOMPARE(pixels.pixelColor(0, 0), cellColour(0, 0));
        QCOMPARE(pixels.pixelColor(11, 5), cellColour(1, 0));

        // The same drawing frames an ordinary tile.
        backed.setDrawing(&frame);
        // The drawing was set after finalize(), so the base picture has to be made again before it
        // can show.
        QVERIFY(backed.rebuildBaseImage());
        QCOMPARE(pixelAt(backed.pixmap(Tile::ANGLE_0), 0, 5), QColor(Qt::black));
    }

    // Each hexagonal cell of the mask carries its column in red and its row in green.
    void hexagonalMaskCarriesCellCoordinates()
    {
        setCurrentGrid(kHex, QSize(20, 24));
        setPictureUnits(1.0f, 1.0f);
        PackageUnderTest package;
        setGrid(&package, kHex);
        Tile tile(&package);
        tile.setFootprint(QSize(3, 2), {1, 1, 1, 1, 1, 1});
        // This tile is not finalized, so its hexagonal layout has to be computed by hand before
        // the mask is asked for.
        tile.image(Tile::ANGLE_0)->computeHexLayout();
        QPixmap mask;
        tile.maskPixmap(&mask, nullptr);
        // Three columns of 20 and the half cell of the odd row make 70; two rows 18 apart and 24
        // high make 42.
        QCOMPARE(mask.size(), QSize(70, 42));
        const QPoint centre = tile.cellOrigin(2, 1) + QPoint(10, 12);
        QCOMPARE(pixelAt(&mask, centre.x(), centre.y()), QColor(2, 1, 2));
        // The corner of the first cell's rectangle lies outside its hexagon and so belongs to no
        // cell.
        QCOMPARE(pixelAt(&mask, 1, 1), QColor(255, 0, 1));
    }

    // Pictures past the size caps are refused and logged, and the tile is not finalized.
    void oversizedPictureIsRefused()
    {
        PackageUnderTest package;
        auto bitmap = plainBitmap(QSize(4, 4), Qt::red);
        Tile tile(&package);
        tile.setBitmap(bitmap.get());
        // 200 cells of 50 units at the default scale of 3 would make a picture 30000 pixels wide.
        tile.setFootprint(QSize(200, 1), QList<int>(200, 1));
        QVERIFY(!tile.finalize());
        QVERIFY(!tile.finalized());
        QVERIFY(QString::fromUtf8(VelmoraTestEnvironment::readFile(logPath)).contains(QStringLiteral("too large")));
    }

    // Without a known grid there is no image to ask, so the queries answer with null pointers,
    // empty rectangles and sizes or a zero point, and rebuilding reports failure.
    void noPicturesOnAnUnknownGrid()
    {
        PackageUnderTest package;
        setGrid(&package, 3);
        Tile tile(&package);
        QCOMPARE(tile.image(Tile::ANGLE_90), nullptr);
        QCOMPARE(tile.rect(Tile::ANGLE_0, true), QRect());
        QCOMPARE(tile.tileSize(Tile::ANGLE_0), QSize());
        QCOMPARE(tile.offset(), QPoint(0, 0));
        QVERIFY(!tile.rebuildBaseImage());
        QCOMPARE(tile.basePicture(nullptr), nullptr);
        QCOMPARE(tile.cellOrigin(2, 2), QPoint(0, 0));
    }
};

QTEST_MAIN(TestTilePictures)
#include "tst_tilepictures.moc"
