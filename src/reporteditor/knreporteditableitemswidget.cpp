/*
 * Lists the pictures embedded in report texts as a tree: a bold row per editor name, a row per
 * icon under it, and a scale and an offset spin box under that. A refresh throws the whole tree
 * away and builds it from the report's current icons. A spin box change travels back through the
 * object name of its control: it finds the icon, updates it, finds the editor whose text holds it,
 * rewrites that text and asks the controls panel for a refresh.
 */
#include "knreporteditableitemswidget.h"

#include "kneditoricon.h"
#include "knimagefragment.h"
#include "knreporteditorcontrolswidget.h"
#include "knreportglobalsettings.h"
#include "knreportrichtext.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"
#include "kntreewidgetoption.h"
#include "ui_knreporteditableitemswidget.h"

#include <QHeaderView>
#include <QMap>
#include <QSpinBox>

namespace {

// The editor whose text holds the icon. An icon names its editor by the editor's guid; projects
// saved by earlier versions name it by the editor's name: then the editor of that name whose
// text holds the icon, since names may repeat.
KNTilePackageEditorContentEditor* iconEditor(KNTilePackageReportEditor* report, const KNEditorIcon* icon)
{
    // The guid is tried first because it is unambiguous; the search by name below is left for
    // icons that match no guid.
    if (KNTilePackageEditorContentEditor* editor = report->contentEditor(icon->editorName()))
        return editor;
    for (KNTilePackageEditorContentEditor* editor : report->contentEditorsOfModel(nullptr)) {
        if (editor->name() == icon->editorName() && showsIcon(editor->value().toString(), icon->name()))
            return editor;
    }
    return nullptr;
}

} // namespace

KNReportEditableItemsWidget::KNReportEditableItemsWidget(KNReportEditorControlsWidget* parent)
    : QWidget(parent)
    , controls(parent)
    , ui(new Ui::KNReportEditableItemsWidgetClass)
{
    ui->setupUi(this);
    QHeaderView* header = ui->treeWidget->header();
    header->hide();
    ui->treeWidget->setColumnCount(2);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
    ui->treeWidget->setColumnWidth(1, report ? report->globalSettings()->itemListSecondColumnWidth() : 150);
    header->setStretchLastSection(false);
}

KNReportEditableItemsWidget::~KNReportEditableItemsWidget()
{
    delete ui;
}

void KNReportEditableItemsWidget::refresh()
{
    refreshEditableItemList();
}

void KNReportEditableItemsWidget::clear()
{
    ui->treeWidget->clearOptions();
}

void KNReportEditableItemsWidget::refreshEditableItemList()
{
    KNTreeWidgetOption* tree = ui->treeWidget;
    // The old rows go first, even without a report, so a refresh after the report is gone leaves
    // an empty tree and a count of 0.
    tree->clearOptions();
    KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
    const QList<KNEditorIcon*> items = report ? report->editableItems(true) : QList<KNEditorIcon*>();
    controls->setEditableItemCount(items.size());

    // QMap keeps the groups in ascending order of the editors' names.
    QMap<QString, QList<KNEditorIcon*>> groups;
    for (KNEditorIcon* icon : items) {
        KNTilePackageEditorContentEditor* editor = iconEditor(report, icon);
        // Icons without an editor are gathered under the empty name, which sorts before the
        // others. Editors with equal display names fall into one group.
        groups[editor ? editor->displayName() : QString()].append(icon);
    }
    // The cast is unchecked and relies on the rows of this tree being KNtreeOptionWidgetItem
    // objects; qobject_cast gives null if the row's control is no spin box.
    auto spinOf = [](QTreeWidgetItem* row) {
        return qobject_cast<QSpinBox*>(static_cast<KNtreeOptionWidgetItem*>(row)->option()->control);
    };
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // New options are added under the current group, so it is reset to put this heading at the
        // top level.
        tree->setCurrentGroup(nullptr);
        QTreeWidgetItem* top = tree->addOption(QStringLiteral("TOP_%1").arg(group.key()), KNTreeOption::OPT_LABEL,
                                               group.key(), QList<QVariant>());
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        int n = 1;
        for (KNEditorIcon* icon : group.value()) {
            // Every item hangs under its group; option names restart in each group, so the
            // spin boxes are taken from the rows just made, never looked up by name.
            tree->setCurrentGroup(top);
            QTreeWidgetItem* row = tree->addOption(QStringLiteral("EDITABLE_%1").arg(n), KNTreeOption::OPT_LABEL,
                                                   icon->fragment() ? icon->fragment()->name() : QString(),
                                                   QList<QVariant>());
            row->setExpanded(true);
            tree->setCurrentGroup(row);
            QSpinBox* scale = spinOf(tree->addOption(QStringLiteral("EDITABLE_SPIN_SCALE_%1").arg(n),
                                                     KNTreeOption::OPT_SPINBOX, tr("Scale"),
                                                     QList<QVariant>{icon->scale(), 10, 600}));
            QSpinBox* offset = spinOf(tree->addOption(QStringLiteral("EDITABLE_SPIN_OFFSET_%1").arg(n),
                                                      KNTreeOption::OPT_SPINBOX, tr("Offset"),
                                                      QList<QVariant>{icon->offset(), 0, 600}));
            // The object name is the link from a spin box to its icon: valueChanged reads the
            // first letter as the property and the part after the colon as the icon's name, so
            // "S:logo" is the scale of "logo".
            scale->setObjectName(QStringLiteral("S:") + icon->name());
            offset->setObjectName(QStringLiteral("O:") + icon->name());
            // Connected after the start values are set, so building the rows does not count as a
            // change by the user.
            connect(scale, &QSpinBox::valueChanged, this, &KNReportEditableItemsWidget::valueChanged);
            connect(offset, &QSpinBox::valueChanged, this, &KNReportEditableItemsWidget::valueChanged);
            ++n;
        }
        tree->setCurrentGroup(nullptr);
        top->setExpanded(true);
    }
}

void KNReportEditableItemsWidget::valueChanged(int value)
{
    KNTilePackageReportEditor* report = KNReportEditorControlsWidget::controller();
    if (!report || !sender())
        return;
    const QString control = sender()->objectName();
    KNEditorIcon* icon = report->findEditorIcon(control.mid(2));
    if (!icon)
        return;
    if (control.startsWith(QLatin1Char('S')))
        icon->setScale(value);
    else if (control.startsWith(QLatin1Char('O')))
        icon->setOffset(value);
    else
        return;
    KNTilePackageEditorContentEditor* editor = iconEditor(report, icon);
    if (!editor)
        return;
    // The editor's text carries the icon's size and spacer; the rest of it stays as written.
    const QString text = editor->value().toString();
    const QString resized = withIconResized(text, icon);
    // The icon already has its new number here; an unchanged text means that nothing needs to be
    // stored or drawn again.
    if (resized == text)
        return;
    editor->setValue(resized);
    // Editors with FLAG_REFRESH_BOARD also have the board cache cleared before the update.
    controls->requestRefresh(editor->flag(KNTilePackageEditorContentEditor::FLAG_REFRESH_BOARD));
}
