#include "knpreviewtilewidget.h"

KNPreviewTileWidget::KNPreviewTileWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("preview_widget"));
}
