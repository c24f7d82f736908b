#include "knsettingsdialog.h"

#include "knmessagebox.h"
#include "knsettingsmanager.h"
#include "kntreewidgetoption.h"

#include "ui_knsettingsdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include <vector>

namespace {

using Opt = KNTreeOption;
using Set = KNSettingsManager;

// One option of the tree. The kind decides which editor buildOptions() makes and how
// applySettings() reads it, so the two switches must agree; a kind without its own case is handled
// as a check box in both.
struct Row
{
    // Names the option inside the tree, where its editor is looked up by this text.
    // restartNeeded() spells out APPSTYLE and APPLANG, so renaming either key means changing it
    // there too.
    const char* key;
    int id;
    int kind;
    // Source text only: QT_TRANSLATE_NOOP marks it for lupdate but does not translate it;
    // buildOptions() does that with tr(). The context in the macro has to stay KNSettingsDialog,
    // the class whose tr() looks it up.
    const char* label;
};

// A heading and its options, shown in table order. Outside administrator mode an adminOnly group
// is left out of the tree, and its options then keep their stored values, because applySettings()
// skips keys it cannot find.
struct Group
{
    const char* key;
    const char* label;
    bool adminOnly;
    std::vector<Row> rows;
};

// The labels are spelled out in each entry so that lupdate, which expands no macro, finds them.
const std::vector<Group>& groups()
{
    // Built on the first call and constant afterwards, so the pointers rowOf() returns stay valid.
    // A new row also needs its id in kWriteOrder; without it the tree would show the option but Ok
    // would not store it.
    static const std::vector<Group> table{
        {"VARIOUS", QT_TRANSLATE_NOOP("KNSettingsDialog", "Various"), false,
         {{"SAVEGAMEPREVIEW", Set::SET_SAVEGAMEPREVIEW, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Insert preview in saves")},
          {"KEEPCENTERTEXTEDIT", Set::SET_KEEPCENTERTEXTEDIT, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Keep center when editing text")},
          {"OPTIONRESETOPTIONWHENSELECTING", Set::SET_OPTIONRESETOPTIONWHENSELECTING, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Reset option when selecting")},
          {"RESTOREENVIRONEMENTAFTERLOAD", Set::SET_RESTOREENVIRONEMENTAFTERLOAD, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Reset environement after load")}}},
        {"PREVIEW", QT_TRANSLATE_NOOP("KNSettingsDialog", "Preview"), false,
         {{"PREVIEWRESIZEALLPICTURES", Set::SET_PREVIEWRESIZEALLPICTURES, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Resize all pictures")}}},
        {"FILEDIALOGS", QT_TRANSLATE_NOOP("KNSettingsDialog", "File dialogs"), false,
         {{"ORIGINALOPENFILE", Set::SET_ORIGINALOPENFILE, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Native \"open file\" dialog")},
          {"ORIGINALSAVEFILE", Set::SET_ORIGINALSAVEFILE, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Native \"save file\" dialog")},
          {"DIRECTORIES", Set::SET_DIRECTORIES, Opt::OPT_TEXT, QT_TRANSLATE_NOOP("KNSettingsDialog", "Prefered directories")},
          {"INVALIDDIRECTORY", Set::SET_INVALIDDIRECTORY, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Skip invalid folders")}}},
        {"COLORS", QT_TRANSLATE_NOOP("KNSettingsDialog", "Colors"), false,
         {{"COLORGRID", Set::SET_COLORGRID, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Grid")},
          {"COLORGRIDNUMBER", Set::SET_COLORGRIDNUMBER, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Grid numbers")},
          {"COLORGRIDSECONDCOLOR", Set::SET_COLORGRIDSECONDCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Grid second color")}}},
        {"PLACEMENT", QT_TRANSLATE_NOOP("KNSettingsDialog", "Placement"), false,
         {{"DRAWINFORECT", Set::SET_DRAWINFORECT, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Draw information rect")},
          {"ORIENTATIONNEXT", Set::SET_ORIENTATIONNEXT, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Keep orientation on next")},
          {"ORIENTATIONREMOVING", Set::SET_ORIENTATIONREMOVING, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Keep orientation on remove")},
          {"HIDECURSORPLACING", Set::SET_HIDECURSORPLACING, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Hide cursor when placing")},
          {"HIDECURSORROTATING", Set::SET_HIDECURSORROTATING, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Hide cursor when rotating")},
          {"NEWTEXTAFTERPLACEMENT", Set::SET_NEWTEXTAFTERPLACEMENT, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Generate a new text after placement")},
          {"OPTIONINSTEADOFROTATION", Set::SET_OPTIONINSTEADOFROTATION, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Option if no rotation")},
          {"PLACEMENTVALIDCOLOR", Set::SET_PLACEMENTVALIDCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Valid")},
          {"PLACEMENTINVALIDCOLOR", Set::SET_PLACEMENTINVALIDCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Invalid")},
          {"PLACEMENTOPACITY", Set::SET_PLACEMENTOPACITY, Opt::OPT_SPINBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Opacity")}}},
        {"WHATTHIS", QT_TRANSLATE_NOOP("KNSettingsDialog", "Inspection Widget"), false,
         {{"WHATTHISCOLOR", Set::SET_WHATTHISCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Color")},
          {"WHATTHISHIGHLIGHTCOLOR", Set::SET_WHATTHISHIGHLIGHTCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Highlight")},
          {"WHATTHISOPACITY", Set::SET_WHATTHISOPACITY, Opt::OPT_SPINBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Opacity")},
          {"WHATTHISRETURNNORMAL", Set::SET_WHATTHISRETURNNORMAL, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Return to normal mode after")}}},
        {"SELTREE", QT_TRANSLATE_NOOP("KNSettingsDialog", "Selection tree"), false,
         {{"SELECTIONTREEEXPANDSTART", Set::SET_SELECTIONTREEEXPANDSTART, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Expand at startup")},
          {"SELECTIONTREESHOWGUID", Set::SET_SELECTIONTREESHOWGUID, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Show GUID")},
          {"SELECTIONLINKCOLOR", Set::SET_SELECTIONLINKCOLOR, Opt::OPT_COLOR, QT_TRANSLATE_NOOP("KNSettingsDialog", "Link color")}}},
        {"APPLICATION", QT_TRANSLATE_NOOP("KNSettingsDialog", "Application"), false,
         {{"APPSTYLE", Set::SET_APPSTYLE, Opt::OPT_COMBOBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Style")},
          {"APPLANG", Set::SET_APPLANG, Opt::OPT_COMBOBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Language")}}},
        {"DEBUG", QT_TRANSLATE_NOOP("KNSettingsDialog", "Debug"), true,
         {{"DEBUGDRAWTAILNAME", Set::SET_DEBUGDRAWTAILNAME, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Draw tails name")},
          {"DEBUGDRAWTILERECT", Set::SET_DEBUGDRAWTILERECT, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Draw tile rect")},
          {"DEBUGDRAWPTR", Set::SET_DEBUGDRAWPTR, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Draw ptr")}}},
        {"SHOWDIALOGS", QT_TRANSLATE_NOOP("KNSettingsDialog", "Don't show dialogs"), false,
         {{"SD_INSPECTIONDELETE", Set::SET_SD_INSPECTIONDELETE, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Inspection dialog : delete")},
          {"SD_EXPORTREPLACE", Set::SET_SD_EXPORTREPLACE, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Export : replace files")},
          {"SD_NEWPACKAGEFILEEXISTS", Set::SET_SD_NEWPACKAGEFILEEXISTS, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "New package : files exists")},
          {"SD_RESIZECCANLOST", Set::SET_SD_RESIZECCANLOST, Opt::OPT_CHECKBOX, QT_TRANSLATE_NOOP("KNSettingsDialog", "Resize board : tile can be lost")},
          {"SD_RESIZESAVEBEFORE", Set::SET_SD_RESIZESAVEBEFORE, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Resize board : save before continue")},
          {"SD_RECENTREMOVEINVALID", Set::SET_SD_RECENTREMOVEINVALID, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Recent list : remove invalid files")},
          {"SD_PACKAGESCANLOST", Set::SET_SD_PACKAGESCANLOST, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Packages modification : tiles can be lost")},
          {"SD_PACKAGESSAVEBEFORE", Set::SET_SD_PACKAGESSAVEBEFORE, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Packages modification : save before continue")},
          {"SD_CHANGEXOVERMAYLOSTTILES", Set::SET_SD_CHANGEXOVERMAYLOSTTILES, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Cross-Over (change) : tiles can be lost")},
          {"SD_XOVERSAVEBEFORECONTINUE", Set::SET_SD_XOVERSAVEBEFORECONTINUE, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Cross-Over : save before continue")},
          {"SD_REMOVEXOVERMAYLOSTTILE", Set::SET_SD_REMOVEXOVERMAYLOSTTILE, Opt::OPT_CHECKBOX,
           QT_TRANSLATE_NOOP("KNSettingsDialog", "Cross-Over (remove) : tiles can be lost")}}},
    };
    return table;
}

#undef LABEL

// The order in which Ok stores the rows.
const int kWriteOrder[] = {
    Set::SET_COLORGRID, Set::SET_COLORGRIDNUMBER, Set::SET_COLORGRIDSECONDCOLOR, Set::SET_PLACEMENTVALIDCOLOR,
    Set::SET_PLACEMENTINVALIDCOLOR, Set::SET_DRAWINFORECT, Set::SET_ORIENTATIONNEXT, Set::SET_ORIENTATIONREMOVING,
    Set::SET_HIDECURSORPLACING, Set::SET_HIDECURSORROTATING, Set::SET_NEWTEXTAFTERPLACEMENT,
    Set::SET_SELECTIONTREEEXPANDSTART, Set::SET_SELECTIONTREESHOWGUID, Set::SET_RESTOREENVIRONEMENTAFTERLOAD,
    Set::SET_SAVEGAMEPREVIEW, Set::SET_ORIGINALOPENFILE, Set::SET_ORIGINALSAVEFILE, Set::SET_DEBUGDRAWTAILNAME,
    Set::SET_DEBUGDRAWTILERECT, Set::SET_DEBUGDRAWPTR, Set::SET_PLACEMENTOPACITY, Set::SET_WHATTHISCOLOR,
    Set::SET_WHATTHISHIGHLIGHTCOLOR, Set::SET_WHATTHISOPACITY, Set::SET_SD_INSPECTIONDELETE,
    Set::SET_SD_EXPORTREPLACE, Set::SET_SD_NEWPACKAGEFILEEXISTS, Set::SET_SD_RESIZECCANLOST,
    Set::SET_SD_RESIZESAVEBEFORE, Set::SET_SD_RECENTREMOVEINVALID, Set::SET_SD_PACKAGESCANLOST,
    Set::SET_SD_PACKAGESSAVEBEFORE, Set::SET_SD_CHANGEXOVERMAYLOSTTILES, Set::SET_SD_XOVERSAVEBEFORECONTINUE,
    Set::SET_SD_REMOVEXOVERMAYLOSTTILE, Set::SET_DIRECTORIES, Set::SET_INVALIDDIRECTORY,
    Set::SET_WHATTHISRETURNNORMAL, Set::SET_KEEPCENTERTEXTEDIT, Set::SET_OPTIONINSTEADOFROTATION,
    Set::SET_OPTIONRESETOPTIONWHENSELECTING, Set::SET_APPSTYLE, Set::SET_APPLANG, Set::SET_SELECTIONLINKCOLOR,
    Set::SET_PREVIEWRESIZEALLPICTURES};

// Opacities are stored as fractions and edited as percentages.
const float kPercent = 100.0f;

// Searches the table by settings id. applySettings() dereferences the result directly, so an id
// may stand in kWriteOrder only if the table has a row for it.
const Row* rowOf(int id)
{
    for (const Group& group : groups()) {
        for (const Row& row : group.rows) {
            if (row.id == id)
                return &row;
        }
    }
    return nullptr;
}

bool isRememberedAnswer(int id)
{
    // A range test, which relies on the enum keeping the dialog answers together between these two
    // ids. An answer numbered outside them would be stored as a plain true or false.
    return id >= Set::SET_SD_INSPECTIONDELETE && id <= Set::SET_SD_REMOVEXOVERMAYLOSTTILE;
}

// The language code as the Language row names it: English is stored as "eng".
QString storedLanguage()
{
    const QString code = Set::instance()->value(Set::SET_APPLANG).toString();
    // The language box carries "en" as its data, and restartNeeded() compares against that data.
    // Without the mapping a stored "eng" would find no entry in the box and would look like a
    // change on Ok.
    return code == QLatin1String("eng") ? QStringLiteral("en") : code;
}

// Index of the style the application is running with, or -1 when its name is not among the keys.
int runningStyleIndex(const QStringList& keys)
{
    const QString running = QApplication::style()->name();
    for (int i = 0; i < keys.size(); ++i) {
        // Case is ignored because a style may report its name in other letters than its factory
        // key, such as "fusion" for "Fusion".
        if (keys.at(i).compare(running, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

KNSettingsDialog::KNSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNSettingsDialogClass)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/tools02")));
    // Done before the dialog is first shown, since changing the flags of a visible window hides
    // it.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowSystemMenuHint);
    buildOptions();
    setWindowTitle(tr("View / Modify settings"));
    // Both buttons share one slot, which tells them apart by sender().
    connect(ui->OkButton, SIGNAL(released()), this, SLOT(buttonPressed()));
    connect(ui->CancelButton, SIGNAL(released()), this, SLOT(buttonPressed()));
}

KNSettingsDialog::~KNSettingsDialog()
{
    delete ui;
}

// Turns the table rows into editors, converting each stored value to the form its editor shows.
// applySettings() does the reverse conversions, so a change to one belongs in the other as well.
void KNSettingsDialog::buildOptions()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    KNSettingsManager* store = KNSettingsManager::instance();

    tree->header()->hide();
    // The columns must exist before their resize modes are set below. The label column then takes
    // the spare width and the editor column fits its contents; a stretched last section would work
    // against that, so it is switched off.
    tree->setColumnCount(2);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->setColumnWidth(1, 350);
    tree->header()->setStretchLastSection(false);

    const bool admin = store->isAdminMode();
    for (const Group& group : groups()) {
        if (group.adminOnly && !admin)
            continue;
        QTreeWidgetItem* groupRow = tree->addOption(QString::fromLatin1(group.key), Opt::OPT_GROUP, tr(group.label),
                                                    QList<QVariant>());
        for (const Row& row : group.rows) {
            const QString key = QString::fromLatin1(row.key);
            const QString label = tr(row.label);
            const QVariant stored = store->value(row.id);
            switch (row.kind) {
            case Opt::OPT_COLOR:
                // Colours travel as 32-bit numbers with alpha in the top byte: an opaque #C8BFE7
                // becomes 0xFFC8BFE7. applySettings() writes the same form back.
                tree->addOption(key, row.kind, label, QVariant(static_cast<uint>(store->color(row.id).rgba())));
                break;
            case Opt::OPT_SPINBOX:
                // Rounded, not truncated: 0.53f times 100 falls just below 53, and every Ok
                // would otherwise lower the stored value by one percent.
                tree->addOption(key, row.kind, label, QList<QVariant>{qRound(stored.toFloat() * kPercent), 1, 100});
                break;
            case Opt::OPT_TEXT:
                tree->addOption(key, row.kind, label,
                                QList<QVariant>{QIcon(QStringLiteral(":/Korvane/Open")), tr("Prefered directories"),
                                                tr("Add your prefered folders, one per line"), stored.toString()});
                break;
            case Opt::OPT_COMBOBOX:
                // The style row is recognised by its id, and any other combo box is filled with
                // the languages. applySettings() splits them by SET_APPLANG instead, so a third
                // combo box would need its own branch in both places.
                if (row.id == Set::SET_APPSTYLE) {
                    const QStringList keys = QStyleFactory::keys();
                    tree->addOption(key, row.kind, label, keys);
                    QComboBox* styles = tree->comboBox(key);
                    // A style this platform lacks (the Windows default among them) shows
                    // the style that stands in for it.
                    int current = keys.indexOf(stored.toString());
                    // The stored name must match exactly; the running style is only the fallback.
                    // If that is not listed either, -1 leaves the box without a selection.
                    if (current < 0)
                        current = runningStyleIndex(keys);
                    styles->setCurrentIndex(current);
                    styles->setEditable(false);
                    shownStyle = styles->currentText();
                } else {
                    tree->addOption(key, row.kind, label, QList<QVariant>());
                    QComboBox* languages = tree->comboBox(key);
                    languages->setEditable(false);
                    languages->clear();
                    // The visible texts are translated, so the language code goes along as item
                    // data. The selection below, restartNeeded() and applySettings() use that
                    // data, not the text.
                    languages->addItem(tr("OS-dependant"), QStringLiteral("os"));
                    languages->addItem(tr("English"), QStringLiteral("en"));
                    languages->addItem(tr("French"), QStringLiteral("fr"));
                    languages->setCurrentIndex(languages->findData(storedLanguage()));
                }
                break;
            default:
                // Remembered dialog answers are numbers here: toBool() shows a non-zero one as
                // checked and 0 as unchecked.
                tree->addOption(key, row.kind, label, QVariant(stored.toBool()));
                break;
            }
        }
        groupRow->setExpanded(true);
    }
}

// Compares the two boxes with the state from before Ok. It has to run before applySettings(),
// which hands the chosen language to the store; afterwards the comparison would no longer show
// what had changed.
bool KNSettingsDialog::restartNeeded() const
{
    if (ui->treeWidget->comboBox(QStringLiteral("APPSTYLE"))->currentText() != shownStyle)
        return true;
    return ui->treeWidget->comboBox(QStringLiteral("APPLANG"))->currentData().toString() != storedLanguage();
}

void KNSettingsDialog::buttonPressed()
{
    QObject* button = sender();
    if (button == ui->CancelButton) {
        reject();
        return;
    }
    // A call from neither button, such as a direct one without a sender, does nothing.
    if (button != ui->OkButton)
        return;

    // Asked before anything is stored. Unless the answer is Yes, the dialog stays open with the
    // edits still in the tree and the store unchanged.
    if (restartNeeded()) {
        const int answer = KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, tr("Major modification"),
            tr("You must restart the application when changing the language or the style. Note that changing the "
               "style can cause artifacts, continue?"),
            KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0);
        if (answer != KNMessageBox::MB_YES)
            return;
    }
    // By the time this fails the store already holds the new values and only the saving went
    // wrong. The user is told, and the dialog still closes as accepted.
    if (!applySettings()) {
        KNMessageBox::showMessage(
            KNMessageBox::MB_ICON_WARNING, tr("Settings not saved"),
            tr("The settings could not be written to \"%1\". They are used until the application closes. Check "
               "that this file and its folder can be written to, then press Ok in the settings again.")
                .arg(QDir::toNativeSeparators(KNSettingsManager::instance()->settingsFilePath())),
            KNMessageBox::MB_OK, 0);
    }
    accept();
}

// Moves the editors' values into the store in the order of kWriteOrder and saves once after the
// loop, returning the result of that save. Values are set whether or not they changed; only the
// style is compared first.
bool KNSettingsDialog::applySettings()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    KNSettingsManager* store = KNSettingsManager::instance();

    for (int id : kWriteOrder) {
        const Row* row = rowOf(id);
        const QString key = QString::fromLatin1(row->key);
        // The debug rows exist only in administrator mode.
        if (!tree->findOption(key))
            continue;
        switch (row->kind) {
        case Opt::OPT_COLOR:
            store->setValue(id, QVariant(static_cast<uint>(tree->color(key).rgba())));
            break;
        case Opt::OPT_SPINBOX:
            // The reverse of the percentage shown: 53 is stored as 0.53f, and rounding in
            // buildOptions() brings back 53.
            store->setValue(id, QVariant(static_cast<float>(tree->spinValue(key).toInt()) / kPercent));
            break;
        case Opt::OPT_TEXT:
            store->setValue(id, QVariant(tree->textValue(key)));
            break;
        case Opt::OPT_COMBOBOX:
            if (id == Set::SET_APPLANG) {
                // The language goes through setLanguage() instead of setValue(), with the code
                // from the item data rather than the translated text.
                store->setLanguage(tree->comboBox(key)->currentData().toString());
            } else if (tree->comboBox(key)->currentText() != shownStyle) {
                // An untouched Style row keeps the stored name, even one this platform lacks.
                store->setValue(id, QVariant(tree->comboBox(key)->currentText()));
            }
            break;
        default: {
            const bool checked = tree->checkBox(key)->isChecked();
            // A checked box in the dialogs group is stored as the number of the "yes, don't ask"
            // answer, and clearing it stores 0. Other check boxes store a plain bool.
            if (isRememberedAnswer(id))
                store->setValue(id, QVariant(checked ? int(KNMessageBox::MB_YES_DONT_ASK) : 0));
            else
                store->setValue(id, QVariant(checked));
            break;
        }
        }
    }
    return store->save();
}
