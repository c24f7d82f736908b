// Times opening a generated project through the project document (script load, package load,
// placements and everything around them), split into its phases, beside the floor of reading
// every key of the same file with QSettings alone. Then the same opens as File > Open makes
// them with the main window built and shown as main() shows it, and the two board rebuilds a
// user starts from the Tools menu with the window open: after a change of the project's
// add-ons, and Resize board. Both sizes of the goals are timed: 2,000 items on 50 x 50 and
// 8,000 items on 100 x 100.

#include "knboard.h"
#include "kndialogrunner.h"
#include "knpackagemanager.h"
#include "knprojectaddonsdialog.h"
#include "knprojectaddonswidget.h"
#include "knresizeboarddialog.h"
#include "knressourcemanager.h"
#include "knsavestate.h"
#include "knscript.h"
#include "kntilepackage.h"
#include "kntilepackagecount.h"
#include "kntilepicturepreparer.h"
#include "kntreewidgetoption.h"

#include "benchproject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace BenchProject;

const int kItems = 2000;
const double kOpenGoal = 10;
const double kRebuildGoal = 2;

struct Size
{
    int side;
    int items;
    QString path;
    double floor = -1;
    double open = -1;
    double windowOpen = -1;
    double addOnRebuild = -1;
    double resize = -1;
};

// A dialog of the Tools menu, set up as the user leaves it before pressing Ok; the time from
// the press to the end of what it started, best of the runs. Each run starts from what the
// last one left, and its check is told which run it was.
double timeOk(const std::function<QDialog*(int run)>& prepare, const std::function<bool(int run)>& check)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<QDialog> dialog(prepare(run));
        QPushButton* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("okButton")) : nullptr;
        if (!ok)
            return -1;
        QElapsedTimer timer;
        timer.start();
        ok->click();
        QCoreApplication::processEvents();
        const double time = timer.nsecsElapsed() / 1e6;
        if (!check(run))
            return -1;
        best = std::min(best, time);
    }
    return best;
}

// Manage current projet add-ons: the add-on taken in on even runs and left out on odd ones.
double timeAddOnRebuild(int items)
{
    return timeOk(
        [](int run) {
            auto* dialog = new KNProjectAddonsDialog(nullptr);
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("addOnListWidget"));
            for (int i = 0; list && i < list->count(); ++i) {
                auto* row = dynamic_cast<KNProjectAddonsWidget*>(list->itemWidget(list->item(i)));
                QSpinBox* count = row ? row->findChild<QSpinBox*>() : nullptr;
                if (count && !row->isMainPackage())
                    count->setValue(run % 2 == 0 ? 1 : 0);
            }
            return dialog;
        },
        [items](int run) {
            // The rebuild happened: the add-on is in the project exactly when it was taken in, and
            // its tiles are counted then.
            const bool taken = run % 2 == 0;
            KNRessourceManager* resources = KNRessourceManager::instance();
            const QStringList addOns = resources->tilePackage()->addOnGuids();
            KNTilePackageTile* tile = resources->tilePackage()->tile(QStringLiteral("addon_0"));
            const bool counted = tile && resources->tileCount()->hasEntry(tile);
            return placedItems() == items && addOns == (taken ? QStringList{"bench_addon"} : QStringList())
                   && counted == taken;
        });
}

// Resize board: two more cells each way on even runs, back on odd ones; every item stays.
double timeResize(int side, int items)
{
    return timeOk(
        [side](int run) {
            auto* dialog = new KNResizeBoardDialog(nullptr);
            if (auto* options = dialog->findChild<KNTreeWidgetOption*>()) {
                const int newSide = run % 2 == 0 ? side + 2 : side;
                options->spinBox(QStringLiteral("NEW_WIDTH"))->setValue(newSide);
                options->spinBox(QStringLiteral("NEW_HEIGHT"))->setValue(newSide);
            }
            return dialog;
        },
        [items](int) { return placedItems() == items; });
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
    QList<Size> sizes = {{kSide, kItems, full}, {100, 8000, appDir.filePath(QStringLiteral("projects/large.knv"))}};
    bool prepared = installPackage(appDir.path()) && installAddOn(appDir.path())
                    && KNPackageManager::instance()->InitPackages() && writeProject(empty, 0);
    for (const Size& size : sizes)
        prepared = prepared && writeProject(size.path, size.items, size.side);
    if (!prepared) {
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

    // The opens of the menu command, first without a window, then with it.
    for (Size& size : sizes) {
        const QString path = size.path;
        size.floor = bestOf([&path, &size] { return readEveryKey(path) > size.items; });
        size.open = timeFileOpen(path, size.items);
    }
    {
        const ShownWindow window;
        for (Size& size : sizes) {
            size.windowOpen = timeFileOpen(size.path, size.items);
            size.addOnRebuild = timeAddOnRebuild(size.items);
            size.resize = timeResize(size.side, size.items);
        }
    }
    for (const Size& size : sizes) {
        if (size.floor < 0 || size.open < 0 || size.windowOpen < 0 || size.addOnRebuild < 0 || size.resize < 0) {
            std::fprintf(stderr, "an open or a rebuild of %d items failed\n", size.items);
            return 1;
        }
    }

    std::printf("project open, %d x %d board, %d items, best of %d runs (ms), load %.1f\n", kSide, kSide, kItems, kRuns,
                machineLoad());
    std::printf("  threads: %d for the open (tile pictures), 1 for the floor\n", KNTilePicturePreparer::threadCount());
    std::printf("  whole open            %9.1f\n", open);
    std::printf("    script load         %9.1f\n", scriptLoad);
    std::printf("    package load        %9.1f  (open of the same project without items)\n", packageOnly);
    std::printf("    placements          %9.1f  (whole open less the two above)\n", open - packageOnly - scriptLoad);
    std::printf("  floor: QSettings read %9.1f\n", floor);
    std::printf("  ratio to the floor    %9.1f\n", open / floor);
    for (const Size& size : sizes) {
        std::printf("File > Open, %d x %d board, %d items, best of %d runs (ms); floor: QSettings read %.1f\n", size.side,
                    size.side, size.items, kRuns, size.floor);
        std::printf("  %-34s %9.1f   ratio %6.1f\n", "without a window", size.open, size.open / size.floor);
        printRatio("with the main window shown", size.windowOpen, size.floor, kOpenGoal);
        std::printf("  with the window, beside that open (goal: ratio <= %.0f)\n", kRebuildGoal);
        std::printf("  %-34s %9.1f   ratio %6.1f   load %.1f\n", "rebuild after an add-on change", size.addOnRebuild,
                    size.addOnRebuild / size.windowOpen, machineLoad());
        std::printf("  %-34s %9.1f   ratio %6.1f   load %.1f\n", "Resize board", size.resize, size.resize / size.windowOpen,
                    machineLoad());
    }
    return 0;
}
