/*
 * Tests the tile class of a package: its defaults, reset and copy, angle flags, rotation, options,
 * chains, finalizing, the image cache and the item list settings. Two packages matter here. A tile
 * is built with one, usually a local of the test declared before its tiles so that it outlives
 * them, while the static grid-angle functions and the group lookup read the current package of the
 * resource manager. That second one is shared, so init() builds a new environment and sets its
 * grid to square, and cleanup() sets it back before the environment goes. Table-driven tests take
 * their rows from the slot of the same name ending in _data.
 */
#include "knlogmanager.h"
#include "knressourcemanager.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackagedrawing.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QPixmap>
#include <QtTest>

#include <limits>

using Tile = KNTilePackageTile;

namespace {

// These numbers are written straight into a package's grid type. With the third one the tests
// expect no grid angles, no rotation and no base image.
const int kSquare = 1;
const int kHex = 2;
const int kUnknownGrid = 3;

// The grid of any package, the resource manager's current one included, as the config
// reader sets it.
void setGrid(KNTilePackage* package, int gridType)
{
    // The member is named through PackageUnderTest, where it is accessible, yet the pointer has
    // the type of a KNTilePackage member. That lets it be applied to a plain KNTilePackage such as
    // the current one, without casting it to a class it does not have.
    int KNTilePackage::*grid = &PackageUnderTest::m_gridType;
    package->*grid = gridType;
}

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

} // namespace

// Holds the environment in an optional so that it can be built and destroyed around each run. Qt
// Test calls init() and cleanup() for each data row too, so rows do not inherit a grid or a log
// from one another.
class TestTileModel : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        // The main log has to be in use before a test body runs, because several tests read
        // mainLogText() to check that a warning was written, or that none was.
        env.emplace().useMainLog();
        setGrid(currentPackage(), kSquare);
    }

    // Qt Test also calls this after a failed test, so a run that stopped with a hexagonal or
    // unknown grid still hands back a square one. The grid is restored first, while the
    // environment still exists.
    void cleanup()
    {
        setGrid(currentPackage(), kSquare);
        env.reset();
    }

    void newTileHasTheDefaults()
    {
        PackageUnderTest package;
        // The start colour is checked by range and not by value: opaque, with each channel below
        // 255. One tile would say little about a range, so the check is repeated on twenty.
        for (int i = 0; i < 20; ++i) {
            Tile tile(&package);
            QCOMPARE(tile.count(), -1);
            QCOMPARE(tile.level(), 1);
            QCOMPARE(tile.alpha(), 100);
            QCOMPARE(tile.tileCountValue(), 1);
            QCOMPARE(tile.validationType(), int(Tile::VALIDATION_BOARD_MAP));
            QCOMPARE(tile.kind(), int(Tile::TILE_NORMAL));
            QCOMPARE(tile.maskingMode(), int(Tile::MASKING_AUTO));
            QCOMPARE(tile.defaultOrientation(), int(Tile::ANGLE_0));
            QCOMPARE(tile.shadowSize(), 5);
            QCOMPARE(tile.customAngleBuilt(), -1);
            QCOMPARE(tile.adjustmentValues(), QList<int>({0, 0, 0, 0}));
            QCOMPARE(tile.initialBackgroundColour(), QColor(Qt::transparent));
            QVERIFY(tile.snapGrid() && tile.isUsable() && tile.displayable());
            QVERIFY(!tile.finalized() && !tile.isFreeRotation() && !tile.isFreeForm());
            // An empty QString and a null one compare equal, so both calls are needed to pin that
            // a new tile's category is empty but not null.
            QVERIFY(!tile.category().isNull() && tile.category().isEmpty());
            QCOMPARE(tile.package(), &package);
            const QColor colour = tile.colour();
            QCOMPARE(colour.alpha(), 255);
            QVERIFY(colour.red() < 255 && colour.green() < 255 && colour.blue() < 255);

            const KNTileItemListSettings* list = tile.itemListSettings();
            QVERIFY(list);
            // The settings lead back to the tile they belong to. Copy and reset must keep this
            // link right, and the tests for both check it again.
            QCOMPARE(list->tile(), &tile);
            QCOMPARE(list->scale(), 100);
            QCOMPARE(list->perRow(), 2);
            QCOMPARE(list->minimum(), 2);
            QCOMPARE(list->spacing(), QSize(2, 2));
            QCOMPARE(list->defaultRotation(), int(Tile::ANGLE_0));
            QVERIFY(list->displayCount() && !list->hasMiniatureColour() && !list->isUnique());
        }
    }

    // -1 means an unlimited count and is the only negative value kept as given. Other negatives
    // are raised to 0, so -5 is stored as 0 and not mistaken for unlimited, while 7 stays 7.
    void setCountKeepsUnlimited_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("unlimited") << -1 << -1;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("lowest int") << std::numeric_limits<int>::min() << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("positive") << 7 << 7;
    }

    void setCountKeepsUnlimited()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        PackageUnderTest package;
        Tile tile(&package);
        tile.setCount(given);
        QCOMPARE(tile.count(), stored);
    }

    // Properties get values other than their defaults first, since a reset that did nothing would
    // otherwise pass. The checks then fall into two groups: what returns to its default, and what
    // identifies or links the tile and must survive, namely guid, name, second rendering pass,
    // data, options and companion tile.
    void resetRestoresDefaultsAndKeepsIdentity()
    {
        PackageUnderTest package;
        Tile tile(&package);
        Tile option(&package);
        KNTilePackageBitmap bitmap;
        tile.setGuid(QStringLiteral("road"));
        tile.setName(QStringLiteral("Road"));
        tile.setSecondRenderingPass(QStringLiteral("*overlay"));
        tile.setData(QStringLiteral("river"), 2);
        tile.addOption(&option);
        tile.setCompanionTile(&option);
        tile.setLevel(4);
        tile.setAlpha(50);
        tile.setCount(3);
        tile.setBitmap(&bitmap);
        tile.setCategory(QStringLiteral("roads"));
        tile.setKind(Tile::TILE_TEXT);
        tile.setValidationType(Tile::VALIDATION_PER_PIXEL);
        tile.setAdjustmentValues({1, 2, 3, 4});
        tile.setAvailableAngles({Tile::ANGLE_90});
        tile.setCustomAngle(45);
        tile.image(Tile::ANGLE_0)->setOffset(QPoint(3, 3));
        tile.itemListSettings()->setScale(50);

        tile.reset();

        QCOMPARE(tile.level(), 1);
        QCOMPARE(tile.alpha(), 100);
        QCOMPARE(tile.count(), -1);
        QCOMPARE(tile.bitmap(), nullptr);
        // QString() compares equal to any empty string, so this line shows that "roads" is gone
        // but not whether the category is null.
        QCOMPARE(tile.category(), QString());
        QCOMPARE(tile.kind(), int(Tile::TILE_NORMAL));
        QCOMPARE(tile.validationType(), int(Tile::VALIDATION_BOARD_MAP));
        QCOMPARE(tile.adjustmentValues(), QList<int>({0, 0, 0, 0}));
        QVERIFY(tile.availableAngleList().isEmpty());
        QCOMPARE(tile.customAngle(), 0);
        QCOMPARE(tile.itemListSettings()->scale(), 100);
        // Whether reset() keeps the settings object or builds a new one, it must still point to
        // this tile.
        QCOMPARE(tile.itemListSettings()->tile(), &tile);
        // The cached images went with the reset: a fresh base image has no offset.
        QCOMPARE(tile.image(Tile::ANGLE_0)->offset(), QPoint(0, 0));

        QCOMPARE(tile.guid(), QStringLiteral("road"));
        QCOMPARE(tile.name(), QStringLiteral("Road"));
        QCOMPARE(tile.secondRenderingPass(), QStringLiteral("*overlay"));
        QCOMPARE(tile.dataValue(QStringLiteral("river")), QVariant(2));
        QCOMPARE(tile.options(), QList<Tile*>{&option});
        QCOMPARE(tile.companionTile(), &option);
    }

    // The source gets a distinct value for each property, so a field that copy() leaves out shows
    // up as a default on the target. The target keeps its own guid, kind, tile count value,
    // colour, custom angle and data; the rest of what is checked comes from the source.
    void copyTakesTheSectionPropertiesOnly()
    {
        PackageUnderTest package;
        KNTilePackageBitmap bitmap;
        KNTilePackageDrawing drawing;
        Tile source(&package);
        source.setGuid(QStringLiteral("template"));
        source.setKind(Tile::TILE_GENERATED);
        source.setTileCountValue(4);
        source.setName(QStringLiteral("Forest"));
        source.setCategory(QStringLiteral("land"));
        source.setLevel(3);
        source.setAlpha(70);
        source.setCount(12);
        source.setBitmap(&bitmap);
        source.setDrawing(&drawing);
        source.setAdjustmentValues({1, 2, 3, 4});
        source.setAvailableAngles({Tile::ANGLE_0, Tile::ANGLE_180});
        source.setMirror(Tile::MIRROR_VERTICAL);
        source.setFreeRotation(true);
        source.setValidationType(Tile::VALIDATION_NONE);
        source.setData(QStringLiteral("kept"), 1);
        source.setCustomAngle(30);
        source.itemListSettings()->setPerRow(5);
        source.itemListSettings()->addGroup(QStringLiteral("lake"));
        KNTilePackageTileImage* base = source.image(Tile::ANGLE_0);
        base->setOffset(QPoint(4, -2));
        // A footprint of 2 by 1 cells carries two codes and two letters, one for each cell.
        base->setFootprint(QSize(2, 1), {3, 5}, {QStringLiteral("a"), QStringLiteral("b")});
        base->setSourceRect(QRect(1, 2, 30, 40));
        source.setDestRect(QRect(5, 6, 70, 80));
        QCOMPARE(source.flags() & 1, 1);

        Tile target(&package);
        target.setGuid(QStringLiteral("forest"));
        // The start colour of a tile is not a fixed value, so it is remembered before the copy and
        // compared afterwards.
        const QColor colour = target.colour();
        target.setData(QStringLiteral("own"), 2);
        target.copy(&source);

        QCOMPARE(target.guid(), QStringLiteral("forest"));
        QCOMPARE(target.kind(), int(Tile::TILE_NORMAL));
        QCOMPARE(target.tileCountValue(), 1);
        QCOMPARE(target.colour(), colour);
        QCOMPARE(target.customAngle(), 0);
        QCOMPARE(target.dataValue(QStringLiteral("own")), QVariant(2));
        // Data entries are not merged: the target still has "own" and does not receive "kept" from
        // the source.
        QVERIFY(!target.dataValue(QStringLiteral("kept")).isValid());
        QCOMPARE(target.name(), QStringLiteral("Forest"));
        QCOMPARE(target.category(), QStringLiteral("land"));
        QCOMPARE(target.level(), 3);
        QCOMPARE(target.alpha(), 70);
        QCOMPARE(target.count(), 12);
        QCOMPARE(target.bitmap(), &bitmap);
        QCOMPARE(target.drawing(), &drawing);
        QCOMPARE(target.adjustmentValues(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(target.availableAngleList(), QList<int>({Tile::ANGLE_0, Tile::ANGLE_180}));
        QCOMPARE(target.mirror(), int(Tile::MIRROR_VERTICAL));
        QVERIFY(target.isFreeRotation());
        QCOMPARE(target.validationType(), int(Tile::VALIDATION_NONE));
        QCOMPARE(target.itemListSettings()->perRow(), 5);
        QCOMPARE(target.itemListSettings()->groups(), QStringList{QStringLiteral("lake")});
        // These two lines together show that the settings are copied by value. If both tiles
        // shared one settings object, it could point to only one of them and one line would fail.
        QCOMPARE(target.itemListSettings()->tile(), &target);
        QCOMPARE(source.itemListSettings()->tile(), &source);

        // Asking the target for its base image must give one that already carries the source's
        // offset, footprint and source rectangle.
        KNTilePackageTileImage* copied = target.image(Tile::ANGLE_0);
        QCOMPARE(copied->offset(), QPoint(4, -2));
        QCOMPARE(copied->sizeInCells(), QSize(2, 1));
        QCOMPARE(copied->codes(), QList<int>({3, 5}));
        QCOMPARE(copied->letters(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(copied->sourceRect(), QRect(1, 2, 30, 40));
        QCOMPARE(target.destRect(), QRect(5, 6, 70, 80));

        // A destination rectangle that was not set explicitly stays behind; so does the
        // constructor's copy of it.
        Tile plain(&package);
        // The rectangle is set on the image here, not through the tile's own setDestRect() as was
        // done for the source above. That difference decides whether it is copied.
        plain.image(Tile::ANGLE_0)->setDestRect(QRect(1, 1, 9, 9));
        Tile fromPlain(&package, &plain);
        QCOMPARE(fromPlain.destRect(), QRect());
        QCOMPARE(fromPlain.image(Tile::ANGLE_0)->sizeInCells(), QSize());
        QVERIFY(fromPlain.image(Tile::ANGLE_0)->codes().isEmpty());
    }

    // Each supported angle has its own bit, rising with the degrees from 1 for 0 degrees to 128
    // for 300. Other values give flag 0 and are not normalised: 360 does not become 0 degrees, nor
    // -90 become 270. Flag 0 turns back into 0 degrees, so the degrees alone do not tell an
    // unsupported angle from a real 0; the flag does.
    void angleFlagsAndDegrees_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("backToDegrees");
        QTest::newRow("0") << 0 << 1 << 0;
        QTest::newRow("60") << 60 << 2 << 60;
        QTest::newRow("90") << 90 << 4 << 90;
        QTest::newRow("120") << 120 << 8 << 120;
        QTest::newRow("180") << 180 << 16 << 180;
        QTest::newRow("240") << 240 << 32 << 240;
        QTest::newRow("270") << 270 << 64 << 270;
        QTest::newRow("300") << 300 << 128 << 300;
        QTest::newRow("45") << 45 << 0 << 0;
        QTest::newRow("360") << 360 << 0 << 0;
        QTest::newRow("-90") << -90 << 0 << 0;
    }

    void angleFlagsAndDegrees()
    {
        QFETCH(int, degrees);
        QFETCH(int, flag);
        QFETCH(int, backToDegrees);
        QCOMPARE(Tile::angleFlag(degrees), flag);
        QCOMPARE(Tile::angleDegrees(flag), backToDegrees);
    }

    void angleDegreesOfOtherFlags()
    {
        QCOMPARE(Tile::angleDegrees(Tile::ANGLE_CUSTOM), 0);
        // 3 is the flags of 0 and 60 degrees combined. A combination is not a single angle, so the
        // answer is 0, not one of the two.
        QCOMPARE(Tile::angleDegrees(3), 0);
        QCOMPARE(Tile::angleDegrees(0), 0);
    }

    // Square angles are the multiples of 90 degrees and hexagonal ones the multiples of 60, so 0
    // and 180 belong to both. The free flag 256 also passes both checks, while 0, which is no
    // angle at all, passes neither.
    void squareAndHexAngles_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("square");
        QTest::addColumn<bool>("hex");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("0") << 1 << true << true;
        QTest::newRow("60") << 2 << false << true;
        QTest::newRow("90") << 4 << true << false;
        QTest::newRow("120") << 8 << false << true;
        QTest::newRow("180") << 16 << true << true;
        QTest::newRow("240") << 32 << false << true;
        QTest::newRow("270") << 64 << true << false;
        QTest::newRow("300") << 128 << false << true;
        QTest::newRow("free") << 256 << true << true;
    }

    void squareAndHexAngles()
    {
        QFETCH(int, flag);
        QFETCH(bool, square);
        QFETCH(bool, hex);
        QCOMPARE(Tile::isSquareAngle(flag), square);
        QCOMPARE(Tile::isHexAngle(flag), hex);
    }

    void gridAnglesOfTheCurrentPackage_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QList<int>>("angles");
        QTest::newRow("square") << kSquare << QList<int>{1, 4, 16, 64};
        QTest::newRow("hex") << kHex << QList<int>{1, 2, 8, 16, 32, 128};
        QTest::newRow("unknown") << kUnknownGrid << QList<int>{};
    }

    void gridAnglesOfTheCurrentPackage()
    {
        QFETCH(int, grid);
        QFETCH(QList<int>, angles);
        // gridAngles() and isGridAngle() are static and take no package, so the grid has to be
        // changed on the current package; setting it on a local one would have no effect here.
        setGrid(currentPackage(), grid);
        QCOMPARE(Tile::gridAngles(), angles);
        // The loop ties the two functions together: a flag is a grid angle exactly when it is in
        // the list. 256 is in none of the three lists, so it is refused here although
        // isSquareAngle() and isHexAngle() both accept it.
        for (int flag : {1, 2, 4, 8, 16, 32, 64, 128, 256})
            QCOMPARE(Tile::isGridAngle(flag), angles.contains(flag));
    }

    // The given angles are first filtered by the tile's own grid and sorted. If nothing is left,
    // the grid angles of the current package are taken instead, again only those the tile's own
    // grid accepts. The list can therefore still end up empty when the current grid is unknown.
    void fitAvailableAngles_data()
    {
        QTest::addColumn<int>("ownGrid");
        QTest::addColumn<int>("currentGrid");
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("fitted");
        QTest::newRow("square keeps its angles, sorted") << kSquare << kSquare << QList<int>{64, 1, 16} << QList<int>{1, 16, 64};
        QTest::newRow("square drops hex angles") << kSquare << kSquare << QList<int>{2, 4, 8} << QList<int>{4};
        // 2 and 8 are both hexagonal angles, so the filter empties the list and the four square
        // angles of the current package step in.
        QTest::newRow("square without any left") << kSquare << kSquare << QList<int>{2, 8} << QList<int>{1, 4, 16, 64};
        QTest::newRow("hex of nothing") << kHex << kHex << QList<int>{} << QList<int>{1, 2, 8, 16, 32, 128};
        QTest::newRow("hex drops square angles") << kHex << kHex << QList<int>{4, 2, 64} << QList<int>{2};
        // The two grids differ here. The empty list falls back to the current square angles 1, 4,
        // 16 and 64, of which a hexagonal tile accepts only 1 and 16.
        QTest::newRow("hex tile, square current") << kHex << kSquare << QList<int>{} << QList<int>{1, 16};
        // With an unknown own grid there is nothing to filter by, so 8, 2 and 4 are kept and
        // merely sorted.
        QTest::newRow("unknown own grid keeps all") << kUnknownGrid << kSquare << QList<int>{8, 2, 4} << QList<int>{2, 4, 8};
        QTest::newRow("no grid angles at all") << kSquare << kUnknownGrid << QList<int>{} << QList<int>{};
        QTest::newRow("nothing fits, no grid angles") << kSquare << kUnknownGrid << QList<int>{2} << QList<int>{};
    }

    void fitAvailableAngles()
    {
        QFETCH(int, ownGrid);
        QFETCH(int, currentGrid);
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, fitted);
        PackageUnderTest package;
        // The tile's own package and the current one are set apart on purpose: the first filters
        // the angles, the second supplies the fallback. gridType() at the end must report the
        // first.
        setGrid(&package, ownGrid);
        setGrid(currentPackage(), currentGrid);
        Tile tile(&package);
        tile.setAvailableAngles(given);
        tile.fitAvailableAngles();
        QCOMPARE(tile.availableAngleList(), fitted);
        QCOMPARE(tile.gridType(), ownGrid);
    }

    // nextAngle() walks the available list as a ring, while initialAngle() prefers the default
    // orientation. In the third row the list is 4 and 16: 2 is not in it, so the next angle is 1,
    // though 1 is not in it either, and default 1 gives way to the first entry, 4. Without a list
    // the default orientation, 64, is used as it is.
    void nextAndInitialAngle_data()
    {
        QTest::addColumn<QList<int>>("available");
        QTest::addColumn<int>("defaultOrientation");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("initial");
        QTest::newRow("steps on") << QList<int>{1, 4, 16, 64} << 1 << 4 << 16 << 1;
        QTest::newRow("last wraps to first") << QList<int>{1, 4, 16, 64} << 16 << 64 << 1 << 16;
        QTest::newRow("unavailable gives 0 degrees") << QList<int>{4, 16} << 1 << 2 << 1 << 4;
        QTest::newRow("single angle stays") << QList<int>{16} << 16 << 16 << 16 << 16;
        QTest::newRow("no list") << QList<int>{} << 64 << 1 << 1 << 64;
    }

    void nextAndInitialAngle()
    {
        QFETCH(QList<int>, available);
        QFETCH(int, defaultOrientation);
        QFETCH(int, from);
        QFETCH(int, next);
        QFETCH(int, initial);
        PackageUnderTest package;
        Tile tile(&package);
        tile.setAvailableAngles(available);
        tile.setDefaultOrientation(defaultOrientation);
        QCOMPARE(tile.nextAngle(from), next);
        QCOMPARE(tile.initialAngle(), initial);
    }

    // A point (x, y) turns into (x cos a - y sin a, x sin a + y cos a), so (10, 3) at 90 degrees
    // becomes (-3, 10). An angle that the tile's grid does not know, or an unknown grid, gives (0,
    // 0), even for 0 degrees.
    void rotatePoint_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QPoint>("turned");
        QTest::newRow("square 0") << kSquare << 1 << QPoint(10, 3);
        QTest::newRow("square 90") << kSquare << 4 << QPoint(-3, 10);
        QTest::newRow("square 180") << kSquare << 16 << QPoint(-10, -3);
        QTest::newRow("square 270") << kSquare << 64 << QPoint(3, -10);
        QTest::newRow("square 60") << kSquare << 2 << QPoint(0, 0);
        QTest::newRow("hex 0") << kHex << 1 << QPoint(10, 3);
        // 10 cos 60 - 3 sin 60 = 2.40; 3 cos 60 + 10 sin 60 = 10.16
        QTest::newRow("hex 60") << kHex << 2 << QPoint(2, 10);
        QTest::newRow("hex 180") << kHex << 16 << QPoint(-10, -3);
        QTest::newRow("unknown grid") << kUnknownGrid << 1 << QPoint(0, 0);
    }

    // The same point (10, 3) is used for all rows. The 60 degree result, 2.40 and 10.16, becomes
    // (2, 10) by rounding as well as by truncation, so these rows do not settle which of the two
    // is used.
    void rotatePoint()
    {
        QFETCH(int, grid);
        QFETCH(int, flag);
        QFETCH(QPoint, turned);
        PackageUnderTest package;
        setGrid(&package, grid);
        Tile tile(&package);
        QCOMPARE(tile.rotatePoint(flag, QPoint(10, 3)), turned);
    }

    void optionsStepThroughTheOriginalsList()
    {
        PackageUnderTest package;
        KNTilePackageBitmap bitmap;
        Tile tile(&package);
        tile.setBitmap(&bitmap);
        Tile optionA(&package);
        Tile optionB(&package);
        // The link back to the original is what lets an option step through the list held by that
        // tile, as is checked further down. addOption() is a separate step for the other
        // direction.
        optionA.setOriginalTile(&tile);
        optionB.setOriginalTile(&tile);
        // addOption() returns whether the option was already listed. The first two calls therefore
        // give false although they add something, and the third gives true and leaves the count at
        // 2.
        QVERIFY(!tile.addOption(&optionA));
        QVERIFY(!tile.addOption(&optionB));
        QVERIFY(tile.addOption(&optionA));
        QCOMPARE(tile.linkedTileCount(), 2);

        // Before finalize nothing is current: the first option follows.
        QCOMPARE(tile.nextOption(), &optionA);

        // finalize() puts the tile itself at the front of its options and makes it the current
        // one. The list grows from two entries to three, and stepping goes on to optionA, then
        // optionB, then wraps round to the tile.
        QVERIFY(tile.finalize());
        QCOMPARE(tile.options(), QList<Tile*>({&tile, &optionA, &optionB}));
        QCOMPARE(tile.currentOption(false), &tile);
        QCOMPARE(tile.nextOption(), &optionA);
        QCOMPARE(tile.nextOption(), &optionB);
        QCOMPARE(tile.nextOption(), &tile);
        // An option tile steps the list of its original.
        QCOMPARE(optionA.nextOption(), &optionA);
        // The position is kept with the original tile, so a step made through optionA is visible
        // here. Passing true asks for the tile itself, whatever the current option is.
        QCOMPARE(tile.currentOption(false), &optionA);
        QCOMPARE(tile.currentOption(true), &tile);

        // Finalized again, the tile is still listed once.
        QVERIFY(tile.finalize());
        QCOMPARE(tile.linkedTileCount(), 3);
    }

    // With a count of 10 and chains of 2 and 3, five pieces are chained and 10 - 5 = 5 are not.
    // The component chain of 5 is listed apart and left out of the sum, and adding toBridge a
    // second time changes nothing.
    void chainSums()
    {
        PackageUnderTest package;
        Tile road(&package);
        Tile bridge(&package);
        Tile river(&package);
        Tile pieces(&package);
        road.setGuid(QStringLiteral("road"));
        road.setCount(10);
        // Without any chain the unchained count is 0, not the full count of 10.
        QCOMPARE(road.unchainedCount(), 0);

        KNTilePackageChain toBridge(&package, &road, &bridge, 2);
        KNTilePackageChain toRiver(&package, &river, &road, 3);
        KNTilePackageChain component(&package, &road, &pieces, 5);
        // The type must be set before addChain(), because it decides which of the two lists the
        // chain goes into.
        component.setType(2);
        road.addChain(&toBridge);
        road.addChain(&toRiver);
        road.addChain(&component);
        road.addChain(&toBridge);
        QCOMPARE(road.chains(), QList<KNTilePackageChain*>({&toBridge, &toRiver}));
        QCOMPARE(road.componentChains(), QList<KNTilePackageChain*>{&component});

        QCOMPARE(road.chainedCount(), 5);
        QCOMPARE(road.unchainedCount(), 5);
        road.setCount(-1);
        // An unlimited count is not treated specially: -1 enters the subtraction as a plain
        // number, giving -1 - 5 = -6.
        QCOMPARE(road.unchainedCount(), -6);
        // The road is the first tile of one chain and the second of the other. chainedTiles()
        // returns the opposite end in both cases.
        QCOMPARE(road.chainedTiles(), QList<Tile*>({&bridge, &river}));
        QCOMPARE(road.chainTo(&river), &toRiver);
        QCOMPARE(road.chainTo(&pieces), nullptr);

        river.setUsable(false);
        // Dropping the chain to the river takes its 3 out of the sum, which leaves 2. Chains are
        // not dropped by setUsable() itself in this sequence; the call here does it.
        road.dropChainsToUnusableTiles();
        QCOMPARE(road.chains(), QList<KNTilePackageChain*>{&toBridge});
        QCOMPARE(road.chainedCount(), 2);
        QVERIFY(env->mainLogText().isEmpty());
    }

    // Two chains of 2147483647 add up to 4294967294, which an int cannot hold, so the sum is kept
    // at the largest int. The unchained count is worked out from the kept value: 5 - 2147483647 =
    // -2147483642.
    void chainSumsStayWithinInt()
    {
        PackageUnderTest package;
        Tile castle(&package);
        Tile wall(&package);
        Tile tower(&package);
        castle.setGuid(QStringLiteral("castle"));
        castle.setCount(5);
        const int most = std::numeric_limits<int>::max();
        KNTilePackageChain first(&package, &castle, &wall, most);
        KNTilePackageChain second(&package, &castle, &tower, most);
        castle.addChain(&first);
        castle.addChain(&second);

        QCOMPARE(castle.chainedCount(), most);
        QCOMPARE(castle.chainedCount(), most);
        QCOMPARE(castle.unchainedCount(), 5 - most);
        const QString log = env->mainLogText();
        // The sum was asked for three times by now, once inside unchainedCount() or directly, yet
        // the warning may appear only once for the tile.
        QCOMPARE(log.count(QStringLiteral("[W0003]")), 1);
        QVERIFY(log.contains(QStringLiteral("Tile (GUID = castle), chained count 4294967294 kept at 2147483647")));

        // Far below zero the sum is kept at the lowest int, and the unlimited count less it
        // still fits.
        KNTilePackageChain below(&package, &wall, &castle, std::numeric_limits<int>::min());
        KNTilePackageChain further(&package, &wall, &tower, -5);
        wall.addChain(&below);
        wall.addChain(&further);
        wall.setCount(-1);
        QCOMPARE(wall.chainedCount(), std::numeric_limits<int>::min());
        // The arithmetic just fits: -1 - (-2147483648) = 2147483647, the largest int. Any count of
        // 0 or more would go past it.
        QCOMPARE(wall.unchainedCount(), most);
    }

    void finalizeReplacesAMissingBitmap()
    {
        // The built-in transparent picture stands in for a missing bitmap.
        PackageUnderTest package;
        Tile tile(&package);
        tile.setGuid(QStringLiteral("meadow"));
        tile.setAvailableAngles({Tile::ANGLE_60, Tile::ANGLE_120});

        QVERIFY(tile.finalize());
        QVERIFY(tile.finalized());
        QVERIFY(tile.bitmap());
        QCOMPARE(tile.bitmap(), package.resolveBitmap(QStringLiteral("{INTERNAL}:/Korvane/Transparent"), false, nullptr));
        QVERIFY(tile.bitmap()->pixmap() && !tile.bitmap()->pixmap()->isNull());
        // Neither 60 nor 120 degrees exists on a square grid, so finalize() ends with the four
        // square angles, the same result as fitAvailableAngles() gives for such a list.
        QCOMPARE(tile.availableAngleList(), QList<int>({1, 4, 16, 64}));
        QVERIFY(env->mainLogText().contains(
            QStringLiteral("[W0013] Tile (GUID = meadow), finalize : BITMAP was NULL, replaced by a transparent one!")));
    }

    void finalizeFailures()
    {
        // No base image on an unknown grid: false and nothing logged.
        KNLogManager::instance()->clear();
        PackageUnderTest odd;
        setGrid(&odd, kUnknownGrid);
        KNTilePackageBitmap bitmap;
        Tile oddTile(&odd);
        // With a bitmap in place, the missing-bitmap warning cannot be written, and the failure
        // can only come from the base image.
        oddTile.setBitmap(&bitmap);
        QVERIFY(!oddTile.finalize());
        QVERIFY(!oddTile.finalized());
        QCOMPARE(oddTile.image(Tile::ANGLE_0), nullptr);
        QVERIFY(env->mainLogText().isEmpty());
    }

    // Unrecognised and empty texts both give 0, a value that none of the three known names maps
    // to, so a caller can tell them from a valid type.
    void validationTypeFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("none") << "none" << 1;
        QTest::newRow("board_map") << "board_map" << 2;
        QTest::newRow("per_pixel") << "per_pixel" << 3;
        QTest::newRow("unknown") << "pixel" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void validationTypeFromString()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QCOMPARE(Tile::validationTypeFromString(text), type);
    }

    void adjustmentValuesTakeFourInts()
    {
        PackageUnderTest package;
        Tile tile(&package);
        QVERIFY(tile.setAdjustmentValues({5, 0, 5, 10}));
        // Lists that do not hold exactly four values are refused as a whole. The earlier values
        // stay in place, as the comparisons below show.
        QVERIFY(!tile.setAdjustmentValues({1, 2, 3}));
        QVERIFY(!tile.setAdjustmentValues({1, 2, 3, 4, 5}));
        QCOMPARE(tile.adjustmentValues(), QList<int>({5, 0, 5, 10}));
        QCOMPARE(tile.adjustmentLimits(), QList<int>({5, 0, 5, 10}));
    }

    void imageCacheHoldsTheBaseImage()
    {
        PackageUnderTest package;
        Tile tile(&package);
        // The base image is made on first request and then kept: the call without an angle returns
        // the same pointer. The second argument ends up on the tile as its custom angle.
        KNTilePackageTileImage* base = tile.image(Tile::ANGLE_0, 40);
        QVERIFY(base);
        QCOMPARE(base->angleFlag(), int(Tile::ANGLE_0));
        QCOMPARE(base->tile(), &tile);
        QCOMPARE(tile.image(Tile::ANGLE_0), base);
        QCOMPARE(tile.customAngle(), 40);
        // QSize() is the invalid size (-1, -1), which marks an image whose footprint has not been
        // set, as opposed to one that covers no cells.
        QCOMPARE(base->sizeInCells(), QSize());

        // Missing codes and letters are filled up to one per cell: 2 times 2 cells give four codes
        // of 1 and four empty letters.
        base->setFootprint(QSize(2, 2), {}, {});
        QCOMPARE(base->codes(), QList<int>({1, 1, 1, 1}));
        QCOMPARE(base->letters(), QStringList({QString(), QString(), QString(), QString()}));
    }

    void itemListSettingsOfTheTile()
    {
        PackageUnderTest package;
        Tile tile(&package);
        tile.setName(QStringLiteral("Lake"));
        KNTileItemListSettings* list = tile.itemListSettings();
        // While no miniature text is set, the tile's name is shown in its place; a text of its own
        // then takes priority.
        QCOMPARE(list->miniatureText(), QStringLiteral("Lake"));
        list->setMiniatureText(QStringLiteral("L"));
        QCOMPARE(list->miniatureText(), QStringLiteral("L"));

        // Group guids are looked up in the current package; unknown ones are skipped.
        QMap<QString, Tile*> KNTilePackage::*tiles = &PackageUnderTest::tileMap;
        Tile shore(&package);
        Tile island(&package);
        (currentPackage()->*tiles).insert(QStringLiteral("shore"), &shore);
        (currentPackage()->*tiles).insert(QStringLiteral("island"), &island);
        list->setGroupList({QStringLiteral("island"), QStringLiteral("gone")});
        list->addGroup(QStringLiteral("shore"));
        // The result is fetched and both entries are removed before anything is compared. A
        // failing QCOMPARE returns from the test at once, and the current package would then keep
        // pointers to tiles on this stack.
        const QList<Tile*> group = list->groupTiles();
        (currentPackage()->*tiles).remove(QStringLiteral("shore"));
        (currentPackage()->*tiles).remove(QStringLiteral("island"));
        QCOMPARE(group, QList<Tile*>({&island, &shore}));
        // The unknown guid "gone" is skipped only when tiles are looked up. It stays in the stored
        // list, so three guids remain for two tiles.
        QCOMPARE(list->groups().size(), 3);
    }
};

// QPixmap needs a GUI application object, which this macro creates before it runs the tests. The
// .moc include has to come after the class, because a class with Q_OBJECT defined in a .cpp file
// gets its meta-object code from there.
QTEST_MAIN(TestTileModel)
#include "tst_tilemodel.moc"
