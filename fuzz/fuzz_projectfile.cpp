// Feeds arbitrary bytes as a project file to the script's reader, to the single-value
// peeks of the open dialog and the recent projects, and to the upgrade of older files,
// whose output is read again as the opening does.

#include "knlogmanager.h"
#include "knprojectfileupgrade.h"
#include "knscript.h"

#include "fuzzsupport.h"

#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* folder = nullptr;
quint64 runs = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication("fuzz_projectfile");

    folder = new QTemporaryDir;
    if (!folder->isValid())
        qFatal("cannot prepare the fuzz folder");
    // The pre-script goes to the application folder's data/temp.
    qputenv("VELMORA_APP_DIR", folder->path().toUtf8());
    QDir(folder->path()).mkpath(QStringLiteral("data/temp"));
    KNLogManager::instance()->setFileName(folder->filePath(QStringLiteral("main.txt")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A new name each time: QSettings keeps files it has read and may not notice a rewrite
    // of the same size within the same millisecond.
    const QString path = folder->filePath(QStringLiteral("project_%1.knv").arg(++runs));
    if (!writeFuzzFile(path, input))
        return 0;

    readProjectFileVersion(path);
    readProjectPackageGuid(path);
    readProjectLastSave(path);
    readProjectPreview(path);
    const QString upgraded = path + QStringLiteral(".upgraded");
    for (const QString& file : {path, upgraded}) {
        if (!QFile::exists(file))
            continue;
        QSettings project(file, QSettings::IniFormat);
        KNScript script;
        script.load(project);
        script.restoreEditorStatus(project);
        if (file == path)
            upgradeProjectFile(path, upgraded);
    }
    QFile::remove(path);
    QFile::remove(upgraded);
    KNLogManager::instance()->clear();
    return 0;
}
