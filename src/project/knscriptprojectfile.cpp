// The project file: writing a script's sections, reading a file back into a script, and the
// single values that dialogs peek at.

#include "knscript.h"

#include "knboard.h"
#include "kninitext.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "kntilepackagereporteditor.h"
#include "knutils.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// Moves a project between a KNScript and an ini file held by QSettings. Saving goes from
// writeProjectFile through writeSettingsFile, which has save() fill a settings object, checks the
// resulting text by reading it back, and hands it to the safe save. Loading goes through load(),
// which reads the format version first, because the version decides which groups hold the main
// keys and the command lines. It then takes the package counts, main script, cross-overs, report
// state and preview in that order. The free read functions open a file on their own and build no
// script. Code that opens a settings group must close it on each way out, since the caller goes on
// using the same object.
const QString kBlock = QStringLiteral("[KNSCRIPT]");
// Shared by save() and the last-save readers, so a change here makes the dates in existing files
// unreadable. It holds no seconds: a time read back is cut to the minute.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy HH:mm");
// Written as the guid of each save. loadMainScript refuses a script without a guid, and
// readMainKey checks it with KNUtils::isValidName, so this text must keep passing that check.
const QString kSavedGuid = QStringLiteral("BOARDSCRIPTSAV");
const QString kSavedName = QStringLiteral("Saved board");
const QString kReference = QStringLiteral("Velmora file");
// Marks keys that fetchExtraTileCount copies into the script along with the others, but that
// saveExtraTileCount leaves out of the file.
const QString kOriginalCountPrefix = QStringLiteral("[ORI]");
const QString kPackagesCountGroup = QStringLiteral("packages_count");
// The loader branches on this number: version 1 keeps everything in one group, version 2 and later
// use separate groups, and below version 3 a command line gets one more, empty parameter. A change
// of layout needs a new number and a branch beside these.
const int kCurrentVersion = 6;
// Add-ons of this kind are left out of the "Packages" group unless SF_REPORT_ADDONS is set.
const int kReportGeneratorKind = 2;
// The package loading accepts these numbers of copies of a package.
const int kFewestCopies = 1;
// One below the largest six-digit number, so the length test in isCopyCount does not replace the
// range test: "999999" has an allowed length and is still refused.
const int kMostCopies = 999998;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

// Null when no installed package has this guid. The information object belongs to the package, so
// scripts and cross-over records only point to it.
KNTilePackageInformation* installedPackage(const QString& guid)
{
    KNTilePackage* package = KNPackageManager::instance()->packageByGuid(guid);
    return package ? package->information() : nullptr;
}

// The user knows a package by the name the file gives it beside its guid ("package" beside
// "package_guid", "add_package_2" beside "add_package_guid_2", in any letter case), not by
// its guid; "" when the open group gives none.
QString packageNameBeside(QSettings& project, const QString& guidKey)
{
    // Lower-casing comes first so that "_guid" is found whatever the letter case:
    // "Add_Package_GUID_2" becomes "add_package_2".
    QString nameKey = guidKey.toLower();
    nameKey.remove(QLatin1String("_guid"));
    // Looks through the group's real keys instead of asking for nameKey directly, because the file
    // may spell the name key in another letter case. The value is then read with the spelling
    // found.
    const QStringList keys = project.childKeys();
    for (const QString& key : keys) {
        if (key.compare(nameKey, Qt::CaseInsensitive) == 0)
            return project.value(key).toString().trimmed();
    }
    return QString();
}

// missing receives the name the user knows the package by, its guid when the file gives none.
bool unknownPackage(const QString& guid, const QString& name, bool asAddOn, QString* missing)
{
    *missing = name.isEmpty() ? guid : name;
    const QString text = asAddOn ? QStringLiteral("Cannot find package with GUID (used as an add-on) : ")
                                 : QStringLiteral("Cannot find package with GUID : ");
    // The log always gets the guid, even when the user is shown the name. The result is false, so
    // callers can return it directly as their own failure.
    return logger()->error(text + QLatin1Char('"') + guid + QLatin1Char('"'), false);
}

// A plain decimal number of copies, as the package loading accepts it.
bool isCopyCount(const QVariant& value)
{
    // The text is checked character by character because toInt alone would also accept a sign.
    // "007" passes and counts as 7; "+7", "0" and "1234567" do not.
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > 6)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Cannot overflow: at most six digits are left at this point.
    const int copies = text.toInt();
    return copies >= kFewestCopies && copies <= kMostCopies;
}

// The picture of an open "Preview" group; null when it is missing, too large or damaged.
QPixmap previewOf(QSettings& project)
{
    // Expects no group to be open, since the name is relative to the current one. The group is
    // closed before any early return below.
    project.beginGroup(QStringLiteral("Preview"));
    QByteArray bytes = project.value(QStringLiteral("pixmap")).toByteArray();
    const bool compressed = project.value(QStringLiteral("compressed")).toBool();
    project.endGroup();
    if (bytes.isEmpty())
        return QPixmap();
    // Both forms are accepted: without the "compressed" flag the bytes are taken as the picture
    // file itself.
    if (compressed) {
        QByteArray unpacked;
        // The cap limits the unpacked size, so a small block that would expand to a huge one is
        // refused instead of filling memory.
        if (!KNUtils::uncompress(bytes, KNScript::MAX_PREVIEW_BYTES, &unpacked)) {
            logger()->error(KNScript::tr("The preview of \"%1\" is damaged or too large.").arg(project.fileName()));
            return QPixmap();
        }
        bytes = unpacked;
    }
    // The buffer works directly on bytes, so bytes must not change or go out of scope while the
    // reader is in use.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader::size() takes the dimensions from the picture's header without decoding it, so
    // an oversized picture is turned away before memory is spent on its pixels. If decoding fails
    // afterwards, read() gives a null image and the result is a null pixmap.
    if (!KNUtils::checkPictureSize(reader.size(), KNScript::tr("The preview of \"%1\"").arg(project.fileName())))
        return QPixmap();
    return QPixmap::fromImage(reader.read());
}

// The peeks read nothing of a file past the size cap.
bool peekable(const QString& path)
{
    // The existence test keeps a missing file out: checkFileSize alone would pass it, because
    // QFileInfo reports its size as 0.
    return QFileInfo::exists(path) && KNScript::checkFileSize(path);
}

// For tests: changes the text of each settings file before its check.
std::function<void(QByteArray&)> textChange;

int fileVersion(QSettings& project)
{
    // Takes the full key, so no group may be open. A missing key means 1, the oldest layout; a
    // value that is no number gives 0, which selects no layout in loadMainScript.
    return project.value(QStringLiteral("Global/save_file_version"), 1).toInt();
}

} // namespace

void copyPackagesCount(QMap<QString, int>& target, const QMap<QString, int>& source)
{
    // QMap shares its data until one side is changed, so the copy is cheap and later changes to
    // the package's counts do not reach the script.
    target = source;
}

void writePackagesCount(const QMap<QString, int>& packagesCount, QSettings& project)
{
    project.beginGroup(kPackagesCountGroup);
    for (auto it = packagesCount.cbegin(); it != packagesCount.cend(); ++it)
        project.setValue(it.key(), it.value());
    project.endGroup();
}

int readProjectFileVersion(const QString& path)
{
    if (!peekable(path))
        return 1;
    QSettings project(path, QSettings::IniFormat);
    return fileVersion(project);
}

QString readProjectPackageGuid(const QString& path)
{
    if (!peekable(path))
        return QString();
    QSettings project(path, QSettings::IniFormat);
    // Version 1 files keep the guid in "Save" with the rest of the script; later ones have a
    // "Packages" group. loadMainScript makes the same distinction.
    const QString key = fileVersion(project) == 1 ? QStringLiteral("Save/package_guid") : QStringLiteral("Packages/package_guid");
    return project.value(key).toString();
}

QDateTime readProjectLastSaveTime(const QString& path)
{
    if (!peekable(path))
        return QDateTime();
    QSettings project(path, QSettings::IniFormat);
    // A missing key gives an empty text, which fromString turns into an invalid date;
    // readProjectLastSave relies on this to answer "".
    return QDateTime::fromString(project.value(QStringLiteral("Global/last_save")).toString(), kDateFormat);
}

QString readProjectLastSave(const QString& path)
{
    const QDateTime saved = readProjectLastSaveTime(path);
    return saved.isValid() ? saved.toString(Qt::TextDate) : QString();
}

QPixmap readProjectPreview(const QString& path)
{
    if (!peekable(path))
        return QPixmap();
    QSettings project(path, QSettings::IniFormat);
    if (!project.childGroups().contains(QStringLiteral("Preview")))
        return QPixmap();
    return previewOf(project);
}

bool KNScript::checkFileSize(const QString& path)
{
    // A file that does not exist has size 0 and passes. The limit itself is allowed: 67,108,864
    // bytes pass, one more is refused. The shift by 20 below turns that limit into the 64 MiB of
    // the message.
    const qint64 bytes = QFileInfo(path).size();
    if (bytes <= MAX_FILE_BYTES)
        return true;
    return logger()->error(tr("Project file \"%1\" is too large (%2 bytes, at most %3 MiB).")
                               .arg(path)
                               .arg(bytes)
                               .arg(MAX_FILE_BYTES >> 20),
                           false);
}

// Works through the sections chosen by sectionFlags, each fetch ahead of the write that uses its
// data. Without the fetch flag a section is written from what the script already holds. Besides
// writing, it changes the script: guid and name are replaced by the fixed saved-board values, and
// fetches overwrite the earlier counts or packages.
void KNScript::save(QSettings& project, int sectionFlags)
{
    m_guid = kSavedGuid;
    m_name = kSavedName;
    KNRessourceManager* resources = KNRessourceManager::instance();
    KNTilePackage* package = resources->tilePackage();

    // Must come before SF_EXTRA_TILE_COUNT, which writes the store filled here; in the other order
    // the file would get the counts from before the fetch.
    if (sectionFlags & SF_FETCH_EXTRA_TILE_COUNT)
        fetchExtraTileCount();
    if (sectionFlags & SF_EXTRA_TILE_COUNT)
        saveExtraTileCount(project);
    // Has to precede the board configuration and package sections below: both are skipped while
    // m_packageInformation is null.
    if (sectionFlags & SF_FETCH_PACKAGES)
        fetchPackages();
    if (sectionFlags & SF_FETCH_PACKAGES_COUNT)
        copyPackagesCount(*m_packagesCount, *package->packagesCountMap());
    if (sectionFlags & SF_PACKAGES_COUNT)
        writePackagesCount(*m_packagesCount, project);
    // buildFromBoard appends to the command list without emptying it, so a script that already
    // holds lines would have them saved ahead of the board's. Use a script without commands when
    // this flag is set.
    if (sectionFlags & SF_BUILD_FROM_BOARD)
        buildFromBoard();

    if (sectionFlags & SF_EDITOR_STATUS) {
        project.beginGroup(QStringLiteral("Editor_Status"));
        project.setValue(QStringLiteral("zoom"), settings()->value(KNSettingsManager::SET_ZOOM));
        project.setValue(QStringLiteral("scrollPosition"), settings()->value(KNSettingsManager::SET_SCROLLPOSITION).toPoint());
        project.endGroup();
    }

    if (sectionFlags & SF_GLOBAL) {
        project.beginGroup(QStringLiteral("Global"));
        project.setValue(QStringLiteral("guid"), m_guid);
        project.setValue(QStringLiteral("reference"), kReference);
        project.setValue(QStringLiteral("save_file_version"), kCurrentVersion);
        project.setValue(QStringLiteral("last_save"), QDateTime::currentDateTime().toString(kDateFormat));
        project.setValue(QStringLiteral("name"), m_name);
        project.endGroup();
    }

    // Both need the main package; callers set one or fetch the current package's.
    if ((sectionFlags & SF_BOARD_CONFIGURATION) && m_packageInformation) {
        project.beginGroup(QStringLiteral("Board_configuration"));
        project.setValue(QStringLiteral("preset_keys"), m_packageInformation->presetKeys());
        // Stored as a list of two, so the default board becomes the pair 50 and 50.
        // boardSizeFailure expects exactly two entries, width first.
        project.setValue(QStringLiteral("board_size"), QVariantList{m_boardSize.width(), m_boardSize.height()});
        project.endGroup();
    }
    if ((sectionFlags & SF_PACKAGES) && m_packageInformation) {
        project.beginGroup(QStringLiteral("Packages"));
        project.setValue(QStringLiteral("package"), m_packageInformation->fileName());
        project.setValue(QStringLiteral("package_guid"), m_packageInformation->guid());
        // The number in the key is the add-on's place in the list, not a running count. With three
        // add-ons of which the second is a skipped report generator, the file holds numbers 1 and
        // 3. The gap does no harm, because loadMainScript goes through the keys present instead of
        // counting up.
        for (int i = 0; i < m_addOnPackages.size(); ++i) {
            const KNTilePackageInformation* addOn = m_addOnPackages.at(i);
            if (addOn->packageKind() == kReportGeneratorKind && !(sectionFlags & SF_REPORT_ADDONS))
                continue;
            project.setValue(QStringLiteral("add_package_%1").arg(i + 1), addOn->fileName());
            project.setValue(QStringLiteral("add_package_guid_%1").arg(i + 1), addOn->guid());
        }
        project.endGroup();
    }

    // Numbering starts at 1 and has no gaps; loadCrossOvers stops at the first number it cannot
    // find.
    if (sectionFlags & SF_CROSS_OVERS) {
        for (int i = 0; i < m_crossOvers.size(); ++i)
            m_crossOvers.at(i)->saveGroup(&project, i + 1);
    }
    if (sectionFlags & SF_BOARD)
        writeBoardLines(project);
    if (sectionFlags & SF_EXPORT_CONFIGURATION)
        settings()->saveExportConfiguration(&project);
    if (sectionFlags & SF_PREVIEW)
        writePreview(project);
    // Taken directly from the live report editor, not from the script's value stores. A package
    // without an editor writes no report.
    if ((sectionFlags & SF_REPORT) && package->reportEditor())
        package->reportEditor()->save(project);
}

// Writes each command as "ln" plus a number from 1 up, with the command word in place of the
// numeric type. The numbers must be contiguous, because loadMainScript ends at the first missing
// line. Index 0 thus becomes "ln1", and its line [1, a, b] becomes [commandName(1), a, b].
void KNScript::writeBoardLines(QSettings& project) const
{
    project.beginGroup(QStringLiteral("Board"));
    // A save of its own hands the lines, thousands on a large board, straight to the text.
    KNIniText::Collector* collector = KNIniText::Collector::of(project);
    // The collector does not go through the open group, so its keys carry the full path, as in
    // "Board/ln1", while setValue adds the group itself.
    const QString group = project.group() + QLatin1Char('/');
    // The same few command words start every line: each is made once.
    QHash<int, QString> words;
    for (int i = 0; i < commands.size(); ++i) {
        const QVariantList& line = commands.at(i);
        const int type = line.value(0).toInt();
        // insert() may rearrange the hash, which is why word is set again from its result and
        // looked up anew for each line.
        auto word = words.constFind(type);
        if (word == words.cend())
            word = words.insert(type, commandName(type));
        QVariantList value;
        // Room for at least one entry, since the command word is added even when the line itself
        // is empty.
        value.reserve(std::max<qsizetype>(line.size(), 1));
        value.append(*word);
        for (qsizetype parameter = 1; parameter < line.size(); ++parameter)
            value.append(line.at(parameter));
        const QString key = QLatin1String("ln") + QString::number(i + 1);
        if (collector)
            collector->add(group + key, std::move(value));
        else
            project.setValue(key, value);
    }
    project.endGroup();
}

void KNScript::writePreview(QSettings& project) const
{
    // Returns before anything is rendered or written when the stamp is set or the user has turned
    // previews off.
    if (settings()->hasStamp(KNSettingsManager::STAMP_DONTSAVEPREVIEW)
        || !settings()->value(KNSettingsManager::SET_SAVEGAMEPREVIEW).toBool())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    KNRessourceManager::instance()->board()->previewPixmap().save(&buffer, "JPG");
    project.beginGroup(QStringLiteral("Preview"));
    project.setValue(QStringLiteral("compressed"), true);
    // The JPEG bytes are packed once more, and the "compressed" flag is what tells previewOf to
    // unpack them; the two values must be written together.
    project.setValue(QStringLiteral("pixmap"), qCompress(bytes, 9));
    project.endGroup();
}

void KNScript::saveExtraTileCount(QSettings& project)
{
    project.beginGroup(QStringLiteral("Extra_tile_count"));
    const QStringList keys = m_extraTileCounts->keys();
    for (const QString& key : keys) {
        // The script's store is a full copy of the package's variables, so the marked entries have
        // to be filtered here, on the way to the file.
        if (!key.startsWith(kOriginalCountPrefix))
            project.setValue(key, m_extraTileCounts->value(key));
    }
    project.endGroup();
}

void KNScript::fetchExtraTileCount()
{
    // Reads the current tile package without a null test, so a package must be loaded before this
    // runs.
    m_extraTileCounts->copyFrom(*KNRessourceManager::instance()->tilePackage()->variables());
}

void KNScript::fetchPackages()
{
    // The package pushes its data into this script, which is passed as the receiver; save() then
    // writes from the script's fields.
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    package->exportInformation(this);
    package->exportXOvers(this);
}

// Gets the new text in one of two ways, then treats both alike. With keepContent, QSettings edits
// a scratch copy, and both the bytes and the expected values come from there. Otherwise a
// collector gathers the values and KNIniText makes the text. The target path is not written before
// the final safe save, so an earlier return leaves it untouched. error is set only on failure, so
// callers must go by the result and not by an empty text.
bool writeSettingsFile(const QString& path, bool keepContent, const std::function<void(QSettings&)>& fill,
                       QString* error)
{
    // The log gives the detail, the user the reason: both the system's reason when it gave one.
    const auto failed = [&path, error](const QString& reason, const QString& detail = QString()) {
        // The user's text is the bare reason and may be empty, when QSettings reports a failure
        // without one. The log line then ends in a full stop instead of a colon and a reason.
        if (error)
            *error = reason;
        const QString logged = detail.isEmpty() ? reason : detail;
        const QString text = KNScript::tr("Cannot write project file \"%1\"").arg(path);
        return logger()->error(logged.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(": ") + logged, false);
    };
    QByteArray content;
    KNIniText::Values values;
    if (keepContent) {
        // QSettings writes where the file stands: a copy beside the target keeps the old file
        // whole until the new one is complete.
        const QFileInfo target(path);
        // Placed in the target's own directory under a unique name. QTemporaryFile deletes it when
        // this block ends, so its content has to be read into memory before then.
        QTemporaryFile scratch(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!scratch.open())
            return failed(scratch.errorString());
        // A target that does not exist yet is no error: the scratch file stays empty and fill
        // starts from nothing.
        if (target.exists()) {
            QFile old(path);
            const QByteArray present = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
            // Covers both a failed open and a read that broke off. Going on with a shortened text
            // would drop the user's older sections from the new file.
            if (old.error() != QFileDevice::NoError) {
                if (error)
                    *error = old.errorString();
                return logger()->error(KNScript::tr("Cannot read project file \"%1\".").arg(path), false);
            }
            // flush() is part of the test because write() may only fill a buffer; a full disk can
            // show up first when the buffer is emptied.
            if (scratch.write(present) != present.size() || !scratch.flush())
                return failed(KNSafeSave::writeFailure(scratch));
        }
        // Closes the handle but keeps the file and its name, so that QSettings can open it by
        // path. The file lives as long as the scratch object.
        scratch.close();
        QSettings project(scratch.fileName(), QSettings::IniFormat);
        fill(project);
        // QSettings writes late, so without sync() the status would say nothing about the write
        // and the bytes read below could lack the new values.
        project.sync();
        if (project.status() != QSettings::NoError)
            return failed(QString());
        // Asks for the complete set of keys, so the kept older values are part of what the
        // read-back must find, along with those fill has just set.
        QStringList keys = project.allKeys();
        std::sort(keys.begin(), keys.end());
        values.reserve(keys.size());
        for (const QString& key : qAsConst(keys))
            values.append({key, project.value(key)});
        // Opened again by name to get the bytes QSettings put on disk. These bytes go through the
        // check and the safe save; the scratch file itself does not take the target's place.
        QFile written(scratch.fileName());
        if (!written.open(QIODevice::ReadOnly))
            return failed(written.errorString());
        content = written.readAll();
        if (written.error() != QFileDevice::NoError)
            return failed(written.errorString());
    } else {
        // A fresh file needs nothing of the older one: the settings object only collects the
        // values, and their text, the same QSettings would write, goes to the safe save.
        KNIniText::Collector collector;
        // Runs save() against an object without a file behind it. writeBoardLines recognises this
        // case through Collector::of and adds its lines directly.
        fill(collector.settings());
        values = collector.take();
        content = KNIniText::text(values);
    }
    // Applied ahead of the check, so a test can damage the text and see that it is refused while
    // the old file stays.
    if (textChange)
        textChange(content);
    // Whatever wrote the text, it replaces the file only once Qt's own reader finds in it
    // every value that was meant, and nothing else.
    QString difference;
    QString reason;
    // path serves for more than the messages: the check makes its own copy beside it. A reason is
    // filled in when the system caused the failure; otherwise difference alone says which key went
    // wrong, and only the log gets that detail.
    if (!KNIniText::readsBackAs(content, values, path, &difference, &reason)) {
        if (!reason.isEmpty())
            return failed(reason, difference + QStringLiteral(": ") + reason);
        return failed(KNScript::tr("The text written for the project did not read back the same, so the file was "
                                   "left as it was."),
                      KNScript::tr("its text does not read back as written: ") + difference + QLatin1Char('.'));
    }
    if (!KNSafeSave::writeFile(path, content, &reason))
        return failed(reason);
    return true;
}

void setSettingsTextChange(const std::function<void(QByteArray&)>& change)
{
    textChange = change;
}

bool KNScript::writeProjectFile(const QString& path, bool replace, int sectionFlags, QString* error)
{
    // keepContent is the reverse of replace. The lambda may capture this because writeSettingsFile
    // calls it before returning and does not keep it.
    return writeSettingsFile(
        path, !replace, [this, sectionFlags](QSettings& project) { save(project, sectionFlags); }, error);
}

// Fills this script from an open project file. A missing package, bad guid or bad board size ends
// the load with false and leaves the script partly filled, with the cause in m_missingPackage or
// m_loadFailure where there is one for the user. The report and preview steps cannot fail the
// load. Editor zoom and scroll are not restored here; restoreEditorStatus does that separately.
bool KNScript::load(QSettings& project)
{
    // QSettings merges into a file that already exists, so package counts of an earlier project
    // would survive in the pre-script if it were not removed first.
    if (QFile::exists(m_preScriptPath) && !QFile::remove(m_preScriptPath)) {
        logger()->setBlock(kBlock, QStringList{QStringLiteral("load")});
        return logger()->error(tr("Cannot delete the pre-script file \"%1\".").arg(m_preScriptPath), false);
    }
    if (!checkFileSize(project.fileName()))
        return false;

    project.beginGroup(QStringLiteral("Global"));
    m_lastSave = QDateTime::fromString(project.value(QStringLiteral("last_save")).toString(), kDateFormat);
    // Needed before loadMainScript, which picks its groups by this number.
    m_saveFileVersion = project.value(QStringLiteral("save_file_version"), 1).toInt();
    project.endGroup();
    // -1 stands during the load and is replaced by the real version only at the end, so after a
    // failed load the setting does not name a version.
    settings()->setValue(KNSettingsManager::SET_PROJECTFILEVERSION, -1);

    logger()->information(QStringLiteral("Generating pre-script."));
    generatePreScript(project);
    logger()->information(QStringLiteral("Load main script."));
    if (!loadMainScript(project, QStringLiteral("Save")))
        return false;
    logger()->information(QStringLiteral("Load extra XOver."));
    if (!loadCrossOvers(project))
        return false;
    loadReport(project);

    logger()->information(QStringLiteral("Load preview."));
    readPreview(project);
    settings()->setValue(KNSettingsManager::SET_PROJECTFILEVERSION, m_saveFileVersion);
    return true;
}

void KNScript::readPreview(QSettings& project)
{
    // The script owns the picture, so an earlier one is freed here. From now on the pointer is set
    // even when the picture is empty: callers must test isNull() on the pixmap, not just the
    // pointer.
    delete m_preview;
    // A file without the group gives an empty picture; listing the file's groups to find out
    // would cost as much as reading a large board's lines.
    m_preview = new QPixmap(previewOf(project));
}

bool KNScript::generatePreScript(QSettings& project)
{
    // Written to disk when this object is destroyed at the end of the function, so the file is
    // complete only after the return.
    QSettings preScript(m_preScriptPath, QSettings::IniFormat);
    project.beginGroup(kPackagesCountGroup);
    preScript.beginGroup(kPackagesCountGroup);
    // The pre-script is merged into the package sources: only a package guid with a number
    // of copies may go there.
    const QStringList keys = project.childKeys();
    for (const QString& key : keys) {
        const QVariant value = project.value(key);
        // A bad entry costs one warning and the rest are still copied; the load goes on.
        if (!KNUtils::isValidName(key) || !isCopyCount(value)) {
            logger()->warning(tr("packages_count : \"%1\" is not a package count, ignored.").arg(key));
            continue;
        }
        // Stored as a number, so a text such as "007" reaches the pre-script as 7.
        preScript.setValue(key, value.toString().toInt());
    }
    preScript.endGroup();
    project.endGroup();
    return true;
}

// Takes one key of a main group into the script. Letter case does not matter for the comparison,
// but the value is read with the key's own spelling. Keys it does not know, such as "last_save" or
// "package", are ignored and answer true; false ends the load.
bool KNScript::readMainKey(QSettings& project, const QString& key)
{
    const QString lower = key.toLower();
    if (lower == QLatin1String("name")) {
        m_name = project.value(key).toString();
    } else if (lower == QLatin1String("preset_keys")) {
        presetKeys = project.value(key).toStringList();
    } else if (lower == QLatin1String("package_guid")) {
        const QString guid = project.value(key).toString();
        // Set even when the lookup fails, so after that failure the main package is null.
        m_packageInformation = installedPackage(guid);
        if (!m_packageInformation)
            return unknownPackage(guid, packageNameBeside(project, key), false, &m_missingPackage);
    } else if (lower.startsWith(QLatin1String("add_package_guid_"))) {
        const QString guid = project.value(key).toString();
        KNTilePackageInformation* addOn = installedPackage(guid);
        if (!addOn)
            return unknownPackage(guid, packageNameBeside(project, key), false, &m_missingPackage);
        // Tested before adding: 256 add-ons fit, the next one ends the load.
        if (m_addOnPackages.size() >= MAX_ADDONS)
            return logger()->error(tr("More than %1 add-ons.").arg(MAX_ADDONS), false);
        m_addOnPackages << addOn;
    } else if (lower == QLatin1String("guid")) {
        const QString guid = project.value(key).toString();
        if (!KNUtils::isValidName(guid))
            return logger()->error(tr("guid is invalid : \"%1\".").arg(guid), false);
        // Stored only once it has passed the check, so a refused guid does not replace the present
        // one.
        m_guid = guid;
    } else if (lower == QLatin1String("board_size")) {
        QString logText;
        // m_boardSize is written only for a valid size; after a failure it still has its earlier
        // value.
        const QString failure = boardSizeFailure(project.value(key), &m_boardSize, &logText);
        if (!failure.isEmpty()) {
            m_loadFailure = failure;
            return logger()->error(logText, false);
        }
    }
    return true;
}

// Gives two wordings for one fault, one for the user and one for the log, and writes cells only
// when there is none. "50, 30" gives 50 x 30. "1, 40" is too small. "abc, 40" is too small as
// well, because text that is no number counts as 0.
QString KNScript::boardSizeFailure(const QVariant& value, QSize* cells, QString* logText)
{
    QString log;
    QString failure;
    const QStringList size = value.toStringList();
    // The sides are read only when there are exactly two entries; otherwise both stay 0 and the
    // first branch below reports the wrong count.
    const int width = size.size() == 2 ? size.at(0).toInt() : 0;
    const int height = size.size() == 2 ? size.at(1).toInt() : 0;
    const QString shown = QStringLiteral("%1 x %2").arg(width).arg(height);
    if (size.size() != 2) {
        failure = tr("The board size must be two numbers, a width and a height.");
        log = tr("board_size : parameters size mismatch");
    } else if (width < 2 || height < 2) {
        failure = tr("The board is %1 x %2 cells; it must be at least 2 x 2.").arg(width).arg(height);
        // Unlike the user's text, the log's wording is put together from separately translated
        // pieces around the size.
        log = tr("board_size is invalid, size is ") + shown + tr(". Size must be at least 2 x 2.");
    } else if (width > KNBoard::MAX_SIDE || height > KNBoard::MAX_SIDE) {
        failure = tr("The board is %1 x %2 cells; it can be at most %3 x %3.").arg(width).arg(height).arg(KNBoard::MAX_SIDE);
        log = tr("board_size is invalid, size is ") + shown + tr(". Size must be at most %1 x %1.").arg(KNBoard::MAX_SIDE);
    } else if (cells) {
        *cells = QSize(width, height);
    }
    if (logText)
        *logText = log;
    return failure;
}

// Reads the extra tile counts, then the main keys, then the command lines. oldGroup names the
// single group that holds both keys and lines in version 1 files. With a version of 0 or less no
// group is read, so a script without a guid is refused as invalid.
bool KNScript::loadMainScript(QSettings& project, const QString& oldGroup)
{
    logger()->setBlock(kBlock, QStringList{QStringLiteral("loadMainScript")});

    // These are added to the store the script already has; nothing is cleared first.
    project.beginGroup(QStringLiteral("Extra_tile_count"));
    const QStringList countKeys = project.childKeys();
    for (const QString& key : countKeys)
        m_extraTileCounts->insert(key, project.value(key));
    project.endGroup();

    QStringList groups;
    if (m_saveFileVersion == 1)
        groups << oldGroup;
    else if (m_saveFileVersion >= 2)
        groups << QStringLiteral("Global") << QStringLiteral("Board_configuration") << QStringLiteral("Packages");
    for (const QString& group : qAsConst(groups)) {
        project.beginGroup(group);
        // The keys come in the order QSettings lists them, not in the order of the numbers in
        // their names, so add-on 10 may be taken before add-on 2.
        const QStringList keys = project.childKeys();
        for (const QString& key : keys) {
            if (!readMainKey(project, key)) {
                project.endGroup();
                return false;
            }
        }
        project.endGroup();
    }

    // Done after all the groups are read, because a package key can come before "preset_keys" or
    // before other add-ons; handing the lists over earlier would pass on incomplete ones.
    QList<KNTilePackageInformation*> projectPackages = m_addOnPackages;
    if (m_packageInformation) {
        m_packageInformation->setPresetKeys(presetKeys);
        // The main package goes first and the add-ons keep their order. Each add-on receives the
        // full list, itself included.
        projectPackages.prepend(m_packageInformation);
    }
    for (KNTilePackageInformation* addOn : qAsConst(m_addOnPackages)) {
        addOn->setProjectPackages(projectPackages);
        addOn->setPresetKeys(presetKeys);
    }

    QString linesGroup;
    if (m_saveFileVersion == 1)
        linesGroup = oldGroup;
    else if (m_saveFileVersion >= 2)
        linesGroup = QStringLiteral("Board");
    // Older or damaged files may lack a name; the group of the lines, "Board" from version 2 on,
    // then stands in.
    if (m_name.isEmpty())
        m_name = linesGroup;
    if (m_guid.isEmpty())
        return logger()->error(QStringLiteral("script is invalid (no GUID)."), false);
    if (linesGroup.isEmpty())
        return true;

    project.beginGroup(linesGroup);
    bool loaded = true;
    // Counts up instead of listing the group's keys, which keeps the lines in their numeric order:
    // a sorted list would put "ln10" before "ln2". The first missing number ends the board.
    for (int n = 1;; ++n) {
        const QString key = QStringLiteral("ln%1").arg(n);
        QStringList line = project.value(key).toStringList();
        if (line.isEmpty())
            break;
        // Tested after the end of the lines, so a file with exactly 2,000,000 lines loads and only
        // one more is refused.
        if (n > MAX_COMMAND_LINES) {
            loaded = logger()->error(tr("More than %1 command lines.").arg(MAX_COMMAND_LINES), false);
            break;
        }
        // Lines of versions 1 and 2 have one parameter less than addLineFromScript counts; the
        // empty one added at the end makes up for it.
        if (m_saveFileVersion < 3)
            line << QString();
        // False means a wrong number of tokens and ends the load. An unknown command answers true,
        // so a file with such lines still loads without them.
        if (!addLineFromScript(line)) {
            loaded = logger()->error(QStringLiteral("command line is invalid (") + key + QLatin1Char(')'), false);
            break;
        }
    }
    project.endGroup();
    return loaded;
}

// Reads the groups "XOverPackages_1", "XOverPackages_2" and so on until a number is missing.
// Cross-over packages must be installed like the main one, or the load fails. The records are
// added to those the script already holds.
bool KNScript::loadCrossOvers(QSettings& project)
{
    logger()->setBlock(kBlock, QStringList{QStringLiteral("Cross-overs")});
    const QStringList groups = project.childGroups();
    for (int n = 1; groups.contains(QStringLiteral("XOverPackages_%1").arg(n)); ++n) {
        if (n > MAX_CROSS_OVERS)
            return logger()->error(tr("More than %1 cross-overs.").arg(MAX_CROSS_OVERS), false);
        project.beginGroup(QStringLiteral("XOverPackages_%1").arg(n));
        auto* record = new KNXOverPackage;
        // The record joins the script's list before the checks that can return early, so a failed
        // load does not lose track of it.
        m_crossOvers << record;

        const QString guid = project.value(QStringLiteral("package_guid")).toString();
        KNTilePackageInformation* package = installedPackage(guid);
        if (!package) {
            project.endGroup();
            return unknownPackage(guid, QString(), false, &m_missingPackage);
        }
        record->setPackage(package);

        QList<KNTilePackageInformation*> addOns;
        for (int m = 1;; ++m) {
            const QString addOnGuid = project.value(QStringLiteral("add_package_guid_%1").arg(m)).toString();
            if (addOnGuid.isEmpty())
                break;
            KNTilePackageInformation* addOn = installedPackage(addOnGuid);
            // Two failures share the group's closing: afterwards a non-null addOn means the limit
            // was passed, a null one that the package is not installed. 256 add-ons are accepted;
            // the 257th is refused.
            if (!addOn || m > MAX_ADDONS) {
                project.endGroup();
                if (addOn)
                    return logger()->error(tr("More than %1 add-ons.").arg(MAX_ADDONS), false);
                return unknownPackage(addOnGuid, QString(), true, &m_missingPackage);
            }
            addOns << addOn;
        }
        record->setAddOnPackages(addOns);
        record->setGroupTiles(project.value(QStringLiteral("group_tiles"), false).toBool());
        record->setPreGuid(project.value(QStringLiteral("pre_guid")).toString());
        record->setAvailableCategories(project.value(QStringLiteral("available_categories")).toStringList());
        // The colour is stored as one number including its alpha part. The default of 0 gives a
        // fully transparent colour when the key is absent.
        record->setCategoryColour(QColor::fromRgba(project.value(QStringLiteral("category_color"), 0).toUInt()));
        project.endGroup();
    }
    return true;
}

// Rebuilds the report state from the file. Always answers true: missing groups leave their stores
// empty, and numbered groups past a cap cost only a warning.
bool KNScript::loadReport(QSettings& project)
{
    // Replaces the value stores by empty ones, so nothing of an earlier report mixes with this one
    // and the pointers used below are set.
    clear();
    const QStringList groups = project.childGroups();
    auto copyGroup = [&project](const QString& group, KNValueStore* store, bool withSubgroups) {
        project.beginGroup(group);
        // With subgroups, allKeys() gives paths such as "a/b", and the store's keys keep that
        // form; childKeys() takes only the group's direct values.
        const QStringList keys = withSubgroups ? project.allKeys() : project.childKeys();
        for (const QString& key : keys)
            store->insert(key, project.value(key));
        project.endGroup();
    };
    // Numbered groups end at the first gap; past the cap the rest of a damaged or hostile file
    // is left unread.
    auto readNumbered = [&](const QString& prefix, int cap, QList<KNValueStore*>& stores) {
        // With groups 1, 2 and 4 only the first two are read. Names such as "Instance_Fragments"
        // share the prefix but have no number after it, so they are not taken for an instance.
        for (int number = 1; groups.contains(prefix + QString::number(number)); ++number) {
            if (number > cap) {
                setLogBlock(QStringLiteral("loadReport"));
                logger()->warning(tr("More than %1 groups \"%2\": the others are skipped.").arg(cap).arg(prefix + QLatin1Char('N')));
                return;
            }
            auto* store = new KNValueStore;
            copyGroup(prefix + QString::number(number), store, false);
            stores.append(store);
        }
    };

    if (groups.contains(QStringLiteral("Report")))
        copyGroup(QStringLiteral("Report"), m_reportValues, true);
    readNumbered(QStringLiteral("Instance_"), MAX_REPORT_INSTANCES, instanceStores);
    readNumbered(QStringLiteral("Created_Fragment_"), MAX_CREATED_FRAGMENTS, createdFragments);
    // Both groups go into the same store as "Report", under their bare key names; the store does
    // not record which group a value came from.
    for (const QString& group : {QStringLiteral("Instance_Fragments"), QStringLiteral("Instance_GeneratedBlocs")}) {
        if (groups.contains(group))
            copyGroup(group, m_reportValues, false);
    }
    // Only the two named values are kept; anything else in this group is not loaded.
    if (groups.contains(QStringLiteral("Instance_Template"))) {
        project.beginGroup(QStringLiteral("Instance_Template"));
        for (const QString& key : {QStringLiteral("template_order"), QStringLiteral("current_configuration")})
            m_templateValues->insert(key, project.value(key));
        project.endGroup();
    }
    return true;
}

void KNScript::restoreEditorStatus(QSettings& project)
{
    // The user's setting decides; when it is off, neither the zoom nor the scroll position is
    // touched.
    if (!settings()->value(KNSettingsManager::SET_RESTOREENVIRONEMENTAFTERLOAD).toBool())
        return;
    project.beginGroup(QStringLiteral("Editor_Status"));
    // A file saved without this section gives zoom 1 and scroll position (0, 0), and these
    // defaults are applied like saved values.
    const float zoom = project.value(QStringLiteral("zoom"), 1.0).toFloat();
    const QPoint scroll = project.value(QStringLiteral("scrollPosition"), QPoint(0, 0)).toPoint();
    project.endGroup();
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, zoom);
    // Must be stored before the next message, which carries no position of its own. The zoom goes
    // out ahead of both, so the scroll request comes after the zoom change.
    settings()->setValue(KNSettingsManager::SET_SCROLLPOSITION, scroll);
    bus->sendMessage(KNMessageManager::MSG_RESTORE_BOARD_SCROLL, this);
}
