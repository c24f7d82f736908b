// Times the package scan of start-up (KNPackageManager::InitPackages, which reads the header
// of every installed package) over games installed as packs of about 20 MB each, beside the
// same games installed as folders, in the same run.

#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackage.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"

#include "benchsupport.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cstdio>

namespace {

// Builds twenty generated games once as folders, then packs each folder into a single file under a
// second temporary directory, so both trees hold the same content. Each timed scan points the
// application folder at one tree through an environment variable, runs the package manager on it
// and checks how many games it finds. The fastest time for each tree is kept and printed with
// their ratio. Writing and packing stay outside the timings, and any failure ends the program with
// exit code 1.
const int kGames = 20;
const int kPictures = 10;
const int kTiles = 200;
const int kRuns = 5;

// A picture of noise: its file does not shrink when packed, as photographs barely do.
QByteArray noisePicture()
{
    QImage picture(820, 640, QImage::Format_ARGB32);
    // The fixed seed gives the same pixels on every launch, so results can be compared between
    // launches.
    QRandomGenerator random(20);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks for the smallest PNG, yet the three random colour bytes of each pixel keep it
    // above about 820 * 640 * 3 = 1.57 MB.
    picture.save(&buffer, "PNG", 0);
    return bytes;
}

// Sources and pictures share the folder, as in the games people make.
bool writeGame(const QString& folder, int game, const QByteArray& picture)
{
    QString tiles;
    // Tiles share the pictures in turn: with 200 tiles and 10 pictures, tiles 0, 10, ... 190 all
    // name bmp_0, so each picture serves 20 tiles.
    for (int i = 0; i < kTiles; ++i)
        tiles += QStringLiteral("[tile]\nguid=g%1_tile_%2\nname=Tile %2\nbitmap_guid=bmp_%3\ntile_size=1,1\ncount=3\n\n")
                     .arg(game)
                     .arg(i)
                     .arg(i % kPictures);
    QString bitmaps;
    for (int i = 0; i < kPictures; ++i)
        bitmaps += QStringLiteral("[bitmap]\nguid=bmp_%1\nfilename=picture_%1.png\n\n").arg(i);
    bool written = writeFile(folder + QStringLiteral("/description.ini"),
                             QStringLiteral("[package]\nguid=game_%1\ngame_name=Game %1\nversion=1.0\n").arg(game).toUtf8())
        && writeFile(folder + QStringLiteral("/content_1.ini"),
                     QStringLiteral("[config]\ngrid_type=square\ngrid_element_size=64,64\n\n").toUtf8() + bitmaps.toUtf8())
        && writeFile(folder + QStringLiteral("/content_2.ini"), tiles.toUtf8());
    // The first failed write ends the loop, and its false is what the caller gets.
    for (int i = 0; written && i < kPictures; ++i)
        written = writeFile(folder + QStringLiteral("/picture_%1.png").arg(i), picture);
    return written;
}

// Start-up's scan of the installed packages of the application folder.
bool scan(const QString& appDir)
{
    // Must be set before InitPackages, as it alone tells the two scans apart.
    qputenv("VELMORA_APP_DIR", appDir.toUtf8());
    if (!KNPackageManager::instance()->InitPackages())
        return false;
    QList<KNTilePackage*> games;
    KNPackageManager::instance()->games(games, false);
    // Any total other than 20 counts as a failed scan, so a time is never reported for a partial
    // one.
    return games.size() == kGames;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, which picks its platform when constructed; a value
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folders;
    QTemporaryDir packs;
    if (!folders.isValid() || !packs.isValid())
        return 1;
    KNLogManager::instance()->setFileName(folders.filePath(QStringLiteral("scan.txt")));

    const QByteArray picture = noisePicture();
    qint64 packBytes = 0;
    for (int game = 0; game < kGames; ++game) {
        const QString folder = folders.filePath(QStringLiteral("data/packages/game_%1").arg(game));
        const QString packFile = packs.filePath(QStringLiteral("data/packages/game_%1.pack").arg(game));
        if (!writeGame(folder, game, picture) || !QDir().mkpath(QFileInfo(packFile).absolutePath())
            || !KNPackage().write(folder, packFile)) {
            std::fprintf(stderr, "cannot write game %d\n", game);
            return 1;
        }
        packBytes += QFileInfo(packFile).size();
    }

    // Alternated, so that both see the same machine.
    double asFolders = 1e9;
    double asPacks = 1e9;
    // Each round times one scan of either kind. The minimum also keeps a failure: a negative
    // result is below any time, so the check beneath sees it.
    for (int run = 0; run < kRuns; ++run) {
        asFolders = std::min(asFolders, bestOf(1, [&] { return scan(folders.path()); }));
        asPacks = std::min(asPacks, bestOf(1, [&] { return scan(packs.path()); }));
        if (asFolders < 0 || asPacks < 0) {
            std::fprintf(stderr, "a scan failed (log: %s)\n", qPrintable(folders.filePath(QStringLiteral("scan.txt"))));
            // The log lies inside this temporary directory, which would otherwise be deleted on
            // return along with the file the message names.
            folders.setAutoRemove(false);
            return 1;
        }
    }
    KNPackageManager::instance()->clear();

    std::printf("%d games of %d tiles and %d pictures; packs of %.1f MB on average\n", kGames, kTiles, kPictures,
                packBytes / double(kGames) / 1e6);
    std::printf("start-up scan of the %d packs: %.1f ms (best of %d, 1 thread; %d threads in the pool)\n", kGames,
                asPacks, kRuns, QThreadPool::globalInstance()->maxThreadCount());
    std::printf("start-up scan of the same games as folders: %.1f ms (best of %d, 1 thread)\n", asFolders, kRuns);
    // Above 1 the packs are slower: 30 ms against 20 ms prints 1.50.
    std::printf("ratio packs / folders: %.2f\n", asPacks / asFolders);
    return 0;
}
