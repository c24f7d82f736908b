#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class KNTilePackageInformation;
class KNValueStore;
class KNXOverPackage;
class QPixmap;
class QSettings;

// A text for a command line: each UTF-16 unit as "/" and four lower-case hexadecimal digits,
// so that commas, quotes and line breaks survive the project file's list syntax.
QString encodeScriptText(const QString& text);

// Package counts of a project: target becomes a copy of source.
void copyPackagesCount(QMap<QString, int>& target, const QMap<QString, int>& source);
// Group "packages_count": one key per package guid, in key order.
void writePackagesCount(const QMap<QString, int>& packagesCount, QSettings& project);

// Writes an ini file as a whole. fill writes into a settings object that only collects the
// values, whose text is made here (with keepContent, into a scratch copy of the file's present
// content, which QSettings writes). The file is replaced, through the safe save, only once
// that text, read back from a copy beside it by Qt's own ini reader, holds every value fill
// left and nothing else. False, logged with the key that differs, on any failure; the file is
// then as it was, and error receives the reason for the user: the system's when it gave one.
bool writeSettingsFile(const QString& path, bool keepContent, const std::function<void(QSettings&)>& fill,
                       QString* error = nullptr);
// For tests only: changes the text writeSettingsFile made before it is checked and written;
// an empty function leaves it as made.
void setSettingsTextChange(const std::function<void(QByteArray&)>& change);

// Single values of a project file, read without building a script. Files past
// KNScript::MAX_FILE_BYTES are not read.
// "Global/save_file_version", 1 when absent.
int readProjectFileVersion(const QString& path);
// The main package's guid ("Save/package_guid" in version 1 files); "" when absent.
QString readProjectPackageGuid(const QString& path);
// The last save in Qt's text date form; "" when absent or unreadable.
QString readProjectLastSave(const QString& path);
// The last save as a local date and time; invalid when absent or unreadable.
QDateTime readProjectLastSaveTime(const QString& path);
// The preview picture; null when the file or its "Preview" group is missing or damaged.
QPixmap readProjectPreview(const QString& path);

// One project in memory between the project file and the live editor: identity, packages,
// board size, report state and the board as command lines. Scripts are short-lived: made
// where a project is read, written or rebuilt, and dropped afterwards.
class KNScript : public QObject
{
    Q_OBJECT

public:
    enum CommandType {
        CMD_PLACE = 1,
        CMD_PLACE_PX = 2,
        CMD_LOCK_LEVEL = 3,
        CMD_HIDE_LEVEL = 4,
        CMD_PLACE_TEXT = 5,
        CMD_PREPARE_TEXT = 6,
        CMD_HIDE_SHADOWS = 7,
        CMD_OPTION_ADJUSTMENT_VALUE = 8
    };

    // The sections of save(); steps run in a fixed order, not in the order of the bits.
    enum SaveFlag {
        SF_BUILD_FROM_BOARD = 0x1,
        SF_GLOBAL = 0x2,
        SF_BOARD_CONFIGURATION = 0x4,
        SF_PACKAGES = 0x8,
        SF_BOARD = 0x10,
        SF_PREVIEW = 0x20,
        SF_EXPORT_CONFIGURATION = 0x40,
        SF_EDITOR_STATUS = 0x80,
        SF_CROSS_OVERS = 0x100,
        SF_REPORT = 0x200,
        SF_REPORT_ADDONS = 0x400,
        SF_PACKAGES_COUNT = 0x800,
        SF_FETCH_PACKAGES = 0x1000,
        SF_FETCH_PACKAGES_COUNT = 0x2000,
        SF_EXTRA_TILE_COUNT = 0x4000,
        SF_FETCH_EXTRA_TILE_COUNT = 0x8000,
        SF_ALL = 0xFFFF
    };

    // A project file is a few megabytes at most; these bound what a damaged or hostile file
    // can make the reader hold or loop over.
    static constexpr qint64 MAX_FILE_BYTES = qint64(64) * 1024 * 1024;
    static constexpr int MAX_COMMAND_LINES = 2000000;
    static constexpr int MAX_ADDONS = 256;
    static constexpr int MAX_CROSS_OVERS = 64;
    static constexpr qint64 MAX_PREVIEW_BYTES = qint64(64) * 1024 * 1024;
    static constexpr int MAX_REPORT_INSTANCES = 999;
    static constexpr int MAX_CREATED_FRAGMENTS = 9999;

    KNScript();
    ~KNScript() override;

    QSize boardSize() const;
    void setBoardSize(const QSize& cells);
    KNTilePackageInformation* packageInformation() const;
    void setPackageInformation(KNTilePackageInformation* information);
    QList<KNTilePackageInformation*> addOnPackages() const;
    void setAddOnPackages(const QList<KNTilePackageInformation*>& packages);
    QList<KNXOverPackage*> crossOvers() const;
    // The script owns the records it is given; earlier ones are deleted.
    void setCrossOvers(const QList<KNXOverPackage*>& crossOvers);
    void setTranslation(const QPoint& cells);
    QDateTime lastSave() const;
    // Owned by the script; null before a load.
    QPixmap* preview() const;
    QString guid() const;
    QString name() const;
    int saveFileVersion() const;
    KNValueStore* extraTileCounts() const;
    QMap<QString, int> packagesCount() const;
    void setPackagesCount(const QMap<QString, int>& packagesCount);
    // Where load() copies the project's package counts for the package loading.
    QString preScriptPath() const;
    void setPreScriptPath(const QString& path);
    KNValueStore* reportValues() const;
    KNValueStore* templateValues() const;

    int commandCount() const;
    // The line [type, parameters...]; empty for an index out of range.
    QVariantList command(int index) const;
    void addCommand(int type, const QVariantList& parameters);
    static QString commandName(int type);
    static QString decodeText(const QString& text);

    // Checks the token count of a line read from a file and appends it. False for a wrong
    // count; an unknown command is dropped with a warning and answers true.
    bool addLineFromScript(const QStringList& line);
    // Executes every line on the current board; a line that cannot be carried out leaves one
    // warning ending in "Line is skipped.". Always true.
    bool runScript();
    // Appends the board's lines and the level lines. Always true.
    bool buildFromBoard();
    // Loads the packages, restores the report state, sizes the board and runs the lines.
    bool fullScriptExecution(bool clearLog);
    // Why a load or an execution failed, for the user: a package the project names and that
    // is not installed (by the name the file gives it, its guid when the file gives none), or
    // the name of an installed package whose load was refused; "" when the failure was another.
    QString missingPackage() const;
    QString refusedPackage() const;
    // Whether the refused package is an add-on rather than the game.
    bool refusedAddOn() const;
    // A load refused for a value of the file the user can read (its board size), in the
    // user's words; "" when the failure was another.
    QString loadFailure() const;
    // Empties the report state: new empty value stores, no instance or fragment stores.
    void clear();

    // Project file.
    void save(QSettings& project, int sectionFlags);
    bool load(QSettings& project);
    bool loadMainScript(QSettings& project, const QString& oldGroup);
    bool loadCrossOvers(QSettings& project);
    bool loadReport(QSettings& project);
    bool generatePreScript(QSettings& project);
    void saveExtraTileCount(QSettings& project);
    void fetchExtraTileCount();
    void fetchPackages();
    void restoreEditorStatus(QSettings& project);
    // Saves into a file: with replace into a new one, else into what the file holds. The
    // file is put in place only once written whole; a failure returns false and leaves an
    // existing file as it was.
    bool writeProjectFile(const QString& path, bool replace, int sectionFlags, QString* error = nullptr);

    // False, logged, when the file is past MAX_FILE_BYTES.
    static bool checkFileSize(const QString& path);
    // Why a board_size value makes no board, in the user's words, with the log's words in
    // logText; empty when it makes one, and cells then receives its size.
    static QString boardSizeFailure(const QVariant& value, QSize* cells = nullptr, QString* logText = nullptr);

private:
    bool executeLine(const QVariantList& line);
    bool placeOnCell(const QVariantList& line);
    bool placeAtPoint(const QVariantList& line, int type);
    bool setLevel(const QVariantList& line, bool lock);
    void prepareText(const QVariantList& line);
    bool adjustLastItem(const QVariantList& line);
    // The point's move for a translation by whole cells on the current grid.
    QPoint translatedPoint(const QPoint& point) const;
    bool readMainKey(QSettings& project, const QString& key);
    void writeBoardLines(QSettings& project) const;
    void writePreview(QSettings& project) const;
    void readPreview(QSettings& project);
    void setLogBlock(const QString& location) const;
    // Logs why a package load failed and keeps the package's name for the user; false.
    bool refused(const KNTilePackageInformation* package, const QString& logText);

    QString m_preScriptPath;
    int m_saveFileVersion = 1;
    QSize m_boardSize = QSize(50, 50);
    QPoint translation;
    QString m_guid;
    QDateTime m_lastSave;
    QPixmap* m_preview = nullptr;
    KNValueStore* m_reportValues = nullptr;
    KNValueStore* m_templateValues = nullptr;
    KNValueStore* m_extraTileCounts;
    QList<KNValueStore*> instanceStores;
    QList<KNValueStore*> createdFragments;
    KNTilePackageInformation* m_packageInformation = nullptr;
    QMap<QString, int>* m_packagesCount;
    QList<KNTilePackageInformation*> m_addOnPackages;
    QString m_name;
    QStringList presetKeys;
    QList<QVariantList> commands;
    QList<KNXOverPackage*> m_crossOvers;
    QString m_missingPackage;
    QString m_refusedPackage;
    bool m_refusedAddOn = false;
    QString m_loadFailure;
    // Whether the latest placement line of runScript placed its item: -1 before any.
    int lastPlacement = -1;
};
