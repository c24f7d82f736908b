/*
 * Checks how a hexagonal tile looks at the six angles of its grid: cell codes, letters, sizes,
 * offsets and pixels. init() sets the grid and the picture units, and hexTile() then builds a
 * finalized tile from a footprint given at angle 0, whose other angles the tests ask for. The
 * current package and the settings are reached through shared instances, so cleanup() puts their
 * defaults back. Tiles take the bitmap and the package as plain pointers, so both have to outlive
 * them.
 */
#include "knhextilerotation.h"
#include "knlogmanager.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "tilepicturefixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>

using Tile = KNTilePackageTile;
using namespace TilePictureFixture;

namespace {

// An angle's index is its number of 60 degree steps, and footprintSurvivesEveryAngle() counts on
// that.
const QList<int> kHexAngles = {Tile::ANGLE_0,   Tile::ANGLE_60,  Tile::ANGLE_120,
                               Tile::ANGLE_180, Tile::ANGLE_240, Tile::ANGLE_300};
// Picture pixels per unit of a tile's rectangle, so a cell of 20 by 24 is drawn 40 by 48.
const int kScale = 2;
// Rows of hexagons overlap by a quarter of the height, so a second row adds 18 to the first row's
// 24. Half a cell is 10 wide.
const QSize kCell(20, 24);

// Turning changes the order in which cells are met, so lists of codes are compared sorted.
QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

class TestHexRotation : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    PackageUnderTest* package = nullptr;
    std::unique_ptr<KNTilePackageBitmap> bitmap;

    // A hexagonal tile of the test package, finalized on a source of one colour.
    std::unique_ptr<Tile> hexTile(const QSize& cells, const QList<int>& codes, const QStringList& letters = {})
    {
        auto tile = std::make_unique<Tile>(package);
        tile->setBitmap(bitmap.get());
        // The footprint has to be in place before finalize(). A code of 0 stands for an empty
        // cell.
        tile->image(Tile::ANGLE_0)->setFootprint(cells, codes, letters);
        // QVERIFY cannot be used in a function that returns a value, so failure is passed on as
        // null for the caller to check.
        if (!tile->finalize())
            return nullptr;
        return tile;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        setCurrentGrid(kHex, kCell);
        setPictureUnits(kScale, 1.0f);
        package = new PackageUnderTest;
        // This package is not the current one, so setCurrentGrid() above has not changed its grid.
        setGrid(package, kHex);
        bitmap = plainBitmap(QSize(30, 30), Qt::darkCyan);
    }

    void cleanup()
    {
        bitmap.reset();
        delete package;
        package = nullptr;
        restoreDefaults();
        env.reset();
    }

    // A single cell keeps its place and its side bit moves one side clockwise per step.
    void singleCellSideCodes_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("code");
        // Code 3 is the centre bit 1 plus the side bit 2. One step moves 2 to 4 and leaves the
        // centre alone, giving 5; five steps move it to 64, giving 65.
        QTest::newRow("60") << int(Tile::ANGLE_60) << 5;
        QTest::newRow("120") << int(Tile::ANGLE_120) << 9;
        QTest::newRow("180") << int(Tile::ANGLE_180) << 17;
        QTest::newRow("240") << int(Tile::ANGLE_240) << 33;
        QTest::newRow("300") << int(Tile::ANGLE_300) << 65;
    }

    void singleCellSideCodes()
    {
        QFETCH(int, angle);
        QFETCH(int, code);
        auto tile = hexTile(QSize(1, 1), {3}, {"x"});
        QVERIFY(tile);
        KNTilePackageTileImage* image = tile->image(angle);
        QVERIFY(image);
        QCOMPARE(image->sizeInCells(), QSize(1, 1));
        QCOMPARE(image->codes(), QList<int>{code});
        QCOMPARE(image->letters(), QStringList{"x"});
        QCOMPARE(tile->rect(angle, false), QRect(0, 0, 20, 24));
        QCOMPARE(tile->pixmap(angle)->size(), QSize(40, 48));
        QCOMPARE(pixelAt(tile->pixmap(angle), 20, 24), QColor(Qt::darkCyan));
        // The corner of the rectangle lies outside the hexagon, so it must be transparent although
        // the source is opaque all over.
        QVERIFY(pixelAt(tile->pixmap(angle), 0, 0).alpha() == 0);
    }

    void advanceFlag_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("advanced");
        QTest::newRow("centre stays") << kHex << 1 << 3 << 1;
        // A hexagonal grid has the side bits 2 to 64 and a square one 2 to 16. The step after the
        // last bit goes back to 2, not to the centre bit 1.
        QTest::newRow("64 by one wraps") << kHex << 64 << 1 << 2;
        QTest::newRow("64 by two") << kHex << 64 << 2 << 4;
        QTest::newRow("full turn") << kHex << 8 << 6 << 8;
        QTest::newRow("no step") << kHex << 16 << 0 << 16;
        QTest::newRow("square wraps at 32") << kSquare << 16 << 1 << 2;
        QTest::newRow("square full turn") << kSquare << 4 << 4 << 4;
    }

    void advanceFlag()
    {
        QFETCH(int, grid);
        QFETCH(int, flag);
        QFETCH(int, steps);
        QFETCH(int, advanced);
        // advanceFlag() is static and takes the number of sides from the current package, so the
        // grid is set there and not on the test's own package.
        setGrid(currentPackage(), grid);
        QCOMPARE(Tile::advanceFlag(flag, steps), advanced);
    }

    void flagListsAndAngleSteps()
    {
        // 255 also contains 128, which is no side of a hexagon and is left out.
        QCOMPARE(Tile::flagsToList(255), QList<int>({1, 2, 4, 8, 16, 32, 64}));
        QCOMPARE(Tile::flagsToList(0x29), QList<int>({1, 8, 32}));
        QCOMPARE(Tile::gridAngleIndex(Tile::ANGLE_240), 4);
        // 90 degrees does not occur on a hexagonal grid. It gives 0, the same index as angle 0.
        QCOMPARE(Tile::gridAngleIndex(Tile::ANGLE_90), 0);
    }

    // Over the six angles a footprint keeps its cells, codes and letters: turning each code
    // on to a full turn gives the base codes back, and every cell of the footprint is opaque
    // in the picture while every empty one is transparent.
    void footprintSurvivesEveryAngle_data()
    {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("triangle") << QSize(2, 2) << QList<int>{3, 9, 33, 0};
        QTest::newRow("row of three") << QSize(3, 1) << QList<int>{3, 1, 65};
        QTest::newRow("shifted pair") << QSize(2, 2) << QList<int>{0, 17, 5, 0};
        QTest::newRow("seven cells") << QSize(3, 3) << QList<int>{0, 3, 5, 1, 1, 9, 0, 17, 33};
    }

    void footprintSurvivesEveryAngle()
    {
        QFETCH(QSize, cells);
        QFETCH(QList<int>, codes);
        QStringList letters;
        // Each filled cell gets a letter of its own, so a lost or doubled cell shows up. The
        // triangle's codes 3, 9, 33, 0 get a, b, c and an empty string.
        for (int i = 0; i < codes.size(); ++i)
            letters << (codes.at(i) ? QString(QChar('a' + i)) : QString());
        auto tile = hexTile(cells, codes, letters);
        QVERIFY(tile);

        QList<int> baseCodes;
        QStringList baseLetters;
        for (int i = 0; i < codes.size(); ++i) {
            if (codes.at(i)) {
                baseCodes << codes.at(i);
                baseLetters << letters.at(i);
            }
        }
        std::sort(baseLetters.begin(), baseLetters.end());

        for (int step = 0; step < kHexAngles.size(); ++step) {
            const int angle = kHexAngles.at(step);
            KNTilePackageTileImage* image = tile->image(angle);
            QVERIFY(image);
            QList<int> backToBase;
            QStringList found;
            const QSize size = image->sizeInCells();
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const int code = image->cellCode(x, y);
                    if (!code)
                        continue;
                    int turned = 0;
                    // Adds the steps missing from a full turn. At 120 degrees code 3 has become 9,
                    // and four more steps take its bit 8 through 16, 32 and 64 to 2, which gives 3
                    // again. The modulo turns the six steps of angle 0 into none.
                    for (int bit : Tile::flagsToList(code))
                        turned |= Tile::advanceFlag(bit, (6 - step) % 6);
                    backToBase << turned;
                    found << image->cellLetters(x, y);
                }
            }
            std::sort(found.begin(), found.end());
            QCOMPARE(sorted(backToBase), sorted(baseCodes));
            QCOMPARE(found, baseLetters);

            const QImage pixels = tile->pixmap(angle)->toImage();
            QCOMPARE(pixels.size(), tile->rect(angle, false).size() * kScale);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    // A padding cell of a row may lie beyond the picture.
                    const QPoint centre = (tile->cellOrigin(x, y) + QPoint(10, 12)) * kScale;
                    // The position is tested first, because pixelColor() gives no valid colour
                    // outside the image.
                    const bool opaque = pixels.rect().contains(centre) && pixels.pixelColor(centre).alpha() == 255;
                    QVERIFY2(opaque == (image->cellCode(x, y) != 0),
                             qPrintable(QStringLiteral("angle %1 cell %2,%3").arg(angle).arg(x).arg(y)));
                }
            }
        }
    }

    // A half turn of a row reverses it; each side bit moves three sides.
    void halfTurnOfARow()
    {
        auto tile = hexTile(QSize(3, 1), {3, 1, 9});
        QVERIFY(tile);
        KNTilePackageTileImage* image = tile->image(Tile::ANGLE_180);
        QCOMPARE(image->sizeInCells(), QSize(3, 1));
        // Reversed, the row reads 9, 1, 3. Three steps take bit 8 to 64 and bit 2 to 16, which
        // gives 65, 1, 17.
        QCOMPARE(image->codes(), QList<int>({65, 1, 17}));
        QCOMPARE(tile->rect(Tile::ANGLE_180, false), QRect(0, 0, 60, 24));
    }

    // A pair turned by 120 degrees starts its top row half a cell in: the image gets the
    // half-cell shift and its trimmed rectangle leaves that half cell out.
    void turnedPairGetsTheHalfCellShift()
    {
        auto tile = hexTile(QSize(2, 1), {3, 9});
        QVERIFY(tile);
        // The offset is set on the base image after finalize() and still has to show in the turned
        // one below.
        tile->image(Tile::ANGLE_0)->setOffset(QPoint(10, 10));
        KNTilePackageTileImage* image = tile->image(Tile::ANGLE_120);
        QCOMPARE(image->sizeInCells(), QSize(2, 2));
        // Two steps take 3 to 9, and 9 to 33, since bit 8 moves to 32.
        QCOMPARE(image->codes(), QList<int>({0, 9, 33, 0}));
        QVERIFY(image->layoutFlags() & KNTilePackageTileImage::LAYOUT_HALF_CELL_SHIFT);
        QCOMPARE(image->halfColumns(false), 4);
        // Four half columns of 10 make the width 40, and two rows make the height 24 + 18 = 42.
        QCOMPARE(tile->rect(Tile::ANGLE_120, false), QRect(0, 0, 40, 42));
        QCOMPARE(tile->trimmedRect(Tile::ANGLE_120, false), QRect(10, 0, 30, 42));
        // Turning (10, 10) by 120 degrees gives about (-13.66, 3.66), and the fractions are
        // dropped.
        QCOMPARE(image->offset(false), QPoint(-13, 3));
    }

    // The flips of a mirrored tile show once at every angle, as on a square grid: turned by
    // half a turn, the left-right flip puts the source's left half back on the left.
    void mirroredTileIsFlippedOnce_data()
    {
        QTest::addColumn<int>("mirror");
        QTest::addColumn<QColor>("left");
        // The source is red on the left and blue on the right. The half turn alone brings blue to
        // the left; the flip and the turn together cancel out, and red stays there.
        QTest::newRow("plain") << 0 << QColor(Qt::blue);
        QTest::newRow("mirrored") << int(Tile::MIRROR_HORIZONTAL) << QColor(Qt::red);
    }

    void mirroredTileIsFlippedOnce()
    {
        QFETCH(int, mirror);
        QFETCH(QColor, left);
        QPixmap halves(20, 24);
        halves.fill(Qt::red);
        {
            // The block ends the painter before the pixmap is copied below.
            QPainter painter(&halves);
            painter.fillRect(10, 0, 10, 24, Qt::blue);
        }
        bitmap->setPixmap(new QPixmap(halves));
        auto tile = std::make_unique<Tile>(package);
        tile->setBitmap(bitmap.get());
        tile->setMirror(mirror);
        tile->setFootprint(QSize(1, 1), {1});
        QVERIFY(tile->finalize());
        const QPixmap* turned = tile->pixmap(Tile::ANGLE_180);
        // The picture is 40 wide, so x 10 and x 30 lie in the middle of its two halves.
        QCOMPARE(pixelAt(turned, 10, 24), left);
        QCOMPARE(pixelAt(turned, 30, 24), QColor(left == QColor(Qt::red) ? Qt::blue : Qt::red));
    }

    void opaqueMargins()
    {
        QPixmap picture(10, 10);
        // A picture filled with this colour counts as having no opaque pixel, although its alpha
        // is 255. All four margins are then -1.
        picture.fill(QColor(255, 0, 1));
        QCOMPARE(KNHexTileRotation::opaqueMargins(picture), QMargins(-1, -1, -1, -1));
        {
            QPainter painter(&picture);
            painter.fillRect(3, 5, 1, 1, Qt::black);
        }
        QCOMPARE(KNHexTileRotation::opaqueMargins(picture), QMargins(3, 4, 6, 3));
    }

    void tileWithoutCellsHasAnEmptyTurn()
    {
        auto tile = hexTile(QSize(2, 1), {0, 0});
        QVERIFY(tile);
        KNTilePackageTileImage* image = tile->image(Tile::ANGLE_60);
        QVERIFY(image);
        QCOMPARE(image->codes().count(0), image->codes().size());
        // No picture, a null one and a transparent one are all accepted. The order keeps the pixel
        // from being read until the first two are ruled out.
        QVERIFY(!tile->pixmap(Tile::ANGLE_60) || tile->pixmap(Tile::ANGLE_60)->isNull()
                || tile->pixmap(Tile::ANGLE_60)->toImage().pixelColor(0, 0).alpha() == 0);
    }
};

QTEST_MAIN(TestHexRotation)
#include "tst_hexrotation.moc"
