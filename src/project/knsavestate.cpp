/*
 * Manages the life of the open project: creating, opening, saving, reverting and closing it, and
 * telling whether it has unsaved changes. Opening goes through openProject(), which checks the
 * file first, then drops the current project, upgrades an old format, loads and executes the
 * script, and finally takes a snapshot. That snapshot is a list of text lines from the board, the
 * settings and the report, and isModified() compares it with a fresh one. Saving and closing renew
 * it. The file name is shared by all these paths and changes only through setFileName(), which
 * announces it.
 */
#include "knsavestate.h"

#include "knboard.h"
#include "knlogger.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"

#include "knfileopendialog.h"
#include "knfilesavedialog.h"
#include "knlogdisplaydialog.h"
#include "knnewfiledialogv2.h"
#include "knpackagemanager.h"
#include "knprojectfileupgrade.h"
#include "knrecentfiles.h"
#include "knreportinstance.h"
#include "kntilepackagereporteditor.h"
#include "kndialogrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QScopeGuard>
#include <QSettings>

namespace {

// Opening upgrades files with a lower number, and saving backs up a project that was loaded with a
// different one. A change of the format needs a new number here and a matching conversion in the
// upgrade.
constexpr int kSaveFileVersion = 6;
// Backup numbers are five digits; past them there is no free name.
constexpr int kMaxBackups = 99999;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

KNMessageManager* bus()
{
    return KNMessageManager::instance();
}

// Null while no package is loaded, so callers test the result before using it.
KNTilePackageReportEditor* currentReport()
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->reportEditor() : nullptr;
}

// True for MB_NO alone; callers stop on true and go on with any other result.
bool answeredNo(int icon, const QString& title, const QString& text)
{
    return KNMessageBox::showMessage(icon, title, text, KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
           == KNMessageBox::MB_NO;
}

// The file a load failed on, on its own line under the message: the user may have
// several copies of a project.
QString namedFile(const QString& path)
{
    return QStringLiteral("\n") + QDir::toNativeSeparators(path);
}

// Why a file cannot be opened as a project, in the user's words; empty when it can. A
// project file holds at least, in the groups its load reads, a guid and a board size that
// makes a board ("Save" in a version 1 file; "Global", "Board_configuration" and "Packages"
// later). Anything else (a truncated or foreign file, a file that lost its board, a folder, a
// file that cannot be read) is not converted, backed up or loaded.
QString refusalOf(const QString& path)
{
    const QString unreadable = KNSaveState::tr("The file is invalid or corrupted.") + QLatin1Char('\n')
        + KNSaveState::tr("It cannot be read as a project file; it was left as it is.");
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || !KNScript::checkFileSize(path))
        return unreadable;
    QFile file(path);
    // Really opens the file, since the permission check above does not prove that an open
    // succeeds.
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    file.close();
    QSettings project(path, QSettings::IniFormat);
    if (project.status() != QSettings::NoError)
        return unreadable;
    // A file without the key counts as version 1. Text that is no number reads as 0, which selects
    // no group, so no guid is found and the file is refused.
    const int version = project.value(QStringLiteral("Global/save_file_version"), 1).toInt();
    QStringList groups;
    if (version == 1)
        groups << QStringLiteral("Save");
    else if (version >= 2)
        groups << QStringLiteral("Global") << QStringLiteral("Board_configuration") << QStringLiteral("Packages");
    // These are gathered over all groups, so the guid and the board size may stand in different
    // ones.
    bool guid = false;
    bool board = false;
    QString boardFailure;
    for (const QString& group : qAsConst(groups)) {
        project.beginGroup(group);
        // The load reads these keys in any letter case, and refuses the first board size that
        // makes no board: that file would be backed up and converted only to be refused.
        for (const QString& key : project.childKeys()) {
            guid = guid || key.compare(QLatin1String("guid"), Qt::CaseInsensitive) == 0;
            if (key.compare(QLatin1String("board_size"), Qt::CaseInsensitive) == 0) {
                board = true;
                // Keeps the first failure; a good size in a later group does not clear it.
                if (boardFailure.isEmpty())
                    boardFailure = KNScript::boardSizeFailure(project.value(key));
            }
        }
        project.endGroup();
    }
    if (!guid || !board)
        return unreadable;
    if (!boardFailure.isEmpty())
        return KNSaveState::tr("The file is invalid or corrupted.") + QLatin1Char('\n') + boardFailure;
    return QString();
}

} // namespace

bool KNSaveState::newProject()
{
    if (isModified()
        && answeredNo(KNMessageBox::MB_ICON_QUESTION, tr("Start a new project?"),
                      tr("The current project has been modified. Continue?")))
        return false;
    // The dialog runs before anything is dropped, so cancelling it keeps the current project.
    KNNewFileDialogV2 dialog(nullptr);
    if (KNDialogRunner::exec(&dialog) != QDialog::Accepted)
        return false;
    const bool opened = openOrClear(dialog.projectPath(), OPEN_SELECT_MODEL | OPEN_NEW_PROJECT, false);
    // The file is the dialog's scratch file: the new project is untitled.
    setFileName(QString());
    return opened;
}

// Unlike openOrClear(), this leaves the package in place after a failed load, so the caller has to
// deal with what is left of it.
bool KNSaveState::open(const QString& path, int flags, bool clearLog)
{
    return openProject(path, flags, clearLog) == Opened;
}

bool KNSaveState::openOrClear(const QString& path, int flags, bool clearLog)
{
    const OpenResult result = openProject(path, flags, clearLog);
    // Only OpenFailed comes after the old project was dropped. A refused or cancelled open
    // returned earlier, so the current project is still whole and must not be cleared.
    if (result == OpenFailed) {
        KNRessourceManager::instance()->resetPackage();
        bus()->sendMessage(KNMessageManager::MSG_PROJECT_OPEN_FAILED, this);
    }
    return result == Opened;
}

// Up to the refusal checks a return leaves the current project untouched. After them each failure
// ends in openFailed(), because the old project is already gone. The flags decide what is asked,
// whether the file gives the project its name and whether it enters the recent list.
KNSaveState::OpenResult KNSaveState::openProject(const QString& path, int flags, bool clearLog)
{
    KNRessourceManager* resources = KNRessourceManager::instance();
    if ((flags & OPEN_ASK_IF_MODIFIED) && isModified()
        && answeredNo(KNMessageBox::MB_ICON_QUESTION, tr("Load another project?"),
                      tr("The current project has been modified. Continue?")))
        return OpenCancelled;

    QString file = path;
    if (file.isEmpty()) {
        file = KNFileOpenDialog::getOpenFileName(nullptr, QStringLiteral("Open projet"),
                                                 settings()->value(KNSettingsManager::SET_LASTPROJECTDIR).toString(),
                                                 tr("Korvane! project files (*.knv)"), true);
        if (file.isEmpty()) {
            finish(0, QVariant());
            return OpenCancelled;
        }
    }

    // Turned down before the project is dropped: there is nothing to convert or to load.
    if (!QFileInfo::exists(file))
        return openRefused(file, tr("The file was not found."));
    const QString refusal = refusalOf(file);
    if (!refusal.isEmpty())
        return openRefused(file, refusal);

    // While this stands at -1 it differs from the current version, so save(true) over an existing
    // file would make a backup first.
    settings()->setValue(KNSettingsManager::SET_PROJECTFILEVERSION, -1);
    // The board's items point into the package dropped here, and the boxes below and the
    // editor's build may paint the board: it goes too.
    resources->resetProject();
    resources->resetPackage();

    if (readProjectFileVersion(file) < kSaveFileVersion) {
        // The upgrade reads the copy and rewrites the file; without a copy it leaves the file alone.
        if (!upgradeProjectFile(backupFile(file, false), file)) {
            KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("File conversion"),
                                      tr("An error was happen when upgrading the file."), KNMessageBox::MB_OK, 0);
            // No wait cursor has been set yet, hence false; otherwise finish() would pop a cursor
            // that is not ours.
            return openFailed(QVariant(), false);
        }
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("File backed-up and upgraded!"),
                                  tr("Your project has been upgraded to the lasted version. A backup of the "
                                     "original file has been created."),
                                  KNMessageBox::MB_OK, 0);
    }

    bus()->sendMessage(KNMessageManager::MSG_PROJECT_LOADING, this);
    // What the loading says on the status line (a text item too long to show whole, say) would
    // be gone under "File opened" at once: it is said with it.
    QStringList loadingTexts;
    // The lambda holds a reference to loadingTexts, so the connection must not outlive that list.
    // The guard below is declared after the list and is therefore destroyed before it, on every
    // return. Texts sent by this object and repeated texts are left out.
    const QMetaObject::Connection loadingListener =
        connect(bus(), &KNMessageManager::messageSent, this, [this, &loadingTexts](KNMessageManager::_Message id, const QVariant& value) {
            const QString text = value.toString();
            if (id == KNMessageManager::MSG_STATUS_TEXT && bus()->sender() != this && !loadingTexts.contains(text))
                loadingTexts << text;
        });
    const auto stopListening = qScopeGuard([&loadingListener] { disconnect(loadingListener); });
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The main window builds its editor on the message above.
    QCoreApplication::processEvents();

    settings()->resetExportConfiguration();
    settings()->setValue(KNSettingsManager::SET_GRIDONTOP, false);
    resources->resetProject();

    // Kept open to the end of the function: the script, the export configuration and the editor
    // status are all read from it.
    QSettings project(file, QSettings::IniFormat);
    KNScript script;
    settings()->setAllLevelsLocked(false);
    settings()->setAllLevelsVisible(true);
    bus()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.0f);
    bus()->sendMessage(KNMessageManager::MSG_REPORT_ZOOM_CHANGED, this, 1.0f);

    KNLogger* log = resources->logger();
    // What went wrong is in the log from here on: the first error is shown with the failure.
    const qint64 logMark = KNLogger::logEnd();
    log->information(tr("Load script."));
    if (!script.load(project)) {
        // Cursors form a stack. The wait cursor is popped so the box shows a normal one, then
        // pushed again below, because openFailed() with true pops exactly one.
        QGuiApplication::restoreOverrideCursor();
        // The file of a new project is a scratch file unknown to the user, so its message names
        // the game or package instead of a path.
        if (flags & OPEN_NEW_PROJECT) {
            showNewProjectFailed(script, logMark);
        } else {
            QString text = tr("The file is invalid or corrupted.");
            if (!script.missingPackage().isEmpty())
                text += QLatin1Char('\n') + tr("The package \"%1\" it needs is not installed.").arg(script.missingPackage());
            else if (!script.loadFailure().isEmpty())
                text += QLatin1Char('\n') + script.loadFailure();
            KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error while loading save file."),
                                      text + namedFile(file), KNMessageBox::MB_OK, 0);
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        offerRemoveRecentFile(file, QString());
        return openFailed(tr("Error while loading file."), true);
    }
    log->information(tr("Execute script."));
    if (!script.fullScriptExecution(clearLog)) {
        QGuiApplication::restoreOverrideCursor();
        // A refused package is no fault of the file, which may be the new-project scratch file.
        if (flags & OPEN_NEW_PROJECT)
            showNewProjectFailed(script, logMark);
        else if (!script.refusedPackage().isEmpty())
            offerLog(tr("Error while loading save file."),
                     KNSafeSave::withReason(tr("Error while executing script.") + QLatin1Char('\n')
                                                + tr("The package \"%1\" could not be loaded.").arg(script.refusedPackage()),
                                            KNLogger::firstErrorSince(logMark)));
        else
            KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error while loading save file."),
                                      tr("Error while executing script.") + namedFile(file), KNMessageBox::MB_OK, 0);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        offerRemoveRecentFile(file, QString());
        return openFailed(tr("Error while loading file (script error)."), true);
    }

    KNTilePackageReportEditor* report = currentReport();
    // With fewer than two models there is nothing to choose and the step is skipped.
    if ((flags & OPEN_SELECT_MODEL) && report && report->templateModels().size() >= 2) {
        QGuiApplication::restoreOverrideCursor();
        KNTemplateModel* model =
            report->chooseTemplateModel(tr("Just one last step! Please select a model for the first template."));
        // Cancelling the choice gives up the project just loaded. The wait cursor was already
        // popped above, hence false.
        if (!model)
            return openFailed(QVariant(), false);
        if (KNReportInstance* instance = report->currentInstance())
            instance->setModel(model);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    log->information(tr("Load export configuration."));
    if (!settings()->loadExportConfiguration(&project, QStringLiteral("Export_Configuration"))) {
        offerRemoveRecentFile(file, QString());
        return openFailed(tr("Error while loading file"), true);
    }
    settings()->setValue(KNSettingsManager::SET_LASTPROJECTDIR, QFileInfo(file).absolutePath());
    log->information(tr("Save state."));
    // Taken once the model and the export configuration are in place, so that what the signature
    // covers of them counts as unmodified.
    takeSnapshot();
    // isModified() answers false for a placeholder package, so changes are tracked only from here
    // on.
    resources->tilePackage()->config()->setPlaceholder(false);

    bus()->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    bus()->sendMessage(KNMessageManager::MSG_LEVEL_LOCKS_CHANGED, this);
    bus()->sendMessage(KNMessageManager::MSG_LEVEL_VISIBILITY_CHANGED, this);
    bus()->sendMessage(KNMessageManager::MSG_RECENT_FILES_CHANGED, this);
    // The collected texts are complete and go out with the next message. The guard's second
    // disconnect then finds nothing to do.
    disconnect(loadingListener);
    bus()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this,
                       loadingTexts.isEmpty() ? tr("File opened")
                                              : tr("File opened. %1").arg(loadingTexts.join(QLatin1Char(' '))));
    script.restoreEditorStatus(project);

    // Without this flag the project keeps its earlier name, which is how a rebuild from the
    // temporary file stays tied to its own file.
    if (flags & OPEN_SET_FILE_NAME)
        setFileName(file);
    // The project's own name is added, not the path just read; the two differ when
    // OPEN_SET_FILE_NAME is not given.
    if ((flags & OPEN_ADD_RECENT) && !m_fileName.isEmpty())
        addRecentFile(m_fileName);
    bus()->sendMessage(KNMessageManager::MSG_PROJECT_OPENED, this);
    finish(1, QVariant());
    return Opened;
}

// waitCursor says whether the caller still has a wait cursor set. With false, statusText is not
// sent either, since finish() does both. The package itself is left for openOrClear() to reset.
KNSaveState::OpenResult KNSaveState::openFailed(const QVariant& statusText, bool waitCursor)
{
    // The board may hold items of the package the script loaded, and a later save must not
    // write a half-loaded project over the old file name.
    KNRessourceManager::instance()->resetProject();
    setFileName(QString());
    if (waitCursor)
        finish(0, statusText);
    return OpenFailed;
}

// Used only before the current project is dropped, so it changes neither the board nor the file
// name.
KNSaveState::OpenResult KNSaveState::openRefused(const QString& file, const QString& text)
{
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error while loading save file."), text + namedFile(file),
                              KNMessageBox::MB_OK, 0);
    offerRemoveRecentFile(file, QString());
    return OpenRefused;
}

void KNSaveState::showNewProjectFailed(const KNScript& script, qint64 logMark)
{
    // A missing package may be the game or an add-on; a refused one is known.
    const QString package = script.refusedPackage().isEmpty() ? script.missingPackage() : script.refusedPackage();
    // Three cases: a refused package that is no add-on is called the game, a refused add-on or a
    // missing package is called a package, and with neither known the text names nothing.
    QString text;
    if (!script.refusedPackage().isEmpty() && !script.refusedAddOn())
        text = tr("The game \"%1\" could not be loaded.").arg(package);
    else if (!package.isEmpty())
        text = tr("The package \"%1\" could not be loaded.").arg(package);
    else
        text = tr("The game could not be loaded.");
    offerLog(tr("The new project could not be created."),
             KNSafeSave::withReason(text, KNLogger::firstErrorSince(logMark)));
}

// The log opens on MB_YES only; any other result just closes the message.
void KNSaveState::offerLog(const QString& title, const QString& text)
{
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, title,
                                  text + QStringLiteral("\n\n") + tr("Display the log?"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
        != KNMessageBox::MB_YES)
        return;
    KNLogDisplayDialog dialog(nullptr, nullptr);
    KNDialogRunner::exec(&dialog);
}

bool KNSaveState::revert()
{
    if (m_fileName.isEmpty())
        return false;
    if (isModified()
        && answeredNo(KNMessageBox::MB_ICON_QUESTION, tr("Revert to last saved version."),
                      tr("This will delete all changes made since you last saved your project. Are you sure you "
                         "want to continue?")))
        return false;
    // Flags 0: the question was already asked above, the name is kept and the recent list is left
    // alone. If the load fails, openFailed() clears the name.
    return openOrClear(m_fileName, 0, false);
}

void KNSaveState::reloadPackageManager()
{
    if (answeredNo(KNMessageBox::MB_ICON_WARNING, tr("Reload the Package Manager?"),
                   tr("Reloading the package manager will close your projet and reload all the packages. Use it "
                      "ONLY when you are integrating new packages.Continue?")))
        return;
    // The project is closed before the packages are loaded again, as it uses the ones being
    // replaced. closeProject() may ask a question of its own, and a No there stops the reload too.
    if (!closeProject())
        return;
    const bool reloaded = KNPackageManager::instance()->InitPackages();
    // The start page's rows named games of the packages just replaced.
    bus()->sendMessage(KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED, this);
    if (reloaded)
        return;
    if (answeredNo(KNMessageBox::MB_ICON_WARNING, tr("An error has occured!"),
                   tr("Something goes wrong. Open the logfile?")))
        return;
    KNLogDisplayDialog dialog(nullptr, nullptr);
    KNDialogRunner::exec(&dialog);
}

void KNSaveState::addRecentFile(const QString& path)
{
    KNRecentFiles().add(path);
    bus()->sendMessage(KNMessageManager::MSG_RECENT_FILES_CHANGED, this);
}

// Does nothing for a path that is not in the list, so callers may pass any file, even a scratch
// file. An empty reason selects the standard question.
void KNSaveState::offerRemoveRecentFile(const QString& path, const QString& reason)
{
    KNRecentFiles recent;
    if (!recent.contains(path))
        return;
    const QString text = reason.isEmpty() ? tr("Remove the file from the recent projects list ?") : reason;
    // Only MB_NO keeps the entry.
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("Remove ?"), text,
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                  KNSettingsManager::SET_SD_RECENTREMOVEINVALID)
        == KNMessageBox::MB_NO)
        return;
    recent.remove(path);
    bus()->sendMessage(KNMessageManager::MSG_RECENT_FILES_CHANGED, this);
}

bool KNSaveState::save(bool checkVersion)
{
    // The backup is made inside the condition, as its last term, so it happens only when all the
    // others hold. A project loaded as version 5 with its file still on disk is copied first, and
    // an empty result stops the save. A project without a name has no file to protect.
    if (!m_fileName.isEmpty() && checkVersion
        && settings()->value(KNSettingsManager::SET_PROJECTFILEVERSION).toInt() != kSaveFileVersion
        && QFile::exists(m_fileName) && backupFile(m_fileName, true).isEmpty()) {
        // Without the copy the save would overwrite the only file in the older format.
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"),
                                  tr("Unable to back up the project file. It was not saved."),
                                  KNMessageBox::MB_OK, 0);
        return false;
    }
    if (m_fileName.isEmpty() && !chooseSaveFileName())
        return false;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    KNScript script;
    QString reason;
    if (!script.writeProjectFile(m_fileName, true, KNScript::SF_ALL, &reason)) {
        QGuiApplication::restoreOverrideCursor();
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"),
                                  KNSafeSave::withReason(tr("Unable to open the destination file."), reason),
                                  KNMessageBox::MB_OK, 0);
        return false;
    }
    // From now on the version matches, so later saves of this project make no further backup.
    settings()->setValue(KNSettingsManager::SET_PROJECTFILEVERSION, kSaveFileVersion);
    addRecentFile(m_fileName);
    // Only after a successful write; a failed save must leave the project modified.
    takeSnapshot();
    return finish(1, tr("File Saved"));
}

// Sets the new name before anything is written under it, so a caller that then fails to write has
// to put the old one back, as saveAs() does. A cancelled box changes nothing.
bool KNSaveState::chooseSaveFileName()
{
    const QString filter = QStringLiteral("Korvane! project files (*.knv)");
    const QString name = KNFileSaveDialog::getSaveFileName(
        nullptr, tr("Save as..."), settings()->value(KNSettingsManager::SET_LASTSAVEDIR).toString(), filter);
    if (name.isEmpty())
        return false;
    settings()->setValue(KNSettingsManager::SET_LASTSAVEDIR, QFileInfo(name).absolutePath());
    setFileName(KNFileSaveDialog::withFilterSuffix(name, filter));
    return true;
}

bool KNSaveState::saveAs()
{
    // Remembered because chooseSaveFileName() replaces the name at once.
    const QString previous = m_fileName;
    if (!chooseSaveFileName())
        return false;
    // Nothing was written under the new name: the project still belongs to its old file.
    if (save(false))
        return true;
    setFileName(previous);
    return false;
}

bool KNSaveState::closeProject()
{
    // The question depends on whether a snapshot exists, not on isModified(), so it also appears
    // for an unchanged project.
    if (!hasNoSnapshot()
        && answeredNo(KNMessageBox::MB_ICON_QUESTION, tr("Clear content ?"), tr("Continue and clear everything ?")))
        return false;
    reset();
    setFileName(QString());
    bus()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.0f);
    bus()->sendMessage(KNMessageManager::MSG_REPORT_ZOOM_CHANGED, this, 1.0f);
    settings()->resetExportConfiguration();
    KNRessourceManager::instance()->resetProject();
    // Records the cleared state, so that the empty project is not reported as modified. It must
    // follow the resets above.
    takeSnapshot();
    bus()->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    return finish(1, tr("Project Closed"));
}

// The result is compared line by line, so anything that should count as a change has to show up in
// one of these three parts. A missing board or report simply adds no lines.
QStringList KNSaveState::signature() const
{
    // The board's lines are most of it: taken over rather than copied.
    KNBoard* board = KNRessourceManager::instance()->board();
    QStringList lines = board ? board->signature() : QStringList();
    lines << settings()->snapshot();
    if (KNTilePackageReportEditor* report = currentReport())
        lines << report->modifiedSignature();
    return lines;
}

void KNSaveState::takeSnapshot()
{
    // Also drops the mark set by markModified(), so a caller that wants both must set the mark
    // after the snapshot.
    savedSignature = signature();
    forcedModified = false;
}

// For content that equals its snapshot but not the project's file, such as after a rebuild. The
// mark lasts until the next snapshot or reset().
void KNSaveState::markModified()
{
    forcedModified = true;
}

// Goes from the cheap tests to the costly one: no real package, the forced mark, no snapshot, and
// only then a full new signature. The order also means that a forced mark counts even without a
// snapshot.
bool KNSaveState::isModified() const
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package || package->config()->isPlaceholder())
        return false;
    if (forcedModified)
        return true;
    // Nothing was ever recorded (the program's first project): there is no work to lose,
    // and a board always has at least its size line to compare.
    if (savedSignature.isEmpty())
        return false;
    // The administrator's log says what made the project modified.
    KNLogger* log = settings()->isAdminMode() ? KNRessourceManager::instance()->logger() : nullptr;
    const QStringList current = signature();
    // The sets below ignore repeated lines, so the number of lines is compared first: A, A, B
    // against A, B differs only here.
    if (current.size() != savedSignature.size()) {
        if (log)
            log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #L"), nullptr);
        return true;
    }
    // Sets: a board of thousands of items would make list lookups quadratic.
    const QSet<QString> savedLines(savedSignature.cbegin(), savedSignature.cend());
    for (const QString& line : current) {
        if (!savedLines.contains(line)) {
            if (log)
                log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #1 : ") + line, nullptr);
            return true;
        }
    }
    // The second direction is needed too. With A, B saved and A, A now, the sizes match and every
    // current line is known, and only this pass finds B missing. A mere change of order is not a
    // modification.
    const QSet<QString> currentLines(current.cbegin(), current.cend());
    for (const QString& line : savedSignature) {
        if (!currentLines.contains(line)) {
            if (log)
                log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #2 : ") + line, nullptr);
            return true;
        }
    }
    return false;
}

// Leaves no snapshot at all, unlike takeSnapshot(), so isModified() answers false and
// closeProject() asks nothing until the next one is taken.
void KNSaveState::reset()
{
    setFileName(QString());
    savedSignature.clear();
    forcedModified = false;
}

bool KNSaveState::hasNoSnapshot() const
{
    return savedSignature.isEmpty();
}

QString KNSaveState::fileName(bool placeholder) const
{
    // The placeholder text is for display only; callers that need a path must pass false, which
    // gives an empty string for an unnamed project.
    if (placeholder && m_fileName.isEmpty())
        return tr("Not a file.");
    return m_fileName;
}

bool KNSaveState::hasFileName() const
{
    return !m_fileName.isEmpty();
}

bool KNSaveState::setFileName(const QString& name)
{
    // An unchanged name sends no message, so repeated calls, as from reset() and then
    // closeProject(), announce the change once.
    if (name == m_fileName)
        return false;
    m_fileName = name;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_FILE_NAME_CHANGED, this);
    return true;
}

// Returns the path of the copy, or an empty string on failure, which both callers treat as a
// reason to leave the project file alone.
QString KNSaveState::backupFile(const QString& path, bool notify)
{
    QString candidate;
    for (int n = 1; n <= kMaxBackups; ++n) {
        // The first free number is taken: "a.knv" is copied to "a.knv.bck_00001.knv", or to
        // "a.knv.bck_00002.knv" if that exists.
        candidate = path + QStringLiteral(".bck_%1.knv").arg(n, 5, 10, QLatin1Char('0'));
        if (!QFile::exists(candidate))
            break;
    }
    // The loop also ends when every number is taken, with the last candidate still existing, so it
    // is tested once more.
    if (QFile::exists(candidate) || !QFile::copy(path, candidate)) {
        KNRessourceManager::instance()->logger()->report(KNLogger::RC_CANNOT_CREATE_FILE, candidate, nullptr);
        return QString();
    }
    if (notify)
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("File backed-up!"),
                                  tr("Your project is in an older format and will be upraded to the lastest version. "
                                     "A backup of the original file has been created."),
                                  KNMessageBox::MB_OK | KNMessageBox::MB_OK_DONT_ASK,
                                  KNSettingsManager::SET_SD_FILEBACKEDUP);
    return candidate;
}

// Pops one cursor and passes the result through, which lets save() and closeProject() return it
// directly as a bool. A null QVariant sends no status text.
int KNSaveState::finish(int result, const QVariant& statusText)
{
    QGuiApplication::restoreOverrideCursor();
    if (!statusText.isNull())
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this, statusText);
    return result;
}

int KNSaveState::saveFileVersion()
{
    return kSaveFileVersion;
}
