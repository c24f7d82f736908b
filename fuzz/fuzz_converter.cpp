// Feeds arbitrary bytes to the package source converter as a content file, then reads the
// merged source back the way the package readers do, quoting source lines through the index.

#include "knlogger.h"
#include "kntilepackage.h"

#include "fuzzsupport.h"
#include "kntilepackagesettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Opens the source-line index that the converter fills.
class FuzzedPackage : public KNTilePackage
{
public:
    using KNTilePackage::sourceLines;
};

QTemporaryDir* folder = nullptr;
FuzzedPackage* package = nullptr;
KNLogger* logger = nullptr;
int run = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_converter");

    folder = new QTemporaryDir;
    package = new FuzzedPackage;
    logger = new KNLogger;
    if (!folder->isValid() || !writeFuzzFile(folder->filePath("description.ini"), "[package]\nguid=\"fuzz\"\n"))
        qFatal("cannot prepare the fuzz folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!writeFuzzFile(folder->filePath("content_1.ini"), input))
        return 0;

    // A new name per run: the ini reader caches files by name.
    const QString output = folder->filePath(QStringLiteral("converted_%1.ini").arg(++run));
    if (package->convertDirectory(folder->path(), output)) {
        KNTilePackageSettings settings(package, output);
        settings.setSourceLineIndex(package->sourceLines);
        for (const QString& group : settings.childGroups()) {
            settings.beginGroup(group);
            for (const QString& key : settings.childKeys())
                logger->report(KNLogger::RC_INFORMATION, key, &settings);
            settings.endGroup();
        }
    }
    QFile::remove(output);
    return 0;
}
