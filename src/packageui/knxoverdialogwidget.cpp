/*
 * Lays out an add-on row as a spin box from 0 to 999 and keeps the package pointer, so the dialog
 * can read both back.
 */
#include "knxoverdialogwidget.h"

#include <QHBoxLayout>
#include <QSpinBox>

KNXOverDialogWidget::KNXOverDialogWidget(KNTilePackageInformation* package)
    : package(package)
{
    auto* layout = new QHBoxLayout(this);
    QMargins margins = layout->contentsMargins();
    margins.setTop(3);
    margins.setBottom(3);
    layout->setContentsMargins(margins);
    spinBox = new QSpinBox(this);
    spinBox->setRange(0, 999);
    layout->addWidget(spinBox);
}

KNXOverDialogWidget::~KNXOverDialogWidget() = default;
