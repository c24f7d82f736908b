#pragma once

#include <QWidget>

class KNTilePackageTile;

// The tile adjustment panel. For now it only keeps the tile it is asked to show.
class KNAdjustmentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNAdjustmentWidget(QWidget* parent = nullptr);

    void setTile(KNTilePackageTile* tile);
    KNTilePackageTile* tile() const;

private:
    KNTilePackageTile* currentTile = nullptr;
};
