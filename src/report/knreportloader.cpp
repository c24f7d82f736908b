/*
 * Changes the project's report by writing a project script and handing it to KNProjectRebuild.
 * chooseReport and removeReport only settle which package is meant; both end in loadReport, whose
 * write callback fills the script and whose save mask decides what goes into the file.
 */
#include "knreportloader.h"

#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knprojectrebuild.h"
#include "knreporteditorselectiondialog.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"

#include <QSettings>

namespace {

const int kReportGeneratorKind = 2;
// The report state never goes along: the reopened project starts its report afresh.
const int kSaveWhenAdding = KNScript::SF_ALL & ~KNScript::SF_REPORT;
// Removal works through this mask: the report add-ons are left out of the file, and the write
// callback does not look at the package.
const int kSaveWhenRemoving = KNScript::SF_ALL & ~(KNScript::SF_REPORT | KNScript::SF_REPORT_ADDONS);

} // namespace

KNReportLoader::KNReportLoader() = default;

void KNReportLoader::chooseReport()
{
    KNReportEditorSelectionDialog dialog(nullptr);
    if (KNDialogRunner::exec(&dialog) == QDialog::Accepted && dialog.selectedPackage())
        loadReport(dialog.selectedPackage()->information(), true);
}

void KNReportLoader::removeReport()
{
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                  tr("Removing the current report means LOSING all your editing (for the report). Do you "
                                     "REALLY want to continue?\n"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0)
        == KNMessageBox::MB_NO)
        return;
    // Needs an open project, since the package is used without a null test.
    const QList<KNTilePackageInformation*> addOns = KNRessourceManager::instance()->tilePackage()->addOns(false);
    for (KNTilePackageInformation* addOn : addOns) {
        if (addOn->packageKind() == kReportGeneratorKind) {
            loadReport(addOn, false);
            // Stops at once: the rebuild may have replaced the project these list entries came
            // from.
            return;
        }
    }
}

void KNReportLoader::loadReport(KNTilePackageInformation* package, bool add)
{
    KNProjectRebuild::Texts texts;
    texts.saveQuestionId = add ? KNSettingsManager::SET_SD_REPORTADDSAVEBEFORE : KNSettingsManager::SET_SD_REPORTREMOVESAVEBEFORE;
    // The callback holds the bare pointer, so the package must still exist when the rebuild calls
    // it.
    const auto write = [package, add](QSettings& file) {
        // The script takes the packages from the project and gains the new report there, so
        // the live package stays as it is should the rebuild stop.
        KNTilePackage* project = KNRessourceManager::instance()->tilePackage();
        KNScript script;
        project->exportInformation(&script);
        project->exportXOvers(&script);
        // A report whose guid the project already lists is not added twice; the file is written
        // all the same.
        if (add && package && !project->addOnGuids().contains(package->guid()))
            script.setAddOnPackages(script.addOnPackages() << package);
        script.save(file, (add ? kSaveWhenAdding : kSaveWhenRemoving) & ~KNScript::SF_FETCH_PACKAGES);
    };
    KNProjectRebuild::run(texts, write, this);
}
