#pragma once

#include <QWidget>

// The preview of the tile in hand. For now an empty panel.
class KNPreviewTileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNPreviewTileWidget(QWidget* parent = nullptr);
};
