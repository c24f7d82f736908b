// Feeds arbitrary bytes as a project file to the script's reader, to the single-value
// peeks of the open dialog and the recent projects, and to the upgrade of older files,
// whose output is read again as the opening does. The file's text lines are then run on a
// small board, as the opening runs them: each text item is drawn.

#include "knboard.h"
#include "knlogmanager.h"
#include "knprojectfileupgrade.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "kntextitemdatabase.h"

#include "fuzzsupport.h"

#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* folder = nullptr;
quint64 runs = 0;
// Enough to draw a few texts of each file, few enough to keep each run short.
const int kTextLines = 16;

// The script's text lines, placed on the board and taken off again.
void runTextLines(const KNScript& script)
{
    KNScript texts;
    for (int i = 0, taken = 0; i < script.commandCount() && taken < kTextLines; ++i) {
        const QVariantList line = script.command(i);
        const int type = line.value(0).toInt();
        if (type != KNScript::CMD_PREPARE_TEXT && type != KNScript::CMD_PLACE_TEXT)
            continue;
        texts.addCommand(type, line.mid(1));
        ++taken;
    }
    if (texts.commandCount() == 0)
        return;
    texts.runScript();
    KNRessourceManager::instance()->board()->clear();
    KNRessourceManager::instance()->textItemDatabase()->clear();
}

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
    KNRessourceManager::instance()->board()->setSize(QSize(8, 8));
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
        if (file == path) {
            runTextLines(script);
            upgradeProjectFile(path, upgraded);
        }
    }
    QFile::remove(path);
    QFile::remove(upgraded);
    KNLogManager::instance()->clear();
    return 0;
}
