/*
 * Compares tile pictures made in a batch by KNTilePicturePreparer with those that equal tiles make
 * one by one. The comparing tests build two sets of tiles from the same looks, finalize one set
 * tile by tile and the other in a single call, have the turned pictures of the second set
 * prepared, and then ask both sets for the same angles. All tiles are handed raw pointers to the
 * package and mostly to the bitmap that init() makes, so they must be gone before cleanup() runs.
 * The last test follows a batch that fails halfway, through the returned tile, the state of the
 * tiles and the log.
 */
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntilepicturepreparer.h"
#include "tilepicturefixture.h"
#include "velmoratest.h"

#include <QtTest>

#include <memory>
#include <vector>

using Tile = KNTilePackageTile;
using namespace TilePictureFixture;

namespace {

// Both lists hold ANGLE_0, so the unturned picture is compared along with the turned ones.
const QList<int> kSquareAngles = {Tile::ANGLE_0, Tile::ANGLE_90, Tile::ANGLE_180, Tile::ANGLE_270};
const QList<int> kHexAngles = {Tile::ANGLE_0,   Tile::ANGLE_60,  Tile::ANGLE_120,
                               Tile::ANGLE_180, Tile::ANGLE_240, Tile::ANGLE_300};

// Footprints of one to three cells, one with an empty cell, so that masks cut and turns move.
const QList<QSize> kFootprints = {QSize(1, 1), QSize(2, 1), QSize(1, 2), QSize(3, 1), QSize(2, 2)};

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no package,
// bitmap or log carries over from one row to the next.
class TestTilePicturePreparer : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString logPath;
    // Owned by hand: init() creates it and cleanup() deletes it, after the tiles that point to it
    // have gone out of scope with their test.
    PackageUnderTest* package = nullptr;
    // Shared by the tiles of a test through a raw pointer, which is what lets several tiles draw
    // the same picture.
    std::unique_ptr<KNTilePackageBitmap> bitmap;

    // The settings in which tiles vary. The tests fill it by position, as in {mirror, corners,
    // masking}, so the order of the members must stay.
    struct Look
    {
        int mirror = 0;
        // Goes to setRoundedCorners(): the rows use 0 for no cut, 1 for rounded and 2 for elliptic
        // corners.
        int corners = 0;
        int masking = Tile::MASKING_AUTO;
    };

    // Returns the tile not yet finalized, so that the caller can choose between finalizing it
    // alone and in a batch. The codes run row by row, one for each cell.
    std::unique_ptr<Tile> makeTile(const QSize& cells, const QList<int>& codes, const Look& look)
    {
        auto tile = std::make_unique<Tile>(package);
        tile->setBitmap(bitmap.get());
        tile->setFootprint(cells, codes);
        tile->setMirror(look.mirror);
        tile->setRoundedCorners(look.corners);
        tile->setCornerSize(QSize(6, 6));
        tile->setMaskingMode(look.masking);
        return tile;
    }

    // Makes one tile per entry of kFootprints, in that order, so index i stands for the same
    // footprint in any two sets made here.
    std::vector<std::unique_ptr<Tile>> makeTiles(const Look& look)
    {
        std::vector<std::unique_ptr<Tile>> tiles;
        for (const QSize& cells : kFootprints) {
            QList<int> codes(cells.width() * cells.height(), 1);
            // Only the 2 x 2 footprint has four cells; its codes become 1 0 / 1 1, which leaves
            // the top right cell empty.
            if (codes.size() == 4)
                codes[1] = 0;
            tiles.push_back(makeTile(cells, codes, look));
        }
        return tiles;
    }

    // Tiles of one footprint and one picture, each with its own look.
    std::vector<std::unique_ptr<Tile>> makeLooks(const QList<Look>& looks)
    {
        std::vector<std::unique_ptr<Tile>> tiles;
        for (const Look& look : looks)
            tiles.push_back(makeTile(QSize(2, 2), {1, 0, 1, 1}, look));
        return tiles;
    }

    // The vector keeps the ownership, so the list is good only as long as the vector lives.
    static QList<Tile*> listed(const std::vector<std::unique_ptr<Tile>>& tiles)
    {
        QList<Tile*> list;
        for (const auto& tile : tiles)
            list << tile.get();
        return list;
    }

private Q_SLOTS:
    void init()
    {
        logPath = env.emplace().useMainLog();
        setPictureUnits(2.0f, 1.0f);
        package = new PackageUnderTest;
        // One colour per cell makes a wrong turn or flip visible in the pixels. The source is 51 x
        // 38 pixels, which fits none of the square footprints, so the pictures have to be scaled
        // as well.
        bitmap = cellBitmap(QSize(3, 2), QSize(17, 19));
    }

    // Runs after a failed test too. It undoes init() with the environment going last.
    void cleanup()
    {
        bitmap.reset();
        delete package;
        package = nullptr;
        restoreDefaults();
        env.reset();
    }

    // Tiles made together on the thread pools get, at every angle, the very pictures (format
    // and pixels), rectangles and footprints that tiles made one by one get; so do tiles whose
    // turned pictures a board prepared ahead of its placements.
    void preparedTogetherAsOneByOne_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<int>("corners");
        QTest::addColumn<int>("masking");
        // Chooses prepareAhead() with a list of placements over prepare() with tiles and angles.
        QTest::addColumn<bool>("ahead");
        QTest::newRow("square") << kSquare << 0 << 0 << int(Tile::MASKING_AUTO) << false;
        QTest::newRow("square, mirrored, rounded") << kSquare << int(Tile::MIRROR_HORIZONTAL) << 1
                                                   << int(Tile::MASKING_AUTO) << false;
        QTest::newRow("hexagonal") << kHex << 0 << 0 << int(Tile::MASKING_AUTO) << false;
        QTest::newRow("hexagonal, mirrored, elliptic") << kHex << int(Tile::MIRROR_VERTICAL) << 2
                                                       << int(Tile::MASKING_AUTO) << false;
        QTest::newRow("hexagonal, unmasked") << kHex << 0 << 0 << int(Tile::MASKING_NONE) << false;
        QTest::newRow("square, ahead of placements") << kSquare << 0 << 1 << int(Tile::MASKING_AUTO) << true;
        QTest::newRow("hexagonal, ahead of placements") << kHex << int(Tile::MIRROR_HORIZONTAL) << 0
                                                        << int(Tile::MASKING_AUTO) << true;
    }

    void preparedTogetherAsOneByOne()
    {
        QFETCH(int, grid);
        QFETCH(int, mirror);
        QFETCH(int, corners);
        QFETCH(int, masking);
        QFETCH(bool, ahead);
        setCurrentGrid(grid, grid == kHex ? QSize(50, 58) : QSize(20, 20));
        // The grid is set for the package as well as for the current settings, before the first
        // tile is made.
        setGrid(package, grid);
        const QList<int> angles = grid == kHex ? kHexAngles : kSquareAngles;
        const Look look{mirror, corners, masking};

        const auto alone = makeTiles(look);
        for (const auto& tile : alone)
            QVERIFY(tile->finalize());
        const auto together = makeTiles(look);
        // A null result means that no tile failed; otherwise the failing tile is returned, as
        // finalizeStopsAtTheFirstFailure() shows.
        QCOMPARE(KNTilePicturePreparer::finalize(listed(together)), nullptr);
        if (ahead) {
            // As a board's lines ask: angles repeated, in any order, the free angle among them.
            QList<QPair<Tile*, int>> placements;
            for (const auto& tile : together) {
                // A square tile asks for 270, free, 180, free, 90, free, 0, free and then 270
                // again: nine placements for four fixed angles.
                for (auto angle = angles.crbegin(); angle != angles.crend(); ++angle)
                    placements << qMakePair(tile.get(), *angle) << qMakePair(tile.get(), int(Tile::ANGLE_CUSTOM));
                placements << qMakePair(tile.get(), angles.last());
            }
            KNTilePicturePreparer::prepareAhead(placements);
        } else {
            KNTilePicturePreparer::prepare(listed(together), angles);
        }

        for (size_t i = 0; i < alone.size(); ++i) {
            QVERIFY(together.at(i)->finalized());
            for (int angle : angles) {
                const QByteArray where = QByteArray::number(qulonglong(i)) + " at angle " + QByteArray::number(angle);
                // Only the tiles of the batch went through a prepare call; the lone tile is asked
                // for its picture directly.
                const QPixmap* expected = alone.at(i)->pixmap(angle);
                const QPixmap* made = together.at(i)->pixmap(angle);
                QVERIFY2(expected && made, where);
                QVERIFY2(!made->isNull(), where);
                QCOMPARE(made->toImage().format(), expected->toImage().format());
                QVERIFY2(pixelsOf(made->toImage()) == pixelsOf(expected->toImage()), where);
                QCOMPARE(together.at(i)->rect(angle, true), alone.at(i)->rect(angle, true));
                QCOMPARE(together.at(i)->tileSize(angle), alone.at(i)->tileSize(angle));
                QCOMPARE(together.at(i)->image(angle)->codes(), alone.at(i)->image(angle)->codes());
            }
        }
    }

    // Tiles drawing the same picture into the same footprint, made together, each keep their
    // own mirror, mask and corners: one tile's cut or flip never shows in another's picture.
    void tilesSharingAPictureKeepTheirOwnLooks_data()
    {
        QTest::addColumn<int>("grid");
        QTest::newRow("square") << kSquare;
        QTest::newRow("hexagonal") << kHex;
    }

    void tilesSharingAPictureKeepTheirOwnLooks()
    {
        QFETCH(int, grid);
        setCurrentGrid(grid, grid == kHex ? QSize(50, 58) : QSize(20, 20));
        setGrid(package, grid);
        const QList<int> angles = grid == kHex ? kHexAngles : kSquareAngles;
        // The first and the last look are equal, with the mirrored, masked and cut ones between
        // them, so a change leaking through a shared picture would show as a difference between
        // tiles 0 and 5.
        const QList<Look> looks = {{0, 0, Tile::MASKING_NONE},
                                   {0, 0, Tile::MASKING_AUTO},
                                   {Tile::MIRROR_HORIZONTAL, 0, Tile::MASKING_NONE},
                                   {0, 1, Tile::MASKING_NONE},
                                   {Tile::MIRROR_VERTICAL, 2, Tile::MASKING_AUTO},
                                   {0, 0, Tile::MASKING_NONE}};

        const auto alone = makeLooks(looks);
        for (const auto& tile : alone)
            QVERIFY(tile->finalize());
        const auto together = makeLooks(looks);
        QCOMPARE(KNTilePicturePreparer::finalize(listed(together)), nullptr);
        // Preparing follows finalizing, as in the other comparison, and takes the tiles that the
        // batch has just finished.
        KNTilePicturePreparer::prepare(listed(together), angles);

        for (size_t i = 0; i < alone.size(); ++i) {
            for (int angle : angles) {
                const QByteArray where = QByteArray::number(qulonglong(i)) + " at angle " + QByteArray::number(angle);
                const QPixmap* expected = alone.at(i)->pixmap(angle);
                const QPixmap* made = together.at(i)->pixmap(angle);
                QVERIFY2(expected && made && !made->isNull(), where);
                QCOMPARE(made->toImage().format(), expected->toImage().format());
                QVERIFY2(pixelsOf(made->toImage()) == pixelsOf(expected->toImage()), where);
            }
        }
        // The looks differ where they should: the masked tile lost its empty cell.
        QVERIFY(pixelsOf(together.at(0)->pixmap(Tile::ANGLE_0)->toImage())
                != pixelsOf(together.at(1)->pixmap(Tile::ANGLE_0)->toImage()));
        QVERIFY(pixelsOf(together.at(0)->pixmap(Tile::ANGLE_0)->toImage())
                == pixelsOf(together.at(5)->pixmap(Tile::ANGLE_0)->toImage()));
    }

    // The log reads as if the tiles were finalized one after another, and the first tile that
    // cannot be finalized ends the work: the tiles after it are not begun.
    void finalizeStopsAtTheFirstFailure()
    {
        setPictureUnits(1.0f, 1.0f);
        // At picture scale 1 the 64 x 64 cells of the huge tile would need 25600 pixels a side,
        // while the single cells of the other two need 400.
        setCurrentGrid(kSquare, QSize(400, 400));
        setGrid(package, kSquare);
        const QStringList names = {"first", "huge", "after"};
        std::vector<std::unique_ptr<Tile>> tiles;
        for (const QString& name : names) {
            auto tile = std::make_unique<Tile>(package);
            // The name ends up in the log messages, which is how the lines are told apart below.
            tile->setGuid(name);
            // Without a picture, finalizing logs that a transparent one stands in.
            if (name == QLatin1String("after"))
                tile->setBitmap(bitmap.get());
            const int side = name == QLatin1String("huge") ? 64 : 1;
            tile->setFootprint(QSize(side, side), QList<int>(side * side, 1));
            tiles.push_back(std::move(tile));
        }

        // The result is the tile that failed, neither the last one that worked nor the one after
        // it.
        QCOMPARE(KNTilePicturePreparer::finalize(listed(tiles)), tiles.at(1).get());

        QVERIFY(tiles.at(0)->finalized());
        QVERIFY(!tiles.at(0)->pixmap(Tile::ANGLE_0)->isNull());
        QVERIFY(!tiles.at(1)->finalized());
        QVERIFY(!tiles.at(2)->finalized());
        // Not begun: its options were never set up.
        QVERIFY(tiles.at(2)->options().isEmpty());
        const QStringList lines = VelmoraTestEnvironment::logLines(logPath);
        // Holds the index of the first log line that matches each wanted text, in the order of the
        // wanted texts.
        QList<int> at;
        for (const QString& wanted : {QStringLiteral("(GUID = first), finalize : BITMAP was NULL"),
                                      QStringLiteral("(GUID = huge), finalize : BITMAP was NULL"),
                                      QStringLiteral("Picture of tile huge is too large")}) {
            const auto found = std::find_if(lines.cbegin(), lines.cend(),
                                            [&](const QString& line) { return line.contains(wanted); });
            QVERIFY2(found != lines.cend(), qPrintable(wanted + " in\n" + lines.join('\n')));
            at << int(found - lines.cbegin());
        }
        // The messages must come in strictly rising order: the whole of the first tile, then the
        // missing bitmap of the second, then its refusal.
        QVERIFY2(at.at(0) < at.at(1) && at.at(1) < at.at(2), qPrintable(lines.join('\n')));
        // filter() matches substrings, so the test also fails if any other message in the log
        // happens to contain this word.
        QCOMPARE(lines.filter(QStringLiteral("after")), QStringList());
    }
};

// Sets up the application object that pixmaps need. The moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTilePicturePreparer)
#include "tst_tilepicturepreparer.moc"
