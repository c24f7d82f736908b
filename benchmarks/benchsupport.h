#pragma once

// What the benchmarks share: writing generated inputs, and a hash of what the pictures they
// build hold, printed so that two builds of the program can be shown to make the same
// pictures. Qt's own hashes are seeded per process, so this one is FNV-1a.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <cstdint>

inline quint64 pictureHash(const QPixmap* picture, quint64 seed)
{
    if (!picture)
        return seed;
    const QImage image = picture->toImage();
    quint64 hash = seed ^ 14695981039346656037ull;
    auto add = [&hash](uchar byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int value : {int(image.format()), image.width(), image.height()}) {
        for (int shift = 0; shift < 32; shift += 8)
            add(uchar(value >> shift));
    }
    const qsizetype bytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype i = 0; i < bytes; ++i)
            add(line[i]);
    }
    return hash;
}

// A generated input file, its folders made first.
inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
