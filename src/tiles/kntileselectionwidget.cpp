#include "kntileselectionwidget.h"

KNTileSelectionWidget::KNTileSelectionWidget(QWidget* parent, int optionFlags)
    : QWidget(parent)
    , optionFlags(optionFlags)
{
    setObjectName(QStringLiteral("tile_selection_widget"));
}

void KNTileSelectionWidget::rebuildTree()
{
}
