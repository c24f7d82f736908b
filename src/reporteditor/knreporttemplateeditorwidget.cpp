/*
 * Keeps a combo box of template configurations and a drag-and-drop list of bloc tokens in step
 * with the report template of the current package. User edits go from the widgets into the
 * template, and postUpdate() then asks for the report to be refreshed. In the other direction,
 * messages from KNMessageManager reload the combo and the list. The ready flag separates the two
 * directions: while it is false, a change of the combo's index is display only and is not applied
 * to the template.
 */
#include "knreporttemplateeditorwidget.h"

#include "ui_knreporttemplateeditorwidget.h"

#include "knmessagebox.h"
#include "knreporteditorcontrolswidget.h"
#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagereporteditor.h"

#include <QListWidget>

KNReportTemplateEditorWidget::KNReportTemplateEditorWidget(KNReportEditorControlsWidget* controls)
    : QWidget(nullptr)
    , controls(controls)
    , ui(new Ui::KNReportTemplateEditorWidgetClass)
{
    ui->setupUi(this);
    ui->filterListWidget->setDragEnabled(true);
    ui->filterListWidget->setDragDropMode(QAbstractItemView::InternalMove);
    ui->restoreDefaultConfiguration->setFixedSize(32, 32);
    ui->restoreDefaultConfiguration->setIcon(QIcon(QStringLiteral(":/Korvane/Redo")));
    ui->restoreDefaultConfiguration->setToolTip(tr("Restore default configuration"));
    ready = true;
    connect(ui->restoreDefaultConfiguration, &QToolButton::released, this,
            &KNReportTemplateEditorWidget::restoreDefaultConfiguration);
    connect(ui->templateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KNReportTemplateEditorWidget::configurationChanged);
    // The model emits rowsMoved after the move is done, so blocOrder() already reads the new
    // order. Clearing the list or appending rows does not emit it, so refreshBlocList() never
    // writes back to the template.
    connect(ui->filterListWidget->model(), &QAbstractItemModel::rowsMoved, this,
            &KNReportTemplateEditorWidget::itemDropped);
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNReportTemplateEditorWidget::message);
}

KNReportTemplateEditorWidget::~KNReportTemplateEditorWidget()
{
    delete ui;
}

KNReportTemplate* KNReportTemplateEditorWidget::currentTemplate()
{
    // Looked up on each call, so that no pointer outlives a change of package. The result is null
    // without a package or a report editor, and the callers check for that.
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* controller = package ? package->reportEditor() : nullptr;
    return controller ? controller->reportTemplate() : nullptr;
}

QStringList KNReportTemplateEditorWidget::blocOrder() const
{
    QStringList order;
    // The token is read rather than the row's text, which is translated or an entry's display
    // name. Repeated page breaks come back as repeated tokens.
    for (int row = 0; row < ui->filterListWidget->count(); ++row)
        order.append(ui->filterListWidget->item(row)->data(TOKEN_ROLE).toString());
    return order;
}

void KNReportTemplateEditorWidget::postUpdate()
{
    // The controls pointer is used unchecked: it must be valid for as long as the user can edit
    // here.
    controls->postMessage(KNMessageManager::MSG_REPORT_UPDATE, QVariant());
}

void KNReportTemplateEditorWidget::itemDropped(const QModelIndex&, int, int, const QModelIndex&, int)
{
    // The whole order is read back from the rows, so the indexes passed by the signal are not
    // needed: dragging B to the top of A, B, C stores B, A, C.
    if (KNReportTemplate* reportTemplate = currentTemplate())
        reportTemplate->setOrder(blocOrder());
    postUpdate();
}

void KNReportTemplateEditorWidget::configurationChanged(int)
{
    if (!ready)
        return;
    // The cast relies on the combo holding KNTemplateConfiguration pointers, as
    // fillConfigurations() stores them.
    auto* configuration =
        static_cast<KNTemplateConfiguration*>(KNMessageManager::pointerFromValue(ui->templateCombo->currentData()));
    KNReportTemplate* reportTemplate = currentTemplate();
    if (!configuration || !reportTemplate)
        return;
    // The bloc list is not rebuilt here but in message(), when MSG_REPORT_TEMPLATE_CHANGED
    // arrives.
    reportTemplate->applyConfiguration(configuration);
    postUpdate();
}

void KNReportTemplateEditorWidget::restoreDefaultConfiguration()
{
    const int answer = KNMessageBox::showMessage(KNMessageBox::MB_ICON_QUESTION, tr("Are you sure ?"),
                                                 tr("Do you want to restore the default template ?"),
                                                 KNMessageBox::MB_YES | KNMessageBox::MB_NO, 0);
    // Closing the question without an answer keeps the user's order as well.
    if (answer != KNMessageBox::MB_YES)
        return;
    if (KNReportTemplate* reportTemplate = currentTemplate())
        reportTemplate->restoreDefaultConfiguration();
    selectCurrentConfiguration();
    postUpdate();
    refreshBlocList();
}

void KNReportTemplateEditorWidget::showProject()
{
    // Showing the project's own configuration must not apply it again: that would rebuild
    // the bloc order the project stored.
    ready = false;
    fillConfigurations();
    // This must follow fillConfigurations(), because it searches the items made there.
    selectCurrentConfiguration();
    refreshBlocList();
    ready = true;
}

void KNReportTemplateEditorWidget::message(KNMessageManager::_Message id, QVariant)
{
    switch (id) {
    case KNMessageManager::MSG_PROJECT_OPENED:
        showProject();
        break;
    case KNMessageManager::MSG_REPORT_TEMPLATE_CHANGED:
        // A changed template reloads the rows alone; the combo keeps its items and its selection.
        refreshBlocList();
        break;
    default:
        break;
    }
}

void KNReportTemplateEditorWidget::fillConfigurations()
{
    KNReportTemplate* reportTemplate = currentTemplate();
    if (!reportTemplate)
        return;
    // The earlier value is put back instead of true, because showProject() calls this with ready
    // already false and still has to select the configuration. Both clear() and the first
    // addItem() can change the current index.
    const bool wasReady = ready;
    ready = false;
    ui->templateCombo->clear();
    for (KNTemplateConfiguration* configuration : reportTemplate->configurations())
        ui->templateCombo->addItem(configuration->name(), KNMessageManager::pointerValue(configuration));
    ready = wasReady;
}

void KNReportTemplateEditorWidget::selectCurrentConfiguration()
{
    KNReportTemplate* reportTemplate = currentTemplate();
    KNTemplateConfiguration* current = reportTemplate ? reportTemplate->currentConfiguration() : nullptr;
    if (!current)
        return;
    for (int index = 0; index < ui->templateCombo->count(); ++index) {
        // Compared by pointer, so configurations with equal names are not mixed up. Without a
        // match the combo keeps its selection.
        if (KNMessageManager::pointerFromValue(ui->templateCombo->itemData(index)) == current) {
            ui->templateCombo->setCurrentIndex(index);
            return;
        }
    }
}

void KNReportTemplateEditorWidget::refreshBlocList()
{
    QListWidget* list = ui->filterListWidget;
    // Cleared before the template is checked, so that the rows of an earlier template do not stay
    // behind when there is none.
    list->clear();
    KNReportTemplate* reportTemplate = currentTemplate();
    if (!reportTemplate)
        return;
    const QIcon movable(QStringLiteral(":/Korvane/Resize_24"));
    const QIcon fixed(QStringLiteral(":/Korvane/lock_closed_32"));
    for (const QString& token : reportTemplate->order()) {
        // Passing the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(list);
        item->setData(TOKEN_ROLE, token);
        item->setIcon(movable);
        // A page break is not looked up as an entry and keeps its drag flag.
        if (token == KNReportTemplate::PAGE_BREAK) {
            item->setText(tr("Page Break"));
            item->setForeground(QBrush(Qt::red));
            continue;
        }
        // A token naming no entry (an older project's order) stays a movable row under its own text.
        const KNTemplateEntry* entry = reportTemplate->entry(token);
        item->setText(entry ? entry->name() : token);
        if (entry && !entry->isMovable()) {
            item->setIcon(fixed);
            // Only the drag flag goes: the row cannot be picked up, but it can still be selected.
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        }
    }
}
