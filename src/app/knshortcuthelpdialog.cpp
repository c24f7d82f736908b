/*
 * Lays out a static table of shortcut names and keys as three columns of rows. The constructor
 * sets up the form and starts a zero-interval timer, so afterUI runs from the event loop and not
 * inside the constructor. afterUI then walks table(), translates each name and lets createRow
 * build the row, with one running number that decides the stripe colour. The keys are display text
 * only: editing them changes no shortcut, so the table has to be kept in step with the real
 * bindings.
 */
#include "knshortcuthelpdialog.h"

#include "knshortcuthelpkey.h"
#include "ui_knshortcuthelpdialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const int kNameToKeyGap = 8;

// The text is the untranslated source string. Only the pointer is kept, so it must outlive the
// static table, as a literal does.
struct Row {
    const char* text;
    QStringList keys;
};

// The three columns, top to bottom; rows without keys are section headers.
const QList<QList<Row>>& table()
{
    // Built on the first call and shared by later dialogs. QT_TRANSLATE_NOOP only marks a string
    // for extraction, so the table does not freeze the language of its first use. The context must
    // equal the class name, or tr() in afterUI finds no translation.
    static const QList<QList<Row>> columns = {
        {
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "File"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "New"), {"CTRL", "N"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Open"), {"CTRL", "L"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Revert"), {"CTRL", "SHIFT", "R"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Save"), {"CTRL", "S"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Save As"), {"CTRL", "SHIFT", "S"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Close"), {"CTRL", "W"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Quit"), {"CTRL", "Q"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Tools"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Resize Board"), {"CTRL", "B"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Export"), {"CTRL", "E"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Help"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "This Window"), {"F2"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Show Log"), {"CTRL", "M"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Reporting"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "First page"), {"HOME"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Next page"), {"PG UP"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Previous page"), {"PG DN"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Last Page"), {"END"}},
        },
        {
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Editor"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Switch modes"), {"M"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Inspector"), {"I"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Rotate"), {"R"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Add Text"), {"T"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Next Linked Tile"), {"N"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Next Option"), {"O"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Previous Valid Tile"), {"["}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Next Valid Tile"), {"]"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Mode (Editor)"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Copy item"), {"SHIFT"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Move item"), {"CTRL"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "General"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Switch between editor pages"), {"TAB"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Open Log"), {"CTRL", "M"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Zoom (Editor)"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Zoom In"), {"+"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Zoom Out"), {"-"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Zoom Reset"), {"*"}},
        },
        {
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Layers"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 1"), {"1"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 2"), {"2"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 3"), {"3"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 4"), {"4"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 5"), {"5"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 6"), {"6"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 7"), {"7"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 8"), {"8"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide 9"), {"9"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "show/hide text"), {"0"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Layers"), {}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 1"), {"CTRL", "1"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 2"), {"CTRL", "2"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 3"), {"CTRL", "3"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 4"), {"CTRL", "4"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 5"), {"CTRL", "5"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 6"), {"CTRL", "6"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 7"), {"CTRL", "7"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 8"), {"CTRL", "8"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock 9"), {"CTRL", "9"}},
            {QT_TRANSLATE_NOOP("KNShortcutHelpDialog", "Lock/Unlock text"), {"CTRL", "0"}},
        },
    };
    return columns;
}

} // namespace

KNShortcutHelpDialog::KNShortcutHelpDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNShortcutHelpDialogClass)
{
    ui->setupUi(this);
    afterUiTimer = new QTimer;
    // A repeating timer would call afterUI again, and each call appends another three columns.
    afterUiTimer->setSingleShot(true);
    afterUiTimer->setInterval(0);
    connect(afterUiTimer, &QTimer::timeout, this, &KNShortcutHelpDialog::afterUI);
    afterUiTimer->start();
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/keyboard")));
    setWindowTitle(QStringLiteral("Help - Shortcuts"));
    // Added rows must fit into this fixed size; the third column is the longest with 22 rows.
    setFixedSize(880, 710);
}

KNShortcutHelpDialog::~KNShortcutHelpDialog()
{
    // The timer has no parent, so it is deleted here, which also cancels a timeout still pending.
    delete afterUiTimer;
    // Frees only the form's struct of pointers; the widgets belong to the dialog.
    delete ui;
}

void KNShortcutHelpDialog::afterUI()
{
    // Runs on across the columns. They hold 19, 19 and 22 rows, so they start at 0, 19 and 38, and
    // the middle one opens with the darker stripe.
    int row = 0;
    for (const QList<Row>& rows : table()) {
        auto* column = new QWidget;
        // Adding the column to the form's layout gives it a parent, which then owns it.
        ui->horizontalLayout->addWidget(column);
        auto* layout = new QVBoxLayout(column);
        for (const Row& entry : rows)
            layout->addWidget(createRow(tr(entry.text), entry.keys, row++));
        // Takes the spare height, so a shorter column keeps its rows together at the top.
        layout->addStretch();
    }
}

QWidget* KNShortcutHelpDialog::createRow(const QString& text, const QStringList& keys, int row)
{
    auto* widget = new QWidget;
    // A sheet without a selector also reaches the child widgets, so the label shows the stripe
    // too; its own sheet below sets no background.
    widget->setStyleSheet(row % 2 == 0 ? QStringLiteral("background-color:#F5F5F5;")
                                       : QStringLiteral("background-color:#E8E8E8;"));
    auto* layout = new QHBoxLayout(widget);
    // Without layout spacing, the distances come from the explicit indent and gap, and from the
    // strip each cap leaves unpainted at its right.
    layout->setSpacing(0);
    layout->setContentsMargins(9, 0, 9, 0);
    auto* label = new QLabel(text);
    if (keys.isEmpty()) {
        label->setStyleSheet(QStringLiteral("font-weight: bold;color:#000000;"));
    } else {
        // The 9 pixel margin plus these 12 start a shortcut name at x = 21, while a header starts
        // at 9.
        auto* indent = new QWidget;
        indent->setFixedWidth(12);
        layout->addWidget(indent);
        label->setStyleSheet(QStringLiteral("color:#578799;"));
    }
    layout->addWidget(label);
    // A name never runs into its first key cap.
    layout->addSpacing(kNameToKeyGap);
    // Takes the remaining width and so pushes the caps to the right edge.
    layout->addStretch();
    for (const QString& key : keys) {
        auto* cap = new KNShortcutHelpKey;
        cap->setText(key);
        // Counts characters: "F2" gets the narrow cap, "TAB" and "PG UP" the wide one. Short keys
        // need the call too, since only setWide gives a cap its size.
        cap->setWide(key.size() >= 3);
        layout->addWidget(cap);
    }
    return widget;
}
