/*
 * Declares a store that holds settings as QVariants in one map keyed by integer id, with helpers
 * for colours, languages, levels and export options beside the plain accessors. load and save
 * exchange the map with global.ini, while export options pass through a QSettings that the caller
 * supplies. The number of an id therefore decides how long its value lives. Stamps have a
 * numbering of their own and say which marker files exist, not what a user chose.
 */
#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

class QSettings;

// The process-wide settings store. Ids 0 to 2998 persist in global.ini, ids 3000 to
// 3016 travel with each project file, every other id lives only while the program runs.
class KNSettingsManager : public QObject
{
    Q_OBJECT

public:
    // A new entry's number picks its lifetime, so choose the range first: 2999, for instance,
    // falls in neither stored range. Changing the number of a stored id cuts it off from values
    // saved under the old one. The accessors take a plain int, so an id computed at run time works
    // without an enumerator.
    enum SettingId {
        SET_SHOWDEBUGTOOLBAR = 1,
        SET_ZOOM = 2,
        SET_TILEPICTURESCALE = 3,
        SET_ORIENTATIONNEXT = 4,
        SET_ORIENTATIONREMOVING = 5,
        SET_HIDECURSORPLACING = 6,
        SET_SELECTIONTREEEXPANDSTART = 7,
        SET_SELECTIONTREESHOWGUID = 9,
        SET_STATUSMESSAGETIME = 10,
        SET_HIDECURSORROTATING = 11,
        SET_EXTRACTFROMSELECTED = 12,
        SET_NEWTEXTAFTERPLACEMENT = 13,
        SET_KEYSTROKEFONT = 14,
        SET_WHATTHISRETURNNORMAL = 15,
        SET_KEEPCENTERTEXTEDIT = 16,
        SET_OPTIONINSTEADOFROTATION = 17,
        SET_GLOBALRESETDISPLAYABLE = 18,
        SET_OPTIONRESETOPTIONWHENSELECTING = 19,
        SET_APPSTYLE = 21,
        SET_APPLANG = 22,
        SET_PREVIEWRESIZEALLPICTURES = 23,
        SET_RESTOREENVIRONEMENTAFTERLOAD = 24,
        SET_REPORTZOOM = 25,
        SET_ORIGINALOPENFILE = 70,
        SET_ORIGINALSAVEFILE = 71,
        SET_DIRECTORIES = 72,
        SET_INVALIDDIRECTORY = 73,
        SET_SAVEGAMEPREVIEW = 74,
        SET_ROTATIONGUIDERADIUS = 100,
        SET_ROTATIONGUIDECOLOR = 101,
        SET_ROTATIONGUIDEHCOLOR = 103,
        SET_ROTATIONGUIDEVCOLOR = 104,
        SET_GRIDONTOP = 200,
        SET_DESTRECTONTOP = 201,
        SET_DRAWINFORECT = 202,
        SET_DRAWORIENTATIONARROW = 203,
        SET_DISPLAYTILEPOSITION = 204,
        SET_DISPLAYFILLINFORMATION = 205,
        SET_DEBUGDRAWTAILNAME = 207,
        SET_DEBUGDRAWPTR = 208,
        SET_DEBUGDRAWTILERECT = 209,
        SET_COLORGRID = 300,
        SET_COLORGRIDNUMBER = 301,
        SET_COLORGRIDSECONDCOLOR = 302,
        SET_PLACEMENTVALIDCOLOR = 303,
        SET_PLACEMENTINVALIDCOLOR = 304,
        SET_KEYCOLOR = 305,
        SET_PERPIXELRECTCOLOR = 306,
        SET_COUNTEXHAUSTEDCOLOR = 307,
        SET_COUNTAVAILABLECOLOR = 308,
        SET_WHATTHISCOLOR = 309,
        SET_SELECTIONLINKCOLOR = 310,
        SET_WHATTHISHIGHLIGHTCOLOR = 311,
        SET_WHATTHISOPACITY = 350,
        SET_PLACEMENTOPACITY = 351,
        SET_LASTPACKFILE = 375,
        SET_LASTPACKSOURCEDIR = 376,
        SET_LASTUNPACKFILE = 377,
        SET_LASTUNPACKDIR = 378,
        SET_LASTTESTDIR = 379,
        SET_LASTTESTPACK = 380,
        SET_TABLESELECTIONCOLOR = 400,
        SET_WELCOMEBACKGROUNDCOLOR = 401,
        SET_TABLEGRIDLINECOLOR = 402,
        SET_GETTINGSTARTEDCOLOR = 403,
        // The enum leaves 451 to 460 free after this id, and 471 to 489 after SET_LEVELLOCKED.
        // Check levelVisibleId and levelLockedId before giving one of those numbers to a new
        // setting.
        SET_LEVELVISIBLE = 450,
        SET_SHADOWSVISIBLE = 461,
        SET_TOOLSVISIBLE = 462,
        SET_LEVELLOCKED = 470,
        SET_LASTSAVEDIR = 490,
        SET_LASTPROJECTDIR = 491,
        SET_LASTEXPORTDIR = 493,
        SET_RECENTFILE = 550,
        SET_PICTUREEXPORTGEOMETRY = 570,
        SET_LOGDIALOGGEOMETRY = 571,
        SET_OPENDIALOGPREVIEWGEOMETRY = 572,
        SET_OPENDIALOGGEOMETRY = 573,
        SET_SAVEDIALOGGEOMETRY = 574,
        SET_NEWPACKAGEDIR = 650,
        SET_AUTHOR_NAME = 651,
        SET_BASE_GUID = 652,
        SET_GAME_NAME = 653,
        SET_GRID_SIZE_WIDTH = 654,
        SET_GRID_SIZE_HEIGHT = 655,
        SET_GRID_SIZE_TYPE = 656,
        SET_DS_BOARD_SIZE_WIDTH = 657,
        SET_DS_BOARD_SIZE_HEIGHT = 658,
        SET_PACKAGE_VERSION = 659,
        SET_AUTO_BITMAP_JPG = 661,
        SET_AUTO_BITMAP_PNG = 662,
        SET_AUTO_BITMAP_BMP = 663,
        SET_SD_INSPECTIONDELETE = 2500,
        SET_SD_EXPORTREPLACE = 2501,
        SET_SD_NEWPACKAGEFILEEXISTS = 2502,
        SET_SD_RESIZECCANLOST = 2503,
        SET_SD_RESIZESAVEBEFORE = 2504,
        SET_SD_RECENTREMOVEINVALID = 2505,
        SET_SD_PACKAGESCANLOST = 2506,
        SET_SD_PACKAGESSAVEBEFORE = 2507,
        SET_SD_CHANGEXOVERMAYLOSTTILES = 2508,
        SET_SD_XOVERSAVEBEFORECONTINUE = 2509,
        SET_SD_REMOVEXOVERMAYLOSTTILE = 2510,
        SET_DONTSHOWXOVERWARNING = 2511,
        SET_SD_REPORTADDSAVEBEFORE = 2512,
        SET_SD_REPORTREMOVESAVEBEFORE = 2513,
        SET_DONTSHOWEDITORWARNING = 2515,
        SET_SD_FILEBACKEDUP = 2516,
        SET_SD_CUSTOMFONTS = 2517,
        SET_SD_RESTOREFONTS = 2518,
        SET_LASTNEWSSEEN = 2600,
        SET_PACKAGELISTRELEASE = 2601,
        SET_TILELISTDISPLAY = 2700,
        SET_TILELISTSUBDISPLAY = 2701,
        // From here to 3016 the ids belong to the project file, so they can differ from one
        // project to the next.
        SET_EXPORT_DLEVEL = 3000,
        SET_EXPORT_PATH = 3010,
        SET_EXPORT_BACKGROUND = 3011,
        SET_EXPORT_COMPRESSION = 3012,
        SET_EXPORT_WIDTH = 3013,
        SET_EXPORT_HEIGHT = 3014,
        SET_EXPORT_RATIOLOCK = 3015,
        SET_EXPORT_FORMAT = 3016,
        // One past the project range, so despite its place beside the export ids this value is not
        // stored with a project and ends with the program.
        SET_PREVIEWSIZE = 3017,
        // The ids from 10000 up lie outside both stored ranges. SET_PACKAGELISTRELEASE, at 2601,
        // does persist, so the two release ids are not interchangeable.
        SET_SERVERPACKAGELISTRELEASE = 10000,
        SET_SCROLLPOSITION = 10001,
        SET_CURRENTEDITOR = 10002,
        SET_PROJECTFILEVERSION = 10003,
        SET_CURRENTTILE = 10004
    };

    // Developer marker files: their presence in the developer folder turns on debugging aids.
    enum Stamp {
        // Stamps and settings share numbers: 1 is also SET_SHOWDEBUGTOOLBAR. hasStamp and value
        // both take an int, so the compiler does not catch a mix-up.
        STAMP_ADMINMODE = 1,
        STAMP_NOLOGONDOWNLOAD = 2,
        STAMP_ONLYDEBUGPACKAGES = 3,
        STAMP_LOCALPACKAGEINIFILE = 4,
        STAMP_FORCE_LANGUAGE_FRENCH = 5,
        STAMP_DISABLEREPORTWATERMARK = 6,
        STAMP_SHOWLASTWHATSNEW = 7,
        STAMP_LOGGERINDEBUG = 8,
        STAMP_DONTSAVEPREVIEW = 9,
        STAMP_DONTSAVEINSTANCEPIXMAP = 10,
        STAMP_PACKAGELISTDEBUG = 11,
        STAMP_ROLLDONATIONBANNER = 12
    };

    // The process-wide store. Tests construct stores of their own to start from the defaults.
    static KNSettingsManager* instance();
    // The map is an ordinary member, so a value set in a separately constructed store does not
    // show in the one from instance().
    KNSettingsManager();

    // The caller converts the result, as KNContentWriter does with toBool. An invalid QVariant
    // converts to false, 0 or an empty string, which looks the same as a stored value of that
    // kind.
    QVariant value(int id) const;
    // Nothing in the signature ties an id to a type, so the code that writes an id and the code
    // that reads it must agree on one.
    void setValue(int id, const QVariant& value);
    // QVariant belongs to QtCore and has no toColor of its own, hence this accessor.
    QColor color(int id) const;
    void setColor(int id, const QColor& color);

    // Returns nothing, so unlike with save the caller gets no result to test.
    void load();
    // Returns false, leaving the previous file whole, when global.ini cannot be written.
    bool save();
    QString settingsFilePath() const;
    QString applicationDir() const;

    QString developerDir() const;
    QString serverBaseUrl() const;
    bool hasStamp(int stamp) const;
    bool isAdminMode() const;
    static QString stampFileName(int stamp);

    QString language(bool forWeb) const;
    static QString normalizeLanguage(const QString& code, bool forWeb);
    QString setLanguage(const QString& code);

    static int levelVisibleId(int level);
    static int levelLockedId(int level);
    void setAllLevelsVisible(bool visible);
    void setAllLevelsLocked(bool locked);
    QList<bool> levelLocks() const;
    // The list carries no level numbers, so the position of an entry alone says which level it
    // means. Keep the order that levelLocks gives.
    void setLevelLocks(const QList<bool>& locks);

    void resetExportConfiguration();
    // The store is only read here; the output goes to the QSettings passed in. No group is named,
    // whereas loadExportConfiguration must be given one.
    void saveExportConfiguration(QSettings* project) const;
    bool loadExportConfiguration(QSettings* project, const QString& group);

    QStringList snapshot() const;

private:
    void setDefaults();
    void setKeystrokeFont();

    // QMap keeps its keys in ascending order, so the ids of one storage range lie next to each
    // other when the map is walked.
    QMap<int, QVariant> values;
};
