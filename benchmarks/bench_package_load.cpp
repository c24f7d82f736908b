// Times the load of a generated package from its folder to a finalised package (source
// conversion, all section passes, compositions, finalisation with every tile picture
// prepared, tile stock), beside decoding the same picture files alone in the same run.

#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackageloader.h"
#include "knpackagemanager.h"
#include "knpictureprefetch.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagetile.h"

#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The first 100 tile indices cover every picture; later tiles use the same pictures again through
// i % kPictures.
const int kPictures = 100;
const int kCompositions = 40;
const int kNodes = 12;
const int kTiles = 360;
const int kChains = 60;
const int kRuns = 3;
const int kCell = 128;

// Used for the pixel size of a picture as well as the tile_size of the tiles showing it, so the
// two agree. Index 5 gives 3 x 2 cells, a picture of 384 x 256 pixels.
QSize footprintOf(int index)
{
    return QSize(1 + index % 3, 1 + (index / 3) % 2);
}

// QFile::write returns -1 on an error, so an empty text still counts as written.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

bool writePictures(const QDir& folder)
{
    for (int i = 0; i < kPictures; ++i) {
        const QSize cells = footprintOf(i);
        QImage picture(cells.width() * kCell, cells.height() * kCell, QImage::Format_ARGB32);
        // A gradient and a grain, so that the files are not trivial to decode.
        QLinearGradient gradient(0, 0, picture.width(), picture.height());
        // The two hues lie 120 degrees apart and wrap at 360: picture 10 runs from hue 10 to hue
        // 130.
        gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
        gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 120));
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), gradient);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(picture.rect().adjusted(4, 4, -4, -4));
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
        // The painter is finished before setPixel changes the picture directly.
        painter.end();
        // Every third row gets a dot in every fifth column, and the first column shifts from row
        // to row: in picture 0, row 3 starts at 21 % 5 = 1, so x is 1, 6, 11 and so on.
        for (int y = 0; y < picture.height(); y += 3) {
            for (int x = (y * 7 + i) % 5; x < picture.width(); x += 5)
                picture.setPixel(x, y, qRgba((x * 13 + i) % 256, (y * 7) % 256, (x ^ y) % 256, 255));
        }
        if (!picture.save(folder.filePath(QStringLiteral("pic_%1.png").arg(i)), "PNG"))
            return false;
    }
    return true;
}

// Bitmaps of every picture, compositions drawn over them, a tree, tiles on three levels
// showing either, and chains between tiles of one level.
QString content()
{
    // The sections are written so that a guid is defined above the sections that name it: bitmaps,
    // then the compositions drawing them, nodes, the tiles pointing to all of these, and last the
    // chains between tiles.
    QString text;
    for (int i = 0; i < kPictures; ++i)
        text += QStringLiteral("[bitmap]\nguid=bmp_%1\nfilename=pic_%1.png\n\n").arg(i);
    for (int i = 0; i < kCompositions; ++i)
        text += QStringLiteral("[composition]\nguid=cmp_%1\nsize=%2,%3\nlayer=1, fill, rect\nlayer=1, brush, %4, 80, 40\n"
                               "layer=2, bitmap, bmp_%5\n\n")
                    .arg(i)
                    .arg(kCell * 2)
                    .arg(kCell)
                    .arg((i * 53) % 256)
                    .arg(i % kPictures);
    for (int i = 0; i < kNodes; ++i)
        text += QStringLiteral("[node]\nguid=node_%1\nname=Node %1\n\n").arg(i);
    for (int i = 0; i < kTiles; ++i) {
        // Every fifth tile shows a composition, and since those are 256 x 128 pixels its footprint
        // is fixed at 2 x 1 cells. The others take the footprint of their picture's index, not
        // their own: tile 107 shows bmp_7 and so has 2 x 1 cells, where footprintOf(107) would
        // give 3 x 2.
        const bool composed = i % 5 == 4;
        const QSize cells = composed ? QSize(2, 1) : footprintOf(i % kPictures);
        const QString picture = composed ? QStringLiteral("cmp_%1").arg(i % kCompositions)
                                         : QStringLiteral("bmp_%1").arg(i % kPictures);
        // Tile 7 comes out as category node_7, level 2, count 5 and picture bmp_7 with 2 x 1
        // cells.
        text += QStringLiteral("[tile]\nguid=tile_%1\nname=Tile %1\ncategory=node_%2\nlevel=%3\ncount=%4\n"
                               "bitmap_guid=%5\ntile_size=%6,%7\navailable_angles=all\n\n")
                    .arg(i)
                    .arg(i % kNodes)
                    .arg(1 + i % 3)
                    .arg(2 + i % 4)
                    .arg(picture)
                    .arg(cells.width())
                    .arg(cells.height());
    }
    // Tiles i and i + 3 share a level.
    for (int i = 0; i < kChains; ++i)
        text += QStringLiteral("[chain]\ntile_guid=tile_%1\nchained_tiles_guid=tile_%2\nvalues=1\n\n").arg(i).arg(i + 3);
    return text;
}

bool writePackage(const QDir& folder)
{
    // Stops at the first file that cannot be written, so true means that the description, the
    // content and all pictures are on disk.
    return writeText(folder.filePath(QStringLiteral("description.ini")),
                     QStringLiteral("[package]\nguid=bench_game\ngame_name=Bench Game\n"))
        && writeText(folder.filePath(QStringLiteral("content_1.ini")), content()) && writePictures(folder);
}

// The pictures of the package decoded straight from their files.
double decodeSeconds(const QDir& folder, qint64& checksum)
{
    // Includes reading the file and turning the image into a pixmap. A picture that cannot be read
    // has width 0 and adds nothing to the checksum.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPictures; ++i) {
        QImageReader reader(folder.filePath(QStringLiteral("pic_%1.png").arg(i)));
        const QPixmap picture = QPixmap::fromImage(reader.read());
        checksum += picture.width();
    }
    return timer.nsecsElapsed() / 1e9;
}

// A project load: scans the installed packages, empties the project's package, loads the
// game into it and finishes it.
double loadSeconds(int& prepared, quint64& pixels)
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    // Forgets the packages of the run before, outside the measured time, so that each run scans
    // the folder again.
    KNPackageManager::instance()->clear();

    QElapsedTimer timer;
    timer.start();
    KNPackageLoader loader;
    // Each step needs the one before it, and the first failure skips the rest. The time is
    // returned even then; the caller notices a failure by prepared staying at 0.
    const bool loaded = KNPackageManager::instance()->InitPackages() && loader.clearPackage()
        && loader.loadMainPackage(QStringLiteral("bench_game"), resources->tilePackage()) && loader.finishLoading();
    const double seconds = timer.nsecsElapsed() / 1e9;

    // Both results are reset on each call, so after several runs main holds those of the last run,
    // which need not be the fastest.
    prepared = 0;
    pixels = 0;
    if (loaded) {
        for (KNTilePackageTile* tile : resources->tilePackage()->tiles()) {
            prepared += tile->finalized() ? 1 : 0;
            // Summed, as the tiles come in no fixed order.
            pixels += pictureHash(tile->pixmap(KNTilePackageTile::ANGLE_0), 0);
        }
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Declared after the application, so the folder is removed before the application goes.
    QTemporaryDir dir;
    // The generated game is installed in a private application folder.
    qputenv("VELMORA_APP_DIR", dir.path().toUtf8());
    // The folder is named like the guid in the description, which is also the name that
    // loadSeconds asks for.
    const QDir folder(dir.filePath(QStringLiteral("data/packages/bench_game")));
    if (!dir.isValid() || !QDir().mkpath(folder.path()) || !writePackage(folder)) {
        std::fprintf(stderr, "cannot write the generated package\n");
        return 1;
    }
    // The log goes into the temporary folder too, and is set before the first load so that it
    // covers every run.
    KNLogManager::instance()->setFileName(dir.filePath(QStringLiteral("load.txt")));

    double load = 1e9;
    double decode = 1e9;
    int prepared = 0;
    quint64 pixels = 0;
    qint64 checksum = 0;
    for (int run = 0; run < kRuns; ++run) {
        decode = std::min(decode, decodeSeconds(folder, checksum));
        load = std::min(load, loadSeconds(prepared, pixels));
    }
    // Read before the package is emptied, so the numbers describe the loads and not the cleaning
    // up.
    const KNLogSummary log = KNRessourceManager::instance()->logger()->readLog();
    // The package is emptied while the QGuiApplication still exists, as pixmaps must not outlive
    // it.
    KNPackageLoader().clearPackage();
    KNPackageManager::instance()->clear();
    // More than kTiles is fine, since tiles generated during the load are counted as well; fewer
    // means that a step failed or a tile was not finalized.
    if (prepared < kTiles) {
        std::fprintf(stderr, "the package did not load: %d tiles prepared (log: %s)\n", prepared,
                     qPrintable(dir.filePath(QStringLiteral("load.txt"))));
        // Keeps the folder after the program ends, so that the log named in the message can still
        // be opened.
        dir.setAutoRemove(false);
        return 1;
    }

    std::printf("package of %d tiles (%d prepared with generated ones), %d pictures, %d compositions, %d chains\n",
                kTiles, prepared, kPictures, kCompositions, kChains);
    std::printf("load log: %d error(s), %d warning(s)\n", log.errors, log.warnings);
    std::printf("load end to end (scan, convert, dispatch, finalise): %.3f s (best of %d, %d threads)\n", load, kRuns,
                KNPicturePrefetch::threadCount());
    std::printf("decoding the %d picture files alone: %.3f s (best of %d, 1 thread)\n", kPictures, decode, kRuns);
    std::printf("ratio load / decode: %.1f\n", load / decode);
    std::printf("pixel hash of the tile pictures: %llx\n", static_cast<unsigned long long>(pixels));
    // The checksum is the sum of the decoded widths; zero would mean that no picture was decoded
    // and the floor timed nothing.
    return checksum > 0 ? 0 : 1;
}
