#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

// The project document: the current project's file name and the state it was last saved
// in. It holds no project data; the board, package and counts live in the resource manager.
class KNSaveState : public QObject
{
    Q_OBJECT

public:
    KNSaveState() = default;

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
    void reset();
    bool hasNoSnapshot() const;

    // With placeholder, "Not a file." for a project without file.
    QString fileName(bool placeholder = false) const;
    bool hasFileName() const;
    // Sends MSG_FILE_NAME_CHANGED when the name changes; false when it was already that.
    bool setFileName(const QString& name);

    // The first free "<path>.bck_NNNNN.knv" copy of the file; "" (logged) when the copy fails.
    QString backupFile(const QString& path, bool notify);
    // Ends a document command: the wait cursor goes, the status text (when given) is shown.
    int finish(int result, const QVariant& statusText);
    // The project file version this build writes.
    static int saveFileVersion();

private:
    QString m_fileName;
    QStringList savedSignature;
};
