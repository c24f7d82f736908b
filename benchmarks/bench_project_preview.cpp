// Times the open dialog's preview of a generated project of 2,000 board lines with a stored
// board picture (reading the file, loading its script, filling the pane) beside a plain
// QSettings read of every key of the same file.

#include "knfileopendialog.h"
#include "knfileopendialogpreviewwidget.h"
#include "knpackagemanager.h"

#include "benchsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Builds a scratch application folder with two packages and one project file, then shows that file
// in the open dialog several times and prints the best time. Preparation runs in a fixed order:
// the packages go to disk, the package manager loads them, and the project naming them is written
// last. Each run first reads the file through QSettings, then hands the same path to the dialog,
// so both times concern identical bytes. A failed preparation ends the program with 1 before
// anything is timed.
const int kLines = 2000;
const int kRuns = 5;

bool writeProject(const QString& path)
{
    // The two package guids here must match those main() installs.
    QByteArray text = "[Global]\nguid=BOARDSCRIPTSAV\nreference=Velmora file\nsave_file_version=6\n"
                      "last_save=03/14/2026 09:26\nname=Saved board\n\n[Board_configuration]\nboard_size=80, 60\n\n"
                      "[Packages]\npackage_guid=bench_game\nadd_package_guid_1=bench_addon\n\n[Board]\n";
    // Tiles fill the board row by row, 80 to a row: i = 85 gives ln86 with tile_5 at column 5, row
    // 1. The last, i = 1999, lands in row 24, inside the 80 x 60 board.
    for (int i = 0; i < kLines; ++i)
        text += QStringLiteral("ln%1=place, tile_%2, %3, %4, 1, , \n").arg(i + 1).arg(i % 40).arg(i % 80).arg(i / 80).toUtf8();
    if (!writeFile(path, text))
        return false;
    QImage picture(480, 360, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    // QSettings opens the text just written and adds the Preview group to it. sync() writes the
    // result out at once, so status() can report a failed write.
    QSettings project(path, QSettings::IniFormat);
    project.setValue(QStringLiteral("Preview/compressed"), true);
    project.setValue(QStringLiteral("Preview/pixmap"), qCompress(jpg, 9));
    project.sync();
    return project.status() == QSettings::NoError;
}

bool installPackage(const QString& appDir, const QByteArray& guid)
{
    const QString folder = appDir + "/data/packages/" + QString::fromLatin1(guid);
    return writeFile(folder + "/description.ini", "[package]\nguid=" + guid + "\ngame_name=" + guid + "\nversion=1.0\n")
           && writeFile(folder + "/content_1.ini", "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    useScratchAppDir(appDir);
    QApplication application(argc, argv);

    const QString path = appDir.filePath(QStringLiteral("projects/bench.knv"));
    if (!installPackage(appDir.path(), "bench_game") || !installPackage(appDir.path(), "bench_addon")
        || !KNPackageManager::instance()->InitPackages() || !writeProject(path)) {
        std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(appDir.path()));
        return 1;
    }

    // Built once outside the loop, so its construction is not timed.
    KNFileOpenDialog dialog(nullptr, QStringLiteral("Open projet"), appDir.filePath(QStringLiteral("projects")),
                            QStringLiteral("Korvane! project files (*.knv)"), true);
    qint64 bestRead = -1;
    qint64 bestPreview = -1;
    int keys = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            QSettings project(path, QSettings::IniFormat);
            keys = int(project.allKeys().size());
        }
        const qint64 read = timer.nsecsElapsed();
        timer.restart();
        dialog.fileSelected(path);
        const qint64 preview = timer.nsecsElapsed();
        // -1 marks that no run has been timed yet; afterwards the smaller time is kept.
        bestRead = bestRead < 0 ? read : std::min(bestRead, read);
        bestPreview = bestPreview < 0 ? preview : std::min(bestPreview, preview);
    }

    std::printf("project preview: %d board lines, %d keys, %lld bytes (best of %d, 1 thread)\n", kLines, keys,
                static_cast<long long>(QFileInfo(path).size()), kRuns);
    std::printf("  preview in the open dialog:   %8.2f ms\n", double(bestPreview) / 1e6);
    std::printf("  QSettings read of every key:  %8.2f ms\n", double(bestRead) / 1e6);
    // The floor of 1 ns prevents a division by zero. 30 ms against 10 ms prints 3.0.
    std::printf("  ratio:                        %8.1f\n", double(bestPreview) / double(std::max<qint64>(1, bestRead)));
    return 0;
}
