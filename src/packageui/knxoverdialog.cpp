/*
 * Edits copies of the project's cross-over records and rebuilds the project from them. Records and
 * package counts are read first, and fillTree() lays them out under option keys that start with a
 * record's pre-guid. readTree() goes the other way through the same keys; the add, remove and node
 * actions call it before they touch the records, so that values typed in the tree survive when the
 * rows are built again. On Ok, done() reads the tree a last time and gives KNProjectRebuild a
 * callback that writes the counts and the groups.
 */
#include "knxoverdialog.h"

#include "ui_knxoverdialog.h"

#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knpackageloader.h"
#include "knpackagemanager.h"
#include "knprojectrebuild.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackageconfig.h"
#include "kntilepackageinformation.h"
#include "kntoggleswitch.h"
#include "knwarningdialog.h"
#include "knxoverdialogwidget.h"
#include "knxovergameselectiondialog.h"
#include "knxoverpackage.h"
#include "knxovertreeselectiondialog.h"
#include "knxovertreeselectionwidget.h"

#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Item data role under which a group row carries the address of its record; removeXOver() reads it
// back.
const int kRecordRole = 3002;
// Width to which addXOver() zero-fills a new pre-guid: number 1 becomes "000000001".
const int kPreGuidDigits = 9;

// Every section of a full save except the cross-over groups, written from the dialog's
// records, and fetching the count map, which the dialog prepares.
const int kSaveWithoutCrossOvers = KNScript::SF_ALL & ~(KNScript::SF_CROSS_OVERS | KNScript::SF_FETCH_PACKAGES_COUNT);

QMap<QString, int>* projectCounts()
{
    // This is the project's own map, not a copy. The dialog just reads it, and
    // preparePackagesCount() copies it before changing anything.
    return KNRessourceManager::instance()->tilePackage()->packagesCountMap();
}

void showError(const QString& text)
{
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, KNXOverDialog::tr("Unable to continue."), text,
                              KNMessageBox::MB_OK, 0);
}

QList<KNTilePackageInformation*> offeredAddOns(KNTilePackageInformation* game)
{
    QList<KNTilePackageInformation*> addOns;
    KNPackageManager::instance()->addOnInformations(addOns, game,
                                                    KNPackageManager::ADDON_GAME_DATA | KNPackageManager::ADDON_REPORT_GENERATOR);
    return addOns;
}

} // namespace

void mergePackagesCount(QMap<QString, int>& target, const QMap<QString, int>& source)
{
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        target.insert(it.key(), it.value());
}

KNXOverDialog::KNXOverDialog(QWidget* parent)
    : QDialog(parent)
    , packageCounts(new QMap<QString, int>)
    , ui(new Ui::KNXOverDialogClass)
{
    ui->setupUi(this);
    ui->XOverListWidget->header()->hide();
    readProjectCrossOvers();
    // False because the tree has no rows yet: readTree() would clear the counts just read and find
    // nothing to restore them from.
    fillTree(false);
    setFixedWidth(450);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/import_package")));
    setWindowTitle(tr("Manage project Cross-Overs"));
    ui->addXOverButton->setIcon(QIcon(QStringLiteral(":/Korvane/import_package")));
    ui->removeXOverButton->setIcon(QIcon(QStringLiteral(":/Korvane/Eraser")));
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
    connect(ui->okButton, &QPushButton::released, this, &KNXOverDialog::done);
    connect(ui->addXOverButton, &QToolButton::released, this, &KNXOverDialog::addXOver);
    connect(ui->removeXOverButton, &QToolButton::released, this, &KNXOverDialog::removeXOver);
}

KNXOverDialog::~KNXOverDialog()
{
    delete packageCounts;
    // The records are copies made by readProjectCrossOvers() or new ones from addXOver(), and the
    // dialog owns them all.
    qDeleteAll(crossOvers);
    delete ui;
}

int KNXOverDialog::exec()
{
    KNWarningDialog warning(nullptr);
    if (warning.execPage(QStringLiteral("XOver"), KNSettingsManager::SET_DONTSHOWXOVERWARNING) == 0)
        return QDialog::Rejected;
    // KNDialogRunner::exec would come back here; a test's runner answers in place of the loop.
    return KNDialogRunner::hasRunner() ? KNDialogRunner::exec(this) : QDialog::exec();
}

void KNXOverDialog::resizeEvent(QResizeEvent*)
{
}

void KNXOverDialog::readProjectCrossOvers()
{
    const QList<KNXOverPackage*> records = KNRessourceManager::instance()->tilePackage()->crossOvers();
    // The map sorts the records by game name. The index in the key keeps records with equal names,
    // or without a package, from replacing one another; it is compared as text, so "A_10" comes
    // before "A_2".
    QMap<QString, KNXOverPackage*> sorted;
    for (int i = 0; i < records.size(); ++i) {
        const KNXOverPackage* record = records.at(i);
        const QString name = record->package() ? record->package()->gameName() : QString();
        sorted.insert(name + QStringLiteral("_%1").arg(i), new KNXOverPackage(*record));
    }
    crossOvers = sorted.values();
    readInitialCounts();
}

void KNXOverDialog::readInitialCounts()
{
    // Remembers which counts of the project belong to its cross-overs at the start, so that
    // preparePackagesCount() can take them out again even when their record has since been
    // removed.
    initialCountGuids.clear();
    const QMap<QString, int>* counts = projectCounts();
    for (const KNXOverPackage* record : std::as_const(crossOvers)) {
        QStringList guids;
        if (record->package())
            guids << record->package()->guid();
        for (const KNTilePackageInformation* addOn : record->addOnPackages())
            guids << addOn->guid();
        for (const QString& guid : std::as_const(guids)) {
            if (!counts->contains(guid))
                continue;
            initialCountGuids << guid;
            packageCounts->insert(guid, counts->value(guid));
        }
    }
}

void KNXOverDialog::fillTree(bool readBackFirst)
{
    // Must run before clearOptions(), which drops the rows that readTree() takes its values from.
    if (readBackFirst)
        readTree();
    KNTreeWidgetOption* tree = ui->XOverListWidget;
    tree->clearOptions();
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 300);
    for (KNXOverPackage* record : std::as_const(crossOvers)) {
        // The pre-guid is the common prefix of the record's option keys, for example
        // "000000001_COUNT". A suffix changed here must be changed in readTree() too.
        const QString key = record->preGuid();
        KNTilePackageInformation* game = record->package();
        QTreeWidgetItem* group = tree->addOption(key, KNTreeOption::OPT_GROUP_SPANNED, game ? game->gameName() : key, QVariant());
        tree->setCurrentGroup(group);
        // The record is attached to the group row alone, not to the rows below it. The address is
        // valid as long as the record is, so the tree has to be refilled after a record is
        // deleted.
        group->setData(0, kRecordRole, KNMessageManager::pointerValue(record));

        tree->addOption(key + QStringLiteral("_PREGUID"), KNTreeOption::OPT_LABEL, tr("Pre-guid"), QVariant(key));
        const int count = game ? packageCounts->value(game->guid(), 1) : 1;
        tree->addOption(key + QStringLiteral("_COUNT"), KNTreeOption::OPT_SPINBOX, tr("Count"), QList<QVariant>{count, 1, 999});
        QTreeWidgetItem* addOnsRow = tree->addOption(key + QStringLiteral("_ADDONS"), KNTreeOption::OPT_LABEL, tr("add-ons"), QVariant(QString()));

        tree->setCurrentGroup(addOnsRow);
        // The add-on rows are numbered from 0 without a gap, because readTree() stops at the first
        // number that has no row.
        const QList<KNTilePackageInformation*> offered = offeredAddOns(game);
        for (int i = 0; i < offered.size(); ++i) {
            KNTilePackageInformation* addOn = offered.at(i);
            auto* row = new KNXOverDialogWidget(addOn);
            // An add-on without a count shows 0, which readTree() takes as not chosen, whereas the
            // game itself defaults to 1.
            const int value = packageCounts->value(addOn->guid(), 0);
            row->spinBox->setValue(value);
            tree->addOption(key + QStringLiteral("_EXT%1").arg(i), KNTreeOption::OPT_WIDGET, addOn->gameName(),
                            QVariant::fromValue<QWidget*>(row));
            qDebug().noquote() << QStringLiteral("Extension is : %1, count : %2").arg(addOn->gameName()).arg(value);
        }

        tree->setCurrentGroup(group);
        QTreeWidgetItem* treeRow = tree->addOption(key + QStringLiteral("_TREE"), KNTreeOption::OPT_TOOLBUTTON_CENTERED,
                                                   tr("Selected tree nodes"), QVariant());
        if (QToolButton* button = tree->toolButton(key + QStringLiteral("_TREE"))) {
            button->setFixedWidth(24);
            button->setIcon(QIcon(QStringLiteral(":/Korvane/xy")));
            // The object name tells editTree() which record the pressed button belongs to.
            button->setObjectName(key);
            connect(button, &QToolButton::released, this, &KNXOverDialog::editTree);
        }
        tree->setCurrentGroup(treeRow);
        // These rows are for display; readTree() does not read them back, and the list changes
        // through editTree().
        const QStringList categories = record->availableCategories();
        for (int i = 0; i < categories.size(); ++i)
            tree->addOption(key + QStringLiteral("_TREE%1").arg(i), KNTreeOption::OPT_LABEL, categories.at(i), QVariant(QString()));

        tree->setCurrentGroup(group);
        tree->addOption(key + QStringLiteral("_grp"), KNTreeOption::OPT_TOGGLE, tr("Group all items"), QVariant(record->groupTiles()));
        if (KNToggleSwitch* toggle = tree->toggleSwitch(key + QStringLiteral("_grp")))
            toggle->setChecked(record->groupTiles());
        // An unset colour shows, and reads back, as opaque black.
        const QColor colour = record->categoryColour().isValid() ? record->categoryColour() : QColor(Qt::black);
        tree->addOption(key + QStringLiteral("_col"), KNTreeOption::OPT_COLOR, tr("Category color"),
                        QVariant(static_cast<uint>(colour.rgba())));
    }
    // Comes last, since a row can be expanded again only once it and its children exist.
    restoreExpandedStates();
}

void KNXOverDialog::readTree()
{
    qDebug() << "REFRESH STRUCTURES";
    // The map is rebuilt from nothing, so an add-on set to 0 and a cross-over taken off the list
    // leave no count behind. If two records offer the same add-on, the later one with a count
    // above 0 wins.
    packageCounts->clear();
    const KNTreeWidgetOption* tree = ui->XOverListWidget;
    for (KNXOverPackage* record : std::as_const(crossOvers)) {
        const QString key = record->preGuid();
        // A record that addXOver() has just appended has no rows yet. Skipping it keeps its
        // initial values, and fillTree() then shows its game with a count of 1.
        if (!tree->findOption(key))
            continue;
        QList<KNTilePackageInformation*> chosen;
        for (int i = 0;; ++i) {
            auto* row = dynamic_cast<KNXOverDialogWidget*>(tree->widget(key + QStringLiteral("_EXT%1").arg(i)));
            if (!row)
                break;
            if (row->spinBox->value() > 0) {
                packageCounts->insert(row->package->guid(), row->spinBox->value());
                chosen << row->package;
            }
        }
        // The game's count is stored whatever the add-ons hold, but a record without a package has
        // no guid to store it under.
        if (record->package())
            packageCounts->insert(record->package()->guid(), tree->spinValue(key + QStringLiteral("_COUNT")).toInt());
        record->setCategoryColour(tree->color(key + QStringLiteral("_col")));
        if (KNToggleSwitch* toggle = tree->toggleSwitch(key + QStringLiteral("_grp")))
            record->setGroupTiles(toggle->isChecked());
        record->setAddOnPackages(chosen);
    }
}

KNXOverPackage* KNXOverDialog::crossOverByPreGuid(const QString& preGuid) const
{
    for (KNXOverPackage* record : crossOvers) {
        if (record->preGuid() == preGuid)
            return record;
    }
    return nullptr;
}

void KNXOverDialog::saveExpandedStates()
{
    // States are kept by option key and not by item, because refilling the tree replaces the
    // items. Keys whose rows are gone are passed over in restoreExpandedStates().
    expandedRows.clear();
    const QStringList keys = ui->XOverListWidget->optionKeys();
    for (const QString& key : keys) {
        if (QTreeWidgetItem* item = ui->XOverListWidget->findOption(key))
            expandedRows.insert(key, item->isExpanded());
    }
}

void KNXOverDialog::restoreExpandedStates()
{
    for (auto it = expandedRows.cbegin(); it != expandedRows.cend(); ++it) {
        if (QTreeWidgetItem* item = ui->XOverListWidget->findOption(it.key()))
            item->setExpanded(it.value());
    }
}

void KNXOverDialog::addXOver()
{
    readTree();
    saveExpandedStates();
    KNXOverGameSelectionDialog choice(nullptr);
    if (KNDialogRunner::exec(&choice) == 0 || !choice.selectedPackage())
        return;
    KNTilePackageInformation* game = choice.selectedPackage()->information();
    const KNTilePackageInformation* project = KNRessourceManager::instance()->tilePackage()->information();
    // The project holds a copy of its game's block: compare the packages by guid.
    if (project && game->guid() == project->guid()) {
        showError(tr("You can't include the main project package."));
        return;
    }
    // The new number is one above the highest in use: with "000000001" and "000000004" present it
    // is 5. A pre-guid that is not a number counts as 0. The same loop refuses a game that is
    // already listed.
    int number = 0;
    for (const KNXOverPackage* record : std::as_const(crossOvers)) {
        number = qMax(number, record->preGuid().toInt() + 1);
        if (record->package() && record->package()->guid() == game->guid()) {
            showError(tr("The package is already inlcuded."));
            return;
        }
    }
    // Matters for an empty list, where the loop leaves 0, so that numbering starts at 1.
    number = qMax(number, 1);
    auto* record = new KNXOverPackage;
    record->setPreGuid(QStringLiteral("%1").arg(number, kPreGuidDigits, 10, QLatin1Char('0')));
    record->setPackage(game);
    record->setGroupTiles(true);
    crossOvers.append(record);
    // Reads the tree once more, which changes nothing for the older records, and then builds rows
    // for the new one.
    fillTree(true);
}

void KNXOverDialog::removeXOver()
{
    readTree();
    saveExpandedStates();
    QTreeWidgetItem* current = ui->XOverListWidget->currentItem();
    // Taken from the current row before anything is rebuilt; the group row itself has to be the
    // current one, as it holds the record.
    auto* record = current ? static_cast<KNXOverPackage*>(KNMessageManager::pointerFromValue(current->data(0, kRecordRole)))
                           : nullptr;
    if (!record) {
        showError(tr("Please select a cross-over package first."));
        return;
    }
    if (KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Continue ?"),
                                  tr("Removing a Cross-Over in your project may result in lost of some tiles and unexpected results. Do you want to continue ?"),
                                  KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
                                  KNSettingsManager::SET_SD_REMOVEXOVERMAYLOSTTILE)
        != KNMessageBox::MB_YES)
        return;
    // Off the list first, then deleted: fillTree(true) walks the list in readTree() and would
    // otherwise reach a deleted record. That pass also drops the counts of the removed cross-over.
    crossOvers.removeOne(record);
    delete record;
    fillTree(true);
}

void KNXOverDialog::editTree()
{
    // Brings the record's add-ons up to date with the spin boxes, since the loop below loads the
    // nodes of exactly those add-ons.
    readTree();
    saveExpandedStates();
    const QObject* button = sender();
    // Without a sender, as in a direct call, there is no record to look up and nothing happens.
    KNXOverPackage* record = button ? crossOverByPreGuid(button->objectName()) : nullptr;
    if (!record || !record->package())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* package = new KNTilePackage;
    package->config()->setNodesOnly(true);
    bool loaded = KNPackageLoader().loadMainPackage(record->package()->guid(), package);
    for (const KNTilePackageInformation* addOn : record->addOnPackages())
        loaded = KNPackageLoader().addAddOn(addOn->guid(), package) && loaded;
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        // With a partial tree every node left out would fall out of the choice.
        delete package;
        showError(tr("The nodes of \"%1\" could not be loaded, so its node choice stays as it is. See the log for the reason.")
                      .arg(record->package()->gameName()));
        return;
    }
    KNXOverTreeSelectionDialog nodes(this);
    nodes.setPackage(package, record->availableCategories());
    // The package is gone before the dialog runs, so nothing in the dialog may reach back into it.
    delete package;
    if (KNDialogRunner::exec(&nodes) == 0)
        return;
    // The new choice outlives the readTree() inside fillTree(true), which does not write the
    // categories.
    record->setAvailableCategories(nodes.treeWidget()->checkedNodeGuids());
    fillTree(true);
}

void KNXOverDialog::preparePackagesCount(KNScript& script)
{
    // Works on a copy, so the project's map stays as it is if the rebuild is refused. With P:1,
    // G:2 and E:3 in the project, G and E from cross-overs at the start, and G:4 now in the
    // dialog, the result is P:1 and G:4: E is gone and P is untouched.
    QMap<QString, int> counts = *projectCounts();
    for (const QString& guid : std::as_const(initialCountGuids))
        counts.remove(guid);
    mergePackagesCount(counts, *packageCounts);
    script.setPackagesCount(counts);
}

void KNXOverDialog::done()
{
    // Picks up edits made since the last rebuild of the tree; the callback below writes from the
    // records and counts, not from the rows.
    readTree();
    KNProjectRebuild::Texts texts;
    texts.question = tr("Changing the add-ons in your project may result in lost of some tiles and unexpected results. Do you want to continue ?");
    texts.questionId = KNSettingsManager::SET_SD_CHANGEXOVERMAYLOSTTILES;
    texts.saveQuestionId = KNSettingsManager::SET_SD_XOVERSAVEBEFORECONTINUE;
    texts.okText = tr("Cross-over ok.");
    texts.errorsText = tr("Cross-over ok, but with some errors.");
    texts.failedText = tr("The cross-overs could not be changed: the project could not be reopened. See the log for the reason.");
    const auto write = [this](QSettings& file) {
        KNScript script;
        preparePackagesCount(script);
        // Cross-overs are left out of this save because the loop after it writes them from the
        // edited records, as groups numbered from 1.
        script.save(file, kSaveWithoutCrossOvers);
        for (int i = 0; i < crossOvers.size(); ++i)
            crossOvers.at(i)->saveGroup(&file, i + 1);
    };
    // A stopped rebuild leaves the dialog open with its edits; the other two results close it.
    switch (KNProjectRebuild::run(texts, write, this)) {
    case KNProjectRebuild::REBUILD_REJECTED: reject(); break;
    case KNProjectRebuild::REBUILD_DONE: accept(); break;
    case KNProjectRebuild::REBUILD_STOPPED: break;
    }
}
