// Feeds arbitrary bytes to the catalogue reader as the server's "packages.ini", twice into
// one catalogue (a refreshed list replaces entries), then reads every row the way the
// download table and the download dialog do. A server package name that passes the file
// name check must stay inside the packages folder.

#include "knlogmanager.h"
#include "knpackageversion.h"
#include "knplatform.h"
#include "knserverpackagelist.h"
#include "kntilepackageinformation.h"

#include "fuzzsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* folder = nullptr;
quint64 runs = 0;

// Everything a table row and the download dialog read of a block.
void readBlock(const KNTilePackageInformation* block)
{
    const QString name = block->serverPackageName();
    // The name the program writes back must read as the same release.
    const KNPackageVersion version(name);
    const KNPackageVersion again(versionedPackageName(version.name, version.number, version.version));
    if (again.number != version.number || again.version != version.version || again.name != version.name)
        qFatal("the server package name \"%s\" does not read back", qPrintable(name));
    block->gameName();
    block->author();
    block->versionText();
    block->softwareVersion();
    block->serverNumber();
    block->serverVersion();
    block->isSupported();
    block->packageType();
    block->packageKind();
    block->isDebugPackage();
    block->parentGuids();

    const QString packages = folder->filePath(QStringLiteral("packages"));
    const QString target = KNPlatform::safeJoin(packages, name);
    if (!target.isEmpty() && !QDir::cleanPath(target).startsWith(packages + QLatin1Char('/')))
        qFatal("a server package name left the packages folder: %s", qPrintable(target));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_serverpackagelist");

    folder = new QTemporaryDir;
    if (!folder->isValid() || !QDir(folder->path()).mkpath(QStringLiteral("packages")))
        qFatal("cannot prepare the fuzz folder");
    KNLogManager::instance()->setFileName(folder->filePath(QStringLiteral("main.txt")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A new name each time: the ini reader keeps files it has read.
    const QString path = folder->filePath(QStringLiteral("packages_%1.ini").arg(++runs));
    if (!writeFuzzFile(path, input))
        return 0;

    {
        KNServerPackageList list;
        list.load(path);
        list.load(path);
        list.rowCount();
        QList<KNServerPackageEntry*> entries;
        list.entriesByName(entries);
        for (const KNServerPackageEntry* entry : std::as_const(entries)) {
            readBlock(entry->information);
            for (const KNTilePackageInformation* addOn : entry->addOns)
                readBlock(addOn);
        }
        list.clear();
        list.rowCount();
    }
    QFile::remove(path);
    KNLogManager::instance()->clear();
    return 0;
}
