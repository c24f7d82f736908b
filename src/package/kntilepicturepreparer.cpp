#include "kntilepicturepreparer.h"

#include "knlogcapture.h"
#include "kntilepackagetile.h"
#include "kntilepictureshare.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSemaphore>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

namespace {

// Lives with the application, which waits for its threads when it ends. Asked on the GUI
// thread only.
QThreadPool* ownPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(QThreadPool::globalInstance()->maxThreadCount());
    }
    return pool;
}

} // namespace

KNTilePackageTile* KNTilePicturePreparer::finalize(const QList<KNTilePackageTile*>& tiles,
                                                   const std::function<void(KNTilePackageTile*)>& done)
{
    // Beginning a tile may log; its lines are kept to be written before those of its picture.
    // A tile whose picture is sure to be refused is the last one begun, as it will fail.
    QList<QStringList> begunLines;
    QList<bool> begun;
    for (KNTilePackageTile* tile : tiles) {
        KNLogCapture capture;
        begun << tile->beginFinalize();
        begunLines << capture.lines();
        if (!begun.last() || !tile->basePictureFits())
            break;
    }
    const int count = int(begun.size());
    QList<std::optional<QImage>> pictures(count);
    std::optional<QImage>* made = pictures.data();
    QList<QStringList> madeLines;
    {
        // Tiles drawing the same picture in the same way draw it once.
        const KNTilePictureShare::Scope sharing;
        madeLines = run(QThreadPool::globalInstance(), count, [&](int i) {
            if (begun.at(i))
                made[i] = tiles.at(i)->composePicture(nullptr);
        });
    }
    for (int i = 0; i < count; ++i) {
        KNTilePackageTile* tile = tiles.at(i);
        KNLogCapture::write(begunLines.at(i));
        KNLogCapture::write(madeLines.at(i));
        if (!begun.at(i) || !tile->endFinalize(pictures.at(i)))
            return tile;
        if (done)
            done(tile);
    }
    return nullptr;
}

void KNTilePicturePreparer::prepare(const QList<KNTilePackageTile*>& tiles, const QList<int>& angles)
{
    // The free angle follows the mouse and is made where it is painted.
    QList<int> fixed = angles;
    fixed.removeAll(KNTilePackageTile::ANGLE_CUSTOM);
    // A tile listed twice is made once, by one thread.
    QList<KNTilePackageTile*> distinct;
    QSet<KNTilePackageTile*> seen;
    for (KNTilePackageTile* tile : tiles) {
        if (tile && tile->finalized() && !seen.contains(tile)) {
            seen.insert(tile);
            distinct << tile;
        }
    }
    const QList<QStringList> lines = run(ownPool(), int(distinct.size()), [&](int i) {
        for (int angle : std::as_const(fixed))
            distinct.at(i)->image(angle);
    });
    for (const QStringList& written : lines)
        KNLogCapture::write(written);
}

void KNTilePicturePreparer::prepareAhead(const QList<QPair<KNTilePackageTile*, int>>& pictures)
{
    // Angles per tile, in the order first asked; one thread makes all of a tile's pictures.
    QList<KNTilePackageTile*> distinct;
    QHash<KNTilePackageTile*, QList<int>> angles;
    for (const auto& [tile, angle] : pictures) {
        // The base picture is made with the tile; the free angle follows the mouse.
        if (!tile || !tile->finalized() || angle == KNTilePackageTile::ANGLE_0 || angle == KNTilePackageTile::ANGLE_CUSTOM)
            continue;
        auto found = angles.find(tile);
        if (found == angles.end()) {
            distinct << tile;
            found = angles.insert(tile, {});
        }
        if (!found->contains(angle))
            found->append(angle);
    }
    QList<int> noisy(distinct.size(), 0);
    int* logged = noisy.data();
    run(ownPool(), int(distinct.size()), [&](int i) {
        KNTilePackageTile* tile = distinct.at(i);
        for (int angle : angles.value(tile)) {
            KNLogCapture capture;
            tile->image(angle);
            if (!capture.lines().isEmpty())
                logged[i] |= angle;
        }
    });
    for (int i = 0; i < distinct.size(); ++i) {
        if (noisy.at(i))
            distinct.at(i)->clearImageCache(noisy.at(i));
    }
}

QList<QStringList> KNTilePicturePreparer::run(QThreadPool* pool, int count, const std::function<void(int)>& work)
{
    if (count <= 0)
        return {};
    QList<QStringList> lines(count);
    // Each run writes its own slot only.
    QStringList* kept = lines.data();
    const int workers = qMax(1, qMin(count, pool->maxThreadCount()));
    QAtomicInt next(0);
    QSemaphore done;
    for (int w = 0; w < workers; ++w) {
        pool->start([&] {
            for (int i = next.fetchAndAddRelaxed(1); i < count; i = next.fetchAndAddRelaxed(1)) {
                KNLogCapture capture;
                work(i);
                kept[i] = capture.lines();
            }
            done.release();
        });
    }
    done.acquire(workers);
    return lines;
}

int KNTilePicturePreparer::threadCount()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}
