#pragma once

// The generated project of the project benchmarks: a square game of kTiles tiles on three
// levels and a kSide x kSide board file of as many items as asked.

#include "benchsupport.h"
#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knsavestate.h"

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

// The shortest of kRuns runs of the job in milliseconds; -1 when a run fails.
inline double bestOf(const std::function<bool()>& job)
{
    return ::bestOf(kRuns, job);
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
