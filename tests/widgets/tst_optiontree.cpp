/*
 * Checks KNTreeWidgetOption, a two-column tree whose addOption() turns a key, a kind, a label and
 * values into a row with a fitting control. The tests add rows, read them back through
 * findOption() and the typed getters, and check order, grouping, defaults and what the controls
 * show. Colour and text rows open a dialog when their button is clicked; a function given to
 * KNDialogRunner::setRunner() plays the user there and must be installed before the click. Each
 * test builds its own tree, while the runner is shared and reset after each test.
 */
#include "kndialogrunner.h"
#include "kntoggleswitch.h"
#include "kntreeoptiontexteditdialog.h"
#include "kntreewidgetoption.h"
#include "laidouttext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Opt = KNTreeOption;

// The getters that answer for each kind; every other getter returns null for it.
QStringList gettersOf(KNTreeWidgetOption& tree, const QString& key)
{
    // Names are added in this fixed order, and the lists in gettersByKind_data() must follow it: a
    // spin box row gives spinBox, then spinValue. spinValue() and color() return values rather
    // than pointers, so for them an invalid value means no answer. textValue() isn't asked, which
    // is why a text row yields an empty list.
    QStringList found;
    if (tree.spinBox(key)) found << "spinBox";
    if (tree.checkBox(key)) found << "checkBox";
    if (tree.toggleSwitch(key)) found << "toggleSwitch";
    if (tree.comboBox(key)) found << "comboBox";
    if (tree.toolButton(key)) found << "toolButton";
    if (tree.lineEdit(key)) found << "lineEdit";
    if (tree.label(key)) found << "label";
    if (tree.fontComboBox(key)) found << "fontComboBox";
    if (tree.widget(key)) found << "widget";
    if (tree.spinValue(key).isValid()) found << "spinValue";
    if (tree.color(key).isValid()) found << "color";
    return found;
}

// The size is fixed at 24 x 24 so that callers can sample pixel (12, 12), the middle of the
// swatch.
QPixmap swatchOf(QToolButton* button)
{
    return button->icon().pixmap(24, 24);
}

// A settings dialog that holds one row of every kind.
class DemoDialog : public QDialog
{
public:
    // Rows join the current group, so their order decides the structure: BOARD takes what follows
    // up to OPT_END_GROUP, and LOOK takes all the rest because nothing closes it. Moving a row
    // across one of these calls changes its parent.
    DemoDialog()
    {
        setWindowTitle("Board options");
        auto* layout = new QVBoxLayout(this);
        tree = new KNTreeWidgetOption(this);
        tree->setHeaderHidden(true);
        tree->setColumnWidth(0, 170);
        layout->addWidget(tree);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);

        tree->addOption("BOARD", Opt::OPT_GROUP, "Board", QList<QVariant>());
        tree->addOption("WIDTH", Opt::OPT_SPINBOX, "Width", QList<QVariant>{20, 1, 999});
        tree->addOption("GRIDTYPE", Opt::OPT_COMBOBOX, "Grid", QStringList{"Square", "Hexagonal"});
        tree->addOption("SHOWGRID", Opt::OPT_CHECKBOX, "Show the grid", QVariant(true));
        tree->addOption("SNAP", Opt::OPT_TOGGLE, "Snap to cells", QVariant(true));
        tree->addOption("LOCK", Opt::OPT_CHECKBOX_LABEL, "Lock the tiles of level 0", QVariant(false));
        // The colour is passed as a packed ARGB uint, the same form in which a colour row keeps it
        // under "COLOR".
        tree->addOption("COLORGRID", Opt::OPT_COLOR, "Grid colour", QVariant(uint(QColor(232, 120, 40).rgba())));
        tree->addOption("", Opt::OPT_END_GROUP, "", QList<QVariant>());

        tree->addOption("LOOK", Opt::OPT_GROUP_SPANNED, "Appearance and texts", QList<QVariant>());
        tree->addOption("TITLE", Opt::OPT_LINEEDIT, "Title", QVariant("My first board"));
        tree->addOption("PACKAGE", Opt::OPT_LABEL, "Package", QVariant("Core game 1.2"));
        tree->addOption("FONT", Opt::OPT_FONT, "Font", QVariant(QFont("DejaVu Sans", 10)));
        tree->addOption("NOTES", Opt::OPT_TEXT, "Notes",
                        QList<QVariant>{QIcon(), "Notes", "Notes printed on the sheet", "Five heroes"});
        tree->addOption("FOLDER", Opt::OPT_TOOLBUTTON, "Folder", QList<QVariant>{QIcon(), "Browse..."});
        tree->addOption("RESET", Opt::OPT_TOOLBUTTON_CENTERED, "Defaults", QList<QVariant>{QIcon(), "Reset"});
        tree->addOption("PREVIEW", Opt::OPT_PICTURE, "Picture", QVariant(QPixmap(":/Korvane/die").scaled(
                                                                     32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(40);
        // fromValue<QWidget*> makes the variant hold the base pointer type; a variant made from
        // the QSlider* itself would carry a different type.
        tree->addOption("OPACITY", Opt::OPT_WIDGET, "Opacity", QVariant::fromValue<QWidget*>(slider));
        auto* note = new QLabel("Changes apply to the next board you open.");
        note->setContentsMargins(4, 2, 4, 2);
        tree->addOption("NOTE", Opt::OPT_WIDGET_SPANNED, "", QVariant::fromValue<QWidget*>(note));
        // QTreeWidget items start collapsed and expandAll() reaches only rows that exist already,
        // so it comes after the last addOption().
        tree->expandAll();
        resize(420, 520);
    }

    KNTreeWidgetOption* tree;
};

} // namespace

class TestOptionTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Some runners below capture local variables by reference, so none may stay installed once
        // its test has returned. Qt Test calls cleanup() after a failed check too.
        KNDialogRunner::setRunner(KNDialogRunner::Runner());
    }

    void construction()
    {
        KNTreeWidgetOption tree;
        QCOMPARE(tree.columnCount(), 2);
        QCOMPARE(tree.columnWidth(0), 120);
    }

    // optionKeys() lists children before their own row: A and B come before their group G, and C,
    // added after the group was closed, comes last. OPT_END_GROUP adds no row and returns null,
    // which leaves G and C as the two top-level rows.
    void walkOrder()
    {
        KNTreeWidgetOption tree;
        QTreeWidgetItem* group = tree.addOption("G", Opt::OPT_GROUP, "Group", QList<QVariant>());
        QTreeWidgetItem* a = tree.addOption("A", Opt::OPT_SPINBOX, "A", QList<QVariant>());
        tree.addOption("B", Opt::OPT_CHECKBOX, "B", QList<QVariant>());
        QVERIFY(!tree.addOption("", Opt::OPT_END_GROUP, "", QList<QVariant>()));
        tree.addOption("C", Opt::OPT_LINEEDIT, "C", QList<QVariant>());
        QCOMPARE(tree.optionKeys(), (QStringList{"A", "B", "G", "C"}));
        QCOMPARE(a->parent(), group);
        QCOMPARE(tree.topLevelItemCount(), 2);

        // Rows under a chosen row come before it; a new group row is always top-level.
        tree.setCurrentGroup(a);
        // A is a spin box row, so a parent need not be of a group kind.
        tree.addOption("D", Opt::OPT_LABEL, "D", QList<QVariant>());
        QTreeWidgetItem* spanned = tree.addOption("S", Opt::OPT_GROUP_SPANNED, "Spanned", QList<QVariant>());
        QVERIFY(!spanned->parent());
        QVERIFY(spanned->isFirstColumnSpanned());
        // Adding S also made it the current group, so E goes under S and no longer under A.
        tree.addOption("E", Opt::OPT_TOGGLE, "E", QList<QVariant>());
        QCOMPARE(tree.optionKeys(), (QStringList{"D", "A", "B", "G", "C", "E", "S"}));
        QCOMPARE(tree.findOption("E")->parent(), spanned);

        tree.clearOptions();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.findOption("A"));
        // F ends up top-level because clearOptions() forgets the current group as well; S, the
        // group until then, no longer exists.
        tree.addOption("F", Opt::OPT_LABEL, "F", QList<QVariant>());
        QCOMPARE(tree.topLevelItemCount(), 1);
    }

    // Duplicate keys are accepted, and a lookup takes the first match in walk order. As children
    // come before their group, the inner spin box hides the group of the same key, and spinValue()
    // reads 5 from it. Keys are case-sensitive: "x" doesn't find "X".
    void firstKeyInWalkOrderWins()
    {
        KNTreeWidgetOption tree;
        tree.addOption("X", Opt::OPT_GROUP, "Group", QList<QVariant>());
        QTreeWidgetItem* inner = tree.addOption("X", Opt::OPT_SPINBOX, "Inner", QList<QVariant>{5, 0, 9});
        QCOMPARE(tree.findOption("X"), inner);
        QCOMPARE(tree.spinValue("X"), QVariant(5));
        QVERIFY(!tree.findOption("x"));
        QVERIFY(!tree.findOption("Y"));
    }

    // An empty list can mean two things: group and unknown rows have no control at all, while
    // picture and text rows have one that none of these getters returns. gettersByKind() passes no
    // values, so the colour row answers with its default colour.
    void gettersByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("getters");
        QTest::newRow("group") << int(Opt::OPT_GROUP) << QStringList();
        QTest::newRow("spin box") << int(Opt::OPT_SPINBOX) << QStringList{"spinBox", "spinValue"};
        QTest::newRow("check box") << int(Opt::OPT_CHECKBOX) << QStringList{"checkBox"};
        QTest::newRow("toggle") << int(Opt::OPT_TOGGLE) << QStringList{"toggleSwitch"};
        QTest::newRow("check box label") << int(Opt::OPT_CHECKBOX_LABEL) << QStringList{"checkBox"};
        QTest::newRow("combo box") << int(Opt::OPT_COMBOBOX) << QStringList{"comboBox"};
        QTest::newRow("tool button") << int(Opt::OPT_TOOLBUTTON) << QStringList{"toolButton"};
        QTest::newRow("centred tool button") << int(Opt::OPT_TOOLBUTTON_CENTERED) << QStringList{"toolButton"};
        QTest::newRow("line edit") << int(Opt::OPT_LINEEDIT) << QStringList{"lineEdit"};
        QTest::newRow("label") << int(Opt::OPT_LABEL) << QStringList{"label"};
        QTest::newRow("picture") << int(Opt::OPT_PICTURE) << QStringList();
        QTest::newRow("colour") << int(Opt::OPT_COLOR) << QStringList{"color"};
        QTest::newRow("font") << int(Opt::OPT_FONT) << QStringList{"fontComboBox"};
        QTest::newRow("text") << int(Opt::OPT_TEXT) << QStringList();
        QTest::newRow("unknown") << 99 << QStringList();
    }

    void gettersByKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, getters);
        KNTreeWidgetOption tree;
        // addOption() returns the base class pointer; the cast is needed to reach option().
        auto* item = static_cast<KNtreeOptionWidgetItem*>(tree.addOption("K", kind, "Label", QList<QVariant>()));
        QVERIFY(item);
        QCOMPARE(item->option()->kind, kind);
        QCOMPARE(item->option()->key(), QStringLiteral("K"));
        QCOMPARE(item->option()->item, item);
        QCOMPARE(gettersOf(tree, "K"), getters);
        QCOMPARE(gettersOf(tree, "missing"), QStringList());
        // Kind 99 still gives a row that can be found by its key, but like a group it gets no
        // control.
        const bool hasControl = kind != Opt::OPT_GROUP && kind != 99;
        QCOMPARE(item->option()->control != nullptr, hasControl);
    }

    // The defaults are 0, -1 and 999 for value, minimum and maximum. The list {5} becomes {5, 0,
    // -1, 999}, of which the first three count. Setting the maximum to -1 after the minimum 0
    // makes QSpinBox pull the minimum down to -1, and the value 5 is then clamped to -1. A caller
    // that wants a given value must therefore pass all three.
    void spinBoxValues_data()
    {
        QTest::addColumn<QList<QVariant>>("values");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("all three") << QList<QVariant>{10, 1, 999} << 10 << 1 << 999;
        QTest::newRow("none") << QList<QVariant>() << 0 << -1 << 999;
        // Defaults are appended: a lone value reads minimum 0 and maximum -1.
        QTest::newRow("value only") << QList<QVariant>{5} << -1 << -1 << -1;
    }

    void spinBoxValues()
    {
        QFETCH(QList<QVariant>, values);
        QFETCH(int, value);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        KNTreeWidgetOption tree;
        tree.addOption("WIDTH", Opt::OPT_SPINBOX, "Width", values);
        QSpinBox* spin = tree.spinBox("WIDTH");
        QVERIFY(spin);
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
        QCOMPARE(tree.spinValue("WIDTH"), QVariant(value));
        QCOMPARE(tree.itemWidget(tree.findOption("WIDTH"), 1), spin);
    }

    void controlsTakeTheirValues()
    {
        KNTreeWidgetOption tree;
        tree.addOption("CHECK", Opt::OPT_CHECKBOX, "Check", QVariant(true));
        tree.addOption("TOGGLE", Opt::OPT_TOGGLE, "Toggle", QVariant(true));
        QTreeWidgetItem* labelled = tree.addOption("LABELLED", Opt::OPT_CHECKBOX_LABEL, "Lock level", QVariant(true));
        tree.addOption("COMBO", Opt::OPT_COMBOBOX, "Grid", QStringList{"Square", "Hexagonal"});
        tree.addOption("TOOL", Opt::OPT_TOOLBUTTON, "Folder", QList<QVariant>{QIcon(":/Korvane/die"), "Browse"});
        tree.addOption("PLAIN", Opt::OPT_TOOLBUTTON_CENTERED, "Reset", QList<QVariant>());
        tree.addOption("EDIT", Opt::OPT_LINEEDIT, "Title", QVariant("board"));
        tree.addOption("LABEL", Opt::OPT_LABEL, "Package", QVariant("core"));
        tree.addOption("FONT", Opt::OPT_FONT, "Font", QVariant(QFont("DejaVu Sans Mono")));

        QVERIFY(tree.checkBox("CHECK")->isChecked());
        // This kind leaves the box itself without text. For LABELLED below the label moves onto
        // the box instead: the text of column 0 is empty, the row is spanned and the control sits
        // in column 0.
        QVERIFY(tree.checkBox("CHECK")->text().isEmpty());
        QVERIFY(tree.toggleSwitch("TOGGLE")->isChecked());
        // Centred controls sit in a row widget of column 1.
        QWidget* row = tree.itemWidget(tree.findOption("TOGGLE"), 1);
        // For a centred control itemWidget() returns the wrapper, so the control itself has to be
        // fetched through its getter.
        QCOMPARE(tree.toggleSwitch("TOGGLE")->parentWidget(), row);
        QCOMPARE(row->layout()->contentsMargins(), QMargins(0, 3, 0, 3));

        QAbstractButton* check = tree.checkBox("LABELLED");
        QCOMPARE(check->text(), QStringLiteral("Lock level"));
        QVERIFY(check->isChecked());
        QVERIFY(labelled->text(0).isEmpty());
        QVERIFY(labelled->isFirstColumnSpanned());
        QCOMPARE(tree.itemWidget(labelled, 0), check);

        QComboBox* combo = tree.comboBox("COMBO");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("Hexagonal"));
        // Entries made from plain strings carry no item data, so a choice has to be read by index
        // or text.
        QVERIFY(!combo->itemData(1).isValid());
        QCOMPARE(tree.toolButton("TOOL")->text(), QStringLiteral("Browse"));
        QVERIFY(!tree.toolButton("TOOL")->icon().isNull());
        QVERIFY(tree.toolButton("PLAIN")->icon().isNull());
        QCOMPARE(tree.lineEdit("EDIT")->text(), QStringLiteral("board"));
        QCOMPARE(tree.label("LABEL")->text(), QStringLiteral("core"));
        QCOMPARE(tree.fontComboBox("FONT")->currentFont().family(), QStringLiteral("DejaVu Sans Mono"));
    }

    // Label rows show names, authors and titles from packages as written: one of table tags
    // left open is its characters, and the tree sizes and shows it at once.
    void labelValuesShownAsWritten()
    {
        const QString name = tablesLeftOpen(12, "Core game");
        // Started before the tree is built and read after grab(), so sizing, layout and painting
        // all count towards the limit.
        QElapsedTimer timer;
        timer.start();
        KNTreeWidgetOption tree;
        tree.addOption("GAME", Opt::OPT_LABEL, "Game name", QVariant(name));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
        // Uses the label's own text format, because that decides whether the tags count as
        // characters or as tables.
        const LaidOutText laid = laidOut(tree.label("GAME")->text(), tree.label("GAME")->textFormat());
        QCOMPARE(laid.characters, name);
        QCOMPARE(laid.tableDepth, 0);
    }

    // A value that holds no QWidget* makes addOption() return null, yet the row is added with its
    // label and can be found. A null return therefore doesn't mean that the tree is unchanged.
    void widgetRows()
    {
        KNTreeWidgetOption tree;
        QVERIFY(!tree.addOption("NONE", Opt::OPT_WIDGET, "Nothing", QList<QVariant>()));
        QVERIFY(!tree.addOption("WRONG", Opt::OPT_WIDGET, "Wrong", QVariant(3)));
        KNtreeOptionWidgetItem* empty = tree.findOption("NONE");
        QVERIFY(empty);
        QCOMPARE(empty->text(0), QStringLiteral("Nothing"));
        QVERIFY(!tree.widget("NONE"));

        auto* slider = new QSlider;
        // The tree owns the slider from here on, as for every widget set on an item, so the test
        // must not delete it.
        tree.addOption("OWN", Opt::OPT_WIDGET, "Opacity", QVariant::fromValue<QWidget*>(slider));
        QCOMPARE(tree.widget("OWN"), slider);
        QCOMPARE(tree.itemWidget(tree.findOption("OWN"), 1), slider);

        auto* note = new QLabel("note");
        QTreeWidgetItem* spanned =
            tree.addOption("SPANNED", Opt::OPT_WIDGET_SPANNED, "Note", QVariant::fromValue<QWidget*>(note));
        QVERIFY(spanned->text(0).isEmpty());
        QVERIFY(spanned->isFirstColumnSpanned());
        QCOMPARE(tree.itemWidget(spanned, 0), note);
        // widget() doesn't answer for the spanned kind; its widget is reached through itemWidget()
        // with column 0.
        QVERIFY(!tree.widget("SPANNED"));
    }

    // Colours are kept as ARGB: 0x80102030 is alpha 0x80, red 0x10, green 0x20 and blue 0x30. A
    // row without a value starts as opaque white, while a row of another kind or a missing key
    // gives an invalid colour.
    void colorRow()
    {
        KNTreeWidgetOption tree;
        tree.addOption("PLAIN", Opt::OPT_COLOR, "Plain", QList<QVariant>());
        tree.addOption("GRID", Opt::OPT_COLOR, "Grid", QVariant(uint(0x80102030)));
        tree.addOption("CHECK", Opt::OPT_CHECKBOX, "Check", QList<QVariant>());
        QCOMPARE(tree.color("PLAIN"), QColor(255, 255, 255, 255));
        QCOMPARE(tree.color("GRID").rgba(), 0x80102030u);
        QVERIFY(!tree.color("CHECK").isValid());
        QVERIFY(!tree.color("missing").isValid());
        QCOMPARE(tree.findOption("GRID")->value("COLOR"), QVariant(uint(0x80102030)));

        auto* button = qobject_cast<QToolButton*>(tree.findOption("PLAIN")->option()->control);
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("PLAIN"));
        QCOMPARE(swatchOf(button).toImage().pixel(12, 12), QColor(Qt::white).rgba());

        // setColor() updates the stored colour and the swatch but emits nothing; colorChanged is
        // kept for a choice made in the dialog. For a row of another kind or an unknown key it
        // does nothing, so CHECK gains no "COLOR" value.
        QSignalSpy changed(&tree, &KNTreeWidgetOption::colorChanged);
        tree.setColor("PLAIN", QColor(200, 10, 10));
        tree.setColor("CHECK", QColor(200, 10, 10));
        tree.setColor("missing", QColor(200, 10, 10));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tree.color("PLAIN"), QColor(200, 10, 10));
        QCOMPARE(swatchOf(button).toImage().pixel(12, 12), QColor(200, 10, 10).rgba());
        QVERIFY(!tree.findOption("CHECK")->value("COLOR").isValid());

        QColor offered;
        // `offered` is read before the new colour is set, which shows that the dialog opens with
        // the row's present colour. Accepting then stores the choice, repaints the swatch and
        // emits colorChanged once, with the key and the new colour.
        KNDialogRunner::setRunner([&offered](QDialog* dialog) {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            offered = colors->currentColor();
            colors->setCurrentColor(QColor(0, 128, 255));
            colors->accept();
            return colors->result();
        });
        button->click();
        QCOMPARE(offered, QColor(200, 10, 10));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("PLAIN"));
        QCOMPARE(changed.at(0).at(1).value<QColor>(), QColor(0, 128, 255));
        QCOMPARE(tree.color("PLAIN"), QColor(0, 128, 255));
        QCOMPARE(swatchOf(button).toImage().pixel(12, 12), QColor(0, 128, 255).rgba());

        // The dialog holds yellow when it is rejected, so the unchanged colour, swatch and signal
        // count show that a rejected choice is dropped.
        KNDialogRunner::setRunner([](QDialog* dialog) {
            qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::yellow);
            dialog->reject();
            return dialog->result();
        });
        button->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tree.color("PLAIN"), QColor(0, 128, 255));
        QCOMPARE(swatchOf(button).toImage().pixel(12, 12), QColor(0, 128, 255).rgba());
    }

    // In the value list the third entry labels the editor and the fourth is the text to edit. The
    // edited text stays in the row and is read back with textValue().
    void textRow()
    {
        KNTreeWidgetOption tree;
        tree.setWindowIcon(QIcon(":/Korvane/die"));
        QTreeWidgetItem* row = tree.addOption(
            "DIRECTORIES", Opt::OPT_TEXT, "Folders", QList<QVariant>{QIcon(), "Folders", "One folder a line", "/a"});
        tree.addOption("SHORT", Opt::OPT_TEXT, "Short", QList<QVariant>{QIcon()});
        tree.addOption("CHECK", Opt::OPT_CHECKBOX, "Check", QList<QVariant>());
        QCOMPARE(row->data(0, 1001), QVariant("Folders"));
        QCOMPARE(tree.textValue("DIRECTORIES"), QStringLiteral("/a"));
        QCOMPARE(tree.findOption("DIRECTORIES")->value("DIRECTORIES_LABEL"), QVariant("One folder a line"));
        // Defaults are appended after the lone icon.
        QCOMPARE(tree.findOption("SHORT")->value("SHORT_DIALOG"), QVariant(""));
        QCOMPARE(tree.textValue("SHORT"), QStringLiteral("edit your text"));
        // Other kinds and missing keys both give an empty string, so textValue() alone can't tell
        // them from a text row that is empty.
        QCOMPARE(tree.textValue("CHECK"), QString());
        QCOMPARE(tree.textValue("missing"), QString());

        auto* button = qobject_cast<QToolButton*>(tree.findOption("DIRECTORIES")->option()->control);
        QCOMPARE(button->text(), QStringLiteral("T"));
        QCOMPARE(button->objectName(), QStringLiteral("DIRECTORIES"));

        QStringList seen;
        // Records title, label, text and icon in the order compared below. The row's own icon is
        // null, but the tree has a window icon, and the dialog is expected to show one.
        KNDialogRunner::setRunner([&seen](QDialog* dialog) {
            auto* editor = qobject_cast<KNTreeOptionTextEditDialog*>(dialog);
            seen << editor->windowTitle() << editor->findChild<QLabel*>("textLabel")->text() << editor->plainText()
                 << (editor->windowIcon().isNull() ? "no icon" : "icon");
            editor->findChild<QPlainTextEdit*>("plainTextEdit")->setPlainText("/a\n/b");
            // The user closes the window: the dialog has no buttons.
            editor->reject();
            return editor->result();
        });
        button->click();
        QCOMPARE(seen, (QStringList{"Folders", "One folder a line", "/a", "icon"}));
        // Unlike in the colour dialog, the change is kept although the dialog was rejected:
        // closing the window is the way to finish editing.
        QCOMPARE(tree.textValue("DIRECTORIES"), QStringLiteral("/a\n/b"));
    }

    // Two cases in which buttonReleased() has nothing to open: the button's object name is the key
    // of a row that is neither colour nor text, or it matches no row. No dialog may run in either
    // case.
    void strayButtonsAreIgnored()
    {
        KNTreeWidgetOption tree;
        tree.addOption("TOOL", Opt::OPT_TOOLBUTTON, "Tool", QList<QVariant>());
        QToolButton* tool = tree.toolButton("TOOL");
        tool->setObjectName("TOOL");
        connect(tool, SIGNAL(released()), &tree, SLOT(buttonReleased()));
        QToolButton stray;
        stray.setObjectName("NOBODY");
        connect(&stray, SIGNAL(released()), &tree, SLOT(buttonReleased()));
        int runs = 0;
        // The comma expression counts the run and then returns 0 as the dialog's result.
        KNDialogRunner::setRunner([&runs](QDialog*) { return ++runs, 0; });
        tool->click();
        stray.click();
        QCOMPARE(runs, 0);
    }

    // setValue() replaces the entry of the same key, so storing 42 and then 43 leaves one. The
    // size of 1 also shows that a label row puts no values of its own there.
    void rowValues()
    {
        KNTreeWidgetOption tree;
        auto* item = static_cast<KNtreeOptionWidgetItem*>(tree.addOption("A", Opt::OPT_LABEL, "A", QList<QVariant>()));
        QVERIFY(!item->value("OBJECT").isValid());
        item->setValue("OBJECT", 42);
        item->setValue("OBJECT", 43);
        QCOMPARE(item->value("OBJECT"), QVariant(43));
        QCOMPARE(item->option()->values.size(), 1);
    }

    // Writes a picture of a dialog holding every row kind; tools/screenshot-widgets runs
    // this under a real X server and names the folder through VELMORA_SCREENSHOT_DIR.
    void screenshot()
    {
        // Stands in when the variable isn't set, so an ordinary test run leaves no picture behind.
        QTemporaryDir dir;
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
        const QString path = folder + "/option-tree.png";
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        DemoDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        const QPixmap picture = dialog.grab();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(path));
        // save() has returned true by now; the size check also rules out an empty file.
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

QTEST_MAIN(TestOptionTree)
#include "tst_optiontree.moc"
