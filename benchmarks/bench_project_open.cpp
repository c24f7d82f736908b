// Times opening a generated 50 x 50 project of 2,000 placed items through the project
// document (script load, package load, placements and everything around them), split into
// its phases, beside the floor of reading every key of the same file with QSettings alone.

#include "knboard.h"
#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "kntilepicturepreparer.h"

#include "benchproject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace BenchProject;

const int kItems = 2000;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QApplication application(argc, argv);
    // No box may wait for a user.
    KNDialogRunner::setRunner([](QDialog*) { return 0; });

    const QString full = appDir.filePath(QStringLiteral("projects/bench.knv"));
    const QString empty = appDir.filePath(QStringLiteral("projects/empty.knv"));
    if (!installPackage(appDir.path()) || !KNPackageManager::instance()->InitPackages() || !writeProject(full, kItems)
        || !writeProject(empty, 0)) {
        std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(appDir.path()));
        return 1;
    }
    KNSaveState* document = KNRessourceManager::instance()->saveState();

    const double floor = bestOf([&full] { return readEveryKey(full) > kItems; });
    const double scriptLoad = bestOf([&full] {
        QSettings project(full, QSettings::IniFormat);
        KNScript script;
        return script.load(project) && script.commandCount() == kItems;
    });
    const double packageOnly = bestOf([&] { return document->openOrClear(empty, 0, false); });
    int placed = 0;
    const double open = bestOf([&] {
        const bool opened = document->openOrClear(full, 0, false);
        placed = KNRessourceManager::instance()->board()->signature().size() - 1;
        return opened;
    });
    if (floor < 0 || scriptLoad < 0 || packageOnly < 0 || open < 0 || placed != kItems) {
        std::fprintf(stderr, "the open failed (%d items placed)\n", placed);
        return 1;
    }
    std::printf("project open, %d x %d board, %d items, best of %d runs (ms)\n", kSide, kSide, kItems, kRuns);
    std::printf("  threads: %d for the open (tile pictures), 1 for the floor\n", KNTilePicturePreparer::threadCount());
    std::printf("  whole open            %9.1f\n", open);
    std::printf("    script load         %9.1f\n", scriptLoad);
    std::printf("    package load        %9.1f  (open of the same project without items)\n", packageOnly);
    std::printf("    placements          %9.1f  (whole open less the two above)\n", open - packageOnly - scriptLoad);
    std::printf("  floor: QSettings read %9.1f\n", floor);
    std::printf("  ratio to the floor    %9.1f\n", open / floor);
    return 0;
}
