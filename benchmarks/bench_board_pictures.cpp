// Times a board being filled with hexagonal tiles at every fixed angle, as a project opens:
// through the board script, which prepares the turned pictures together beforehand, and
// placing the same lines one by one, each placement turning its picture on the GUI thread.
// Beside both: decoding the tiles' source pictures alone.

#include "knboard.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"
#include "kntilepicturepreparer.h"

#include "benchsupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Each tile is placed at all six angles of kDegrees, so one fill adds 300 * 6 = 1,800 script
// lines.
const int kTiles = 300;
const QSize kCell(50, 58);
const QSize kBoardCells(60, 60);
const int kRuns = 3;
// Angle 0 shows the source picture as it is; the other five need a turned copy. That is why main
// counts size() - 1 turned pictures for each tile.
const QList<int> kDegrees = {0, 60, 120, 180, 240, 300};

// Never instantiated. The using lines make members of the base reachable, and
// &BenchPackage::tileMap still has the type of a pointer to a KNTilePackage member, so it can be
// applied to the program's own package without a cast.
class BenchPackage : public KNTilePackage
{
public:
    using KNTilePackage::m_gridType;
    using KNTilePackage::tileMap;
};

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// Six footprints come round in turn, one to three cells wide and one or two high: index 4 gives 1
// + 4 % 3 = 2 wide and 1 + (4 / 3) % 2 = 2 high.
QSize footprintOf(int index)
{
    return QSize(1 + index % 3, 1 + (index / 3) % 2);
}

struct Timing
{
    double seconds = 0;
    int placed = 0;
    // Each picture's hash is seeded with the one before, so the value depends on the order of
    // tiles and angles; both ways of filling walk them in the same order.
    quint64 pixels = 0;
};

// Fresh tiles in the current package, finalized, and a script placing each at every angle
// on its own spot; then either the script runs or its lines are placed one by one.
Timing fillBoard(const QList<QByteArray>& sources, bool throughScript)
{
    KNTilePackage* package = currentPackage();
    QMap<QString, KNTilePackageTile*> KNTilePackage::*tiles = &BenchPackage::tileMap;
    KNBoard* board = KNRessourceManager::instance()->board();
    board->setSize(kBoardCells);

    // The tiles get bare pointers into this list, so it has to live until they are deleted at the
    // end of the function. Decoding happens here, ahead of the timer.
    const auto bitmaps = decodeTileSources(sources);
    QList<KNTilePackageTile*> made;
    for (int i = 0; i < kTiles; ++i) {
        auto* tile = new KNTilePackageTile(package);
        tile->setGuid(QStringLiteral("tile%1").arg(i));
        tile->setLevel(1 + i % 3);
        tile->setValidationType(KNTilePackageTile::VALIDATION_NONE);
        tile->setBitmap(bitmaps.at(size_t(i)).get());
        tile->setFootprint(footprintOf(i), {});
        (package->*tiles).insert(tile->guid(), tile);
        made << tile;
    }
    // The tiles already carry bitmap, level and footprint, and are in the package under their
    // guid. Finalizing them and building the tile count stay outside the measured time.
    KNTilePicturePreparer::finalize(made);
    KNRessourceManager::instance()->tileCount()->build();

    KNScript script;
    int spot = 0;
    for (KNTilePackageTile* tile : std::as_const(made)) {
        for (int degrees : kDegrees) {
            // Twenty columns and fifteen rows, 140 pixels apart: spot 47 is column 7, row 2, at
            // (1180, 480). The positions start over after 300 spots.
            const QPoint at(200 + (spot % 20) * 140, 200 + (spot / 20) % 15 * 140);
            // When a line is read back below, its arguments sit one place further on: the guid at
            // 1, x and y at 3 and 4, the degrees at 5.
            script.addCommand(KNScript::CMD_PLACE_PX, {tile->guid(), QString(), at.x(), at.y(), degrees, 0});
            ++spot;
        }
    }

    Timing timing;
    QElapsedTimer timer;
    timer.start();
    if (throughScript) {
        script.runScript();
    } else {
        for (int i = 0; i < script.commandCount(); ++i) {
            const QVariantList line = script.command(i);
            board->placeTile(package->tile(line.at(1).toString()), QPoint(line.at(3).toInt(), line.at(4).toInt()),
                             KNTilePackageTile::angleFlag(line.at(5).toInt()));
        }
    }
    // Taken before the pictures are hashed and the items counted, so neither adds to the result.
    timing.seconds = timer.nsecsElapsed() / 1e9;
    for (KNTilePackageTile* tile : std::as_const(made)) {
        for (int degrees : kDegrees)
            timing.pixels = pictureHash(tile->pixmap(KNTilePackageTile::angleFlag(degrees)), timing.pixels);
    }
    // Counted on the board itself rather than from the placing calls, so both ways are measured
    // alike. It has to come before the board is cleared.
    timing.placed = int(board->itemsInRect(QRect(QPoint(0, 0), board->pixelSize()), KNBoard::FILTER_ITEMS).size());
    // The order matters: the board lets go of its items before their tiles are deleted, and the
    // map is emptied because it then holds dangling pointers. The count is built again from the
    // emptied package, so the next fill starts afresh.
    board->clear();
    qDeleteAll(made);
    (package->*tiles).clear();
    KNRessourceManager::instance()->tileCount()->build();
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    int KNTilePackage::*grid = &BenchPackage::m_gridType;
    currentPackage()->*grid = 1;
    currentPackage()->setGridElementSize(kCell);
    currentPackage()->*grid = 2;
    KNSettingsManager::instance()->setAllLevelsLocked(false);

    // Encoded once, so every run and both ways of filling start from the same bytes.
    const QList<QByteArray> sources = encodedTileSources(kTiles, kCell, footprintOf);
    double decode = 1e9;
    Timing alone{1e9, 0, 0};
    Timing together{1e9, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto floor = decodeTileSources(sources);
        decode = std::min(decode, timer.nsecsElapsed() / 1e9);
        const Timing oneByOne = fillBoard(sources, false);
        // The whole Timing is replaced, not just its seconds, so the item count and hash that are
        // printed belong to the fastest run.
        if (oneByOne.seconds < alone.seconds)
            alone = oneByOne;
        const Timing scripted = fillBoard(sources, true);
        if (scripted.seconds < together.seconds)
            together = scripted;
    }

    const int pictures = kTiles * (int(kDegrees.size()) - 1);
    std::printf("hexagonal board, %d tiles at %d angles (%d turned pictures), best of %d\n", kTiles,
                int(kDegrees.size()), pictures, kRuns);
    std::printf("placed one by one, pictures turned on the GUI thread: %.3f s (%d items, 1 thread)\n", alone.seconds,
                alone.placed);
    std::printf("placed by the board script, pictures prepared together: %.3f s (%d items, %d threads)\n",
                together.seconds, together.placed, KNTilePicturePreparer::threadCount());
    std::printf("decoding the %d source pictures alone: %.3f s (1 thread)\n", kTiles, decode);
    std::printf("ratio to decoding: one by one %.1f, by the script %.1f; speed-up %.1f\n", alone.seconds / decode,
                together.seconds / decode, alone.seconds / together.seconds);
    std::printf("pixel hashes: %llx %llx\n", static_cast<unsigned long long>(alone.pixels),
                static_cast<unsigned long long>(together.pixels));
    // Success needs items on the board, and the same item count and pixel hash from both ways; a
    // faster fill that paints something else fails.
    return alone.placed > 0 && alone.placed == together.placed && alone.pixels == together.pixels ? 0 : 1;
}
