// The rows of the report panel's "Page" tab: one per content editor of the current page.

#include "knreporteditableitemswidget.h"
#include "knreporteditorblocgeneratorwidget.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporteditorcustomeditorwidget.h"
#include "knreporteditordbtextcomposerwidget.h"
#include "knreportdatabase.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knsettingsmanager.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"

#include <QComboBox>
#include <QIcon>
#include <QSpinBox>
#include <QToolButton>

namespace {

using Editor = KNTilePackageEditorContentEditor;

// What the pointer refers to depends on the row: the composer or generator widget in their rows,
// the editor itself in colour rows. Readers must know the kind of row before they cast. Combo box
// rows keep their editor through setValue instead.
const int kObjectRole = 3001;

void setBold(QTreeWidgetItem* row)
{
    QFont font = row->font(0);
    font.setBold(true);
    row->setFont(0, font);
}

} // namespace

// Rebuilds the whole tab: first the editors' rows, then the generated items and text fragments
// that hang under them, and at the end one update message. Without a report the tab stays empty
// and nothing is sent.
void KNReportEditorControlsWidget::refreshPageOptions()
{
    optionTree->clearOptions();
    // These maps point to rows that went with clearOptions. They are emptied before the early
    // return below, so no stale row stays reachable when there is no report.
    generatorRows.clear();
    textFragmentRows.clear();
    // Has to happen before refreshGeneratedItems, which deletes whatever rows itemRows still lists
    // and would otherwise delete them a second time.
    itemRows.clear();
    highlightedItem = nullptr;
    editableItems->clear();
    setEditableItemCount(0);
    KNTilePackageReportEditor* report = controller();
    if (!report)
        return;
    // The controller binds its special editors again at its next rendering.
    report->setItemListBorderEditor(nullptr);
    report->setItemListSizeEditor(nullptr);
    report->setBackgroundPictureEditor(nullptr);
    report->setLayoutListEditor(nullptr);
    report->setLanguageSelectEditor(nullptr);
    optionTree->setColumnWidth(1, report->globalSettings()->itemListSecondColumnWidth());

    KNTemplateModel* model = report->currentInstance() ? report->currentInstance()->model() : nullptr;
    // Becomes the option key of the editor rows. It runs on through both passes and all
    // categories, so no two editors share a key.
    int number = 1;
    // The rows of the first pass by editor guid. The value is null for an editor that got no row.
    QMap<QString, QTreeWidgetItem*> rows;
    const QList<QPair<QString, QString>> categories = report->categories(true);
    // The first pass adds editors without a parent, the second those with one. A child may belong
    // to an earlier category than its parent, so the parents' rows must all exist before children
    // are attached.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < categories.size(); ++k) {
            QList<Editor*> editors;
            for (Editor* editor : report->contentEditorsInCategory(categories.at(k).first, true, model)) {
                // True in pass 0 for editors without a parent and in pass 1 for those with one, so
                // an editor is handled in just one pass.
                if ((editor->parentEditor() == nullptr) == (pass == 0))
                    editors << editor;
            }
            // A category gets no heading if it has no parentless editors.
            if (editors.isEmpty())
                continue;
            QTreeWidgetItem* categoryRow = nullptr;
            if (pass == 0) {
                if (categories.at(k).first.isEmpty()) {
                    optionTree->setCurrentGroup(nullptr);
                } else {
                    categoryRow = optionTree->addOption(QStringLiteral("CAT_%1").arg(k + 1), KNTreeOption::OPT_GROUP,
                                                        categories.at(k).second, QList<QVariant>());
                    setBold(categoryRow);
                }
            }
            for (Editor* editor : editors) {
                if (pass == 1) {
                    // Only children of top editors are shown; a child of a child is not.
                    auto parent = rows.constFind(editor->parentEditor()->guid());
                    if (parent == rows.constEnd())
                        continue;
                    // The parent's row can be null here, when the parent got none; the child is
                    // then added without a group.
                    optionTree->setCurrentGroup(parent.value());
                }
                QTreeWidgetItem* row = addEditorRow(editor, number);
                if (row)
                    ++number;
                // Null is stored on purpose: children of an editor without a row still pass the
                // lookup above and are shown.
                if (pass == 0)
                    rows.insert(editor->guid(), row);
                if (row && editor->flag(Editor::FLAG_ITEM_TREE_BOLD))
                    setBold(row);
                if (pass == 1 && rows.value(editor->parentEditor()->guid()))
                    rows.value(editor->parentEditor()->guid())->setExpanded(true);
            }
            if (categoryRow)
                categoryRow->setExpanded(true);
        }
    }
    // Sorting stays enabled while the generated item and fragment rows are added below.
    optionTree->setSortingEnabled(true);
    optionTree->sortItems(0, Qt::AscendingOrder);
    editableItems->refreshEditableItemList();
    // This and the next call depend on generatorRows and textFragmentRows, which addEditorRow has
    // filled by now.
    refreshGeneratedItems();
    refreshAllTextFragments();
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

// Picks the row's control from the editor's kind. The internal type is tested first and decides
// before the general type is looked at. When no case fits, null is returned; the caller then keeps
// the number for the next editor.
QTreeWidgetItem* KNReportEditorControlsWidget::addEditorRow(Editor* editor, int number)
{
    const QString key = QString::number(number);
    const QString label = editor->displayName();
    QTreeWidgetItem* row = nullptr;
    if (editor->internalType() == Editor::editor_internal_tiles_list
        || editor->internalType() == Editor::editor_type_board_margins) {
        // These editors get a plain label here, with no control connected to it.
        row = optionTree->addOption(key, KNTreeOption::OPT_LABEL, label, QList<QVariant>());
    } else if (editor->internalType() == Editor::editor_type_db_text_composer) {
        auto* composer = new KNReportEditorDBTextComposerWidget(editor, this);
        row = optionTree->addOption(key, KNTreeOption::OPT_WIDGET, label, QVariant::fromValue<QWidget*>(composer));
        row->setData(0, kObjectRole, KNMessageManager::pointerValue(composer));
        // Registers the row for refreshTextFragments, which hangs the composer's chosen texts
        // below it.
        textFragmentRows.insert(editor, row);
    } else if (editor->internalType() == Editor::editor_type_bloc_generator) {
        auto* generator = new KNReportEditorBlocGeneratorWidget(editor, this);
        row = optionTree->addOption(key, KNTreeOption::OPT_WIDGET, label, QVariant::fromValue<QWidget*>(generator));
        // Registers the row for refreshGeneratedItems: only items whose generator is in this map
        // are shown.
        generatorRows.insert(editor, row);
        row->setData(0, kObjectRole, KNMessageManager::pointerValue(generator));
        setBold(row);
        row->setIcon(0, QIcon(QStringLiteral(":/Korvane/Options")));
    } else if (editor->type() == Editor::color_picker) {
        row = optionTree->addOption(key, KNTreeOption::OPT_COLOR, label, QVariant(uint(editor->color().rgba())));
        row->setData(0, kObjectRole, KNMessageManager::pointerValue(editor));
    } else if (editor->type() == Editor::spinbox) {
        row = optionTree->addOption(key, KNTreeOption::OPT_SPINBOX, label, QList<QVariant>());
        auto* spin = qobject_cast<QSpinBox*>(static_cast<KNtreeOptionWidgetItem*>(row)->option()->control);
        // Range and value are set before the signal is connected, so preparing the box does not
        // store a value or request a rendering.
        editor->setupSpinBox(spin);
        // spinValueChanged finds the editor in the report by this guid.
        spin->setObjectName(editor->guid());
        connect(spin, &QSpinBox::valueChanged, this, &KNReportEditorControlsWidget::spinValueChanged);
    } else if (editor->type() == Editor::combobox) {
        row = optionTree->addOption(key, KNTreeOption::OPT_COMBOBOX, label, QList<QVariant>());
        auto* option = static_cast<KNtreeOptionWidgetItem*>(row);
        auto* combo = qobject_cast<QComboBox*>(option->option()->control);
        // Named after the row's key and not the guid: currentIndexChanged finds the row by this
        // name and reads the editor's pointer from the row under the same key.
        combo->setObjectName(key);
        combo->clear();
        editor->fillComboBox(combo);
        option->setValue(key, KNMessageManager::pointerValue(editor));
        // A stored value that no entry offers gives index -1. The box then shows no selection and
        // the editor keeps its value.
        combo->setCurrentIndex(combo->findData(editor->storedValue()));
        // Connected only now: showing the stored entry changes nothing.
        connect(combo, &QComboBox::currentIndexChanged, this, &KNReportEditorControlsWidget::currentIndexChanged);
    } else if (editor->type() == Editor::text_editor || editor->type() == Editor::concatenator) {
        row = optionTree->addOption(key, KNTreeOption::OPT_WIDGET, label,
                                    QVariant::fromValue<QWidget*>(new KNReportEditorCustomEditorWidget(this, editor)));
    }
    return row;
}

void KNReportEditorControlsWidget::spinValueChanged(int value)
{
    KNTilePackageReportEditor* report = controller();
    Editor* editor = report && sender() ? report->contentEditor(sender()->objectName()) : nullptr;
    if (!editor)
        return;
    // The number is stored as text, so 12 becomes "12".
    editor->setValue(QStringLiteral("%1").arg(value));
    // The fragments are posted before the rendering is requested. The flag then decides whether
    // the board cache is cleared as well.
    postForceRefreshFragments(editor->forceRefreshFragments());
    requestRefresh(editor->flag(Editor::FLAG_REFRESH_BOARD));
}

void KNReportEditorControlsWidget::currentIndexChanged(int)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    KNtreeOptionWidgetItem* row = combo ? optionTree->findOption(combo->objectName()) : nullptr;
    auto* editor = row ? static_cast<Editor*>(KNMessageManager::pointerFromValue(row->value(combo->objectName())))
                       : nullptr;
    if (!editor)
        return;
    // Stores the entry's complete data, unlike the content boxes of generated items, which take
    // only the first string.
    editor->setValue(combo->currentData());
    postForceRefreshFragments(editor->forceRefreshFragments());
    requestRefresh(editor->flag(Editor::FLAG_REFRESH_BOARD));
}

void KNReportEditorControlsWidget::colorChanged(QString key, QColor color)
{
    KNtreeOptionWidgetItem* row = optionTree->findOption(key);
    // The cast is right only for a colour row's key. Composer and generator rows hold a widget
    // under the same role.
    auto* editor = row ? static_cast<Editor*>(KNMessageManager::pointerFromValue(row->data(0, kObjectRole))) : nullptr;
    if (!editor)
        return;
    editor->setColor(color);
    postForceRefreshFragments(editor->forceRefreshFragments());
    // A colour renders at once, whatever the auto-refresh switch says.
    sendNow(KNMessageManager::MSG_REPORT_UPDATE);
}

void KNReportEditorControlsWidget::refreshAllTextFragments()
{
    const QList<Editor*> editors = textFragmentRows.keys();
    for (Editor* editor : editors)
        refreshTextFragments(editor);
}

// Replaces the fragment rows below a composer's row with one eraser button per text the database
// knows. Old rows go first, so they also disappear when the list is empty or no database is found.
void KNReportEditorControlsWidget::refreshTextFragments(Editor* editor)
{
    QTreeWidgetItem* row = textFragmentRows.value(editor, nullptr);
    if (!row)
        return;
    // Only the fragment rows go: child editors may hang under the composer too.
    const QString prefix = editor->guid() + QLatin1Char('|');
    // Counts down because takeChild moves the later children up by one.
    for (int i = row->childCount() - 1; i >= 0; --i) {
        auto* child = static_cast<KNtreeOptionWidgetItem*>(row->child(i));
        if (child->option()->kind == KNTreeOption::OPT_TOOLBUTTON_CENTERED && child->option()->optionKey.startsWith(prefix))
            delete row->takeChild(i);
    }
    const QStringList fragments = editor->value().toStringList();
    // A list holding one empty string counts as no fragments.
    if (fragments == QStringList{QString()})
        return;
    KNTilePackageReportEditor* report = controller();
    KNReportDatabase* database = report ? report->textDatabase(editor->source(), false) : nullptr;
    if (!database)
        return;
    optionTree->setCurrentGroup(row);
    const QString language = KNSettingsManager::instance()->language(false);
    for (int i = 0; i < fragments.size(); ++i) {
        const QStringList entry = database->value(fragments.at(i), language).toStringList();
        // Fragments without a two-part entry are skipped, but positions still count them: if the
        // second of three is unknown, the labels begin with "1. " and "3. " and the keys end in 0
        // and 2.
        if (entry.size() != 2)
            continue;
        // The position keeps the keys distinct when the same fragment was added twice, and tells
        // removeTextFromDBEditor which of them to remove.
        const QString key = prefix + fragments.at(i) + QLatin1Char('|') + QString::number(i);
        optionTree->addOption(key, KNTreeOption::OPT_TOOLBUTTON_CENTERED,
                              QStringLiteral("%1. ").arg(i + 1) + entry.first(), QList<QVariant>());
        QToolButton* eraser = optionTree->toolButton(key);
        eraser->setIcon(QIcon(QStringLiteral(":/Korvane/Eraser")));
        eraser->setObjectName(key);
        connect(eraser, &QToolButton::released, this, &KNReportEditorControlsWidget::removeTextFromDBEditor);
    }
    // Ends the grouping, so that options added later do not land under this composer.
    optionTree->setCurrentGroup(nullptr);
    row->setExpanded(true);
}

void KNReportEditorControlsWidget::removeTextFromDBEditor()
{
    if (!sender())
        return;
    // Names and keys come from packages and may hold "|": the editor is the composer whose name
    // starts the row's name, and the fragment must still stand at the position ending it.
    const QString key = sender()->objectName();
    // The last bar is the one before the position, as digits contain none. For guid "G", fragment
    // "a|b" and position 2 the key is "G|a|b|2": last is 5, and the three characters after the
    // prefix "G|" give "a|b".
    const int last = key.lastIndexOf(QLatin1Char('|'));
    bool isNumber = false;
    const int index = key.mid(last + 1).toInt(&isNumber);
    if (last < 0 || !isNumber)
        return;
    // More than one guid can fit the start of the key: "G" and "G|a" both match "G|a|b|2". The
    // comparison with the editor's list settles which one is meant.
    for (auto it = textFragmentRows.cbegin(); it != textFragmentRows.cend(); ++it) {
        Editor* editor = it.key();
        const QString prefix = editor->guid() + QLatin1Char('|');
        if (!key.startsWith(prefix))
            continue;
        QStringList fragments = editor->value().toStringList();
        // Also covers a list that changed after the button was made: if the position is out of
        // range or holds another fragment, nothing is removed.
        if (index < 0 || index >= fragments.size() || fragments.at(index) != key.mid(prefix.size(), last - prefix.size()))
            continue;
        // Removes by position, so another copy of the same fragment stays.
        fragments.removeAt(index);
        editor->setValue(fragments);
        // The remaining buttons need new keys: once the first of three is removed, the second
        // fragment's position changes from 1 to 0.
        refreshTextFragments(editor);
        // Goes through postMessage, so unlike a colour change it waits while auto-refresh is off.
        postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
        return;
    }
}
