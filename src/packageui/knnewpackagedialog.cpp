/*
 * Fills a tree of option rows from the remembered settings and turns them into the files of a new
 * package. Tables pair the keys of the text, number and suffix rows with their settings, so the
 * constructor that shows a value and saveOptions that stores it use the same pairs. Pictures of
 * the chosen folder are listed by fillBitmapList, then ticked by applyBitmapGroups from the three
 * suffix boxes; two slots handle later ticks. The OK button runs createPackage, which saves the
 * options, checks them, asks before replacing files and accepts the dialog only after a successful
 * write.
 */
#include "knnewpackagedialog.h"

#include "knbasepackage.h"
#include "knfilechooser.h"
#include "knmessagebox.h"
#include "knsettingsmanager.h"
#include "kntreewidgetoption.h"
#include "knutils.h"
#include "ui_knnewpackagedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

// Item data roles of a picture row, well above Qt::UserRole (256), from where Qt leaves the
// numbers to the application.
const int kKeyRole = 30001;
const int kSuffixRole = 30002;
// A picture's key is this prefix plus its file name, such as "BITMAP_NAME|board.png"; dropping the
// first 12 characters gives "board.png" back.
const QString kBitmapPrefix = QStringLiteral("BITMAP_NAME|");
const int kMinimumBaseGuid = 10;

const QString kPng = QStringLiteral("AUTO_BITMAP_PNG");
const QString kJpg = QStringLiteral("AUTO_BITMAP_JPG");
const QString kBmp = QStringLiteral("AUTO_BITMAP_BMP");

// The group check box of a picture suffix, "" for a suffix that is not listed.
QString groupOf(const QString& suffix)
{
    // The comparison is exact, so callers pass the suffix in lower case and without its dot.
    // "jpeg" matches none of the three and falls through to the empty result.
    if (suffix == QLatin1String("png"))
        return kPng;
    if (suffix == QLatin1String("jpg"))
        return kJpg;
    if (suffix == QLatin1String("bmp"))
        return kBmp;
    return QString();
}

// One text field: the key that finds its editor in the tree, the setting that remembers it and the
// longest text it takes.
struct LineEditRow
{
    const char* key;
    int setting;
    int maximumLength;
};

// The constructor pairs these rows with its labels by index and loops to a fixed 4, so a new row
// also needs a label at the same position and a higher bound there.
const LineEditRow kLineEdits[] = {
    {"GAME_NAME", KNSettingsManager::SET_GAME_NAME, 50},
    {"AUTHOR_NAME", KNSettingsManager::SET_AUTHOR_NAME, 50},
    {"PACKAGE_VERSION", KNSettingsManager::SET_PACKAGE_VERSION, 25},
    {"BASE_GUID", KNSettingsManager::SET_BASE_GUID, 25},
};

struct SpinRow
{
    const char* key;
    int setting;
};

// Kept apart from the board sizes because the constructor puts the two pairs under different
// groups; saveOptions walks both tables.
const SpinRow kGridSpins[] = {
    {"GRID_SIZE_WIDTH", KNSettingsManager::SET_GRID_SIZE_WIDTH},
    {"GRID_SIZE_HEIGHT", KNSettingsManager::SET_GRID_SIZE_HEIGHT},
};

const SpinRow kBoardSpins[] = {
    {"DS_BOARD_SIZE_WIDTH", KNSettingsManager::SET_DS_BOARD_SIZE_WIDTH},
    {"DS_BOARD_SIZE_HEIGHT", KNSettingsManager::SET_DS_BOARD_SIZE_HEIGHT},
};

struct GroupRow
{
    // Refers to one of the suffix constants above, which live as long as the table.
    const QString& key;
    int setting;
};

const GroupRow kGroups[] = {
    {kPng, KNSettingsManager::SET_AUTO_BITMAP_PNG},
    {kJpg, KNSettingsManager::SET_AUTO_BITMAP_JPG},
    {kBmp, KNSettingsManager::SET_AUTO_BITMAP_BMP},
};

} // namespace

KNNewPackageDialog::KNNewPackageDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNNewPackageDialogClass)
    , groupSync(true)
    , bitmapList(nullptr)
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowTitle(tr("Create a new package"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Tools")));
    ui->chooseFolderButton->setIcon(QIcon(QStringLiteral(":/Korvane/Open")));
    // The three buttons share one slot that tells them apart by sender(). The casts give the
    // braced list a single element type, without which the loop would not compile.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->chooseFolderButton),
                                    static_cast<QAbstractButton*>(ui->okButton),
                                    static_cast<QAbstractButton*>(ui->cancelButton)})
        connect(button, SIGNAL(released()), this, SLOT(buttonReleased()));

    KNSettingsManager* settings = KNSettingsManager::instance();
    ui->folderLineEdit->setText(settings->value(KNSettingsManager::SET_NEWPACKAGEDIR).toString());

    KNTreeWidgetOption* tree = ui->treeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 200);

    const QStringList lineEditLabels = {tr("Game Name"), tr("Author Name"), tr("Version"), tr("Base GUID")};
    QTreeWidgetItem* group = tree->addOption(QString(), KNTreeOption::OPT_GROUP, tr("Global configuration"), QVariant());
    for (int i = 0; i < 4; ++i) {
        const LineEditRow& row = kLineEdits[i];
        tree->addOption(QLatin1String(row.key), KNTreeOption::OPT_LINEEDIT, lineEditLabels.at(i), QString());
        QLineEdit* edit = tree->lineEdit(QLatin1String(row.key));
        // A remembered text over the limit is cut: a game name of 60 characters would show its
        // first 50.
        edit->setMaxLength(row.maximumLength);
        edit->setText(settings->value(row.setting).toString());
    }
    // Only ASCII letters and digits: the guid is built from this text.
    tree->lineEdit(QStringLiteral("BASE_GUID"))
        ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]*")), this));
    group->setExpanded(true);

    const QStringList groupLabels = {tr("PNG files"), tr("JPG files"), tr("BMP files")};
    group = tree->addOption(QString(), KNTreeOption::OPT_GROUP, tr("Auto [bitmap] section"), QVariant());
    for (int i = 0; i < 3; ++i) {
        tree->addOption(kGroups[i].key, KNTreeOption::OPT_CHECKBOX, groupLabels.at(i), false);
        QAbstractButton* box = tree->checkBox(kGroups[i].key);
        // Set before the signal is connected: the slot would run applyBitmapGroups, which uses
        // bitmapList while it is still null here.
        box->setChecked(settings->value(kGroups[i].setting).toBool());
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(bitmapListGoupchanged(int)));
    }
    // Must exist before fillBitmapList and applyBitmapGroups run, as both use it without a null
    // check.
    bitmapList = new QTreeWidgetItem(group);
    bitmapList->setText(0, tr("Bitmap list"));
    group->setExpanded(true);

    auto addSpin = [tree, settings](const SpinRow& row, const QString& label) {
        tree->addOption(QLatin1String(row.key), KNTreeOption::OPT_SPINBOX, label,
                        QList<QVariant>{settings->value(row.setting).toInt(), 10, 255});
    };
    tree->setCurrentGroup(nullptr);
    group = tree->addOption(QString(), KNTreeOption::OPT_GROUP, tr("Grid configuration"), QVariant());
    addSpin(kGridSpins[0], tr("Element width"));
    addSpin(kGridSpins[1], tr("Element height"));
    tree->addOption(QStringLiteral("GRID_SIZE_TYPE"), KNTreeOption::OPT_COMBOBOX, tr("Board type"), QVariant());
    QComboBox* combo = tree->comboBox(QStringLiteral("GRID_SIZE_TYPE"));
    combo->clear();
    // The item data, 1 or 2, is what saveOptions stores and findData looks up, so the order of the
    // items can change without upsetting remembered values.
    combo->addItem(QStringLiteral("Square"), 1);
    combo->addItem(QStringLiteral("Hex 1"), 2);
    combo->setCurrentIndex(0);
    // A remembered type that matches neither item leaves the box without a selection.
    combo->setCurrentIndex(combo->findData(settings->value(KNSettingsManager::SET_GRID_SIZE_TYPE).toInt()));
    group->setExpanded(true);

    group = tree->addOption(QString(), KNTreeOption::OPT_GROUP, tr("Default Script"), QVariant());
    tree->addOption(QStringLiteral("DS_GUID"), KNTreeOption::OPT_LABEL, tr("GUID"), QStringLiteral("DEFLAYOUT"));
    addSpin(kBoardSpins[0], tr("Board width"));
    addSpin(kBoardSpins[1], tr("Board height"));
    group->setExpanded(true);
    // Before the folder's pictures are listed: a long file name across both columns would
    // widen the label column.
    tree->fitLabelColumn();

    // The rows must exist before the group states can be copied to them. Ticks of single pictures
    // are not stored, so the list starts from the three suffix boxes alone.
    fillBitmapList();
    applyBitmapGroups();
}

KNNewPackageDialog::~KNNewPackageDialog()
{
    // However the dialog was closed, the next one starts from what the user left.
    saveOptions();
    // Comes after saveOptions, which still reads the widgets.
    delete ui;
}

void KNNewPackageDialog::fillBitmapList()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    // Detaches and deletes the old rows, so a second folder choice starts from an empty node
    // instead of adding to the previous list.
    qDeleteAll(bitmapList->takeChildren());
    tree->setCurrentGroup(bitmapList);

    // Only the folder's own pictures: a row keeps the bare file name, which is what the
    // package's [bitmap] section names relative to the package folder.
    const QString folder = ui->folderLineEdit->text();
    // Without a folder nothing is searched and the list stays empty.
    const QStringList files = folder.isEmpty() ? QStringList() : listFiles(folder, false, false);
    for (const QString& path : files) {
        const QFileInfo file(path);
        // Takes the part after the last dot, in lower case: "board.v2.PNG" gives "png" and is
        // listed under the PNG group.
        const QString suffix = file.suffix().toLower();
        if (groupOf(suffix).isEmpty())
            continue;
        const QString key = kBitmapPrefix + file.fileName();
        QTreeWidgetItem* item = tree->addOption(key, KNTreeOption::OPT_CHECKBOX_LABEL, file.fileName(), QVariant());
        // applyBitmapGroups and selectedBitmaps find the row's check box and suffix again through
        // these two values.
        item->setData(0, kKeyRole, key);
        item->setData(0, kSuffixRole, suffix);
        QAbstractButton* box = tree->checkBox(key);
        // The slot sees only the check box that sent the signal, so the box itself has to carry
        // the key.
        box->setObjectName(key);
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(bitmapListchanged(int)));
    }
    tree->setCurrentGroup(nullptr);
    bitmapList->setExpanded(true);
}

// Gives each picture the state of its suffix group. Clearing a row calls bitmapListchanged, which
// clears a group that is already clear; an unchanged box emits no signal, so the exchange ends
// there.
void KNNewPackageDialog::applyBitmapGroups()
{
    const KNTreeWidgetOption* tree = ui->treeWidget;
    for (int i = 0; i < bitmapList->childCount(); ++i) {
        const QTreeWidgetItem* row = bitmapList->child(i);
        const QString group = groupOf(row->data(0, kSuffixRole).toString().toLower());
        QAbstractButton* box = tree->checkBox(row->data(0, kKeyRole).toString());
        if (box && !group.isEmpty())
            box->setChecked(tree->checkBox(group)->isChecked());
    }
}

void KNNewPackageDialog::bitmapListGoupchanged(int)
{
    // Skipped while bitmapListchanged is clearing the group itself; otherwise a group change is
    // passed on to the pictures.
    if (groupSync)
        applyBitmapGroups();
}

void KNNewPackageDialog::bitmapListchanged(int)
{
    // Ticking one picture never ticks its group; unticking one unticks its group alone.
    auto* box = qobject_cast<QCheckBox*>(sender());
    // sender() is null when the slot is called directly rather than by a signal. A ticked picture
    // needs no more work, since others of its type may still be unticked.
    if (!box || box->isChecked())
        return;
    // setChecked below calls the group's slot before it returns, so the flag must be down first.
    // With a.png and b.png ticked, unticking a.png would otherwise clear b.png along with the PNG
    // group.
    groupSync = false;
    const QString group = groupOf(QFileInfo(box->objectName().mid(kBitmapPrefix.size())).suffix().toLower());
    if (!group.isEmpty())
        ui->treeWidget->checkBox(group)->setChecked(false);
    groupSync = true;
}

QStringList KNNewPackageDialog::selectedBitmaps() const
{
    // Collects the bare file names in list order, with the key prefix cut off.
    QStringList names;
    for (int i = 0; i < bitmapList->childCount(); ++i) {
        const QString key = bitmapList->child(i)->data(0, kKeyRole).toString();
        const QAbstractButton* box = ui->treeWidget->checkBox(key);
        if (box && box->isChecked())
            names << key.mid(kBitmapPrefix.size());
    }
    return names;
}

void KNNewPackageDialog::saveOptions()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const KNTreeWidgetOption* tree = ui->treeWidget;
    settings->setValue(KNSettingsManager::SET_NEWPACKAGEDIR, ui->folderLineEdit->text());
    for (const LineEditRow& row : kLineEdits)
        settings->setValue(row.setting, tree->lineEdit(QLatin1String(row.key))->text());
    for (const SpinRow& row : kGridSpins)
        settings->setValue(row.setting, tree->spinBox(QLatin1String(row.key))->value());
    for (const SpinRow& row : kBoardSpins)
        settings->setValue(row.setting, tree->spinBox(QLatin1String(row.key))->value());
    // With no item selected, currentData() is an invalid QVariant, unlike the 1 or 2 of a chosen
    // type.
    settings->setValue(KNSettingsManager::SET_GRID_SIZE_TYPE,
                       tree->comboBox(QStringLiteral("GRID_SIZE_TYPE"))->currentData());
    for (const GroupRow& row : kGroups)
        settings->setValue(row.setting, tree->checkBox(row.key)->isChecked());
    settings->save();
}

void KNNewPackageDialog::buttonReleased()
{
    // Works only when invoked by a signal: a direct call has no sender and matches none of the
    // buttons.
    const QObject* button = sender();
    if (button == ui->cancelButton) {
        reject();
    } else if (button == ui->chooseFolderButton) {
        KNSettingsManager* settings = KNSettingsManager::instance();
        const QString folder =
            KNFileChooser::choose(KNFileChooser::CHOOSE_DIRECTORY, tr("destination directory"),
                                  settings->value(KNSettingsManager::SET_NEWPACKAGEDIR).toString());
        if (!folder.isEmpty()) {
            ui->folderLineEdit->setText(folder);
            // Stored at once, so the chooser opens in this folder when it is used again.
            settings->setValue(KNSettingsManager::SET_NEWPACKAGEDIR, folder);
        }
        // Runs even when the choice came back empty: the current folder is read again and single
        // ticks return to their group's state.
        fillBitmapList();
        applyBitmapGroups();
    } else if (button == ui->okButton) {
        createPackage();
    }
}

void KNNewPackageDialog::createPackage()
{
    // Comes before the checks, so the input is kept even if one of them stops the work.
    // KNBasePackage is later handed only the folder and the ticked pictures.
    saveOptions();
    const QString folder = ui->folderLineEdit->text();
    if (folder.isEmpty()) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Error"),
                                  tr("Choose the folder of the new package first."), KNMessageBox::MB_OK, 0);
        return;
    }
    // With the editor's limit of 25, a base GUID has 10 to 25 characters: 9 are refused, 10 pass.
    if (ui->treeWidget->lineEdit(QStringLiteral("BASE_GUID"))->text().size() < kMinimumBaseGuid) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("Error"),
                                  tr("The base GUID must contains at least 10 digits"), KNMessageBox::MB_OK, 0);
        return;
    }

    QStringList existing;
    for (const QString& name : {QStringLiteral("content_1.ini"), QStringLiteral("description.ini"),
                                QStringLiteral("content_100.ini")}) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            existing << name;
    }
    if (!existing.isEmpty()) {
        // One question covers all the files found, for example "content_1.ini, description.ini
        // already exists, continue?".
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_QUESTION, tr("Continue?"), existing.join(QStringLiteral(", ")) + tr(" already exists, continue?"),
            KNMessageBox::MB_YES | KNMessageBox::MB_NO | KNMessageBox::MB_YES_DONT_ASK,
            KNSettingsManager::SET_SD_NEWPACKAGEFILEEXISTS);
        // Only No stops here; both forms of Yes go on to the writing.
        if (answer == KNMessageBox::MB_NO)
            return;
    }

    // Each file replaces the old one only once it is written whole, so a failure keeps
    // the previous files and the dialog stays open to try another folder.
    KNBasePackage package;
    package.setPictureFiles(selectedBitmaps());
    if (!package.createPackageFiles(folder)) {
        KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Error"),
                                  tr("The package files could not be written in \"%1\".\n"
                                     "Check that the folder exists and that you may write in it.")
                                      .arg(QDir::toNativeSeparators(folder)),
                                  KNMessageBox::MB_OK, 0);
        return;
    }
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_INFORMATION, tr("Export ok"), tr("Export ok"), KNMessageBox::MB_OK, 0);
    accept();
}
