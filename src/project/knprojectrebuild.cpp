/*
 * Carries the open project through a temporary file and back, so that a change made by the
 * caller's write function takes effect on a full reload. The steps run in a fixed order: remove
 * the old temporary file, confirm, offer to save, write, reopen, report the log. Up to the reopen
 * the open project is not replaced, so an early return leaves it in place.
 */
#include "knprojectrebuild.h"

#include "kndialogrunner.h"
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsavestate.h"
#include "knscript.h"
#include "knsettingsmanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

void showTemporaryFileError(const QString& text, const QString& reason)
{
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, KNProjectRebuild::tr("Error while creating the temporary file."),
                              KNSafeSave::withReason(text, reason), KNMessageBox::MB_OK, 0);
}

int askYesNoRemembered(const QString& text, int rememberedId)
{
    return KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, KNProjectRebuild::tr("Continue ?"), text,
                                     KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                     rememberedId);
}

} // namespace

QString KNProjectRebuild::temporaryFile()
{
    return KNPlatform::appPath(QStringLiteral("data/temp/temp_board.knv"));
}

KNProjectRebuild::Result KNProjectRebuild::run(const Texts& texts, const std::function<void(QSettings&)>& write,
                                               QObject* sender)
{
    const QString path = temporaryFile();
    QFile old(path);
    // Done before any question is asked, so the user does not confirm a rebuild that cannot start.
    if (old.exists() && !old.remove()) {
        showTemporaryFileError(tr("The earlier temporary file \"%1\" could not be deleted.").arg(QDir::toNativeSeparators(path)),
                               old.errorString());
        return REBUILD_REJECTED;
    }
    // Only a Yes, pressed or remembered, goes on; No or a closed box keeps the dialog.
    if (!texts.question.isEmpty() && askYesNoRemembered(texts.question, texts.questionId) != KNMessageBox::MB_YES)
        return REBUILD_STOPPED;
    KNSaveState* document = KNRessourceManager::instance()->saveState();
    // The conditions run from left to right: an unmodified project is not asked about, and save()
    // runs only after a Yes. Any other answer goes on without saving.
    if (document->isModified()
        && askYesNoRemembered(tr("Content has changed. Save before continue ?"), texts.saveQuestionId) == KNMessageBox::MB_YES
        && !document->save(true))
        return REBUILD_STOPPED; // the user wanted the work on disk first; it is not there

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorShown = true;
    // The flag makes a second call do nothing. The cursor is restored early for the message boxes,
    // and the guard below calls this again on the way out without popping a cursor set by someone
    // else.
    const auto restoreCursor = [&cursorShown] {
        if (cursorShown)
            QApplication::restoreOverrideCursor();
        cursorShown = false;
    };
    // Runs on every return from here on, so later messages go to the main log again, even after a
    // failed write.
    const auto restore = qScopeGuard([&restoreCursor] {
        restoreCursor();
        KNLogManager::instance()->setFileName(KNPlatform::appPath(QStringLiteral("data/logs/main.txt")));
    });

    // Written whole and read back before the reopen reads it.
    QString reason;
    if (!writeSettingsFile(path, false, write, &reason)) {
        restoreCursor();
        showTemporaryFileError(tr("The project could not be written to \"%1\". Check that the folder can be "
                                  "written, then try again.")
                                   .arg(QDir::toNativeSeparators(path)),
                               reason);
        return REBUILD_STOPPED;
    }

    KNLogManager::instance()->setFileName(KNPlatform::appPath(QStringLiteral("data/logs/resize.txt")));
    KNLogManager::instance()->clear();
    // Flags 0: the project keeps its own file name and the recent list is left alone.
    const bool reopened = document->openOrClear(path, 0, true);
    // Must follow the reopen, because opening takes a snapshot and that clears the forced mark.
    if (reopened)
        document->markModified();
    else
        KNRessourceManager::instance()->logger()->information(
            tr("The project to rebuild stays in \"%1\".").arg(QDir::toNativeSeparators(path)));
    // Read while the log name still points to the rebuild's log; the guard switches it back only
    // when the function returns.
    KNLogSummary summary = KNLogger().readLog(false);
    restoreCursor();
    const bool troubled = summary.errors > 0 || summary.warnings > 0;
    if (!reopened || troubled) {
        KNLogDisplayDialog log(nullptr, &summary);
        KNDialogRunner::exec(&log);
    }
    // A failed reopen outranks a troubled log: with the project reopened and two warnings logged,
    // errorsText is sent.
    const QString status = !reopened ? texts.failedText : troubled ? texts.errorsText : texts.okText;
    if (!status.isEmpty())
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, sender, status);
    return REBUILD_DONE;
}
