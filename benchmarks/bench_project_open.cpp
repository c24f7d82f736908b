// Times opening a generated 50 x 50 project of 2,000 placed items through the project
// document (script load, package load, placements and everything around them), split into
// its phases, beside the floor of reading every key of the same file with QSettings alone.

#include "knboard.h"
#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"

#include "benchsupport.h"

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

const int kItems = 2000;
const int kSide = 50;
const int kTiles = 40;
const int kRuns = 5;

bool installPackage(const QString& appDir)
{
    const QString folder = appDir + "/data/packages/bench_game";
    QByteArray content = "[Config]\ngrid_type=Square\ngrid_element_size=32,32\n\n[global_tile]\n"
                         "bitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\n";
    for (int i = 0; i < kTiles; ++i)
        content += QStringLiteral("\n[Tile]\nguid=tile_%1\nname=Tile %1\nlevel=%2\ncount=inf\n").arg(i).arg(1 + i % 3).toUtf8();
    return writeFile(folder + "/description.ini", "[Package]\nguid=bench_game\ngame_name=Bench Game\n")
           && writeFile(folder + "/content_1.ini", content);
}

// The project, with items or with the board lines left out (the package load alone).
bool writeProject(const QString& path, int items)
{
    QByteArray text = QStringLiteral("[Global]\nguid=BENCHOPEN\nsave_file_version=6\nname=Bench\n\n"
                                     "[Board_configuration]\nboard_size=%1, %1\n\n[Packages]\npackage_guid=bench_game\n\n"
                                     "[Board]\n")
                          .arg(kSide)
                          .toUtf8();
    for (int i = 0; i < items; ++i)
        text += QStringLiteral("ln%1=place, tile_%2, , %3, %4, %5, 0\n")
                    .arg(i + 1)
                    .arg(i % kTiles)
                    .arg(i % kSide)
                    .arg(i / kSide)
                    .arg((i % 4) * 90)
                    .toUtf8();
    return writeFile(path, text);
}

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

    const double floor = bestOf(kRuns, [&full] {
        QSettings project(full, QSettings::IniFormat);
        int values = 0;
        for (const QString& key : project.allKeys())
            values += project.value(key).isValid();
        return values > kItems;
    });
    const double scriptLoad = bestOf(kRuns, [&full] {
        QSettings project(full, QSettings::IniFormat);
        KNScript script;
        return script.load(project) && script.commandCount() == kItems;
    });
    const double packageOnly = bestOf(kRuns, [&] { return document->openOrClear(empty, 0, false); });
    int placed = 0;
    const double open = bestOf(kRuns, [&] {
        const bool opened = document->openOrClear(full, 0, false);
        placed = KNRessourceManager::instance()->board()->signature().size() - 1;
        return opened;
    });
    if (floor < 0 || scriptLoad < 0 || packageOnly < 0 || open < 0 || placed != kItems) {
        std::fprintf(stderr, "the open failed (%d items placed)\n", placed);
        return 1;
    }
    std::printf("project open, %d x %d board, %d items, best of %d runs (ms)\n", kSide, kSide, kItems, kRuns);
    std::printf("  whole open            %9.1f\n", open);
    std::printf("    script load         %9.1f\n", scriptLoad);
    std::printf("    package load        %9.1f  (open of the same project without items)\n", packageOnly);
    std::printf("    placements          %9.1f  (whole open less the two above)\n", open - packageOnly - scriptLoad);
    std::printf("  floor: QSettings read %9.1f\n", floor);
    std::printf("  ratio to the floor    %9.1f\n", open / floor);
    return 0;
}
