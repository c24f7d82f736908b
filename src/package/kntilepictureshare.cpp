/*
 * Keeps finished pictures in one table for all threads, guarded by one mutex. Pictures enter only
 * while at least one scope is open, and closing the last scope empties the table.
 */
#include "kntilepictureshare.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex lock;
int scopes = 0;
QHash<KNTilePictureShare::Key, QImage> kept;

} // namespace

bool KNTilePictureShare::Key::operator==(const Key& other) const
{
    return source == other.source && sourceRect == other.sourceRect && area == other.area && size == other.size
        && ground == other.ground;
}

size_t qHash(const KNTilePictureShare::Key& key, size_t seed)
{
    // sourceRect is left out: keys that differ only there share a hash and are told apart by
    // operator==.
    return qHashMulti(seed, key.source, key.area.x(), key.area.y(), key.size.width(), key.size.height(),
                      key.ground.rgba());
}

KNTilePictureShare::Scope::Scope()
{
    const QMutexLocker locker(&lock);
    ++scopes;
}

KNTilePictureShare::Scope::~Scope()
{
    // Declared outside the inner block, so the images are freed after the mutex is unlocked.
    QHash<Key, QImage> released;
    {
        const QMutexLocker locker(&lock);
        if (--scopes == 0)
            released.swap(kept);
    }
}

std::optional<QImage> KNTilePictureShare::find(const Key& key)
{
    const QMutexLocker locker(&lock);
    const auto found = kept.constFind(key);
    if (found == kept.constEnd())
        return std::nullopt;
    return *found;
}

void KNTilePictureShare::keep(const Key& key, const QImage& picture)
{
    const QMutexLocker locker(&lock);
    if (scopes > 0 && !picture.isNull())
        kept.insert(key, picture);
}
