#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class KNTileSelectionWidget;
class KNTilePackageTile;

// A tile list row in a thumbnail display: the tile's picture at a fixed size, its name beside.
class TTileSelectionThumbnailWidget : public QWidget
{
    Q_OBJECT

public:
    TTileSelectionThumbnailWidget(KNTileSelectionWidget* parent, KNTilePackageTile* tile, int size);

    // Null once the tile's package is gone.
    KNTilePackageTile* tile() const;

private:
    QPointer<KNTilePackageTile> m_tile;
    // Shared rather than pointed at: the package frees or rebuilds the tile's picture (a
    // package change, an adjusted tile) before the list hears of it.
    QPixmap picture;
};
