#include "knadjustmentdialog.h"

#include "ui_knadjustmentdialog.h"

KNAdjustmentDialog::KNAdjustmentDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::KNAdjustmentDialogClass)
{
    ui->setupUi(this);
    // The panel applies its changes itself; the buttons only close the dialog.
    connect(ui->pushButton, &QPushButton::released, this, &QDialog::accept);
    connect(ui->pushButton_2, &QPushButton::released, this, &QDialog::reject);
}

KNAdjustmentDialog::~KNAdjustmentDialog()
{
    delete ui;
}

KNAdjustmentWidget* KNAdjustmentDialog::adjustmentWidget() const
{
    return ui->widget;
}
