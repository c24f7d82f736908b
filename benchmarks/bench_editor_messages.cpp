// Times 10,000 MSG_REPORT_ITEM_HOVERED (sent on every mouse move over a report page) to the
// built editor, whose menu bar re-evaluates its entries and rebuilds its Reporting menu on
// every message, beside the same sends to a single listener that only counts them.

#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "korvane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const int kSends = 10000;
const int kRuns = 3;

qint64 timeSends()
{
    KNMessageManager* bus = KNMessageManager::instance();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSends; ++i)
        bus->sendMessage(KNMessageManager::MSG_REPORT_ITEM_HOVERED, nullptr);
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    qputenv("VELMORA_APP_DIR", appDir.path().toUtf8());
    for (const char* folder : {"data/ini", "data/temp", "data/logs", "data/packages", "data/Packages_official"})
        QDir().mkpath(appDir.filePath(QString::fromLatin1(folder)));
    QApplication application(argc, argv);

    // The floor: one listener that counts.
    qint64 bestFloor = -1;
    {
        QObject owner;
        int count = 0;
        QObject::connect(KNMessageManager::instance(), &KNMessageManager::messageSent, &owner,
                         [&count](KNMessageManager::_Message, const QVariant&) { ++count; });
        for (int run = 0; run < kRuns; ++run) {
            const qint64 time = timeSends();
            bestFloor = bestFloor < 0 ? time : std::min(bestFloor, time);
        }
    }

    auto* window = new Korvane;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_PROJECT_LOADING, nullptr);
    qint64 bestEditor = -1;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 time = timeSends();
        // The Reporting menu's old entries are deleted once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bestEditor = bestEditor < 0 ? time : std::min(bestEditor, time);
    }
    delete window;
    KNRessourceManager::instance()->setMainWindow(nullptr);

    std::printf("editor messages: %d x MSG_REPORT_ITEM_HOVERED (best of %d, 1 thread)\n", kSends, kRuns);
    std::printf("  to the built editor:          %8.1f ms\n", double(bestEditor) / 1e6);
    std::printf("  to one counting listener:     %8.1f ms\n", double(bestFloor) / 1e6);
    std::printf("  ratio:                        %8.1f\n", double(bestEditor) / double(std::max<qint64>(1, bestFloor)));
    return 0;
}
