// Times a project's round trip as a user makes it: opening a generated 50 x 50 project of
// 2,000 items, painting the whole board once, saving it. Each step is printed beside its
// floor in the same run: reading the same file with QSettings, drawing the same number of
// pictures already scaled, writing the same bytes with QSaveFile.

#include "knboard.h"
#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "kntilepicturepreparer.h"

#include "benchproject.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchProject;

namespace {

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

    const QString source = appDir.filePath(QStringLiteral("projects/bench.knv"));
    const QString saved = appDir.filePath(QStringLiteral("projects/saved.knv"));
    const QString copy = appDir.filePath(QStringLiteral("projects/copy.knv"));
    if (!installPackage(appDir.path()) || !KNPackageManager::instance()->InitPackages()
        || !writeProject(source, kItems)) {
        std::fprintf(stderr, "cannot prepare the project in %s\n", qPrintable(appDir.path()));
        return 1;
    }
    KNSaveState* document = KNRessourceManager::instance()->saveState();
    KNRessourceManager* resources = KNRessourceManager::instance();

    const double openFloor = bestOf([&source] { return readEveryKey(source) > kItems; });
    const double open = bestOf([&] {
        return document->openOrClear(source, 0, false)
               && resources->board()->signature().size() - 1 == kItems;
    });

    // The whole board in one paint, as a view as large as the board would ask; the first
    // paint builds the picture caches and is timed on its own.
    KNBoard* board = resources->board();
    const QRect area(QPoint(0, 0), board->pixelSize());
    QPixmap view(area.size());
    const auto paintOnce = [&] {
        view.fill(Qt::white);
        QPainter painter(&view);
        board->paint(area, &painter, nullptr);
        return true;
    };
    QElapsedTimer first;
    first.start();
    paintOnce();
    const double firstPaint = first.nsecsElapsed() / 1e6;
    const double paint = bestOf(paintOnce);
    const QSize cell(area.width() / kSide, area.height() / kSide);
    const QPixmap picture = QPixmap(QStringLiteral(":/Korvane/borders")).scaled(cell);
    const double paintFloor = bestOf([&] {
        view.fill(Qt::white);
        QPainter painter(&view);
        for (int i = 0; i < kItems; ++i)
            painter.drawPixmap(QPoint(i % kSide * cell.width(), i / kSide * cell.height()), picture);
        return true;
    });

    document->setFileName(saved);
    const double save = bestOf([&] { return document->save(false); });
    QFile savedFile(saved);
    const QByteArray bytes = savedFile.open(QIODevice::ReadOnly) ? savedFile.readAll() : QByteArray();
    const double saveFloor = bestOf([&] {
        QSaveFile file(copy);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    });

    if (openFloor < 0 || open < 0 || paint < 0 || paintFloor < 0 || save < 0 || saveFloor < 0 || bytes.isEmpty()) {
        std::fprintf(stderr, "a step of the round trip failed\n");
        return 1;
    }
    std::printf("project round trip, %d x %d board, %d items, best of %d runs (ms)\n", kSide, kSide, kItems, kRuns);
    std::printf("  threads: %d for the open (tile pictures), 1 for the paint, the save and the floors\n",
                KNTilePicturePreparer::threadCount());
    std::printf("  open                %9.1f   floor (QSettings read)          %9.1f   ratio %6.1f\n", open, openFloor,
                open / openFloor);
    std::printf("  paint whole board   %9.1f   floor (%d pre-scaled pictures) %9.1f   ratio %6.1f\n", paint, kItems,
                paintFloor, paint / paintFloor);
    std::printf("    first paint       %9.1f   (builds the picture caches)\n", firstPaint);
    std::printf("  save                %9.1f   floor (QSaveFile, same bytes)   %9.1f   ratio %6.1f\n", save, saveFloor,
                save / saveFloor);
    return 0;
}
