#pragma once

#include <QWidget>

class KNTileSelectionWidget;
class KNTilePackageTile;

// A tile list row in a thumbnail display: the tile's picture at a fixed size, its name beside.
class TTileSelectionThumbnailWidget : public QWidget
{
    Q_OBJECT

public:
    TTileSelectionThumbnailWidget(KNTileSelectionWidget* parent, KNTilePackageTile* tile, int size);

    KNTilePackageTile* tile() const;

private:
    KNTilePackageTile* m_tile;
};
