// Feeds arbitrary package sources to the loader: the input is split into a content file and
// a description file of a package folder, which is converted, its header read and its groups
// dispatched in both content stages.

#include "knlogmanager.h"
#include "kntilepackage.h"

#include "fuzzsupport.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* folder = nullptr;
KNTilePackage* package = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_packageload");

    folder = new QTemporaryDir;
    if (!folder->isValid())
        qFatal("cannot prepare the fuzz folder");
    // The log is rewritten line by line; one file that is emptied now and then keeps it small.
    KNLogManager::instance()->setFileName(folder->filePath(QStringLiteral("main.txt")));
    package = new KNTilePackage;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A "[package]" header, in any case, marks where the description file begins; without it the package
    // gets a fixed description so that the content is read.
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.toLower().indexOf("[package]");
    const QByteArray content = split < 0 ? input : input.left(split);
    const QByteArray description = split < 0 ? QByteArray("[package]\nguid=fuzz\n") : input.mid(split);
    if (!writeFuzzFile(folder->filePath(QStringLiteral("content_1.ini")), content)
        || !writeFuzzFile(folder->filePath(QStringLiteral("description.ini")), description))
        return 0;

    package->loadFromDirectory(folder->path(), 0, nullptr);
    KNLogManager::instance()->clear();
    return 0;
}
