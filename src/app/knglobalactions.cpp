/*
 * Carries out the shared document and view commands by their number, so that a menu entry or a
 * button needs to hold nothing but an id. isAvailable tells the callers which entries to enable,
 * and execute hands the command to the object that does the work: the save state for documents,
 * KNZoom for the zoom, a dialog or the platform for the rest. The export depends on the editor tab
 * stored in the settings, which both methods read afresh at each call.
 */
#include "knglobalactions.h"

#include "kndialogrunner.h"
#include "knfilesavedialog.h"
#include "knlogdisplaydialog.h"
#include "knmessagebox.h"
#include "knpictureexportdialog.h"
#include "knplatform.h"
#include "knreportpdfexporter.h"
#include "knressourcemanager.h"
#include "knsafesave.h"
#include "knsavestate.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "knzoom.h"
#include "korvane.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

int currentEditor()
{
    return KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt();
}

// False without a package as well as for a package without a report editor.
bool hasReport()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package && package->reportEditor();
}

// Starts in the project's folder; an untitled project starts in the home folder.
void exportReport()
{
    const QString project = KNRessourceManager::instance()->saveState()->fileName();
    const QString folder = project.isEmpty() ? QDir::homePath() : QFileInfo(project).absolutePath();
    const QString filter = KNGlobalActions::tr("PDF file (*.pdf)");
    const QString fileName = KNFileSaveDialog::withFilterSuffix(
        KNFileSaveDialog::getSaveFileName(nullptr, KNGlobalActions::tr("Export report as..."), folder, filter), filter);
    if (fileName.isEmpty())
        return;
    // The exporter outlives the attempt because the failure message asks it for the reason.
    KNReportPDFExporter exporter;
    if (exporter.exportToPdf(fileName)) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, KNGlobalActions::tr("Ok!"),
                                  KNGlobalActions::tr("Export ok!"), KNMessageBox::MB_OK, 0);
    } else {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, KNGlobalActions::tr("Error"),
                                  KNSafeSave::withReason(
                                      KNGlobalActions::tr("The report could not be exported to \"%1\". Check that the "
                                                          "folder exists and can be written, then try again.")
                                          .arg(QDir::toNativeSeparators(fileName)),
                                      exporter.errorString()),
                                  KNMessageBox::MB_OK, 0);
    }
}

} // namespace

// The cases must be kept in step with those of execute: an id that is missing here is shown
// disabled even if execute knows it.
bool KNGlobalActions::isAvailable(int id)
{
    switch (id) {
    case GA_NEW_PROJECT:
    case GA_OPEN_PROJECT:
    case GA_CLOSE_PROJECT:
    case GA_SAVE_PROJECT:
    case GA_SAVE_PROJECT_AS:
    case GA_ZOOM_IN:
    case GA_ZOOM_OUT:
    case GA_ZOOM_RESET:
    case GA_REVERT:
    case GA_QUIT:
    case GA_SHOW_LOG:
    case GA_OPEN_PACKAGE_FOLDER:
    case GA_RELOAD_PACKAGE_MANAGER:
        return true;
    case GA_EXPORT:
        // The board's picture on the editor tab, the report's PDF on the report tab.
        return currentEditor() == 0 || hasReport();
    default:
        return false;
    }
}

// Availability is not asked again here; the toolbars and the menu bar disable such entries
// beforehand.
void KNGlobalActions::execute(int id, const QVariant& argument)
{
    KNSaveState* document = KNRessourceManager::instance()->saveState();
    switch (id) {
    case GA_NEW_PROJECT:
        document->newProject();
        break;
    case GA_OPEN_PROJECT:
        // Without an argument the path handed on is empty, as it is from the toolbar's button; an
        // entry for a recent project passes its path.
        document->openOrClear(argument.toString(), 15, false);
        break;
    case GA_CLOSE_PROJECT:
        document->closeProject();
        break;
    case GA_SAVE_PROJECT:
        document->save(true);
        break;
    case GA_SAVE_PROJECT_AS:
        document->saveAs();
        break;
    case GA_EXPORT:
        // The same test as in isAvailable, so the enabled state and the kind of export go
        // together.
        if (currentEditor() == 0) {
            KNPictureExportDialog dialog(nullptr);
            KNDialogRunner::exec(&dialog);
        } else {
            exportReport();
        }
        break;
    case GA_REVERT:
        document->revert();
        break;
    case GA_RELOAD_PACKAGE_MANAGER:
        document->reloadPackageManager();
        break;
    case GA_ZOOM_IN:
        KNZoom().zoomIn();
        break;
    case GA_ZOOM_OUT:
        KNZoom().zoomOut();
        break;
    case GA_ZOOM_RESET:
        KNZoom().reset();
        break;
    case GA_QUIT:
        // Quitting goes through the window's close event, which may still refuse it. Without a
        // main window nothing happens.
        if (Korvane* window = KNRessourceManager::instance()->mainWindow())
            window->close();
        break;
    case GA_SHOW_LOG: {
        // No summary is given, so the dialog reads the current log file itself.
        KNLogDisplayDialog dialog(nullptr);
        KNDialogRunner::exec(&dialog);
        break;
    }
    case GA_OPEN_PACKAGE_FOLDER:
        // A local-file URL keeps "#" and "%" in the folder's path as they are.
        KNPlatform::openUrl(QUrl::fromLocalFile(KNPlatform::appPath(QStringLiteral("data/packages/"))));
        break;
    default:
        break;
    }
}
