/*
 * Builds the dialog's widgets from its form and frees the form object.
 */
#include "knexportdialog.h"

#include "ui_knexportdialog.h"

KNExportDialog::KNExportDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNExportDialogClass)
{
    ui->setupUi(this);
}

KNExportDialog::~KNExportDialog()
{
    delete ui;
}
