#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class KNScript;

// The project document: the current project's file name and the state it was last saved
// in. It holds no project data; the board, package and counts live in the resource manager.
class KNSaveState : public QObject
{
    Q_OBJECT

public:
    // Bits of the flags of open and openOrClear; other bits are ignored.
    enum OpenFlag {
        OPEN_ADD_RECENT = 1,      // the document's file name joins the recent projects
        OPEN_SET_FILE_NAME = 2,   // the opened path becomes the document's file name
        OPEN_ASK_IF_MODIFIED = 4, // a modified project is not dropped without asking
        OPEN_SELECT_MODEL = 16,   // the user picks the first template's model when there are several
        OPEN_NEW_PROJECT = 32     // the file is the new-project dialog's: a failure is the game's
    };

    KNSaveState() = default;

    // The new-project dialog, then an open of the file it wrote; the project has no file
    // afterwards. False when the user cancels or the open fails.
    bool newProject();
    // Opens a project file, asking for one when path is empty. False when the user cancels
    // or the open fails; after a failure the project is empty and has no file, unless the
    // file was missing or no project file, which leaves the project as it was.
    bool open(const QString& path, int flags, bool clearLog);
    // open; after a failure (not a cancellation) also an empty placeholder package and
    // MSG_PROJECT_OPEN_FAILED.
    bool openOrClear(const QString& path, int flags, bool clearLog);
    // Reloads the project's file once the user agrees; false for a project without file.
    bool revert();
    // Closes the project and rescans every installed package.
    void reloadPackageManager();

    // Writes the whole project to its file, asking for a name when it has none. With
    // checkVersion a file of an older format is first copied aside. False when the user
    // cancels or anything fails; the file and the saved state then stay as they were.
    bool save(bool checkVersion);
    // The "Save as..." dialog: sets the file name, ".knv" appended when missing.
    bool chooseSaveFileName();
    // A new file name, then a save; false when the dialog is cancelled or the save fails.
    bool saveAs();
    // Empties the project once the user agrees; the project then has no file.
    bool closeProject();

    // The board, the level locks and visibility and the export settings, one line each.
    QStringList signature() const;
    // The current state counts as saved.
    void takeSnapshot();
    // Whether the state differs from the saved one; the order of its lines does not matter.
    bool isModified() const;
    // The project differs from its file until the next snapshot, whatever its state says
    // (a rebuild changes what the file would hold, not the board).
    void markModified();
    void reset();
    bool hasNoSnapshot() const;

    // With placeholder, "Not a file." for a project without file.
    QString fileName(bool placeholder = false) const;
    bool hasFileName() const;
    // Sends MSG_FILE_NAME_CHANGED when the name changes; false when it was already that.
    bool setFileName(const QString& name);

    // Puts the file at the head of the recent projects and writes the settings.
    void addRecentFile(const QString& path);
    // Asks whether to drop a listed file from the recent projects; an unlisted one is left alone.
    void offerRemoveRecentFile(const QString& path, const QString& reason);
    // The first free "<path>.bck_NNNNN.knv" copy of the file; "" (logged) when the copy fails.
    QString backupFile(const QString& path, bool notify);
    // Ends a document command: the wait cursor goes, the status text (when given) is shown.
    int finish(int result, const QVariant& statusText);
    // The project file version this build writes.
    static int saveFileVersion();

private:
    // OpenRefused: the file was turned down before anything was dropped (it is missing or
    // is no project file); the user was told and the current project stays.
    enum OpenResult { OpenCancelled, OpenRefused, OpenFailed, Opened };

    OpenResult openProject(const QString& path, int flags, bool clearLog);
    // Ends an open that failed after the package was dropped.
    OpenResult openFailed(const QVariant& statusText, bool waitCursor);
    // Tells why the file cannot be opened at all and offers to drop it from the recent list.
    OpenResult openRefused(const QString& file, const QString& text);
    // A new project's game could not be loaded: names it, with the first error logged since
    // logMark, and offers the log.
    void showNewProjectFailed(const KNScript& script, qint64 logMark);
    // An error box whose text ends by offering the log, which Yes shows.
    void offerLog(const QString& title, const QString& text);

    QString m_fileName;
    QStringList savedSignature;
    bool forcedModified = false;
};
