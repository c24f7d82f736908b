// Times the building of the pictures of every angle of 500 tiles, on a square and on a
// hexagonal grid, beside the decoding of their source pictures alone: tile by tile on the
// GUI thread, then all together as a package load prepares them (over the thread pool,
// made pixmaps on the GUI thread).

#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepicturepreparer.h"

#include "benchsupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kTiles = 500;

// The using-declaration makes the grid type member nameable from outside the class, which
// setGrid() needs to form its pointer to member.
class BenchPackage : public KNTilePackage
{
public:
    using KNTilePackage::m_gridType;
};

// Works on packages that are not a BenchPackage too, such as the current one of the resource
// manager.
void setGrid(KNTilePackage* package, int gridType)
{
    // The member belongs to the base class, so its address converts to a pointer to member of
    // KNTilePackage and no downcast is needed.
    int KNTilePackage::*grid = &BenchPackage::m_gridType;
    package->*grid = gridType;
}

QSize footprintOf(int index)
{
    // Widths cycle through 1 to 3 and heights through 1 to 2, repeating after six tiles: index 4
    // gives 2 x 2, index 5 gives 3 x 2.
    return QSize(1 + index % 3, 1 + (index / 3) % 2);
}

struct Timing
{
    double decodeSeconds = 0;
    double buildSeconds = 0;
    int pictures = 0;
    // Sum of picture widths and heights, gathered inside the timed loop; it tells sizes apart but
    // not contents.
    qint64 checksum = 0;
    quint64 pixels = 0;
    int threads = 1;
};

// Decodes the sources, then finalizes every tile and asks for the picture of each angle;
// together, the tiles are finalized and their pictures made by KNTilePicturePreparer first.
Timing run(int gridType, const QSize& cell, const QList<int>& angles, bool together)
{
    KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
    // The element size is set while the grid type is 1 in both kinds of run, and the wanted type
    // follows. The current package is shared, so these values stay behind until the next run sets
    // its own.
    setGrid(current, 1);
    current->setGridElementSize(cell);
    setGrid(current, gridType);
    BenchPackage package;
    setGrid(&package, gridType);
    // Encoded before the timer starts, so making the sources counts in neither time.
    const QList<QByteArray> sources = encodedTileSources(kTiles, cell, footprintOf);

    Timing timing;
    QElapsedTimer timer;
    timer.start();
    // Kept in a named variable so that freeing these bitmaps does not fall into the build time
    // below.
    const auto floor = decodeTileSources(sources);
    timing.decodeSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    // The build decodes the sources again, so its time includes that work and the printed ratio
    // compares the whole with this part.
    const auto bitmaps = decodeTileSources(sources);
    std::vector<std::unique_ptr<KNTilePackageTile>> tiles;
    QList<KNTilePackageTile*> listed;
    for (int i = 0; i < kTiles; ++i) {
        auto tile = std::make_unique<KNTilePackageTile>(&package);
        // The tile gets a raw pointer while the vector keeps ownership; bitmaps is declared before
        // tiles and so outlives them.
        tile->setBitmap(bitmaps.at(size_t(i)).get());
        tile->setFootprint(footprintOf(i), {});
        listed << tile.get();
        tiles.push_back(std::move(tile));
    }
    if (together) {
        KNTilePicturePreparer::finalize(listed);
        KNTilePicturePreparer::prepare(listed, angles);
        timing.threads = KNTilePicturePreparer::threadCount();
    }
    for (KNTilePackageTile* tile : std::as_const(listed)) {
        // When together, the preparer has already finalized the tiles and the short circuit skips
        // a second call. A tile that fails here adds no pictures, which main() notices in the
        // count.
        if (!together && !tile->finalize())
            continue;
        for (int angle : angles) {
            if (const QPixmap* picture = tile->pixmap(angle)) {
                timing.checksum += picture->width() + picture->height();
                ++timing.pictures;
            }
        }
    }
    timing.buildSeconds = timer.nsecsElapsed() / 1e9;
    // Outside the timing: what the pictures hold, to compare builds of the program.
    for (const auto& tile : tiles) {
        // The hash so far seeds the next one, so tile and angle order matter; a null picture
        // leaves it unchanged.
        for (int angle : angles)
            timing.pixels = pictureHash(tile->pixmap(angle), timing.pixels);
    }
    return timing;
}

void print(const char* grid, const char* how, const Timing& timing)
{
    std::printf("%s grid, %s: %d pictures of %d tiles built in %.3f s (%.2f ms per tile, %d thread(s))\n", grid, how,
                timing.pictures, kTiles, timing.buildSeconds, timing.buildSeconds * 1e3 / kTiles, timing.threads);
    std::printf("%s grid, %s: decoding the %d source pictures alone: %.3f s (%.2f ms per tile, 1 thread)\n", grid, how,
                kTiles, timing.decodeSeconds, timing.decodeSeconds * 1e3 / kTiles);
    std::printf("%s grid, %s: ratio build / decode: %.1f\n", grid, how, timing.buildSeconds / timing.decodeSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so the default must be
    // set before that; a value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QList<int> squareAngles = {KNTilePackageTile::ANGLE_0, KNTilePackageTile::ANGLE_90,
                                     KNTilePackageTile::ANGLE_180, KNTilePackageTile::ANGLE_270};
    const QList<int> hexAngles = {KNTilePackageTile::ANGLE_0,   KNTilePackageTile::ANGLE_60,
                                  KNTilePackageTile::ANGLE_120, KNTilePackageTile::ANGLE_180,
                                  KNTilePackageTile::ANGLE_240, KNTilePackageTile::ANGLE_300};
    bool complete = true;
    for (bool together : {false, true}) {
        const Timing square = run(1, QSize(50, 50), squareAngles, together);
        const Timing hex = run(2, QSize(50, 58), hexAngles, together);
        const char* how = together ? "together" : "tile by tile";
        print("square", how, square);
        print("hexagonal", how, hex);
        std::printf("%s: checksums: %lld %lld\n", how, static_cast<long long>(square.checksum),
                    static_cast<long long>(hex.checksum));
        std::printf("%s: pixel hashes: %llx %llx\n", how, static_cast<unsigned long long>(square.pixels),
                    static_cast<unsigned long long>(hex.pixels));
        // Expects 500 * 4 = 2000 square and 500 * 6 = 3000 hexagonal pictures, so these factors
        // must follow the angle lists. A miss still lets the remaining runs print before the exit
        // code becomes 1.
        complete = complete && square.pictures == kTiles * 4 && hex.pictures == kTiles * 6;
    }
    return complete ? 0 : 1;
}
