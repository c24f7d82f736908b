#include "knpictureprefetch.h"

#include "knutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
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
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (key != QLatin1String("filename") && key != QLatin1String("mask"))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        names << value.section(QLatin1Char(','), 0, 0).trimmed();
    }
    return names;
}

} // namespace

struct KNPicturePrefetch::Item
{
    QString path;
    QImage image;
    QSemaphore done;
    bool taken = false;
};

KNPicturePrefetch::KNPicturePrefetch(const QString& folder, const QString& convertedFile)
{
    alive << this;
    const QDir directory(folder);
    QStringList seen;
    qint64 pixels = 0;
    for (const QString& name : namedFiles(convertedFile)) {
        if (!plainName(name))
            continue;
        const QString path = pathKey(directory.filePath(name));
        if (seen.contains(path) || !QFileInfo(path).isFile())
            continue;
        seen << path;
        // Pictures past the caps are left to the readers, which refuse them with a message.
        const QSize size = QImageReader(path).size();
        if (!size.isValid() || size.width() > KNUtils::maximumPictureSide || size.height() > KNUtils::maximumPictureSide)
            continue;
        pixels += qint64(size.width()) * size.height();
        if (pixels > kMaximumPixels)
            break;
        auto item = std::make_shared<Item>();
        item->path = path;
        items << item;
        QThreadPool::globalInstance()->start([item] {
            item->image = QImageReader(item->path).read();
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

std::optional<QImage> KNPicturePrefetch::take(const QString& file)
{
    if (alive.isEmpty())
        return std::nullopt;
    const QString path = pathKey(file);
    for (KNPicturePrefetch* prefetch : std::as_const(alive)) {
        for (const std::shared_ptr<Item>& item : std::as_const(prefetch->items)) {
            if (item->taken || item->path != path)
                continue;
            item->done.acquire();
            item->done.release();
            item->taken = true;
            return std::move(item->image);
        }
    }
    return std::nullopt;
}

int KNPicturePrefetch::threadCount()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}
