/*
 * Downloads one listed package and installs it in steps that can be undone. The constructor checks
 * the server name and starts the request; the downloader's signal then runs downloaded(), which
 * wraps install(). The bytes are first test-loaded from a temporary file, an old copy is renamed
 * aside, the new file is written, and a rescan must list it as expected before the old copy is
 * deleted. The installing flag blocks closing meanwhile, because the steps process events to
 * repaint their pictures.
 */
#include "knpackagedownloadpckdialog.h"

#include "knfiledownloader.h"
#include "knlogger.h"
#include "knmessagemanager.h"
#include "knpackagemanager.h"
#include "knpackageversion.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "ui_knpackagedownloadpckdialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QUrl>

namespace {

const QString kLogBlock = QStringLiteral("[PACKAGE DOWNLOAD]");

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// One fixed name shared by all downloads; downloaded() deletes the file whatever the result.
QString temporaryPackagePath()
{
    return KNPlatform::appPath(QStringLiteral("/data/temp/temp_package.temp"));
}

QString officialFolder()
{
    return KNPlatform::appPath(QStringLiteral("/data/Packages_official"));
}

// Makes a relative and an absolute spelling of one path compare equal. Symbolic links are not
// resolved.
bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

KNPackageDownloadPCKDialog::KNPackageDownloadPCKDialog(KNTilePackageInformation* serverPackage, bool update)
    : QDialog(nullptr)
    , ui(new Ui::KNPackageDownloadPCKDialogClass)
    , serverBlock(serverPackage)
    , downloader(new KNFileDownloader(nullptr))
{
    ui->setupUi(this);
    setFixedSize(sizeHint());

    // Connected before the request starts, so that the finishing signal cannot be missed.
    connect(downloader, SIGNAL(downloaded()), this, SLOT(downloaded()));
    const QString name = serverBlock->serverPackageName();
    // refusedName stays empty for an accepted name, and install() relies on that to tell a refusal
    // from a download error.
    if (isInstallableName(name, &refusedName)) {
        // Percent-encoding keeps the name a single query value: an "&" in it becomes "%26" rather
        // than starting another parameter.
        QString request = KNSettingsManager::instance()->serverBaseUrl() + QStringLiteral("download.php?Package=")
                          + QString::fromLatin1(QUrl::toPercentEncoding(name));
        if (KNSettingsManager::instance()->hasStamp(KNSettingsManager::STAMP_NOLOGONDOWNLOAD))
            request += QStringLiteral("&NoLog");
        downloader->download(QUrl(request, QUrl::StrictMode));
    } else {
        // Nothing is requested; the download step reports the refusal once the dialog runs.
        QMetaObject::invokeMethod(this, "downloaded", Qt::QueuedConnection);
    }

    // A refused name queues downloaded() instead of calling it directly, so these pictures exist
    // by the time stepFailed() needs one.
    waitPicture = std::make_unique<QPixmap>(QStringLiteral(":/Korvane/Hourglass"));
    donePicture = std::make_unique<QPixmap>(QStringLiteral(":/Korvane/Check"));
    failedPicture = std::make_unique<QPixmap>(QStringLiteral(":/Korvane/Error"));
    ui->labelWait1->setPixmap(waitPicture.get());

    setFixedWidth(530);
    setWindowTitle(tr("Downloading new package"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Tools")));

    if (update) {
        // The copy to replace is the one the list matched, by server number.
        if (KNTilePackage* installed = KNPackageManager::instance()->packageByNumber(serverBlock->serverNumber());
            installed && serverBlock->serverNumber() != 0)
            oldPackagePath = installed->information()->packagePath();
    } else {
        // The 2b labels belong to the step that sets the old copy aside, which a plain get does
        // not have.
        ui->label2b->hide();
        ui->labelWait2b->hide();
    }

    // The same button serves as Cancel during the download and as Ok once downloaded() has renamed
    // it; both close the dialog through accept().
    ui->okButton->setText(tr("Cancel"));
    connect(ui->okButton, SIGNAL(released()), this, SLOT(accept()));
    // With CustomizeWindowHint the window gets only the hints named here, so it has a title but no
    // close button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

KNPackageDownloadPCKDialog::~KNPackageDownloadPCKDialog()
{
    // Created without a parent, so it has to be deleted by hand.
    delete downloader;
    delete ui;
}

// The first broken rule gives the reason, and reason is emptied when the name passes. The suffix
// test is case-sensitive: "game.PACK" is refused, "game.pack" accepted, and "a..b.pack" refused
// for its two dots.
bool KNPackageDownloadPCKDialog::isInstallableName(const QString& name, QString* reason)
{
    QString why;
    if (!name.endsWith(QLatin1String(".pack")))
        why = tr("the name does not end with \".pack\"");
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        why = tr("the name holds a folder separator");
    else if (name.contains(QLatin1String("..")))
        why = tr("the name holds \"..\"");
    else if (name.contains(QChar(0)))
        why = tr("the name holds a NUL character");
    if (reason)
        *reason = why;
    return why.isEmpty();
}

void KNPackageDownloadPCKDialog::downloaded()
{
    ui->okButton->setEnabled(false);
    ui->okButton->setText(tr("Ok"));
    QCoreApplication::processEvents();
    // install() lets events through, so close requests can arrive halfway; reject() and
    // closeEvent() read this flag to turn them down.
    installing = true;
    install();
    installing = false;
    QFile::remove(temporaryPackagePath());
    ui->okButton->setEnabled(true);
}

// install() does not return to the event loop between steps, so the picture would not be painted
// without processing events here.
void KNPackageDownloadPCKDialog::showWaiting(KNPictureLabel* label)
{
    label->setPixmap(waitPicture.get());
    QCoreApplication::processEvents();
}

// The text of the step's own label names the step in the log, so the log and the dialog use the
// same wording.
bool KNPackageDownloadPCKDialog::stepFailed(KNPictureLabel* label, const QString& step, const QString& cause)
{
    label->setPixmap(failedPicture.get());
    KNLogger* log = logger();
    log->setBlock(kLogBlock, {serverBlock->serverPackageName()});
    return log->error(tr("%1 failed: %2.").arg(step, cause), false);
}

bool KNPackageDownloadPCKDialog::install()
{
    const QString temp = temporaryPackagePath();
    const QString name = serverBlock->serverPackageName();
    KNLogger* log = logger();
    log->setBlock(kLogBlock, {name});
    log->information(temp);

    // Downloading
    if (!refusedName.isEmpty())
        return stepFailed(ui->labelWait1, ui->label->text(), tr("refused package name \"%1\": %2").arg(name, refusedName));
    if (!downloader->succeeded())
        return stepFailed(ui->labelWait1, ui->label->text(), downloader->errorString());
    // A request can succeed and still bring no bytes, which needs a cause of its own.
    if (downloader->data().isEmpty())
        return stepFailed(ui->labelWait1, ui->label->text(), tr("the reply is empty"));
    if (!downloader->saveToFile(temp))
        return stepFailed(ui->labelWait1, ui->label->text(), tr("cannot write %1").arg(temp));
    ui->labelWait1->setPixmap(donePicture.get());

    // Checking: the whole package must load, not only its header.
    showWaiting(ui->labelWait2);
    QString declaredName;
    {
        // The inner scope destroys the test package before files are moved; only the name it
        // declares is kept, for isRegistered().
        KNTilePackage scratch;
        if (!scratch.loadFromPack(temp, 0, nullptr))
            return stepFailed(ui->labelWait2, ui->label_2->text(), tr("the received file does not load as a package"));
        declaredName = scratch.information()->serverPackageName();
    }

    // Removing old package: the old copy is only set aside, so that every later failure
    // can put it back.
    if (!oldPackagePath.isEmpty()) {
        ui->labelWait2->setPixmap(donePicture.get());
        showWaiting(ui->labelWait2b);
        // A folder or a file that has vanished stops the update here, before anything has been
        // moved.
        if (!QFileInfo(oldPackagePath).isFile())
            return stepFailed(ui->labelWait2b, ui->label2b->text(),
                              tr("%1 is not a package file").arg(oldPackagePath));
        setAsidePath = oldPackagePath + QStringLiteral(".replaced");
        // QFile::rename() does not overwrite, so a leftover from an earlier run would make it
        // fail.
        QFile::remove(setAsidePath);
        if (!QFile::rename(oldPackagePath, setAsidePath)) {
            const QString cause = tr("cannot move %1 aside").arg(oldPackagePath);
            // A filled setAsidePath means that a copy is waiting to be put back. Here nothing was
            // moved, so it must be empty again.
            setAsidePath.clear();
            return stepFailed(ui->labelWait2b, ui->label2b->text(), cause);
        }
        ui->labelWait2b->setPixmap(donePicture.get());
    } else {
        ui->labelWait2->setPixmap(donePicture.get());
    }

    // Moving to directory
    showWaiting(ui->labelWait3);
    QDir().mkpath(officialFolder());
    QString reason;
    const QString target = KNPlatform::safeJoin(officialFolder(), name, &reason);
    QString cause;
    if (target.isEmpty())
        cause = reason;
    else if (QFileInfo::exists(target))
        cause = tr("%1 already exists").arg(target);
    else if (!installFile(target))
        cause = tr("cannot write %1").arg(target);
    if (!cause.isEmpty()) {
        restoreReplacedCopy();
        return stepFailed(ui->labelWait3, ui->label_3->text(), cause);
    }
    ui->labelWait3->setPixmap(donePicture.get());

    // Relaunching manager: the package must come back from the rescan as the listed one.
    showWaiting(ui->labelWait4);
    KNPackageManager* manager = KNPackageManager::instance();
    manager->InitPackages();
    const bool registered = isRegistered(target, declaredName);
    if (!registered) {
        // The new file must go first: it may hold the old copy's name, and the rename back does
        // not overwrite. The second rescan then lists the restored state.
        QFile::remove(target);
        restoreReplacedCopy();
        manager->InitPackages();
    } else if (!setAsidePath.isEmpty()) {
        QFile::remove(setAsidePath);
    }
    // Sent on failure too, because the packages were rescanned in either case.
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_INSTALLED_PACKAGES_CHANGED, this, QVariant(), true);
    if (!registered)
        return stepFailed(ui->labelWait4, ui->label_4->text(),
                          tr("the package \"%1\" with number %2 and version %3 was not registered")
                              .arg(serverBlock->guid())
                              .arg(serverBlock->serverNumber())
                              .arg(serverBlock->serverVersion()));
    ui->labelWait4->setPixmap(donePicture.get());
    return true;
}

// Writes the downloader's bytes again instead of moving the temporary file. The detailed error
// goes to the log here, while the caller reports only the target.
bool KNPackageDownloadPCKDialog::installFile(const QString& target)
{
    QString error;
    if (KNSafeSave::writeFile(target, downloader->data(), &error))
        return true;
    logger()->error(error);
    return false;
}

// With nothing set aside there is nothing to do, which counts as success. The path is cleared even
// if the rename fails, so the log entry is what tells where the old copy waits.
bool KNPackageDownloadPCKDialog::restoreReplacedCopy()
{
    if (setAsidePath.isEmpty())
        return true;
    const bool restored = QFile::rename(setAsidePath, oldPackagePath);
    if (!restored)
        logger()->error(tr("Cannot put %1 back; the replaced package waits in %2.").arg(oldPackagePath, setAsidePath));
    setAsidePath.clear();
    return restored;
}

// Looks the package up by guid, then insists on the path just written: another file with the same
// guid would otherwise pass for the new one. Number and version must match the list entry as well.
bool KNPackageDownloadPCKDialog::isRegistered(const QString& target, const QString& declaredName) const
{
    const KNTilePackage* package = KNPackageManager::instance()->packageByGuid(serverBlock->guid());
    if (!package || !samePath(package->information()->packagePath(), target))
        return false;
    const KNTilePackageInformation* block = package->information();
    if (block->serverNumber() != serverBlock->serverNumber() || block->serverVersion() != serverBlock->serverVersion())
        return false;
    // A pack that names itself must name itself as the list does.
    if (declaredName.isEmpty())
        return true;
    const KNPackageVersion declared(declaredName);
    return declared.number == serverBlock->serverNumber() && declared.version == serverBlock->serverVersion();
}

void KNPackageDownloadPCKDialog::accept()
{
    QDialog::accept();
}

void KNPackageDownloadPCKDialog::reject()
{
    // A step half done must finish, or the installed packages could be left torn.
    if (!installing)
        QDialog::reject();
}

void KNPackageDownloadPCKDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed at all times, so it does not close the dialog during the download
    // either.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void KNPackageDownloadPCKDialog::closeEvent(QCloseEvent* event)
{
    if (installing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
