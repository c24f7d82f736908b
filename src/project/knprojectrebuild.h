#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QObject;
class QSettings;

// Applies a change of the open project's packages or counts by writing the whole project
// into data/temp/temp_board.knv and reopening it from there, with the rebuild's log in
// data/logs/resize.txt. The project keeps its file name and counts as modified afterwards,
// since its own file still holds the old content.
class KNProjectRebuild
{
    Q_DECLARE_TR_FUNCTIONS(KNProjectRebuild)

public:
    enum Result {
        // The caller's dialog closes with reject: the old temporary file could not go.
        REBUILD_REJECTED,
        // Nothing happened; the caller's dialog stays open with its edits.
        REBUILD_STOPPED,
        // The project was reopened (or its reopen failed and was reported); accept.
        REBUILD_DONE
    };

    struct Texts
    {
        QString question;       // the "Continue ?" confirmation; none when empty
        int questionId = 0;     // its remembered answer
        int saveQuestionId = 0; // remembered answer of "Content has changed. Save before continue ?"
        QString okText;         // status text of a clean rebuild
        QString errorsText;     // status text when the log holds errors or warnings
        QString failedText;     // status text when the reopen failed
        // Without status texts the rebuild tells nothing on the status bar.
    };

    // write fills the temporary project file; sender sends the status text.
    static Result run(const Texts& texts, const std::function<void(QSettings&)>& write, QObject* sender);

    static QString temporaryFile();
};
