#include "knadjustmentdialog.h"

#include "knadjustmentwidget.h"

#include <QVBoxLayout>

KNAdjustmentDialog::KNAdjustmentDialog(QWidget* parent)
    : QDialog(parent)
    , widget(new KNAdjustmentWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(widget);
}

KNAdjustmentWidget* KNAdjustmentDialog::adjustmentWidget() const
{
    return widget;
}
