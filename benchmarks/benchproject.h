#pragma once

// The generated project of the project benchmarks: a square game of kTiles tiles on three
// levels and a kSide x kSide board file of as many items as asked.

#include "benchsupport.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QString>

#include <algorithm>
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

// The project, with items or with the board lines left out (the package load alone).
inline bool writeProject(const QString& path, int items)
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

} // namespace BenchProject
