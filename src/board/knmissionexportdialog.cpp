/*
 * Builds the mission export widgets from the form and deletes the form object at the end.
 */
#include "knmissionexportdialog.h"

#include "ui_knmissionexportdialog.h"

KNMissionExportDialog::KNMissionExportDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNMissionExportDialogClass)
{
    ui->setupUi(this);
}

KNMissionExportDialog::~KNMissionExportDialog()
{
    delete ui;
}
