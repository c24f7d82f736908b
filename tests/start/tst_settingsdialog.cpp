/*
 * Drives the settings dialog as a user would and checks what ends up in the settings store and in
 * the ini file. A test puts values in the store, then hands run() a function with the user's
 * actions. run() builds the dialog and starts it through KNDialogRunner, whose runner is
 * answerDialog(); that shows the dialog, calls the function, and answers the message boxes, colour
 * dialogs and text editors opened on the way. The store is one instance shared by the tests and
 * the dialog, so init() puts the rows back to their defaults before a test.
 */
#include "adminmode.h"
#include "kndialogrunner.h"
#include "knmessagebox.h"
#include "knsettingsdialog.h"
#include "knsettingsmanager.h"
#include "kntreeoptiontexteditdialog.h"
#include "kntreewidgetoption.h"
#include "velmoratest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <optional>

using Opt = KNTreeOption;
using Set = KNSettingsManager;

namespace {

// One settings row as the dialog must offer it. The table drives rows(), which looks a row up by
// key, edits it and reads the result back by id, and init(), which resets the ids listed here.
struct Row
{
    const char* group;
    const char* key;
    // Number the value is stored under: 74 becomes the entry global/74 in the ini file. Ids from
    // 2500 up hold a remembered answer as 0 or 128 instead of a bool.
    int id;
    int kind;
    const char* label;
};

// Every row the dialog offers, in tree order.
const Row kRows[] = {
    {"VARIOUS", "SAVEGAMEPREVIEW", 74, Opt::OPT_CHECKBOX, "Insert preview in saves"},
    {"VARIOUS", "KEEPCENTERTEXTEDIT", 16, Opt::OPT_CHECKBOX, "Keep center when editing text"},
    {"VARIOUS", "OPTIONRESETOPTIONWHENSELECTING", 19, Opt::OPT_CHECKBOX, "Reset option when selecting"},
    {"VARIOUS", "RESTOREENVIRONEMENTAFTERLOAD", 24, Opt::OPT_CHECKBOX, "Reset environement after load"},
    {"PREVIEW", "PREVIEWRESIZEALLPICTURES", 23, Opt::OPT_CHECKBOX, "Resize all pictures"},
    {"FILEDIALOGS", "ORIGINALOPENFILE", 70, Opt::OPT_CHECKBOX, "Native \"open file\" dialog"},
    {"FILEDIALOGS", "ORIGINALSAVEFILE", 71, Opt::OPT_CHECKBOX, "Native \"save file\" dialog"},
    {"FILEDIALOGS", "DIRECTORIES", 72, Opt::OPT_TEXT, "Prefered directories"},
    {"FILEDIALOGS", "INVALIDDIRECTORY", 73, Opt::OPT_CHECKBOX, "Skip invalid folders"},
    {"COLORS", "COLORGRID", 300, Opt::OPT_COLOR, "Grid"},
    {"COLORS", "COLORGRIDNUMBER", 301, Opt::OPT_COLOR, "Grid numbers"},
    {"COLORS", "COLORGRIDSECONDCOLOR", 302, Opt::OPT_COLOR, "Grid second color"},
    {"PLACEMENT", "DRAWINFORECT", 202, Opt::OPT_CHECKBOX, "Draw information rect"},
    {"PLACEMENT", "ORIENTATIONNEXT", 4, Opt::OPT_CHECKBOX, "Keep orientation on next"},
    {"PLACEMENT", "ORIENTATIONREMOVING", 5, Opt::OPT_CHECKBOX, "Keep orientation on remove"},
    {"PLACEMENT", "HIDECURSORPLACING", 6, Opt::OPT_CHECKBOX, "Hide cursor when placing"},
    {"PLACEMENT", "HIDECURSORROTATING", 11, Opt::OPT_CHECKBOX, "Hide cursor when rotating"},
    {"PLACEMENT", "NEWTEXTAFTERPLACEMENT", 13, Opt::OPT_CHECKBOX, "Generate a new text after placement"},
    {"PLACEMENT", "OPTIONINSTEADOFROTATION", 17, Opt::OPT_CHECKBOX, "Option if no rotation"},
    {"PLACEMENT", "PLACEMENTVALIDCOLOR", 303, Opt::OPT_COLOR, "Valid"},
    {"PLACEMENT", "PLACEMENTINVALIDCOLOR", 304, Opt::OPT_COLOR, "Invalid"},
    {"PLACEMENT", "PLACEMENTOPACITY", 351, Opt::OPT_SPINBOX, "Opacity"},
    {"WHATTHIS", "WHATTHISCOLOR", 309, Opt::OPT_COLOR, "Color"},
    {"WHATTHIS", "WHATTHISHIGHLIGHTCOLOR", 311, Opt::OPT_COLOR, "Highlight"},
    {"WHATTHIS", "WHATTHISOPACITY", 350, Opt::OPT_SPINBOX, "Opacity"},
    {"WHATTHIS", "WHATTHISRETURNNORMAL", 15, Opt::OPT_CHECKBOX, "Return to normal mode after"},
    {"SELTREE", "SELECTIONTREEEXPANDSTART", 7, Opt::OPT_CHECKBOX, "Expand at startup"},
    {"SELTREE", "SELECTIONTREESHOWGUID", 9, Opt::OPT_CHECKBOX, "Show GUID"},
    {"SELTREE", "SELECTIONLINKCOLOR", 310, Opt::OPT_COLOR, "Link color"},
    {"APPLICATION", "APPSTYLE", 21, Opt::OPT_COMBOBOX, "Style"},
    {"APPLICATION", "APPLANG", 22, Opt::OPT_COMBOBOX, "Language"},
    {"DEBUG", "DEBUGDRAWTAILNAME", 207, Opt::OPT_CHECKBOX, "Draw tails name"},
    {"DEBUG", "DEBUGDRAWTILERECT", 209, Opt::OPT_CHECKBOX, "Draw tile rect"},
    {"DEBUG", "DEBUGDRAWPTR", 208, Opt::OPT_CHECKBOX, "Draw ptr"},
    {"SHOWDIALOGS", "SD_INSPECTIONDELETE", 2500, Opt::OPT_CHECKBOX, "Inspection dialog : delete"},
    {"SHOWDIALOGS", "SD_EXPORTREPLACE", 2501, Opt::OPT_CHECKBOX, "Export : replace files"},
    {"SHOWDIALOGS", "SD_NEWPACKAGEFILEEXISTS", 2502, Opt::OPT_CHECKBOX, "New package : files exists"},
    {"SHOWDIALOGS", "SD_RESIZECCANLOST", 2503, Opt::OPT_CHECKBOX, "Resize board : tile can be lost"},
    {"SHOWDIALOGS", "SD_RESIZESAVEBEFORE", 2504, Opt::OPT_CHECKBOX, "Resize board : save before continue"},
    {"SHOWDIALOGS", "SD_RECENTREMOVEINVALID", 2505, Opt::OPT_CHECKBOX, "Recent list : remove invalid files"},
    {"SHOWDIALOGS", "SD_PACKAGESCANLOST", 2506, Opt::OPT_CHECKBOX, "Packages modification : tiles can be lost"},
    {"SHOWDIALOGS", "SD_PACKAGESSAVEBEFORE", 2507, Opt::OPT_CHECKBOX, "Packages modification : save before continue"},
    {"SHOWDIALOGS", "SD_CHANGEXOVERMAYLOSTTILES", 2508, Opt::OPT_CHECKBOX, "Cross-Over (change) : tiles can be lost"},
    {"SHOWDIALOGS", "SD_XOVERSAVEBEFORECONTINUE", 2509, Opt::OPT_CHECKBOX, "Cross-Over : save before continue"},
    {"SHOWDIALOGS", "SD_REMOVEXOVERMAYLOSTTILE", 2510, Opt::OPT_CHECKBOX, "Cross-Over (remove) : tiles can be lost"},
};

// Compared as a whole list with the keys of the top-level items, so the order counts. groups()
// takes DEBUG out when administrator mode is off.
const QStringList kGroups{"VARIOUS", "PREVIEW", "FILEDIALOGS", "COLORS", "PLACEMENT",
                          "WHATTHIS", "SELTREE", "APPLICATION", "DEBUG", "SHOWDIALOGS"};

Set* store()
{
    return Set::instance();
}

// Sends a press and a release to the centre of the widget, so its own mouse handling runs. A null
// widget, such as a child not found by name, is reported here; the check returns from this helper,
// not from its caller.
void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Walks a non-editable combo box with the keyboard until it shows the entry.
void choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // Bounded by the number of entries: a text that is not in the list ends the loop and is
    // reported by the comparison below.
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

// The swatch or text button of a colour or text row.
QToolButton* rowButton(KNTreeWidgetOption* tree, const QString& key)
{
    return tree->itemWidget(tree->findOption(key), 1)->findChild<QToolButton*>();
}

// Ctrl+A selects the present number, so the first accepted character replaces it. The characters
// go in one by one and the spin box validates after each, which is what decides the refused cases
// of opacityTyped().
void typeInto(QSpinBox* spin, const QString& text)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
}

} // namespace

// QtTest calls init() and cleanup() around a test function for each of its data rows, so a row
// starts with default values, a new environment and no recorded boxes.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // What the user does inside the settings dialog while it runs.
    std::function<void(KNSettingsDialog&)> user;
    // The titles of the message boxes shown, and the button that answers them.
    QStringList boxes;
    QStringList boxTexts;
    // Also the object name of the button, as decimal text. It is read when a box appears, so
    // restartQuestion() can change it while the settings dialog is open.
    int boxAnswer = KNMessageBox::MB_YES;
    // What the user picks in the colour dialog. It is set before a colour button is clicked,
    // because the dialog is answered during that click.
    QColor pickedColor;
    QString typedText;
    // What the text editor held on opening, recorded before typedText replaces it.
    QString offeredText;

    // Runs the dialog once with the given actions and returns its result code. Values the dialog
    // should show are stored before the call; the dialog is destroyed on return, so its widgets
    // can be looked at inside the action only.
    int run(const std::function<void(KNSettingsDialog&)>& action)
    {
        user = action;
        KNSettingsDialog dialog;
        return KNDialogRunner::exec(&dialog);
    }

    // Takes the place of the modal loop of a dialog started through KNDialogRunner. It is entered
    // again while the user function is still running: a press on Ok that raises a question comes
    // back here for the message box, and the answer then returns to the settings dialog.
    int answerDialog(QDialog* dialog)
    {
        if (auto* settings = qobject_cast<KNSettingsDialog*>(dialog)) {
            settings->show();
            // The actions need a window on screen. If it does not appear in time they are skipped,
            // and the result stays at the 0 of a new QDialog, which is Rejected.
            if (QTest::qWaitForWindowExposed(settings))
                user(*settings);
            return settings->result();
        }
        if (auto* box = qobject_cast<KNMessageBox*>(dialog)) {
            boxes << box->windowTitle();
            boxTexts << box->findChild<QLabel*>("mainLabel")->text();
            if (auto* button = box->findChild<QPushButton*>(QString::number(boxAnswer)))
                button->click();
            return box->result();
        }
        if (auto* colors = qobject_cast<QColorDialog*>(dialog)) {
            colors->setCurrentColor(pickedColor);
            colors->accept();
            return colors->result();
        }
        if (auto* editor = qobject_cast<KNTreeOptionTextEditDialog*>(dialog)) {
            offeredText = editor->plainText();
            editor->findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText(typedText);
            // The editor ends as rejected here, and rows() still expects the typed text in the
            // store: for this editor, closing is not the same as discarding.
            editor->reject();
            return editor->result();
        }
        // Rejecting keeps a dialog that has no answer above from waiting for input; the warning
        // names its class in the test log.
        qWarning("unexpected dialog %s", dialog->metaObject()->className());
        return QDialog::Rejected;
    }

    static KNTreeWidgetOption* treeOf(KNSettingsDialog& dialog)
    {
        return dialog.findChild<KNTreeWidgetOption*>("treeWidget");
    }

    static void press(KNSettingsDialog& dialog, const char* button)
    {
        click(dialog.findChild<QPushButton*>(button));
    }

    static QString iniPath()
    {
        return store()->settingsFilePath();
    }

    // Reads the entry with a QSettings of its own, so the answer comes from what was saved and not
    // from the value the store holds in memory. Plain values come back from an ini file as text, a
    // saved false as "false", so callers convert. An id without an entry gives an invalid
    // QVariant.
    static QVariant onDisk(int id)
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        return ini.value(QStringLiteral("global/%1").arg(id));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style the program falls back to when the stored one does not exist here.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }

    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        // Every row starts from the store's defaults; ids without a default hold nothing.
        const Set defaults;
        // The store outlives a test, so what the one before left is overwritten. An id missing
        // from the defaults gets an invalid QVariant, the state okWithoutEdits() starts from for
        // the directories.
        for (const Row& row : kRows)
            store()->setValue(row.id, defaults.value(row.id));
        boxes.clear();
        boxTexts.clear();
        boxAnswer = KNMessageBox::MB_YES;
        KNDialogRunner::setRunner([this](QDialog* dialog) { return answerDialog(dialog); });
    }

    // The runner captures this object and is taken off before the environment goes, so no dialog
    // is answered with half the setup gone.
    void cleanup()
    {
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
        env.reset();
    }

    void groups_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("user") << false;
        QTest::newRow("administrator") << true;
    }

    // Compares the group list with and without administrator mode. Nothing in the action closes
    // the dialog, so it ends when answerDialog() returns.
    void groups()
    {
        QFETCH(bool, admin);
        std::optional<AdminMode> adminMode;
        if (admin)
            adminMode.emplace();
        QStringList expected = kGroups;
        if (!admin)
            expected.removeOne("DEBUG");

        run([&](KNSettingsDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("View / Modify settings"));
            QVERIFY(!dialog.windowIcon().isNull());
            KNTreeWidgetOption* tree = treeOf(dialog);
            QVERIFY(tree->header()->isHidden());
            QStringList shown;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                auto* group = static_cast<KNtreeOptionWidgetItem*>(tree->topLevelItem(i));
                shown << group->option()->key();
                QCOMPARE(group->option()->kind, int(Opt::OPT_GROUP));
                QVERIFY2(group->isExpanded(), qPrintable(group->text(0)));
            }
            QCOMPARE(shown, expected);
            for (const char* key : {"DEBUGDRAWTAILNAME", "DEBUGDRAWTILERECT", "DEBUGDRAWPTR"})
                QCOMPARE(tree->findOption(key) != nullptr, admin);
        });
    }

    // Each row is found under its group with its kind and label, shows the value of its id
    // and, edited by the user, stores the new value under that id and in global.ini.
    void rows_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        // The key names the data row, so a single setting can be run with rows:APPLANG on the
        // command line.
        for (const Row& row : kRows)
            QTest::newRow(row.key) << row.group << row.key << row.id << row.kind << row.label;
    }

    void rows()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(int, id);
        QFETCH(int, kind);
        QFETCH(QString, label);
        AdminMode admin;
        // Splits the check boxes in two: id 74 stores true or false, id 2501 stores 128 or 0.
        const bool remembered = id >= 2500;

        // A value that no default holds, so that the row can only show it when it reads its own id.
        if (kind == Opt::OPT_CHECKBOX)
            store()->setValue(id, remembered ? QVariant(128) : QVariant(true));
        else if (kind == Opt::OPT_COLOR)
            store()->setColor(id, QColor(12, 34, 56, 200));
        else if (kind == Opt::OPT_SPINBOX)
            store()->setValue(id, 0.37f);
        else if (kind == Opt::OPT_TEXT)
            store()->setValue(id, QStringLiteral("/first"));
        else if (id == Set::SET_APPSTYLE)
            store()->setValue(id, QStringLiteral("Windows"));
        else
            store()->setValue(id, QStringLiteral("fr"));
        pickedColor = QColor(200, 100, 50);
        typedText = QStringLiteral("/one\n/two");

        QVariant expected;
        const int result = run([&](KNSettingsDialog& dialog) {
            KNTreeWidgetOption* tree = treeOf(dialog);
            KNtreeOptionWidgetItem* item = tree->findOption(key);
            QVERIFY(item);
            QCOMPARE(item->option()->kind, kind);
            QCOMPARE(item->text(0), label);
            QVERIFY(item->parent());
            QCOMPARE(static_cast<KNtreeOptionWidgetItem*>(item->parent())->option()->key(), group);
            // Brings the row into the visible part of the tree before mouse events are sent to its
            // widgets; a row further down may lie outside it.
            tree->scrollToItem(item);

            switch (kind) {
            case Opt::OPT_CHECKBOX:
                QVERIFY(tree->checkBox(key)->isChecked());
                click(tree->checkBox(key));
                expected = remembered ? QVariant(0) : QVariant(false);
                break;
            case Opt::OPT_COLOR:
                QCOMPARE(tree->color(key), QColor(12, 34, 56, 200));
                click(rowButton(tree, key));
                // A colour is stored as the number rgba() gives, 0xAARRGGBB: 200, 100, 50 at full
                // opacity is 0xffc86432.
                expected = QVariant(static_cast<uint>(pickedColor.rgba()));
                break;
            case Opt::OPT_SPINBOX:
                // The stored fraction 0.37 is shown as 37, and the typed 64 goes back as 64 / 100
                // = 0.64.
                QCOMPARE(tree->spinBox(key)->value(), 37);
                typeInto(tree->spinBox(key), "64");
                expected = QVariant(0.64f);
                break;
            case Opt::OPT_TEXT:
                click(rowButton(tree, key));
                // The click above returns after answerDialog() has dealt with the editor, so the
                // offered text is already recorded.
                QCOMPARE(offeredText, QStringLiteral("/first"));
                expected = typedText;
                break;
            // Combo rows. For the language the shown text and the stored value differ, French for
            // fr and English for eng, while a style is stored by its name.
            default:
                if (id == Set::SET_APPSTYLE) {
                    QCOMPARE(tree->comboBox(key)->currentText(), QStringLiteral("Windows"));
                    choose(tree->comboBox(key), "Fusion");
                    expected = QStringLiteral("Fusion");
                } else {
                    QCOMPARE(tree->comboBox(key)->currentText(), QStringLiteral("French"));
                    choose(tree->comboBox(key), "English");
                    expected = QStringLiteral("eng");
                }
                break;
            }
            // A changed style or language raises the restart question at this point; init() has
            // set the answer to Yes, so the dialog goes on to accept.
            press(dialog, "OkButton");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(store()->value(id), expected);
        const QVariant saved = onDisk(id);
        // Compared as numbers, so the check does not depend on how a float is written in the file.
        if (kind == Opt::OPT_SPINBOX)
            QCOMPARE(saved.toFloat(), expected.toFloat());
        else
            QCOMPARE(saved.toString(), expected.toString());
    }

    // Ok without an edit asks nothing and stores every row as it is shown.
    void okWithoutEdits()
    {
        QCOMPARE(store()->value(Set::SET_APPSTYLE).toString(), QStringLiteral("windowsvista"));
        QVERIFY(!store()->value(Set::SET_ORIGINALSAVEFILE).isValid());
        QVERIFY(!store()->value(Set::SET_DIRECTORIES).isValid());
        store()->setValue(Set::SET_SD_EXPORTREPLACE, 128);
        // The debug rows are not offered without administrator mode: they keep what they hold.
        store()->setValue(Set::SET_DEBUGDRAWPTR, QStringLiteral("untouched"));

        const int result = run([&](KNSettingsDialog& dialog) {
            // The Windows style does not exist here: the row shows the one in use.
            QCOMPARE(treeOf(dialog)->comboBox("APPSTYLE")->currentText(), QStringLiteral("Fusion"));
            press(dialog, "OkButton");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(boxes, QStringList());

        // A row without a value shows its blank form and Ok writes that down: an unticked box
        // becomes false, a blank text an empty string.
        QCOMPARE(store()->value(Set::SET_ORIGINALSAVEFILE), QVariant(false));
        QCOMPARE(store()->value(Set::SET_DIRECTORIES), QVariant(QString()));
        QCOMPARE(store()->value(Set::SET_SD_INSPECTIONDELETE), QVariant(0));
        QCOMPARE(store()->value(Set::SET_SD_EXPORTREPLACE), QVariant(128));
        QCOMPARE(store()->value(Set::SET_WHATTHISOPACITY), QVariant(0.3f));
        QCOMPARE(store()->value(Set::SET_APPLANG), QVariant("os"));

        QCOMPARE(onDisk(Set::SET_ORIGINALSAVEFILE).toString(), QStringLiteral("false"));
        QCOMPARE(onDisk(Set::SET_DIRECTORIES).toString(), QString());
        // An empty entry and a missing one both read as an empty string; isValid() tells them
        // apart and shows that the empty text was written.
        QVERIFY(onDisk(Set::SET_DIRECTORIES).isValid());
        QCOMPARE(onDisk(Set::SET_SD_INSPECTIONDELETE).toInt(), 0);
        QCOMPARE(onDisk(Set::SET_SD_EXPORTREPLACE).toInt(), 128);
        QCOMPARE(onDisk(Set::SET_COLORGRID).toUInt(), QColor(232, 232, 232).rgba());
        // The row showed Fusion, yet nobody changed it, so the stored name must survive; writing
        // what was shown would replace the user's style.
        QCOMPARE(onDisk(Set::SET_APPSTYLE).toString(), QStringLiteral("windowsvista"));
        QCOMPARE(onDisk(Set::SET_DEBUGDRAWPTR).toString(), QStringLiteral("untouched"));
    }

    void closingStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window closed") << "close";
    }

    void closingStoresNothing()
    {
        QFETCH(QString, how);
        // Writes the file first, so there is something to compare with; the last check wants it
        // unchanged byte for byte.
        QVERIFY(store()->save());
        const QByteArray before = VelmoraTestEnvironment::readFile(iniPath());
        QVERIFY(!before.isEmpty());
        QList<QVariant> values;
        // Taken in the order of kRows, since the check after the dialog pairs the two lists by
        // index.
        for (const Row& row : kRows)
            values << store()->value(row.id);
        pickedColor = Qt::blue;
        typedText = "/elsewhere";

        const int result = run([&](KNSettingsDialog& dialog) {
            KNTreeWidgetOption* tree = treeOf(dialog);
            // Edits of every kind the dialog has, among them a language change that would raise
            // the restart question on Ok. The list of boxes staying empty shows that leaving this
            // way does not ask.
            click(tree->checkBox("SAVEGAMEPREVIEW"));
            click(tree->checkBox("SD_INSPECTIONDELETE"));
            click(rowButton(tree, "COLORGRID"));
            click(rowButton(tree, "DIRECTORIES"));
            typeInto(tree->spinBox("PLACEMENTOPACITY"), "9");
            choose(tree->comboBox("APPLANG"), "French");
            QCOMPARE(tree->color("COLORGRID"), QColor(Qt::blue));
            if (how == "Cancel")
                press(dialog, "CancelButton");
            else if (how == "Escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(boxes, QStringList());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(store()->value(kRows[i].id), values.at(i));
        QCOMPARE(VelmoraTestEnvironment::readFile(iniPath()), before);
    }

    // Opacities are edited as percentages: the stored fraction times 100.
    void opacityShown_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("half") << 0.5f << 50;
        QTest::newRow("0.3") << 0.3f << 30;
        QTest::newRow("opaque") << 1.0f << 100;
        // 0.53f times 100 is just below 53 in single precision.
        QTest::newRow("0.53") << 0.53f << 53;
        // 0 times 100 is below the spin box minimum of 1, so 1 is shown and Ok then stores 0.01.
        QTest::newRow("nothing stored") << 0.0f << 1;
    }

    // Stores a fraction, checks the percentage and presses Ok. With 0.53f the product has to be
    // rounded: cutting off the decimals would show 52 and then store 0.52 for a row the user did
    // not touch.
    void opacityShown()
    {
        QFETCH(float, stored);
        QFETCH(int, shown);
        store()->setValue(Set::SET_PLACEMENTOPACITY, stored);
        run([&](KNSettingsDialog& dialog) {
            QCOMPARE(treeOf(dialog)->spinBox("PLACEMENTOPACITY")->value(), shown);
            press(dialog, "OkButton");
        });
        // An untouched row stores what it showed.
        QCOMPARE(store()->value(Set::SET_PLACEMENTOPACITY), QVariant(float(shown) / 100.0f));
    }

    void opacityTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("stored");
        QTest::newRow("1") << "1" << "1" << 0.01f;
        QTest::newRow("100") << "100" << "100" << 1.0f;
        // 0 is below the minimum, so it does not count as a value: once the focus leaves, the
        // field goes back to 50.
        QTest::newRow("0 refused") << "0" << "50" << 0.5f;
        // 1 and 10 are accepted; the last 1 would make 101, above the maximum, so it is refused
        // and 10 stays.
        QTest::newRow("101 refused") << "101" << "10" << 0.1f;
        // The range holds no negative number, so the minus is refused and the 5 replaces the
        // selected 50.
        QTest::newRow("minus refused") << "-5" << "5" << 0.05f;
    }

    void opacityTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(float, stored);
        store()->setValue(Set::SET_PLACEMENTOPACITY, 0.5f);
        run([&](KNSettingsDialog& dialog) {
            QSpinBox* spin = treeOf(dialog)->spinBox("PLACEMENTOPACITY");
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 100);
            typeInto(spin, typed);
            // Leaving the field drops what the range does not hold.
            treeOf(dialog)->setFocus();
            QCOMPARE(spin->text(), text);
            press(dialog, "OkButton");
        });
        const QVariant value = store()->value(Set::SET_PLACEMENTOPACITY);
        // Checks the type as well, since toFloat() below would also accept an int or a double.
        QCOMPARE(value.typeId(), int(QMetaType::Float));
        QCOMPARE(value.toFloat(), stored);
    }

    void language_data()
    {
        // An empty "chosen" means that the user leaves the row alone; "asks" tells whether Ok must
        // raise the restart question.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("after");
        QTest::newRow("English kept") << "eng" << "English" << "" << false << "eng";
        QTest::newRow("French kept") << "fr" << "French" << "" << false << "fr";
        QTest::newRow("system kept") << "os" << "OS-dependant" << "" << false << "os";
        QTest::newRow("French chosen") << "os" << "OS-dependant" << "French" << true << "fr";
        QTest::newRow("English chosen") << "fr" << "French" << "English" << true << "eng";
        QTest::newRow("system chosen") << "eng" << "English" << "OS-dependant" << true << "os";
    }

    // A language has a code in the store and a name in the combo box: eng, fr and os appear as
    // English, French and OS-dependant. The question must come when the row is changed and stay
    // away when it is not.
    void language()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(bool, asks);
        QFETCH(QString, after);
        store()->setValue(Set::SET_APPLANG, stored);
        const int result = run([&](KNSettingsDialog& dialog) {
            QComboBox* languages = treeOf(dialog)->comboBox("APPLANG");
            QVERIFY(!languages->isEditable());
            QCOMPARE(languages->count(), 3);
            QCOMPARE(languages->currentText(), shown);
            if (!chosen.isEmpty())
                choose(languages, chosen);
            press(dialog, "OkButton");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(boxes, asks ? QStringList{"Major modification"} : QStringList());
        QCOMPARE(store()->value(Set::SET_APPLANG).toString(), after);
        QCOMPARE(onDisk(Set::SET_APPLANG).toString(), after);
    }

    void style_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("after");
        // An untouched row keeps the stored name even when that style is not installed and another
        // is shown in its place.
        QTest::newRow("missing style kept") << "windowsvista" << "Fusion" << "" << false << "windowsvista";
        // The name is matched without regard to case, and the stored spelling is left as it was.
        QTest::newRow("lower-case name kept") << "fusion" << "Fusion" << "" << false << "fusion";
        QTest::newRow("missing style replaced") << "windowsvista" << "Fusion" << "Windows" << true << "Windows";
        QTest::newRow("style kept") << "Windows" << "Windows" << "" << false << "Windows";
        QTest::newRow("style replaced") << "Windows" << "Windows" << "Fusion" << true << "Fusion";
        QTest::newRow("nothing stored") << "" << "Fusion" << "" << false << "";
    }

    void style()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(bool, asks);
        QFETCH(QString, after);
        store()->setValue(Set::SET_APPSTYLE, stored);
        run([&](KNSettingsDialog& dialog) {
            QComboBox* styles = treeOf(dialog)->comboBox("APPSTYLE");
            QVERIFY(!styles->isEditable());
            QStringList entries;
            for (int i = 0; i < styles->count(); ++i)
                entries << styles->itemText(i);
            QCOMPARE(entries, QStyleFactory::keys());
            QCOMPARE(styles->currentText(), shown);
            if (!chosen.isEmpty())
                choose(styles, chosen);
            press(dialog, "OkButton");
        });
        QCOMPARE(boxes, asks ? QStringList{"Major modification"} : QStringList());
        QCOMPARE(store()->value(Set::SET_APPSTYLE).toString(), after);
    }

    // No keeps the dialog open with every edit and stores nothing; Yes stores and saves.
    void restartQuestion()
    {
        QVERIFY(store()->save());
        const QByteArray before = VelmoraTestEnvironment::readFile(iniPath());
        boxAnswer = KNMessageBox::MB_NO;
        const int result = run([&](KNSettingsDialog& dialog) {
            KNTreeWidgetOption* tree = treeOf(dialog);
            choose(tree->comboBox("APPLANG"), "French");
            click(tree->checkBox("SELECTIONTREESHOWGUID"));
            press(dialog, "OkButton");
            // By now the question has been asked and answered inside press(), so its effect on the
            // dialog can be checked at once.
            QCOMPARE(boxes, QStringList{"Major modification"});
            QCOMPARE(boxTexts.value(0), QStringLiteral("You must restart the application when changing the language or "
                                                      "the style. Note that changing the style can cause artifacts, "
                                                      "continue?"));
            QVERIFY(dialog.isVisible());
            QCOMPARE(tree->comboBox("APPLANG")->currentText(), QStringLiteral("French"));
            QVERIFY(tree->checkBox("SELECTIONTREESHOWGUID")->isChecked());
            QCOMPARE(store()->value(Set::SET_APPLANG).toString(), QStringLiteral("os"));
            QVERIFY(!store()->value(Set::SET_SELECTIONTREESHOWGUID).toBool());
            QCOMPARE(VelmoraTestEnvironment::readFile(iniPath()), before);

            // The same dialog goes on: answerDialog() reads the answer afresh for the next box, so
            // the second Ok goes through with the edits that were kept.
            boxAnswer = KNMessageBox::MB_YES;
            press(dialog, "OkButton");
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // One question per Ok: the No was not remembered.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(store()->value(Set::SET_APPLANG).toString(), QStringLiteral("fr"));
        QCOMPARE(onDisk(Set::SET_APPLANG).toString(), QStringLiteral("fr"));
        QCOMPARE(onDisk(Set::SET_SELECTIONTREESHOWGUID).toString(), QStringLiteral("true"));
        // Nothing restarts: the running application keeps its style.
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    }

    // A row switched off makes its question come again; one switched on answers it.
    void rememberedAnswers()
    {
        store()->setValue(Set::SET_SD_EXPORTREPLACE, 128);
        run([&](KNSettingsDialog& dialog) {
            KNTreeWidgetOption* tree = treeOf(dialog);
            QVERIFY(tree->checkBox("SD_EXPORTREPLACE")->isChecked());
            QVERIFY(!tree->checkBox("SD_NEWPACKAGEFILEEXISTS")->isChecked());
            tree->scrollToItem(tree->findOption("SD_EXPORTREPLACE"));
            click(tree->checkBox("SD_EXPORTREPLACE"));
            click(tree->checkBox("SD_NEWPACKAGEFILEEXISTS"));
            press(dialog, "OkButton");
        });
        QCOMPARE(onDisk(Set::SET_SD_EXPORTREPLACE).toInt(), 0);
        QCOMPARE(onDisk(Set::SET_SD_NEWPACKAGEFILEEXISTS).toInt(), 128);

        // No is what the runner gives when a box appears. The Yes further down can therefore come
        // from the remembered answer alone.
        boxAnswer = KNMessageBox::MB_NO;
        QCOMPARE(KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, "Replace?", "Replace the files?", 133,
                                           Set::SET_SD_EXPORTREPLACE),
                 int(KNMessageBox::MB_NO));
        QCOMPARE(boxes, QStringList{"Replace?"});
        QCOMPARE(KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, "Continue?", "Files exist, continue?", 133,
                                           Set::SET_SD_NEWPACKAGEFILEEXISTS),
                 int(KNMessageBox::MB_YES));
        // Still one title: 128 is stored for this id, so showMessage() returned Yes without
        // showing a box.
        QCOMPARE(boxes, QStringList{"Replace?"});
    }

    void failedSaveWarns()
    {
        // A file where the settings folder should be: global.ini cannot be written.
        const QString folder = env->path("data/ini");
        // The folder has to go first, since a file of the same name cannot be created while it
        // exists.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(VelmoraTestEnvironment::writeFile(folder, "in the way"));

        const int result = run([&](KNSettingsDialog& dialog) {
            click(treeOf(dialog)->checkBox("SAVEGAMEPREVIEW"));
            press(dialog, "OkButton");
        });
        // A failed save does not keep the dialog open: it ends as accepted after the warning.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(boxes, QStringList{"Settings not saved"});
        QVERIFY2(boxTexts.value(0).contains(QDir::toNativeSeparators(iniPath())), qPrintable(boxTexts.value(0)));
        // The new values are in force for this run.
        QCOMPARE(store()->value(Set::SET_SAVEGAMEPREVIEW), QVariant(false));
    }

    // Draws the dialog with every group open; tools/screenshot-settings runs it under a
    // real X server.
    void screenshot()
    {
        AdminMode admin;
        // VELMORA_SCREENSHOT_DIR chooses where the pictures go; when it is not set they land in
        // the application folder of the test environment.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", env->appDir());
        run([&](KNSettingsDialog& dialog) {
            QTest::qWait(50);
            QVERIFY(dialog.grab().save(folder + "/settings-dialog.png"));
            KNTreeWidgetOption* tree = treeOf(dialog);
            tree->scrollToBottom();
            QTest::qWait(50);
            QVERIFY(dialog.grab().save(folder + "/settings-dialog-end.png"));
            press(dialog, "CancelButton");
        });
    }
};

// Supplies main() with a QApplication, which the widgets need. The class carries Q_OBJECT and is
// defined in a source file, so its moc output is included after it.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
