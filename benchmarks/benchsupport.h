#pragma once

// What the benchmarks share: writing generated inputs, a hash of what the pictures they build
// hold, printed so that two builds of the program can be shown to make the same pictures (Qt's
// own hashes are seeded per process, so this one is FNV-1a), and generated tile source pictures.

#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

inline quint64 pictureHash(const QImage& image, quint64 seed)
{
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

inline quint64 pictureHash(const QPixmap* picture, quint64 seed)
{
    return picture ? pictureHash(picture->toImage(), seed) : seed;
}

// The mean difference of the red, green and blue values of two pictures over the part they
// share, from 0 (the same) to 255; -1 when they share nothing.
inline double meanColourDifference(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    qint64 values = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            values += 3;
        }
    }
    return values > 0 ? double(difference) / double(values) : -1.0;
}

// The settings store starts with the debugging marks of the board on (tile rectangles, chain
// names); the program turns them off when it loads its settings, so a benchmark of what a
// user sees does too. Call once the application object exists.
inline void drawAsTheProgram()
{
    for (int id : {KNSettingsManager::SET_DEBUGDRAWTAILNAME, KNSettingsManager::SET_DEBUGDRAWTILERECT,
                   KNSettingsManager::SET_DEBUGDRAWPTR, KNSettingsManager::SET_DESTRECTONTOP})
        KNSettingsManager::instance()->setValue(id, false);
}

// Points the program at a scratch application folder with the folders it writes into; call
// before the application object exists.
inline void useScratchAppDir(const QTemporaryDir& appDir)
{
    qputenv("VELMORA_APP_DIR", appDir.path().toUtf8());
    for (const char* folder : {"data/ini", "data/temp", "data/logs", "data/packages"})
        QDir().mkpath(appDir.filePath(QString::fromLatin1(folder)));
}

// The shortest of several runs of a job in milliseconds; -1 when a run fails.
inline double bestOf(int runs, const std::function<bool()>& job)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!job())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The machine's load over the last minute, printed beside the times it may have slowed.
inline double loadAverage()
{
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// A generated input file, its folders made first.
inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One encoded source picture per tile, each a little different, of the tile's footprint.
inline QList<QByteArray> encodedTileSources(int count, const QSize& cell, const std::function<QSize(int)>& footprintOf)
{
    QList<QByteArray> sources;
    for (int i = 0; i < count; ++i) {
        const QSize cells = footprintOf(i);
        QImage picture(cells.width() * cell.width(), cells.height() * cell.height(), QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(picture.rect().adjusted(4, 4, -4, -4));
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        sources << bytes;
    }
    return sources;
}

// The sources decoded into bitmaps, as a package load makes them.
inline std::vector<std::unique_ptr<KNTilePackageBitmap>> decodeTileSources(const QList<QByteArray>& sources)
{
    std::vector<std::unique_ptr<KNTilePackageBitmap>> bitmaps;
    for (const QByteArray& bytes : sources) {
        auto* picture = new QPixmap;
        picture->loadFromData(bytes, "PNG");
        auto bitmap = std::make_unique<KNTilePackageBitmap>();
        bitmap->setPixmap(picture);
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}
