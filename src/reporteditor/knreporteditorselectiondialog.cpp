/*
 * Shows the report packages of the current tile package in a list and keeps the one confirmed with
 * Ok. The caller runs the dialog and then reads selectedPackage(), which stays null after a
 * cancel.
 */
#include "knreporteditorselectiondialog.h"

#include "ui_knreporteditorselectiondialog.h"

#include "knmessagebox.h"
#include "knmessagemanager.h"
#include "knnewfilewidget.h"
#include "knressourcemanager.h"

#include <QListWidget>

namespace {

// Item data role from which done() reads the package pointer; it must match the role the list was
// filled with.
const int kPackageRole = 3001;

} // namespace

KNReportEditorSelectionDialog::KNReportEditorSelectionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNReportEditorSelectionDialogClass)
{
    ui->setupUi(this);
    setWindowTitle(tr("Select a report template"));
    setWindowIcon(QIcon(QStringLiteral(":/Korvane/xy")));
    newFileWidget = new KNNewFileWidget(this);
    newFileWidget->fillReportList(KNRessourceManager::instance()->tilePackage());
    ui->globalLayout->addWidget(newFileWidget);
    connect(ui->okButton, &QPushButton::released, this, &KNReportEditorSelectionDialog::done);
    connect(ui->cancelButton, &QPushButton::released, this, &QDialog::reject);
}

KNReportEditorSelectionDialog::~KNReportEditorSelectionDialog()
{
    delete ui;
}

KNTilePackage* KNReportEditorSelectionDialog::selectedPackage() const
{
    return m_selectedPackage;
}

// Without a parameter this hides QDialog::done(int) but does not override it, so accept() still
// closes the dialog the usual way.
void KNReportEditorSelectionDialog::done()
{
    const QListWidgetItem* item = newFileWidget->gameListWidget()->currentItem();
    auto* package = item ? static_cast<KNTilePackage*>(KNMessageManager::pointerFromValue(item->data(kPackageRole)))
                         : nullptr;
    if (package) {
        // Set before accept(), so it is there once the dialog reports its result.
        m_selectedPackage = package;
        accept();
        return;
    }
    KNMessageBox::showMessage(KNMessageBox::MB_ICON_ERROR, tr("Unable to continue."), tr("Please select a report first."),
                              KNMessageBox::MB_OK, 0);
}
