// Times filling the package download table from a generated list of 2,000 server packages
// (reading the list, matching each row against the installed packages, building the rows
// and their buttons) beside reading the same list alone with KNServerPackageList::load.

#include "knpackagedownloadlistwidget.h"
#include "knserverpackagelist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Each game brings itself and three add-ons: 500 * (1 + 3) = 2,000 packages.
const int kGames = 500;
const int kAddOnsPerGame = 3;
const int kRuns = 3;

// Games and add-ons share one running section number: game 0 is section 1 with add-ons 2 to 4, and
// game 1 is section 5. The parent_guid of an add-on repeats the guid of the game written just
// above it.
QByteArray generatedList()
{
    QByteArray list = "[config]\nversion=42\n\n";
    int number = 0;
    for (int game = 0; game < kGames; ++game) {
        const int gameNumber = ++number;
        // Game 7 is section 29, named "Game 0007", with the file [0000000029_001]Game7.pack. Its
        // software_version is 100; every fifth game, from game 0 on, gets 200.
        list += QStringLiteral("[%1]\nguid=game.%2\ngame_name=Game %3\nauthor=Author %4\n"
                               "server_package_name=[%5_001]Game%2.pack\nsoftware_version=%6\n\n")
                    .arg(gameNumber)
                    .arg(game)
                    .arg(game, 4, 10, QLatin1Char('0'))
                    .arg(game % 17)
                    .arg(gameNumber, 10, 10, QLatin1Char('0'))
                    .arg(game % 5 == 0 ? 200 : 100)
                    .toUtf8();
        for (int addOn = 0; addOn < kAddOnsPerGame; ++addOn) {
            const int addOnNumber = ++number;
            list += QStringLiteral("[%1]\nguid=addon.%2.%3\nparent_guid=game.%2\ngame_name=Add-on %2 %3\n"
                                   "author=Author %4\nserver_package_name=[%5_002]AddOn%2_%3.pack\n\n")
                        .arg(addOnNumber)
                        .arg(game)
                        .arg(addOn)
                        .arg(addOn)
                        .arg(addOnNumber, 10, 10, QLatin1Char('0'))
                        .toUtf8();
        }
    }
    return list;
}

// Comparing the size also catches a short write. The file is closed on return, so the list is
// complete on disk before anyone reads it.
bool writeList(const QString& path, const QByteArray& list)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(list) == list.size();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    // Set before the application and the widgets exist, so that they find the temporary folder.
    // appDir is declared ahead of the application and is therefore removed after it.
    qputenv("VELMORA_APP_DIR", appDir.path().toUtf8());
    for (const char* folder : {"data/ini", "data/temp", "data/logs", "data/Packages_official"})
        QDir().mkpath(appDir.filePath(QString::fromLatin1(folder)));
    QApplication application(argc, argv);

    const QByteArray list = generatedList();
    const QString listPath = appDir.filePath(QStringLiteral("data/temp/packages.ini"));
    qint64 bestLoad = -1;
    qint64 bestTable = -1;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Written anew for every run, because filling the table deletes the file. For the same
        // reason the plain load has to come first within a run.
        if (!writeList(listPath, list)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(listPath));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block ends the list's life before the clock is read, so freeing it counts
            // as part of the load.
            KNServerPackageList serverList;
            serverList.load(listPath);
            rows = serverList.rowCount();
        }
        const qint64 load = timer.nsecsElapsed();

        // Created and sized before the timer restarts, so the table's time covers loadList and not
        // the making of the widget.
        KNPackageDownloadListWidget widget;
        widget.resize(1260, 740);
        timer.restart();
        widget.loadList(listPath); // reads the list, then deletes it
        const qint64 table = timer.nsecsElapsed();
        // -1 means that no run has finished yet; the first time is taken as it is, later ones only
        // if smaller.
        bestLoad = bestLoad < 0 ? load : std::min(bestLoad, load);
        bestTable = bestTable < 0 ? table : std::min(bestTable, table);
    }

    std::printf("download list: %d packages, %d table rows (best of %d, 1 thread)\n", kGames * (1 + kAddOnsPerGame), rows,
                kRuns);
    std::printf("  fill the download table:      %8.1f ms\n", double(bestTable) / 1e6);
    std::printf("  KNServerPackageList::load:    %8.1f ms\n", double(bestLoad) / 1e6);
    // At least one nanosecond as the divisor, so the ratio never divides by zero.
    std::printf("  ratio:                        %8.1f\n", double(bestTable) / double(std::max<qint64>(1, bestLoad)));
    return 0;
}
