#include "knpackagetester.h"

#include "kndialogrunner.h"
#include "knfilechooser.h"
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagebox.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepictureunits.h"

#include <QApplication>

namespace {

void showLog(KNLogSummary* summary)
{
    KNLogDisplayDialog dialog(nullptr, summary);
    KNDialogRunner::exec(&dialog);
}

} // namespace

bool KNPackageTester::testPackage(bool folder)
{
    const QString path =
        folder ? KNFileChooser::chooseRemembered(KNFileChooser::CHOOSE_DIRECTORY, tr("Select package directory"),
                                                 KNSettingsManager::SET_LASTTESTDIR)
               : KNFileChooser::chooseRemembered(KNFileChooser::CHOOSE_OPEN_FILE, tr("Select package"),
                                                 KNSettingsManager::SET_LASTTESTPACK,
                                                 QStringLiteral("Package files (*.pack)"));
    if (path.isEmpty())
        return false;

    KNLogManager* logManager = KNLogManager::instance();
    logManager->setFileName(KNPlatform::appPath(QStringLiteral("\\data\\logs\\testpck.txt")));
    logManager->clear();

    KNLogger logger;
    logger.setBlock(QStringLiteral("Checking package."), QStringList(), false);
    logger.information((folder ? QStringLiteral("Folder : ") : QStringLiteral("Package : ")) + path);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    loadPackage(path, folder);
    QApplication::restoreOverrideCursor();

    // The verdict is the log's: a failed load has logged its errors there.
    KNLogSummary summary = logger.readLog(false);

    if (summary.errors > 0) {
        showLog(&summary);
    } else {
        // Warnings tell of what the program drops or cannot draw: the verdict says they exist.
        QString verdict = tr("No errors found in the package!\nDisplay the log?");
        if (summary.warnings > 0)
            verdict += QStringLiteral("\n\n") + tr("Warnings: %1 (listed in the log).").arg(summary.warnings);
        if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("Well done!"), verdict,
                                      KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
            == KNMessageBox::MB_YES)
            showLog(&summary);
    }

    logManager->setFileName(KNPlatform::appPath(QStringLiteral("\\data\\logs\\main.txt")));
    return summary.errors == 0;
}

bool KNPackageTester::loadPackage(const QString& path, bool folder)
{
    KNTilePackage scratch;
    if (!(folder ? scratch.loadFromDirectory(path, 0, nullptr) : scratch.loadFromPack(path, 0, nullptr)))
        return false;
    // A package that a project load still refuses where it finishes the package is not
    // error-free: its tree, chains and tile pictures are checked as there, the pictures on
    // the package's own grid, whatever the open project's is.
    KNLogger* log = KNRessourceManager::instance()->logger();
    if (!scratch.linkTilesWithTree())
        return log->error(QCoreApplication::translate("KNTilePackage", "Error when linkng tile and tree."), false);
    if (!scratch.checkChains())
        return log->error(QCoreApplication::translate("KNTilePackage", "Error when checking chains."), false);
    const KNTilePictureUnits::GridHold grid(&scratch);
    if (!scratch.precacheTiles())
        return log->error(QCoreApplication::translate("KNTilePackage", "Error when precaching."), false);
    return true;
}
