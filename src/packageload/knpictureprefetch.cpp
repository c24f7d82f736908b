/*
 * Reads picture files ahead of their use: the constructor picks file names out of the converted
 * source and starts one pool task per file, which measures the picture and decodes it if it fits
 * the caps. take finds an item by its cleaned absolute path, waits for that one task and hands the
 * picture over. The list of live prefetches has no lock, so construction, take and destruction
 * belong on one thread. A task touches only its item and the pixel budget, both held by shared
 * pointers.
 */
#include "knpictureprefetch.h"

#include "knutils.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>

namespace {

// What one load may hold decoded ahead of its readers.
const qint64 kMaximumPixels = KNUtils::maximumPicturePixels;
const qint64 kMaximumSourceSize = 64 * 1024 * 1024;

QList<KNPicturePrefetch*> alive;

QString pathKey(const QString& file)
{
    // Both sides of the comparison in take pass through here, so "/p/./a.png" and "/p/a.png" meet
    // under one key.
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// A value that is a plain file name of the folder: no reference, expression or path to resolve.
bool plainName(const QString& name)
{
    static const QString refused = QStringLiteral("{}#%&<>[];:/\\\"'*?|");
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar ch) { return refused.contains(ch) || ch < QLatin1Char(' '); });
}

// The values of the "filename" keys and the first item of the "mask" keys.
QStringList namedFiles(const QString& convertedFile)
{
    QStringList names;
    QFile file(convertedFile);
    if (file.size() > kMaximumSourceSize || !file.open(QIODevice::ReadOnly))
        return names;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines that start with it, which have no key.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (key != QLatin1String("filename") && key != QLatin1String("mask"))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Cuts at the first comma: "mask=stones.png,255,0,0" gives "stones.png".
        names << value.section(QLatin1Char(','), 0, 0).trimmed();
    }
    return names;
}

} // namespace

struct KNPicturePrefetch::Item
{
    QString path;
    Picture picture;
    // Past the caps: the reader opens the file itself and refuses it with a message.
    bool leftToReader = false;
    // Starts without a permit; the task releases one when picture and leftToReader are final, so
    // acquire it before reading either.
    QSemaphore done;
    bool taken = false;
};

// The pixels one load may hold decoded ahead, shared by its decoding threads.
struct KNPicturePrefetch::Budget
{
    QAtomicInteger<qint64> pixels = 0;
};

KNPicturePrefetch::KNPicturePrefetch(const QString& folder, const QString& convertedFile)
    : budget(std::make_shared<Budget>())
{
    alive << this;
    const QDir directory(folder);
    QSet<QString> seen;
    for (const QString& name : namedFiles(convertedFile)) {
        if (!plainName(name))
            continue;
        const QString path = pathKey(directory.filePath(name));
        // A name used by several keys is decoded once; a missing file gets no item, so take finds
        // nothing for it.
        if (seen.contains(path) || !QFileInfo(path).isFile())
            continue;
        seen.insert(path);
        auto item = std::make_shared<Item>();
        item->path = path;
        items << item;
        QThreadPool::globalInstance()->start([item, budget = budget] {
            QImageReader reader(item->path);
            const QSize size = reader.size();
            item->picture.size = size;
            const qint64 pixels = qint64(size.width()) * size.height();
            // The add returns the old sum, so pixels is added again to test the new total: with
            // 100 held, a picture of 50 is tested as 150. Sizes refused by the first two tests
            // never reach the sum.
            item->leftToReader = !size.isValid() || !KNUtils::fitsPictureCaps(size)
                || budget->pixels.fetchAndAddRelaxed(pixels) + pixels > kMaximumPixels;
            if (!item->leftToReader)
                item->picture.image = reader.read();
            item->done.release();
        });
    }
}

KNPicturePrefetch::~KNPicturePrefetch()
{
    alive.removeAll(this);
    for (const std::shared_ptr<Item>& item : std::as_const(items))
        item->done.acquire();
}

std::optional<KNPicturePrefetch::Picture> KNPicturePrefetch::take(const QString& file)
{
    if (alive.isEmpty())
        return std::nullopt;
    const QString path = pathKey(file);
    for (KNPicturePrefetch* prefetch : std::as_const(alive)) {
        for (const std::shared_ptr<Item>& item : std::as_const(prefetch->items)) {
            if (item->taken || item->path != path)
                continue;
            item->done.acquire();
            // Puts the permit back: the destructor acquires it once more and would otherwise wait
            // forever.
            item->done.release();
            item->taken = true;
            if (item->leftToReader)
                return std::nullopt;
            return std::move(item->picture);
        }
    }
    return std::nullopt;
}

int KNPicturePrefetch::threadCount()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}
