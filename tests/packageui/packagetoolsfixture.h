#pragma once

#include "knpackagemanager.h"
#include "velmoratest.h"

#include <QDir>
#include <QImage>
#include <QtTest>

// The maintainer's developer folder of tests/fixtures/packagetools: a catalogue and the
// package folders it names, installed in the application's package folder as well.
namespace PackageToolsFixture {

inline bool copyFolder(const QString& source, const QString& destination)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(destination))
        return false;
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Sets VELMORA_DEVELOPER_DIR for its lifetime.
class DeveloperFolder
{
public:
    explicit DeveloperFolder(const VelmoraTestEnvironment& env)
        : folder(env.path("developer/"))
    {
        qputenv("VELMORA_DEVELOPER_DIR", folder.toUtf8());
    }
    ~DeveloperFolder() { qunsetenv("VELMORA_DEVELOPER_DIR"); }

    // Copies the fixture, gives the game its thumbnail, installs every package and rescans.
    bool populate(const VelmoraTestEnvironment& env)
    {
        if (!copyFolder(VelmoraTestEnvironment::fixturePath("packagetools/developer"), folder))
            return false;
        QImage thumbnail(40, 30, QImage::Format_RGB32);
        thumbnail.fill(QColor(30, 120, 200));
        if (!thumbnail.save(folder + "alpha game/thumb.png"))
            return false;
        for (const QString& package : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (package != "server" && !copyFolder(folder + package, env.path("data/packages/" + package)))
                return false;
        }
        KNPackageManager::instance()->InitPackages();
        return true;
    }

    QString path(const QString& relative) const { return folder + relative; }

    const QString folder;
};

} // namespace PackageToolsFixture
