// Times the tile list over a generated 5,000-tile package: a rebuild with text rows, a
// rebuild with 48-pixel thumbnails and the refresh of one tile's counts, beside the floor of
// filling a plain tree with as many rows.

#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagecount.h"
#include "kntileselectionwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Both the generated package and the plain tree use these two numbers, so 5000 / 50 puts 100 tiles
// under each category in either case and the timings stay comparable.
const int kTiles = 5000;
const int kCategories = 50;
const int kRuns = 3;

bool writePackage(const QDir& folder)
{
    // QFile does not create directories, so the folder must exist before this call; main runs
    // mkpath first.
    QFile description(folder.filePath(QStringLiteral("description.ini")));
    if (!description.open(QIODevice::WriteOnly))
        return false;
    description.write("[Package]\nGuid=bench_list\ngame_name=Bench List\nauthor=Velmora\nversion=1.0\n");
    QByteArray content = "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n\n";
    // These guids, c0 to c49, are what the category key of each tile refers to below.
    for (int c = 0; c < kCategories; ++c)
        content += QStringLiteral("[Node]\nguid=c%1\nname=Category %1\n\n").arg(c).toUtf8();
    content += "[global_tile]\nbitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\nlevel=1\n\n";
    // Every seventh tile is unlimited and the others get a count from 1 to 5: t0 and t7 are inf,
    // t1 gets 1 + 1 = 2, t5 gets 1 + 0 = 1.
    for (int t = 0; t < kTiles; ++t)
        content += QStringLiteral("[Tile]\nguid=t%1\nname=Tile %1\ncategory=c%2\ncount=%3\n\n")
                       .arg(t)
                       .arg(t % kCategories)
                       .arg(t % 7 == 0 ? QStringLiteral("inf") : QString::number(1 + t % 5))
                       .toUtf8();
    // Every tenth tile carries a chain to the next one when both are limited: the reader
    // refuses chains from or to an unlimited tile.
    for (int t = 0; t + 1 < kTiles; t += 10)
        if (t % 7 != 0 && (t + 1) % 7 != 0)
            content += QStringLiteral("[Chain]\ntile_guid=t%1\nchained_tiles_guid=t%2\nvalues=1\n\n").arg(t).arg(t + 1).toUtf8();
    // write() returns the number of bytes accepted or -1, so comparing it with the size catches a
    // short write as well as an error.
    QFile file(folder.filePath(QStringLiteral("content_1.ini")));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Both settings take the same value and are stored before the timer starts, so only rebuildTree()
// is measured.
double rebuildSeconds(KNTileSelectionWidget& list, int display)
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_TILELISTDISPLAY, display);
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_TILELISTSUBDISPLAY, display);
    QElapsedTimer timer;
    timer.start();
    list.rebuildTree();
    return seconds(timer);
}

// The tree is created before the timer starts and destroyed after the return value is computed, so
// neither cost counts. The rows output receives the top-level count, 50, not the number of tiles.
double floorSeconds(int& rows)
{
    QTreeWidget tree;
    QElapsedTimer timer;
    timer.start();
    QList<QTreeWidgetItem*> nodes;
    for (int c = 0; c < kCategories; ++c) {
        auto* node = new QTreeWidgetItem(QStringList{QStringLiteral("Category %1").arg(c)});
        tree.addTopLevelItem(node);
        nodes << node;
    }
    // The modulo matches the one in writePackage: tile 123 goes under category 23. addChild()
    // hands each item to its parent, so the tree frees them all.
    for (int t = 0; t < kTiles; ++t)
        nodes.at(t % kCategories)->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Tile %1").arg(t), "1", "", "0/3/3"}));
    rows = tree.topLevelItemCount();
    return seconds(timer);
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin while it is constructed, so this must come first. A
    // value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before main first asks for any manager instance, so a manager that reads it finds the
    // temporary folder.
    qputenv("VELMORA_APP_DIR", dir.path().toUtf8());
    const QDir folder(dir.filePath(QStringLiteral("bench_list")));
    if (!dir.isValid() || !QDir().mkpath(folder.path()) || !writePackage(folder)) {
        std::fprintf(stderr, "cannot write the generated package\n");
        return 1;
    }
    KNLogManager::instance()->setFileName(dir.filePath(QStringLiteral("load.txt")));
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package->loadFromDirectory(folder.path(), 0, nullptr) || !package->finalize()) {
        std::fprintf(stderr, "cannot load the generated package:\n%s\n", KNLogManager::instance()->fileName().toUtf8().constData());
        QFile log(KNLogManager::instance()->fileName());
        // The log lives in the temporary folder, which is deleted when main returns, so its last
        // 2000 bytes are printed here.
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", log.readAll().right(2000).constData());
        return 1;
    }
    KNRessourceManager::instance()->tileCount()->build();

    KNTileSelectionWidget list(nullptr, 0);
    list.resize(400, 800);
    // The huge starting values make the first run replace them through std::min.
    double text = 1e9, thumbnails = 1e9, refresh = 1e9, floor = 1e9;
    int floorRows = 0;
    QObject sender;
    // Order matters: the refresh follows the text rebuild, so it is timed with text rows; after
    // the thumbnail rebuild it would measure the other display mode.
    for (int run = 0; run < kRuns; ++run) {
        floor = std::min(floor, floorSeconds(floorRows));
        text = std::min(text, rebuildSeconds(list, 1));
        QElapsedTimer timer;
        timer.start();
        // Tile t1 has a limited count of 2 and belongs to no chain, because t0 is unlimited and
        // the chain between them is skipped.
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_TILE_COUNTS_CHANGED, &sender,
                                                  KNMessageManager::pointerValue(package->tile(QStringLiteral("t1"))));
        refresh = std::min(refresh, seconds(timer));
        thumbnails = std::min(thumbnails, rebuildSeconds(list, 48));
    }
    std::printf("tile list of %d tiles in %d categories (best of %d, 1 thread)\n", kTiles, kCategories, kRuns);
    std::printf("  floor, plain tree rows:      %8.3f s (%d categories)\n", floor, floorRows);
    std::printf("  rebuild, text rows:          %8.3f s\n", text);
    std::printf("  rebuild, 48-pixel thumbnails:%8.3f s\n", thumbnails);
    std::printf("  refresh one tile's counts:   %8.6f s\n", refresh);
    std::printf("  rows in the list:            %8d\n", list.tree()->topLevelItemCount());
    return 0;
}
