#pragma once

#include "knpackage.h"
#include "velmoratest.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Package folders copied from the fixtures and packs built from them at test time.
namespace PackFixture {

inline bool copyPackage(const QString& fixtureName, const QString& destination)
{
    const QDir source(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/") + fixtureName));
    if (!source.exists() || !QDir().mkpath(destination))
        return false;
    for (const QString& file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), destination + QLatin1Char('/') + file))
            return false;
    }
    return true;
}

inline bool makePack(const QString& fixtureName, const QString& packFile, const QString& workFolder)
{
    // One copy per pack: the same fixture may be packed several times.
    const QString folder = workFolder + QLatin1Char('/') + QFileInfo(packFile).fileName() + QLatin1Char('/') + fixtureName;
    KNPackage pack;
    return copyPackage(fixtureName, folder) && pack.write(folder, packFile);
}

// One record of a hand-made pack: a marker when data is null.
struct Record
{
    QString name;
    QByteArray data;
};

inline Record file(const QString& name, const QByteArray& content)
{
    return {name, qCompress(content)};
}

inline Record marker(const QString& name)
{
    return {name, QByteArray()};
}

inline QByteArray packBytes(const QList<Record>& records)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    for (const Record& record : records) {
        stream << record.name;
        if (!record.data.isNull())
            stream << record.data;
    }
    return bytes;
}

} // namespace PackFixture
