// The rows of the generated page items, under the rows of the editors that generated them.

#include "knreporteditorblocgeneratorwidget.h"
#include "knreporteditorcontrolswidget.h"
#include "knreportpageitem.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpinBox>
#include <QToolButton>

namespace {

using Editor = KNTilePackageEditorContentEditor;

// Must equal the constant of the same name in knreporteditorcontrolswidgetrows.cpp: addEditorRow
// stores the generator widget's pointer under it, and refreshGeneratedItems reads it back.
const int kObjectRole = 3001;
const QColor kHighlight(255, 127, 39);

// The cast is unchecked, so the row must be one that addOption made with a control.
QWidget* controlOf(QTreeWidgetItem* row)
{
    return static_cast<KNtreeOptionWidgetItem*>(row)->option()->control;
}

// Switching off paints the text black instead of restoring an earlier colour.
void setHighlighted(QTreeWidgetItem* row, bool on)
{
    QFont font = row->font(0);
    font.setBold(on);
    row->setFont(0, font);
    row->setForeground(0, QBrush(on ? kHighlight : QColor(Qt::black)));
}

} // namespace

// Rebuilds the item rows from the current instance's page items. The generator rows must already
// stand in generatorRows, which is why refreshPageOptions calls this after its two passes.
void KNReportEditorControlsWidget::refreshGeneratedItems()
{
    KNTilePackageReportEditor* report = controller();
    if (!report)
        return;
    // Only the item rows go: editors that name a generator as parent hang under its row too.
    qDeleteAll(itemRows);
    // The highlighted row has just been deleted. Forgetting the item lets highlightPageItem mark
    // its new row instead of returning early.
    highlightedItem = nullptr;
    itemRows.clear();
    const QList<KNReportPageItem*> items = report->pageItems(report->currentInstance());
    // The number is the item's place in the page's list and also counts items whose generator has
    // no row. If the second of three items is skipped, the others get GENERATED_1 and GENERATED_3.
    for (int n = 1; n <= items.size(); ++n) {
        KNReportPageItem* item = items.at(n - 1);
        QTreeWidgetItem* generatorRow = generatorRows.value(item->contentEditor(), nullptr);
        if (generatorRow)
            addItemRows(item, n, generatorRow);
    }
    // addItemRows leaves the last item's row as the current group; without this, the next option
    // added would land under it.
    optionTree->setCurrentGroup(nullptr);
    // The cast relies on addEditorRow having stored a KNReportEditorBlocGeneratorWidget for the
    // rows it puts into generatorRows.
    for (QTreeWidgetItem* row : qAsConst(generatorRows)) {
        if (auto* generator = static_cast<KNReportEditorBlocGeneratorWidget*>(
                KNMessageManager::pointerFromValue(row->data(0, kObjectRole))))
            generator->updateAddButton();
    }
}

// Adds one row for the item with its controls below it. The controls keep no pointer to the item,
// only its name in their object name. The slots look the item up again by that name and do nothing
// when the report no longer finds it.
void KNReportEditorControlsWidget::addItemRows(KNReportPageItem* item, int number, QTreeWidgetItem* generatorRow)
{
    Editor* generator = item->contentEditor();
    const QString name = item->name();
    // Keeps the option keys of different items apart: the second item's X row is
    // GENERATED_2_SPIN_X.
    const QString prefix = QStringLiteral("GENERATED_%1").arg(number);

    auto* buttonRow = new QWidget(this);
    auto* layout = new QHBoxLayout(buttonRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    // Made without a parent; adding it to the layout below hands it to buttonRow, which then owns
    // it.
    auto* eraser = new QToolButton;
    eraser->setFixedSize(24, 24);
    eraser->setIcon(QIcon(QStringLiteral(":/Korvane/Eraser")));
    eraser->setToolTip(tr("Make me disapear!"));
    // The bare name, without a control prefix, because removeGenerated passes it straight to
    // pageItem.
    eraser->setObjectName(name);
    connect(eraser, &QToolButton::released, this, &KNReportEditorControlsWidget::removeGenerated);
    layout->addWidget(eraser);

    optionTree->setCurrentGroup(generatorRow);
    QTreeWidgetItem* itemRow = optionTree->addOption(prefix, KNTreeOption::OPT_WIDGET, QStringLiteral("Item"),
                                                     QVariant::fromValue<QWidget*>(buttonRow));
    itemRows.insert(item, itemRow);
    optionTree->setCurrentGroup(itemRow);

    // Adds a spin box row given as value, minimum and maximum. The signal is connected after
    // addOption has received the value, so building the row does not call generatedValueChanged.
    auto addSpin = [&](const QString& key, const QString& label, int value, int minimum, int maximum,
                       const QString& control) {
        QTreeWidgetItem* row = optionTree->addOption(key, KNTreeOption::OPT_SPINBOX, label,
                                                     QList<QVariant>{value, minimum, maximum});
        auto* spin = qobject_cast<QSpinBox*>(controlOf(row));
        // The prefix tells the shared slot which property changed: for an item named Hill the X
        // box is called "x:Hill", which senderItem takes apart again.
        spin->setObjectName(control + name);
        connect(spin, &QSpinBox::valueChanged, this, &KNReportEditorControlsWidget::generatedValueChanged);
    };
    addSpin(prefix + QStringLiteral("_SPIN_X"), QStringLiteral("X Position"), item->position().x(), -500, 9999,
            QStringLiteral("x:"));
    addSpin(prefix + QStringLiteral("_SPIN_Y"), QStringLiteral("Y Position"), item->position().y(), -500, 9999,
            QStringLiteral("y:"));
    addSpin(prefix + QStringLiteral("_SPIN_SCALE"), QStringLiteral("Scale"), item->scale(), 10, 500,
            QStringLiteral("s:"));

    // The flags belong to the generator, so items from the same generator offer the same mirror
    // and rotation rows.
    const bool horizontal = generator->flag(Editor::FLAG_MIRROR_HORIZONTAL);
    const bool vertical = generator->flag(Editor::FLAG_MIRROR_VERTICAL);
    if (horizontal || vertical) {
        QTreeWidgetItem* mirroring = optionTree->addOption(QStringLiteral("MIRRORING_SEPARATOR"), KNTreeOption::OPT_LABEL,
                                                           QStringLiteral("Mirroring"), QList<QVariant>());
        optionTree->setCurrentGroup(mirroring);
        auto addCheck = [&](const QString& key, const QString& label, bool value, const QString& control) {
            QTreeWidgetItem* row = optionTree->addOption(key, KNTreeOption::OPT_CHECKBOX, label, QVariant(value));
            auto* check = qobject_cast<QCheckBox*>(controlOf(row));
            check->setObjectName(control + name);
            // stateChanged: Qt 6.4 has no checkStateChanged.
            connect(check, &QCheckBox::stateChanged, this, &KNReportEditorControlsWidget::checkStateChanged);
        };
        if (horizontal)
            addCheck(prefix + QStringLiteral("_HMIRROR"), QStringLiteral("Horizontal"), item->horizontalMirror(),
                     QStringLiteral("HM:"));
        if (vertical)
            addCheck(prefix + QStringLiteral("_VMIRROR"), QStringLiteral("Vertical"), item->verticalMirror(),
                     QStringLiteral("VM:"));
        // Back to the item's row, so that rotation and content stand beside "Mirroring" and not
        // under it.
        optionTree->setCurrentGroup(itemRow);
        mirroring->setExpanded(true);
    }
    if (generator->flag(Editor::FLAG_ROTATION))
        addSpin(prefix + QStringLiteral("_ROTATION"), QStringLiteral("Rotation"), item->rotation(),
                generator->rotationMinimum(), generator->rotationMaximum(), QStringLiteral("r:"));

    // For this type the content is only displayed; for other types it can be chosen from the
    // generator's entries.
    if (generator->type() == Editor::pixmap_selection) {
        optionTree->addOption(prefix + QStringLiteral("_LABEL_CONTENT"), KNTreeOption::OPT_LABEL, QStringLiteral("Content"),
                              QVariant(item->content()));
    } else {
        QTreeWidgetItem* row = optionTree->addOption(prefix + QStringLiteral("_COMBO_CONTENT"),
                                                     KNTreeOption::OPT_COMBOBOX, QStringLiteral("Content"),
                                                     QList<QVariant>());
        auto* combo = qobject_cast<QComboBox*>(controlOf(row));
        combo->setObjectName(name);
        generator->fillComboBox(combo);
        int found = -1;
        // An entry's content is the first string of its data, and the first match wins. With
        // entries (a, x) and (b, y), content "b" gives index 1. An entry without data counts as
        // empty content.
        for (int i = 0; i < combo->count() && found < 0; ++i) {
            if (combo->itemData(i).toStringList().value(0) == item->content())
                found = i;
        }
        if (found < 0) {
            // A content no entry offers stays the item's: showing it must not erase it.
            combo->setCurrentIndex(-1);
            connect(combo, &QComboBox::currentIndexChanged, this,
                    &KNReportEditorControlsWidget::generatedComboValueChanged);
        } else {
            // Connected before the selection, unlike above: if found is not already the current
            // index, generatedComboValueChanged runs, writes the same content back and sends an
            // update.
            connect(combo, &QComboBox::currentIndexChanged, this,
                    &KNReportEditorControlsWidget::generatedComboValueChanged);
            combo->setCurrentIndex(found);
        }
    }
    itemRow->setExpanded(true);
    generatorRow->setExpanded(true);
}

// Moves the highlight to the item's row; null just removes it. The old item's pointer serves only
// as a map key here and is not dereferenced.
void KNReportEditorControlsWidget::highlightPageItem(KNReportPageItem* item)
{
    if (item == highlightedItem)
        return;
    if (QTreeWidgetItem* row = highlightedItem ? itemRows.value(highlightedItem, nullptr) : nullptr)
        setHighlighted(row, false);
    highlightedItem = nullptr;
    if (QTreeWidgetItem* row = item ? itemRows.value(item, nullptr) : nullptr)
        setHighlighted(row, true);
    highlightedItem = item;
}

void KNReportEditorControlsWidget::removeGenerated()
{
    KNTilePackageReportEditor* report = controller();
    KNReportPageItem* item = report && sender() ? report->pageItem(sender()->objectName()) : nullptr;
    if (!item)
        return;
    report->removePageItem(item);
    // Must follow the removal, as the rows are rebuilt from the report's list. Later items move up
    // a number: after the first is removed, the former GENERATED_2 becomes GENERATED_1.
    refreshGeneratedItems();
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

// Works only when called from a slot, since it depends on sender(). The prefix is set only if the
// name contains a colon, so callers test the returned item first.
KNReportPageItem* KNReportEditorControlsWidget::senderItem(QString& prefix) const
{
    // The control is named prefix + ":" + the item's name.
    KNTilePackageReportEditor* report = controller();
    const QString control = sender() ? sender()->objectName() : QString();
    // The first colon is the separator, so an item name may contain colons itself: "x:Hill:2"
    // gives prefix "x" and item "Hill:2".
    const int colon = control.indexOf(QLatin1Char(':'));
    if (!report || colon < 0)
        return nullptr;
    prefix = control.left(colon);
    return report->pageItem(control.mid(colon + 1));
}

// Serves the position, scale and rotation boxes. A position change replaces one coordinate and
// reads the other from the item: at (10, 20), setting X to 35 gives (35, 20).
void KNReportEditorControlsWidget::generatedValueChanged(int value)
{
    QString prefix;
    KNReportPageItem* item = senderItem(prefix);
    if (!item)
        return;
    if (prefix == QLatin1String("s"))
        item->setScale(value);
    else if (prefix == QLatin1String("x"))
        item->setPosition(QPoint(value, item->position().y()));
    else if (prefix == QLatin1String("y"))
        item->setPosition(QPoint(item->position().x(), value));
    else if (prefix == QLatin1String("r"))
        item->setRotation(value);
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

// The state comes from the box itself, because the signal's number is a Qt::CheckState, where
// checked is 2.
void KNReportEditorControlsWidget::checkStateChanged(int)
{
    auto* check = qobject_cast<QCheckBox*>(sender());
    QString prefix;
    KNReportPageItem* item = check ? senderItem(prefix) : nullptr;
    if (!item)
        return;
    if (prefix == QLatin1String("HM"))
        item->setHorizontalMirror(check->isChecked());
    else if (prefix == QLatin1String("VM"))
        item->setVerticalMirror(check->isChecked());
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

void KNReportEditorControlsWidget::generatedComboValueChanged(int)
{
    KNTilePackageReportEditor* report = controller();
    auto* combo = qobject_cast<QComboBox*>(sender());
    KNReportPageItem* item = report && combo ? report->pageItem(combo->objectName()) : nullptr;
    if (!item)
        return;
    // No selection means empty content. That is why addItemRows sets index -1 before it connects
    // this slot.
    item->setContent(combo->currentIndex() < 0 ? QString() : combo->currentData().toStringList().value(0));
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}
