#pragma once

// The generated project of the project benchmarks: a square game of kTiles tiles on three
// levels and a kSide x kSide board file of as many items as asked.

#include "benchsupport.h"
#include "knboard.h"
#include "kndialogrunner.h"
#include "knglobalactions.h"
#include "knmessagebox.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "knwhatsnewdialog.h"
#include "korvane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace BenchProject {

const int kSide = 50;
const int kTiles = 40;
const int kRuns = 5;

inline bool installPackage(const QString& appDir)
{
    const QString folder = appDir + "/data/packages/bench_game";
    QByteArray content = "[Config]\ngrid_type=Square\ngrid_element_size=32,32\n\n[global_tile]\n"
                         "bitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\n";
    for (int i = 0; i < kTiles; ++i)
        content += QStringLiteral("\n[Tile]\nguid=tile_%1\nname=Tile %1\nlevel=%2\ncount=inf\n").arg(i).arg(1 + i % 3).toUtf8();
    return writeFile(folder + "/description.ini", "[Package]\nguid=bench_game\ngame_name=Bench Game\n")
           && writeFile(folder + "/content_1.ini", content);
}

// An add-on of the bench game with a few tiles of its own, for the rebuild after a change of
// the project's add-ons.
inline bool installAddOn(const QString& appDir)
{
    const QString folder = appDir + "/data/packages/bench_addon";
    QByteArray content = "[global_tile]\nbitmap_guid=\"{INTERNAL}:/Korvane/borders\"\ntile_size=1,1\n\n";
    for (int i = 0; i < 4; ++i)
        content += QStringLiteral("[Tile]\nguid=addon_%1\nname=Add-on %1\nlevel=1\ncount=inf\n\n").arg(i).toUtf8();
    return writeFile(folder + "/description.ini",
                     "[Package]\nguid=bench_addon\nparent_guid=bench_game\ngame_name=Bench Add-on\n")
           && writeFile(folder + "/content_1.ini", content);
}

// The project, with items or with the board lines left out (the package load alone). The
// items fill the board row by row from its corner, or, with a stride, lie that many cells
// apart along the rows, wrapping over the whole board.
inline bool writeProject(const QString& path, int items, int side = kSide, int stride = 1)
{
    QByteArray text = QStringLiteral("[Global]\nguid=BENCHOPEN\nsave_file_version=6\nname=Bench\n\n"
                                     "[Board_configuration]\nboard_size=%1, %1\n\n[Packages]\npackage_guid=bench_game\n\n"
                                     "[Board]\n")
                          .arg(side)
                          .toUtf8();
    for (int i = 0; i < items; ++i) {
        const qint64 cell = qint64(i) * stride;
        text += QStringLiteral("ln%1=place, tile_%2, , %3, %4, %5, 0\n")
                    .arg(i + 1)
                    .arg(i % kTiles)
                    .arg(cell % side)
                    .arg(cell / side % side)
                    .arg((i % 4) * 90)
                    .toUtf8();
    }
    return writeFile(path, text);
}

// The floor of an open: every value of the file read through QSettings; their number.
inline int readEveryKey(const QString& path)
{
    QSettings project(path, QSettings::IniFormat);
    int values = 0;
    for (const QString& key : project.allKeys())
        values += project.value(key).isValid();
    return values;
}

// The shortest of kRuns runs of the job in milliseconds; -1 when a run or its check fails.
inline double bestOf(const std::function<bool()>& job, const std::function<bool()>& check = {})
{
    return ::bestOf(kRuns, job, check);
}

// The tiles on the board.
inline int placedItems()
{
    const KNBoard* board = KNRessourceManager::instance()->board();
    int items = 0;
    for (int level = 1; level <= KNBoard::LEVEL_TEXT; ++level)
        items += board->itemCount(level);
    return items;
}

// File > Open of a project as the user waits for it: the menu command's open through the
// project document, then what the event loop does next (the repaints the open asked for).
// Afterwards the board holds the project's items.
inline double timeFileOpen(const QString& path, int items)
{
    return bestOf(
        [&path] {
            KNGlobalActions::execute(KNGlobalActions::GA_OPEN_PROJECT, path);
            QCoreApplication::processEvents();
            return true;
        },
        [items] { return placedItems() == items; });
}

// The main window as main() builds and shows it: every listener of the editor hears the
// messages of what a benchmark times from then on. The questions of the board rebuilds are
// answered as a user who goes on without saving first.
class ShownWindow
{
public:
    ShownWindow()
    {
        KNSettingsManager* settings = KNSettingsManager::instance();
        settings->load();
        settings->setValue(KNSettingsManager::SET_LASTNEWSSEEN, KNWhatsNewDialog::NEWS_NUMBER);
        for (int id : {KNSettingsManager::SET_SD_PACKAGESCANLOST, KNSettingsManager::SET_SD_RESIZECCANLOST})
            settings->setValue(id, int(KNMessageBox::MB_YES_DONT_ASK));
        for (int id : {KNSettingsManager::SET_SD_PACKAGESSAVEBEFORE, KNSettingsManager::SET_SD_RESIZESAVEBEFORE})
            settings->setValue(id, int(KNMessageBox::MB_NO_DONT_ASK));
        drawAsTheProgram();
        window = std::make_unique<Korvane>();
        window->show();
        QCoreApplication::processEvents();
    }

    ~ShownWindow()
    {
        window.reset();
        KNRessourceManager::instance()->setMainWindow(nullptr);
    }

    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

private:
    std::unique_ptr<Korvane> window;
};

// A time, its ratio to a floor and the goal of that ratio, on one line.
inline void printRatio(const char* label, double time, double floor, double goal)
{
    std::printf("  %-34s %9.1f   ratio %6.1f   (goal <= %.0f)   load %.1f\n", label, time, time / floor, goal,
                machineLoad());
}

// What a project benchmark does before its application object exists: offscreen, in a
// scratch application folder, with no box waiting for a user.
inline bool prepareRun(const QTemporaryDir& appDir)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useScratchAppDir(appDir);
    KNDialogRunner::setRunner([](QDialog*) { return 0; });
    return true;
}

// The start of a round-trip benchmark: the scratch folder, the application drawing as the
// program does, the game installed and the project written; the saves go beside it.
class RoundTrip
{
public:
    RoundTrip(int& argc, char** argv, const QString& projectName, int items, int side = kSide, int stride = 1)
        : prepared(prepareRun(appDir))
        , application(argc, argv)
        , source(appDir.filePath(QStringLiteral("projects/") + projectName))
        , saved(appDir.filePath(QStringLiteral("projects/saved.knv")))
        , copy(appDir.filePath(QStringLiteral("projects/copy.knv")))
    {
        drawAsTheProgram();
        ready = installPackage(appDir.path()) && KNPackageManager::instance()->InitPackages()
                && writeProject(source, items, side, stride);
        if (!ready)
            std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(appDir.path()));
    }

private:
    QTemporaryDir appDir;
    bool prepared;
    QApplication application;

public:
    const QString source;
    const QString saved;
    const QString copy;
    bool ready = false;
};

// Saving the open project under a name, best of the runs, beside the floor of writing the
// same bytes with QSaveFile; the times are -1 when a run fails.
struct SaveTiming
{
    double save = -1;
    double floor = -1;
    QByteArray bytes;
};

inline SaveTiming timeSave(KNSaveState* document, const QString& saved, const QString& copy, int runs)
{
    SaveTiming timing;
    document->setFileName(saved);
    timing.save = ::bestOf(runs, [document] { return document->save(false); });
    QFile savedFile(saved);
    timing.bytes = savedFile.open(QIODevice::ReadOnly) ? savedFile.readAll() : QByteArray();
    const QByteArray& bytes = timing.bytes;
    timing.floor = ::bestOf(runs, [&bytes, &copy] {
        QSaveFile file(copy);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    });
    return timing;
}

} // namespace BenchProject
