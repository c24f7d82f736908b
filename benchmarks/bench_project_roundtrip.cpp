// Times a project's round trip as a user makes it: opening a generated 50 x 50 project of
// 2,000 items, painting the whole board once, saving it. Each step is printed beside its
// floor in the same run: reading the same file with QSettings, drawing the same number of
// pictures already scaled, writing the same bytes with QSaveFile. The open is timed once more
// as File > Open makes it, without a window and then with the main window built and shown as
// main() shows it.

#include "knboard.h"
#include "knboardwidgetviewport.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntilepicturepreparer.h"

#include "benchproject.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSettings>

#include <cstdio>
#include <memory>

using namespace BenchProject;

namespace {

const int kItems = 2000;

} // namespace

int main(int argc, char** argv)
{
    const RoundTrip run(argc, argv, QStringLiteral("bench.knv"), kItems);
    if (!run.ready)
        return 1;
    const QString& source = run.source;
    KNSaveState* document = KNRessourceManager::instance()->saveState();
    KNRessourceManager* resources = KNRessourceManager::instance();

    const double openFloor = bestOf([&source] { return readEveryKey(source) > kItems; });
    const double open = bestOf([&] {
        return document->openOrClear(source, 0, false)
               && resources->board()->signature().size() - 1 == kItems;
    });
    const double fileOpen = timeFileOpen(source, kItems);

    // The whole board in one paint into the view's kind of picture, as a view as large as the
    // board would ask; the first paint builds the picture caches and is timed on its own.
    KNBoard* board = resources->board();
    const QRect area(QPoint(0, 0), board->pixelSize());
    QImage view = KNBoardWidgetViewport::blankBoardImage(area.size());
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
    // Printed so that two builds can be shown to paint the same board.
    const quint64 paintHash = pictureHash(view.convertToFormat(QImage::Format_RGB32), 0);
    const QSize cell(area.width() / kSide, area.height() / kSide);
    const QPixmap picture = QPixmap(QStringLiteral(":/Korvane/borders")).scaled(cell);
    const double paintFloor = bestOf([&] {
        view.fill(Qt::white);
        QPainter painter(&view);
        for (int i = 0; i < kItems; ++i)
            painter.drawPixmap(QPoint(i % kSide * cell.width(), i / kSide * cell.height()), picture);
        return true;
    });

    const SaveTiming saving = timeSave(document, run.saved, run.copy, kRuns);
    const double save = saving.save;
    const double saveFloor = saving.floor;
    const QByteArray& bytes = saving.bytes;

    // The stored preview beside the board at the render zoom shrunk to the same width, as
    // the preview once was made.
    KNSettingsManager* store = KNSettingsManager::instance();
    const std::unique_ptr<QPixmap> whole(board->renderPixmap(store->color(KNSettingsManager::SET_EXPORT_BACKGROUND)));
    const QPixmap preview = board->previewPixmap();
    const double previewDifference =
        whole && preview.width() == store->value(KNSettingsManager::SET_PREVIEWSIZE).toInt()
            ? meanColourDifference(preview.toImage(), whole->scaledToWidth(preview.width(), Qt::FastTransformation).toImage())
            : -1.0;

    double windowOpen = -1;
    {
        const ShownWindow window;
        windowOpen = timeFileOpen(source, kItems);
    }

    if (openFloor < 0 || open < 0 || fileOpen < 0 || windowOpen < 0 || paint < 0 || paintFloor < 0 || save < 0 || saveFloor < 0 || bytes.isEmpty()) {
        std::fprintf(stderr, "a step of the round trip failed\n");
        return 1;
    }
    std::printf("project round trip, %d x %d board, %d items, best of %d runs (ms), load %.1f\n", kSide, kSide, kItems,
                kRuns, machineLoad());
    std::printf("  threads: %d for the open (tile pictures), 1 for the paint, the save and the floors\n",
                KNTilePicturePreparer::threadCount());
    std::printf("  open                %9.1f   floor (QSettings read)          %9.1f   ratio %6.1f\n", open, openFloor,
                open / openFloor);
    std::printf("  File > Open         %9.1f   without a window: ratio %6.1f\n", fileOpen, fileOpen / openFloor);
    printRatio("  with the main window shown", windowOpen, openFloor, 10);
    std::printf("  paint whole board   %9.1f   floor (%d pre-scaled pictures) %9.1f   ratio %6.1f\n", paint, kItems,
                paintFloor, paint / paintFloor);
    std::printf("    first paint       %9.1f   (builds the picture caches)\n", firstPaint);
    std::printf("    picture hash      %016llx\n", static_cast<unsigned long long>(paintHash));
    std::printf("  save                %9.1f   floor (QSaveFile, same bytes)   %9.1f   ratio %6.1f\n", save, saveFloor,
                save / saveFloor);
    std::printf("    preview %d x %d: mean difference to the board at the render zoom shrunk: %.2f of 255\n",
                preview.width(), preview.height(), previewDifference);
    std::printf("    preview hash      %016llx\n", static_cast<unsigned long long>(pictureHash(&preview, 0)));
    return 0;
}
