#pragma once

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class KNTilePackageTile;
class QThreadPool;

// Makes the pictures of many tiles at once, as images, over threads. Each tile is made by
// one thread; the lines its work logs are written afterwards in tile order, so the log reads
// as if the tiles had been made one after another. The pictures become pixmaps on the GUI
// thread where they are first painted.
//
// Qt splits large fills over its global thread pool unless it is called from one of that
// pool's threads, and where a turned picture's drawing is split decides the last bit of some
// of its edge pixels. Base pictures have no such drawing, so they are made on the global
// pool, where nothing is split and no thread waits for another. Turned pictures are made on
// a pool of our own, so that they are split as on the GUI thread and come out the same.
class KNTilePicturePreparer
{
public:
    // Finalizes the tiles as KNTilePackageTile::finalize one after another would, with their
    // base pictures made together, and calls done after each tile finalized, in order. Stops
    // at the first tile that cannot be finalized and returns it, the tiles after it left
    // untouched; null when every tile was finalized.
    static KNTilePackageTile* finalize(const QList<KNTilePackageTile*>& tiles,
                                       const std::function<void(KNTilePackageTile*)>& done = nullptr);
    // Builds what KNTilePackageTile::image builds for each angle, for each finalized tile,
    // but the free angle.
    static void prepare(const QList<KNTilePackageTile*>& tiles, const QList<int>& angles);
    // Builds ahead, together, the pictures a run of placements will ask for one by one: each
    // tile at the angles listed with it. A picture whose building logs anything is dropped
    // again, unlogged, and built where it is first asked for, so that the log reads as if
    // nothing had been built ahead.
    static void prepareAhead(const QList<QPair<KNTilePackageTile*, int>>& pictures);
    // Runs work for each index below count over the pool and returns when every run is done,
    // with the lines each run logged, in order of the index. A run must touch nothing another
    // run reads or writes, and must not make pixmaps.
    static QList<QStringList> run(QThreadPool* pool, int count, const std::function<void(int)>& work);
    // The threads each pool may run at once.
    static int threadCount();
};
