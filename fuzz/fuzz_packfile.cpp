// Feeds arbitrary bytes to the packed package reader: whole, header only and one file.
// Nothing may be written outside the extraction folder.

#include "knpackage.h"

#include "fuzzsupport.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Created once by LLVMFuzzerInitialize, shared by all runs and never deleted; each run rewrites
// input.pack in it.
QTemporaryDir* folder = nullptr;

// A small well-formed pack, so that the fuzzer starts from the real record layout.
QByteArray seedPack()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so that the seed's bytes stay the same whichever Qt 6 release
    // builds the target.
    stream.setVersion(QDataStream::Qt_6_4);
    // Each string and byte array is written with its length in front. Names alternate with
    // compressed contents, and a marker that has no content closes each of the two groups.
    stream << QStringLiteral("<Version 1>") << QStringLiteral("description.ini")
           << qCompress(QByteArray("[package]\nguid=fuzz\n")) << QStringLiteral("game.knv") << qCompress(QByteArray())
           << QStringLiteral("<End of pre-files>") << QStringLiteral("content_1.ini")
           << qCompress(QByteArray("[tile]\nguid=a\n")) << QStringLiteral("<End of files>");
    return bytes;
}

// Gives an empty corpus folder of the command line the seed pack.
void seedCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QDir corpus(argument);
        // Arguments that start with a dash are fuzzer options. Only the first empty folder gets
        // the seed, and a folder that already has inputs is left as it is.
        if (!argument.startsWith(QLatin1Char('-')) && corpus.exists() && corpus.isEmpty()) {
            writeFuzzFile(corpus.filePath(QStringLiteral("seed.pack")), seedPack());
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startFuzzApplication("fuzz_packfile");

    folder = new QTemporaryDir;
    // The destination lies one level down, so that a packed name such as ../x would land in "out",
    // where the check after each run looks.
    if (!folder->isValid() || !QDir().mkpath(folder->filePath(QStringLiteral("out/dest"))))
        qFatal("cannot prepare the fuzz folder");
    seedCorpus(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString packFile = folder->filePath(QStringLiteral("input.pack"));
    const QString outside = folder->filePath(QStringLiteral("out"));
    const QString destination = folder->filePath(QStringLiteral("out/dest"));
    if (!writeFuzzFile(packFile, input))
        return 0;

    {
        // A new reader for each mode keeps one reading's state out of the next.
        KNPackage whole;
        whole.read(packFile, false, destination, QString(), QString());
        KNPackage header;
        header.read(packFile, true, QString(), QString(), QString());
        KNPackage one;
        one.read(packFile, false, QString(), QStringLiteral("game.knv"), QStringLiteral("copy.knv"));
    }

    // Hidden and system entries are listed too, so a stray dot file also counts. With a stray x
    // the list is "dest", "x", and qFatal aborts the run, which the fuzzer reports as a crash.
    if (QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        != QStringList({QStringLiteral("dest")}))
        qFatal("the pack reader wrote outside its destination");
    // Emptied and made again, so that no input finds files extracted from an earlier one.
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    return 0;
}
