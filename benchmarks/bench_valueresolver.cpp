// Times the expansion of package values (expressions, constants, variables and defines)
// through the package source reader, beside a plain ini read of the same keys.

#include "kntilepackage.h"
#include "kntilepackagesettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const int kGroups = 1000;
const int kKeysPerGroup = 100;

QString valueFor(int group, int key)
{
    // Even keys hold references and odd ones plain arithmetic: group 3, key 1 gives {(3 + 3) * 4 -
    // 1}, which is 23. The texts with references are quoted because an unquoted semicolon starts a
    // comment in an ini file.
    switch (key % 4) {
    case 0: return QStringLiteral("\"{#cell_width; * 2 + %1}\"").arg(group);
    case 1: return QStringLiteral("{(%1 + 3) * 4 - %2}").arg(group).arg(key);
    case 2: return QStringLiteral("\"{%board:cell.height; / 2 + &sizes; + %1}\"").arg(key);
    default: return QStringLiteral("{%1 %% 7 + %2}").arg(group).arg(key);
    }
}

bool writeSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream out(&file);
    for (int group = 0; group < kGroups; ++group) {
        // Padding to nine digits, as in 000000007@tile, keeps the names in numeric order when
        // sorted as text.
        out << QStringLiteral("[%1@tile]\r\n").arg(group, 9, 10, QLatin1Char('0'));
        for (int key = 0; key < kKeysPerGroup; ++key)
            out << QStringLiteral("key_%1=").arg(key) << valueFor(group, key) << "\r\n";
    }
    return true;
}

// Both readers go through this one loop. The read callable must use the same object as settings,
// since it relies on the group opened here; building that object lies outside the time.
template<typename Read>
double secondsFor(QSettings& settings, Read read, qint64& checksum)
{
    QElapsedTimer timer;
    timer.start();
    const QStringList groups = settings.childGroups();
    for (const QString& group : groups) {
        settings.beginGroup(group);
        for (int key = 0; key < kKeysPerGroup; ++key)
            checksum += read(QStringLiteral("key_%1").arg(key));
        // Without this the next group would be opened inside the current one.
        settings.endGroup();
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // Two files with the same text, because QSettings shares parsed contents between objects that
    // open the same file name.
    if (!dir.isValid() || !writeSource(dir.filePath(QStringLiteral("plain.ini")))
        || !writeSource(dir.filePath(QStringLiteral("package.ini")))) {
        std::fprintf(stderr, "cannot write the generated sources\n");
        return 1;
    }

    // A double, so the divisions below keep fractions: 0.5 s over 100000 values is 5 us per value.
    const double values = double(kGroups) * kKeysPerGroup;
    qint64 plainChecksum = 0;
    QSettings plain(dir.filePath(QStringLiteral("plain.ini")), QSettings::IniFormat);
    // Adds up text lengths, while the resolved pass adds up integers, so the two checksums are not
    // expected to match.
    const double plainSeconds =
        secondsFor(plain, [&](const QString& key) { return qint64(plain.value(key).toString().size()); }, plainChecksum);

    // The define must exist before the timed pass, as a quarter of the values refer to it.
    KNTilePackage package;
    package.setDefine(QStringLiteral("sizes"), QStringList{QStringLiteral("5")});
    qint64 resolvedChecksum = 0;
    KNTilePackageSettings reader(&package, dir.filePath(QStringLiteral("package.ini")));
    const double resolvedSeconds =
        secondsFor(reader, [&](const QString& key) { return qint64(reader.intValue(key)); }, resolvedChecksum);

    // Half, because two of the four value forms in valueFor() carry references.
    std::printf("%d values, %d with references\n", int(values), int(values / 2));
    std::printf("resolved through the package reader: %8.2f us per value (%.3f s, 1 thread)\n",
                resolvedSeconds * 1e6 / values, resolvedSeconds);
    std::printf("plain QSettings read of the same keys: %8.2f us per value (%.3f s, 1 thread)\n",
                plainSeconds * 1e6 / values, plainSeconds);
    std::printf("ratio resolved / plain: %.1f\n", resolvedSeconds / plainSeconds);
    std::printf("checksums: %lld %lld\n", static_cast<long long>(resolvedChecksum),
                static_cast<long long>(plainChecksum));
    return 0;
}
