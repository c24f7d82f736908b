/*
 * Lets the user choose which add-ons the open project loads and how many copies of each package it
 * uses. The constructor builds one row widget per package, with the project itself first; ok()
 * reads the rows back into an add-on list and a count map. It then passes KNProjectRebuild a
 * function that saves the project with that choice, and the result decides whether the dialog
 * closes.
 */
#include "knprojectaddonsdialog.h"

#include "ui_knprojectaddonsdialog.h"

#include "knpackagemanager.h"
#include "knprojectaddonswidget.h"
#include "knprojectrebuild.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"

#include <QIcon>
#include <QSettings>

namespace {

const int kReportPackageKind = 2;

// Every section of a full save except fetching the package set and its counts from the
// current project: the script carries the set chosen here.
const int kSaveWithChosenPackages = KNScript::SF_ALL & ~(KNScript::SF_FETCH_PACKAGES | KNScript::SF_FETCH_PACKAGES_COUNT);

} // namespace

KNProjectAddonsDialog::KNProjectAddonsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNProjectAddonsDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Manage add-ons for the projet."));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/manage_package")));

    KNTilePackage* project = KNRessourceManager::instance()->tilePackage();
    QList<KNTilePackage*> packages;
    KNPackageManager::instance()->addOns(packages, project,
                                         KNPackageManager::ADDON_GAME_DATA | KNPackageManager::ADDON_REPORT_GENERATOR);
    // The project goes in front because index 0 is what marks the main row below.
    packages.prepend(project);
    const QStringList loaded = project->addOnGuids();
    for (int index = 0; index < packages.size(); ++index) {
        KNTilePackage* package = packages.at(index);
        const bool mainRow = index == 0;
        const bool isLoaded = mainRow || loaded.contains(package->information()->guid());
        // Report packages are neither added nor removed here: only the loaded ones show.
        if (!isLoaded && package->information()->packageKind() == kReportPackageKind)
            continue;
        // An add-on the project does not load starts at 0, so Ok adds only what the user raises.
        auto* row = new KNProjectAddonsWidget(package, mainRow, isLoaded ? -1 : 0);
        auto* item = new QListWidgetItem(ui->addOnListWidget);
        ui->addOnListWidget->setItemWidget(item, row);
        // A list item does not take its height from the widget placed on it, so the row's size
        // hint has to be copied.
        item->setSizeHint(row->sizeHint());
    }

    connect(ui->okButton, &QPushButton::released, this, &KNProjectAddonsDialog::ok);
    connect(ui->cancelButton, &QPushButton::released, this, &KNProjectAddonsDialog::cancel);
}

KNProjectAddonsDialog::~KNProjectAddonsDialog()
{
    delete ui;
}

void KNProjectAddonsDialog::ok()
{
    KNTilePackage* project = KNRessourceManager::instance()->tilePackage();
    // Works on a copy, so the project's own map stays unchanged if the rebuild is turned down.
    // Counts of packages without a row here, such as report packages left out of the list, are
    // carried over as they are.
    QMap<QString, int> counts = *project->packagesCountMap();
    QList<KNTilePackageInformation*> addOns;
    for (int i = 0; i < ui->addOnListWidget->count(); ++i) {
        const auto* row = dynamic_cast<KNProjectAddonsWidget*>(ui->addOnListWidget->itemWidget(ui->addOnListWidget->item(i)));
        if (!row || !row->package())
            continue;
        KNTilePackageInformation* information = row->package()->information();
        // The old count is dropped first and stored again only above 1. A count of 3 lists the
        // add-on and stores 3, a count of 1 lists it without a stored number, and 0 leaves it out
        // altogether.
        counts.remove(information->guid());
        // The main package is not an add-on; it reaches the script through
        // setPackageInformation().
        if (!row->isMainPackage() && row->count() > 0)
            addOns << information;
        if (row->count() > 1)
            counts.insert(information->guid(), row->count());
    }

    KNProjectRebuild::Texts texts;
    texts.question = tr("Changing the add-ons in your project may result in lost of some tiles. Do you want to continue ?");
    texts.questionId = KNSettingsManager::SET_SD_PACKAGESCANLOST;
    texts.saveQuestionId = KNSettingsManager::SET_SD_PACKAGESSAVEBEFORE;
    texts.okText = tr("Resize ok.");
    texts.errorsText = tr("Resize ok, but with some errors.");
    texts.failedText = tr("The add-ons could not be changed: the project could not be reopened. See the log for the reason.");
    // Captures the local list and map by reference, so it must be called before ok() returns.
    const auto write = [project, &addOns, &counts](QSettings& file) {
        KNScript script;
        project->exportXOvers(&script);
        script.setPackageInformation(project->information());
        script.setAddOnPackages(addOns);
        script.setPackagesCount(counts);
        script.save(file, kSaveWithChosenPackages);
    };
    // A stopped rebuild leaves the dialog open with its rows unchanged, so the user can adjust
    // them and press Ok again.
    switch (KNProjectRebuild::run(texts, write, this)) {
    case KNProjectRebuild::REBUILD_REJECTED: reject(); break;
    case KNProjectRebuild::REBUILD_DONE: accept(); break;
    case KNProjectRebuild::REBUILD_STOPPED: break;
    }
}

void KNProjectAddonsDialog::cancel()
{
    reject();
}
