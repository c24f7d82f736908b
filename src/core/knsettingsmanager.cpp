/*
 * Keeps the program's settings in one map from numeric id to QVariant and moves parts of it to and
 * from disk. The constructor fills in the defaults; a later load() lays the values from global.ini
 * over them, and save() writes ids 0 to 2998 back. Export ids 3000 to 3016 travel in a project's
 * own QSettings instead. Marker files in the developer folder decide which global.ini is used and
 * whether French is forced. Level flags are runs of consecutive ids, a first id plus the level
 * number.
 */
#include "knsettingsmanager.h"

#include "knbundledfont.h"
#include "knplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>

namespace {

const int kPersistentIdEnd = 2999;   // ids below this one live in global.ini
const int kExportFirstId = 3000;
const int kExportLastId = 3016;
const int kLevelCount = 13;
const int kLockListSize = 11;        // levels 0 to 10 are offered to the user

// Packs an opaque colour as 0xAARRGGBB, the form color() unpacks: (0, 35, 245) becomes 0xFF0023F5.
// As a plain number it is written to an ini file as digits.
QVariant rgbaValue(int r, int g, int b)
{
    return QVariant(static_cast<uint>(QColor(r, g, b).rgba()));
}

// The bare decimal id is the key, so renumbering an export id loses its value in existing project
// files.
QString exportKey(int id)
{
    return QStringLiteral("%1").arg(id);
}

} // namespace

KNSettingsManager* KNSettingsManager::instance()
{
    static KNSettingsManager* store = new KNSettingsManager();
    return store;
}

KNSettingsManager::KNSettingsManager()
{
    setDefaults();
}

// Writes over entries without emptying the map, so an id that has no default here keeps whatever
// it held. Where an id is assigned twice, the later assignment wins.
void KNSettingsManager::setDefaults()
{
    QMap<int, QVariant>& v = values;
    v[1] = false;
    v[SET_ZOOM] = 1.0f;
    v[SET_TILEPICTURESCALE] = 3.0f;
    v[SET_ORIENTATIONNEXT] = true;
    v[SET_ORIENTATIONREMOVING] = true;
    v[SET_HIDECURSORPLACING] = true;
    v[SET_SELECTIONTREEEXPANDSTART] = true;
    v[8] = false;
    v[SET_STATUSMESSAGETIME] = 3000;
    v[SET_HIDECURSORROTATING] = true;
    v[SET_EXTRACTFROMSELECTED] = false;
    v[SET_NEWTEXTAFTERPLACEMENT] = false;
    v[SET_WHATTHISRETURNNORMAL] = true;
    v[SET_KEEPCENTERTEXTEDIT] = true;
    v[SET_OPTIONINSTEADOFROTATION] = true;
    v[SET_GLOBALRESETDISPLAYABLE] = false;
    v[SET_OPTIONRESETOPTIONWHENSELECTING] = false;
    v[20] = true;
    v[SET_APPSTYLE] = QStringLiteral("windowsvista");
    v[SET_APPLANG] = QStringLiteral("os");
    v[SET_PREVIEWRESIZEALLPICTURES] = false;
    v[SET_RESTOREENVIRONEMENTAFTERLOAD] = true;
    v[SET_REPORTZOOM] = 1.0f;
    v[SET_ORIGINALOPENFILE] = false;
    v[SET_INVALIDDIRECTORY] = false;
    v[SET_SAVEGAMEPREVIEW] = true;

    v[SET_ROTATIONGUIDERADIUS] = 50;
    v[SET_ROTATIONGUIDECOLOR] = rgbaValue(0, 35, 245);
    v[102] = rgbaValue(0, 35, 245);
    v[SET_ROTATIONGUIDEHCOLOR] = rgbaValue(101, 219, 124);
    v[SET_ROTATIONGUIDEVCOLOR] = rgbaValue(224, 49, 34);

    v[SET_GRIDONTOP] = false;
    v[SET_DESTRECTONTOP] = false;
    v[SET_DRAWINFORECT] = true;
    v[SET_DRAWORIENTATIONARROW] = false;
    v[SET_DISPLAYTILEPOSITION] = false;
    v[SET_DISPLAYFILLINFORMATION] = false;
    v[206] = false;
    v[SET_DEBUGDRAWTAILNAME] = true;
    v[SET_DEBUGDRAWPTR] = false;
    v[SET_DEBUGDRAWTILERECT] = true;

    v[SET_COLORGRID] = rgbaValue(232, 232, 232);
    v[SET_COLORGRIDNUMBER] = rgbaValue(255, 127, 39);
    v[SET_COLORGRIDSECONDCOLOR] = rgbaValue(255, 0, 0);
    v[SET_PLACEMENTVALIDCOLOR] = rgbaValue(34, 177, 76);
    v[SET_PLACEMENTINVALIDCOLOR] = rgbaValue(237, 28, 36);
    v[SET_KEYCOLOR] = rgbaValue(255, 0, 1);
    v[SET_PERPIXELRECTCOLOR] = rgbaValue(255, 170, 38);
    v[SET_COUNTEXHAUSTEDCOLOR] = rgbaValue(237, 28, 36);
    v[SET_COUNTAVAILABLECOLOR] = rgbaValue(255, 127, 39);
    v[SET_WHATTHISCOLOR] = rgbaValue(153, 217, 234);
    v[SET_SELECTIONLINKCOLOR] = rgbaValue(153, 217, 234);
    v[SET_WHATTHISHIGHLIGHTCOLOR] = rgbaValue(0, 255, 0);
    v[SET_WHATTHISOPACITY] = 0.3f;
    v[SET_PLACEMENTOPACITY] = 0.5f;

    v[SET_TABLESELECTIONCOLOR] = rgbaValue(201, 222, 245);
    v[SET_WELCOMEBACKGROUNDCOLOR] = rgbaValue(251, 251, 251);
    v[SET_TABLEGRIDLINECOLOR] = rgbaValue(209, 209, 209);
    v[SET_GETTINGSTARTEDCOLOR] = rgbaValue(238, 235, 235);
    v[404] = rgbaValue(201, 222, 245);

    // Every level visible; then 0 to 9 locked and the text level 10 unlocked.
    for (int id = SET_LEVELVISIBLE; id < SET_LEVELVISIBLE + kLevelCount; ++id)
        v[id] = true;
    // Levels 11 and 12 get no lock entry here; a missing entry reads as false, that is, unlocked.
    for (int id = SET_LEVELLOCKED; id <= SET_LEVELLOCKED + 10; ++id)
        v[id] = false;
    for (int id = SET_LEVELLOCKED; id < SET_LEVELLOCKED + 10; ++id)
        v[id] = true;

    v[SET_LASTSAVEDIR] = QString();
    v[SET_LASTPROJECTDIR] = QString();
    v[SET_PICTUREEXPORTGEOMETRY] = QByteArray();
    v[SET_LOGDIALOGGEOMETRY] = QByteArray();
    v[SET_SAVEDIALOGGEOMETRY] = QByteArray();

    v[SET_NEWPACKAGEDIR] = QString();
    v[SET_AUTHOR_NAME] = QString();
    v[SET_BASE_GUID] = QString();
    v[SET_GAME_NAME] = QString();
    v[SET_GRID_SIZE_WIDTH] = 50;
    v[SET_GRID_SIZE_HEIGHT] = 50;
    v[SET_GRID_SIZE_TYPE] = 1;
    v[SET_DS_BOARD_SIZE_WIDTH] = 50;
    v[SET_DS_BOARD_SIZE_HEIGHT] = 50;
    v[SET_PACKAGE_VERSION] = QStringLiteral("V1.0");

    // Remembered answers exist from the start, empty, so that a save writes them.
    for (int id = SET_SD_INSPECTIONDELETE; id <= SET_SD_REMOVEXOVERMAYLOSTTILE; ++id)
        v[id] = QVariant();
    v[SET_DONTSHOWXOVERWARNING] = 0;
    v[2512] = false;
    v[2513] = false;
    v[2514] = 0;
    v[SET_LASTNEWSSEEN] = 0;
    v[SET_PACKAGELISTRELEASE] = 0;

    for (int id = SET_EXPORT_DLEVEL; id < SET_EXPORT_DLEVEL + 10; ++id)
        v[id] = true;
    v[SET_EXPORT_BACKGROUND] = rgbaValue(255, 255, 255);
    v[SET_EXPORT_COMPRESSION] = 75;
    v[SET_EXPORT_WIDTH] = -1;
    v[SET_EXPORT_HEIGHT] = -1;
    v[SET_EXPORT_RATIOLOCK] = true;
    v[SET_EXPORT_FORMAT] = QStringLiteral("png");
    v[SET_PREVIEWSIZE] = 250;
    v[SET_CURRENTEDITOR] = 0;

    // Overwrites the export values it shares with the lines above, so the ratio lock starts as
    // false.
    resetExportConfiguration();
    setKeystrokeFont();
    v[SET_TILELISTDISPLAY] = 1;
    v[SET_TILELISTSUBDISPLAY] = 1;
}

// Also returns early when no application object exists yet, so the store must be created after the
// QGuiApplication for this entry to be filled.
void KNSettingsManager::setKeystrokeFont()
{
    // Fonts exist only in a GUI application; command-line tools get no keystroke font.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // An empty family selects the system's fixed-width font instead. For the bundled one, -1
    // leaves size and weight to Qt's defaults.
    const QString family = KNBundledFont::family();
    if (family.isEmpty())
        values[SET_KEYSTROKEFONT] = QFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    else
        values[SET_KEYSTROKEFONT] = QFont(family, -1, -1, false);
}

// An unknown id gives an invalid QVariant, which toBool() turns into false; test isValid() to tell
// "absent" from "off".
QVariant KNSettingsManager::value(int id) const
{
    return values.value(id);
}

// Changes memory only; the value reaches the disk with a later save() or, for export ids,
// saveExportConfiguration().
void KNSettingsManager::setValue(int id, const QVariant& value)
{
    values.insert(id, value);
}

// toUInt() accepts both a number set at run time and the digits read back from an ini file. An id
// without a value gives an invalid QColor, which differs from stored black, 0xFF000000.
QColor KNSettingsManager::color(int id) const
{
    const QVariant stored = values.value(id);
    if (!stored.isValid() || stored.isNull())
        return QColor();
    return QColor::fromRgba(stored.toUInt());
}

void KNSettingsManager::setColor(int id, const QColor& color)
{
    values.insert(id, QVariant(static_cast<uint>(color.rgba())));
}

// A key absent from the file leaves the current value standing, so a missing file changes little.
// Plain ini values arrive as strings such as "true" or "50" and get their type only when a reader
// converts them.
void KNSettingsManager::load()
{
    QSettings file(settingsFilePath(), QSettings::IniFormat);
    for (int id = 0; id < kPersistentIdEnd; ++id) {
        const QString key = QStringLiteral("global/%1").arg(id);
        if (file.contains(key))
            values.insert(id, file.value(key));
    }
    // language() would hand an empty code on unchanged, so it becomes "os" here.
    if (values.value(SET_APPLANG).toString().isEmpty())
        values.insert(SET_APPLANG, QStringLiteral("os"));

    // Debug drawing aids never survive a restart.
    for (int id : {SET_DEBUGDRAWTAILNAME, SET_GRIDONTOP, SET_DEBUGDRAWTILERECT, SET_DEBUGDRAWPTR, SET_DESTRECTONTOP})
        values.insert(id, false);
}

bool KNSettingsManager::save()
{
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());

    // QSettings writes through QSaveFile when an atomic sync is required, so a failed
    // write leaves the previous file whole.
    QSettings file(path, QSettings::IniFormat);
    file.setAtomicSyncRequired(true);
    if (file.status() != QSettings::NoError)
        return false;
    // QMap iterates in ascending key order, so the loop can stop at the first id from 2999 on.
    // Negative ids come first and are skipped inside.
    for (auto it = values.constBegin(); it != values.constEnd() && it.key() < kPersistentIdEnd; ++it) {
        if (it.key() >= 0)
            file.setValue(QStringLiteral("global/%1").arg(it.key()), it.value());
    }
    // setValue() only changes what QSettings holds in memory; sync() writes it now, so that the
    // status below covers the write.
    file.sync();
    return file.status() == QSettings::NoError;
}

// Adding or removing the admin marker switches to another set of stored settings. In that mode the
// developer folder cannot be empty, since hasStamp() is false without one, and its trailing "/"
// lets the name be appended directly.
QString KNSettingsManager::settingsFilePath() const
{
    if (isAdminMode())
        return developerDir() + QStringLiteral("global.ini");
    return KNPlatform::appPath(QStringLiteral("\\data\\ini\\global.ini"));
}

QString KNSettingsManager::applicationDir() const
{
    return KNPlatform::applicationDir();
}

QString KNSettingsManager::developerDir() const
{
    return KNPlatform::developerDir();
}

QString KNSettingsManager::serverBaseUrl() const
{
    return KNPlatform::serverBaseUrl();
}

// These are names on disk: a changed spelling makes existing markers go unnoticed. A new stamp
// needs its own case.
QString KNSettingsManager::stampFileName(int stamp)
{
    switch (stamp) {
    case STAMP_ADMINMODE: return QStringLiteral("stamp_adminmode");
    case STAMP_NOLOGONDOWNLOAD: return QStringLiteral("stamp_nologondownload");
    case STAMP_ONLYDEBUGPACKAGES: return QStringLiteral("stamp_onlydebugpackages");
    case STAMP_LOCALPACKAGEINIFILE: return QStringLiteral("stamp_localpackageinifile");
    case STAMP_FORCE_LANGUAGE_FRENCH: return QStringLiteral("stamp_force_language_french");
    case STAMP_DISABLEREPORTWATERMARK: return QStringLiteral("stamp_disablereportwatermark");
    case STAMP_SHOWLASTWHATSNEW: return QStringLiteral("stamp_showlastwhatsnew");
    case STAMP_LOGGERINDEBUG: return QStringLiteral("stamploggerindebug");
    case STAMP_DONTSAVEPREVIEW: return QStringLiteral("stamp_dontsavepreview");
    case STAMP_DONTSAVEINSTANCEPIXMAP: return QStringLiteral("stamp_dontsaveinstancepixmap");
    case STAMP_PACKAGELISTDEBUG: return QStringLiteral("stamp_packagelistdebug");
    case STAMP_ROLLDONATIONBANNER: return QStringLiteral("stamp_rolldonationbanner");
    default: return QString();
    }
}

// Only the file's existence counts, not its content. The disk is asked on each call, so a marker
// added while the program runs is seen by the next query.
bool KNSettingsManager::hasStamp(int stamp) const
{
    // Without a developer folder there are no markers at all.
    const QString dir = developerDir();
    if (dir.isEmpty())
        return false;
    return QFile::exists(dir + stampFileName(stamp));
}

bool KNSettingsManager::isAdminMode() const
{
    return hasStamp(STAMP_ADMINMODE);
}

// Compares the whole code, ignoring case: "FR" gives "fr", but "fr_CA" would give English, so the
// region must be cut off first. English is "eng" inside the program and "en" for the web.
QString KNSettingsManager::normalizeLanguage(const QString& code, bool forWeb)
{
    const QString lower = code.toLower();
    if (lower == QLatin1String("fr"))
        return QStringLiteral("fr");
    if (lower == QLatin1String("os"))
        return QStringLiteral("os");
    return forWeb ? QStringLiteral("en") : QStringLiteral("eng");
}

// Stores the internal spelling, so "en" and "de" are both kept as "eng", which language() compares
// with.
QString KNSettingsManager::setLanguage(const QString& code)
{
    const QString stored = normalizeLanguage(code, false);
    values.insert(SET_APPLANG, stored);
    return stored;
}

// The French marker wins over the stored choice without changing it, so removing the marker brings
// the choice back.
QString KNSettingsManager::language(bool forWeb) const
{
    if (hasStamp(STAMP_FORCE_LANGUAGE_FRENCH))
        return QStringLiteral("fr");
    const QString stored = values.value(SET_APPLANG).toString();
    if (stored == QLatin1String("os")) {
        // The name has the form language_TERRITORY: "fr_CA" is cut to "fr", while "de_DE" becomes
        // "de" and ends up as English.
        const QString systemName = QLocale::system().name();
        return normalizeLanguage(systemName.split(QLatin1Char('_')).first(), forWeb);
    }
    if (stored == QLatin1String("eng"))
        return forWeb ? QStringLiteral("en") : QStringLiteral("eng");
    return stored;
}

// Levels 0 to 12 map to consecutive ids; a number outside, such as -1 or 13, gives the id of level
// 0 instead of running into other settings.
int KNSettingsManager::levelVisibleId(int level)
{
    return (level >= 0 && level < kLevelCount) ? SET_LEVELVISIBLE + level : SET_LEVELVISIBLE;
}

int KNSettingsManager::levelLockedId(int level)
{
    return (level >= 0 && level < kLevelCount) ? SET_LEVELLOCKED + level : SET_LEVELLOCKED;
}

void KNSettingsManager::setAllLevelsVisible(bool visible)
{
    for (int level = 0; level < kLevelCount; ++level)
        values.insert(SET_LEVELVISIBLE + level, visible);
}

// Covers all 13 levels, while levelLocks() and setLevelLocks() handle levels 0 to 10.
void KNSettingsManager::setAllLevelsLocked(bool locked)
{
    for (int level = 0; level < kLevelCount; ++level)
        values.insert(SET_LEVELLOCKED + level, locked);
}

// The position in the list is the level number. There are 11 entries even if some locks were not
// set.
QList<bool> KNSettingsManager::levelLocks() const
{
    QList<bool> locks;
    for (int level = 0; level < kLockListSize; ++level)
        locks.append(values.value(SET_LEVELLOCKED + level).toBool());
    return locks;
}

void KNSettingsManager::setLevelLocks(const QList<bool>& locks)
{
    // A shorter list changes only the levels it holds.
    const int count = qMin(kLockListSize, int(locks.size()));
    // With 3 entries, levels 0 to 2 change; with 13, the last two are ignored.
    for (int level = 0; level < count; ++level)
        values.insert(SET_LEVELLOCKED + level, locks.at(level));
}

// Leaves SET_EXPORT_PATH as it is. setDefaults() calls this too, so a value changed here also
// changes the start-up state.
void KNSettingsManager::resetExportConfiguration()
{
    for (int id = SET_EXPORT_DLEVEL; id < SET_EXPORT_DLEVEL + 10; ++id)
        values.insert(id, true);
    values.insert(SET_EXPORT_BACKGROUND, rgbaValue(255, 255, 255));
    values.insert(SET_EXPORT_COMPRESSION, 75);
    values.insert(SET_EXPORT_RATIOLOCK, false);
    values.insert(SET_EXPORT_WIDTH, -1);
    values.insert(SET_EXPORT_HEIGHT, -1);
    values.insert(SET_EXPORT_FORMAT, QStringLiteral("png"));
}

// project must not be null and stays the caller's. Without the matching endGroup(), the caller's
// later keys would land inside this group.
void KNSettingsManager::saveExportConfiguration(QSettings* project) const
{
    project->beginGroup(QStringLiteral("Export_Configuration"));
    for (int id = kExportFirstId; id <= kExportLastId; ++id)
        project->setValue(exportKey(id), values.value(id));
    project->endGroup();
}

// An absent key takes the default given here, so these ids keep nothing from a project loaded
// before; the path has no default and becomes an invalid value. The result is true even when the
// group does not exist.
bool KNSettingsManager::loadExportConfiguration(QSettings* project, const QString& group)
{
    project->beginGroup(group);
    for (int id = SET_EXPORT_DLEVEL; id < SET_EXPORT_DLEVEL + 10; ++id)
        values.insert(id, project->value(exportKey(id), true).toBool());
    values.insert(SET_EXPORT_PATH, project->value(exportKey(SET_EXPORT_PATH)));
    values.insert(SET_EXPORT_BACKGROUND, project->value(exportKey(SET_EXPORT_BACKGROUND), rgbaValue(255, 255, 255)));
    values.insert(SET_EXPORT_COMPRESSION, project->value(exportKey(SET_EXPORT_COMPRESSION), 75));
    values.insert(SET_EXPORT_WIDTH, project->value(exportKey(SET_EXPORT_WIDTH), -1));
    values.insert(SET_EXPORT_HEIGHT, project->value(exportKey(SET_EXPORT_HEIGHT), -1));
    values.insert(SET_EXPORT_RATIOLOCK, project->value(exportKey(SET_EXPORT_RATIOLOCK), true));
    values.insert(SET_EXPORT_FORMAT, project->value(exportKey(SET_EXPORT_FORMAT), QStringLiteral("png")));
    project->endGroup();
    return true;
}

QStringList KNSettingsManager::snapshot() const
{
    auto digit = [this](int id) { return values.value(id).toBool() ? QLatin1Char('1') : QLatin1Char('0'); };

    QString locks = QStringLiteral("SETL|");
    // The digit's position is the level, 0 to 9: with all ten locked but level 2, the line is
    // "SETL|1101111111".
    for (int id = SET_LEVELLOCKED; id < SET_LEVELLOCKED + 10; ++id)
        locks += digit(id);
    QString visible = QStringLiteral("SETV|");
    for (int id = SET_LEVELVISIBLE; id < SET_LEVELVISIBLE + 10; ++id)
        visible += digit(id);
    visible += digit(SET_SHADOWSVISIBLE);
    visible += digit(SET_TOOLSVISIBLE);
    QString exported = QStringLiteral("ELV|");
    for (int id = SET_EXPORT_DLEVEL; id < SET_EXPORT_DLEVEL + 10; ++id)
        exported += digit(id);

    QStringList lines{locks, visible, exported};
    // One line per id, relying on consecutive ids from path to format. A white background reads
    // 4294967295 (0xFFFFFFFF). toString() gives the same text for a number and for its digits read
    // from an ini file, so reloading alone does not alter the line.
    for (int id = SET_EXPORT_PATH; id <= SET_EXPORT_FORMAT; ++id)
        lines.append(QStringLiteral("K%1|").arg(id) + values.value(id).toString());
    return lines;
}
