/*
 * Lists the template models of the report package and hands back the one picked. The constructor
 * stores each model's pointer in its row, and selectedModel turns the current row's value back
 * into that pointer. The dialog frees none of the models, so a result is valid just as long as the
 * model itself.
 */
#include "knmodelselectiondialog.h"

#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "kntemplatemodel.h"
#include "kntilepackage.h"
#include "kntilepackagereporteditor.h"
#include "ui_knmodelselectiondialog.h"

namespace {

const int kModelRole = 3001;

} // namespace

KNModelSelectionDialog::KNModelSelectionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNModelSelectionDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Select a model"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/Model")));
    // Without a report editor the list stays empty, and OK can then do no more than warn.
    if (KNTilePackageReportEditor* report = KNRessourceManager::instance()->tilePackage()->reportEditor()) {
        for (KNTemplateModel* model : report->templateModels()) {
            auto* item = new QListWidgetItem(model->name(), ui->modelListWidget);
            item->setData(kModelRole, KNMessageManager::pointerValue(model));
        }
    }
    // Highlighted only: the answer is the current item, which the user still has to pick.
    if (ui->modelListWidget->count() > 0)
        ui->modelListWidget->item(0)->setSelected(true);
    connect(ui->okButton, &QPushButton::released, this, &KNModelSelectionDialog::ok);
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
    connect(ui->modelListWidget, &QListWidget::itemDoubleClicked, this, &KNModelSelectionDialog::itemDoubleClicked);
}

KNModelSelectionDialog::~KNModelSelectionDialog()
{
    delete ui;
}

KNTemplateModel* KNModelSelectionDialog::selectedModel() const
{
    const QListWidgetItem* item = ui->modelListWidget->currentItem();
    if (!item)
        return nullptr;
    return static_cast<KNTemplateModel*>(KNMessageManager::pointerFromValue(item->data(kModelRole)));
}

void KNModelSelectionDialog::ok()
{
    // Without a current row the dialog stays open after the warning.
    if (selectedModel()) {
        accept();
        return;
    }
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_WARNING, tr("No model selected!"), tr("Please select a model."),
                              KNMessageBox::MB_OK, 0);
}

// The click has already made the row current, so selectedModel finds it without the check that ok
// makes.
void KNModelSelectionDialog::itemDoubleClicked(QListWidgetItem* item)
{
    Q_UNUSED(item)
    accept();
}
