#include "knsavestate.h"

#include "knboard.h"
#include "knlogger.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"

#include "knfilesavedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr int kSaveFileVersion = 6;
// Backup numbers are five digits; past them there is no free name.
constexpr int kMaxBackups = 99999;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

} // namespace

bool KNSaveState::save(bool checkVersion)
{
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
    if (!script.writeProjectFile(m_fileName, true, KNScript::SF_ALL)) {
        QGuiApplication::restoreOverrideCursor();
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"), tr("Unable to open the destination file."),
                                  KNMessageBox::MB_OK, 0);
        return false;
    }
    settings()->setValue(KNSettingsManager::SET_PROJECTFILEVERSION, kSaveFileVersion);
    takeSnapshot();
    return finish(1, tr("File Saved"));
}

bool KNSaveState::chooseSaveFileName()
{
    QString name = KNFileSaveDialog::getSaveFileName(nullptr, tr("Save as..."),
                                                     settings()->value(KNSettingsManager::SET_LASTSAVEDIR).toString(),
                                                     QStringLiteral("Korvane! project files (*.knv)"));
    if (name.isEmpty())
        return false;
    const QFileInfo chosen(name);
    settings()->setValue(KNSettingsManager::SET_LASTSAVEDIR, chosen.absolutePath());
    if (chosen.completeSuffix() != QLatin1String("knv"))
        name += QStringLiteral(".knv");
    setFileName(name);
    return true;
}

bool KNSaveState::saveAs()
{
    if (!chooseSaveFileName())
        return false;
    return save(false);
}

bool KNSaveState::closeProject()
{
    if (!hasNoSnapshot()
        && KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("Clear content ?"),
                                     tr("Continue and clear everything ?"), KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
               == KNMessageBox::MB_NO)
        return false;
    reset();
    setFileName(QString());
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, this, 1.0f);
    bus->sendMessage(KNMessageManager::MSG_REPORT_ZOOM_CHANGED, this, 1.0f);
    settings()->resetExportConfiguration();
    KNRessourceManager::instance()->resetProject();
    takeSnapshot();
    bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    return finish(1, tr("Project Closed"));
}

QStringList KNSaveState::signature() const
{
    QStringList lines;
    if (KNBoard* board = KNRessourceManager::instance()->board())
        lines << board->signature();
    lines << settings()->snapshot();
    return lines;
}

void KNSaveState::takeSnapshot()
{
    savedSignature = signature();
}

bool KNSaveState::isModified() const
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package || package->config()->isPlaceholder())
        return false;
    // The administrator's log says what made the project modified.
    KNLogger* log = settings()->isAdminMode() ? KNRessourceManager::instance()->logger() : nullptr;
    const QStringList current = signature();
    if (current.size() != savedSignature.size()) {
        if (log)
            log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #L"), nullptr);
        return true;
    }
    for (const QString& line : current) {
        if (!savedSignature.contains(line)) {
            if (log)
                log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #1 : ") + line, nullptr);
            return true;
        }
    }
    for (const QString& line : savedSignature) {
        if (!current.contains(line)) {
            if (log)
                log->report(KNLogger::RC_INFORMATION, QStringLiteral("Something changed because #2 : ") + line, nullptr);
            return true;
        }
    }
    return false;
}

void KNSaveState::reset()
{
    setFileName(QString());
    savedSignature.clear();
}

bool KNSaveState::hasNoSnapshot() const
{
    return savedSignature.isEmpty();
}

QString KNSaveState::fileName(bool placeholder) const
{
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
    if (name == m_fileName)
        return false;
    m_fileName = name;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_FILE_NAME_CHANGED, this);
    return true;
}

QString KNSaveState::backupFile(const QString& path, bool notify)
{
    QString candidate;
    for (int n = 1; n <= kMaxBackups; ++n) {
        candidate = path + QStringLiteral(".bck_%1.knv").arg(n, 5, 10, QLatin1Char('0'));
        if (!QFile::exists(candidate))
            break;
    }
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
