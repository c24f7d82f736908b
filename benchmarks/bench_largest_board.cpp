// Times opening and saving a project on the largest board (999 x 999 cells) with a few
// hundred items spread over it, each beside the floor of reading the same file with QSettings
// and of writing the same bytes with QSaveFile.

#include "knboard.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "kntilepicturepreparer.h"

#include "benchproject.h"


#include <cstdio>

using namespace BenchProject;

namespace {

const int kItems = 400;
const int kRunsHere = 3;
// Cells between two items along the rows: the items cover the whole board.
const int kStride = KNBoard::MAX_SIDE * KNBoard::MAX_SIDE / kItems;

} // namespace

int main(int argc, char** argv)
{
    const RoundTrip run(argc, argv, QStringLiteral("largest.knv"), kItems, KNBoard::MAX_SIDE, kStride);
    if (!run.ready)
        return 1;
    const QString& source = run.source;
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNSaveState* document = resources->saveState();

    const double openFloor = ::bestOf(kRunsHere, [&source] { return readEveryKey(source) > kItems; });
    const double open = ::bestOf(kRunsHere, [&] {
        // An open makes a new board.
        return document->openOrClear(source, 0, false) && resources->board()->signature().size() - 1 == kItems
               && resources->board()->size() == QSize(KNBoard::MAX_SIDE, KNBoard::MAX_SIDE);
    });

    const SaveTiming saving = timeSave(document, run.saved, run.copy, kRunsHere);

    if (openFloor < 0 || open < 0 || saving.save < 0 || saving.floor < 0 || saving.bytes.isEmpty()) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }
    std::printf("largest board, %d x %d cells, %d items, best of %d runs (ms)\n", KNBoard::MAX_SIDE, KNBoard::MAX_SIDE,
                kItems, kRunsHere);
    std::printf("  threads: %d for the open (tile pictures), 1 for the save and the floors\n",
                KNTilePicturePreparer::threadCount());
    std::printf("  open   %9.1f   floor (QSettings read)          %9.1f\n", open, openFloor);
    std::printf("  save   %9.1f   floor (QSaveFile, same bytes)   %9.1f\n", saving.save, saving.floor);
    return 0;
}
