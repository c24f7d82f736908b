#include "knadjustmentwidget.h"

KNAdjustmentWidget::KNAdjustmentWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("adjustment_widget"));
    setEnabled(false);
}

void KNAdjustmentWidget::setTile(KNTilePackageTile* tile)
{
    currentTile = tile;
    setEnabled(tile != nullptr);
}

KNTilePackageTile* KNAdjustmentWidget::tile() const
{
    return currentTile;
}
