#pragma once

#include <QWidget>

// The tile list of the item list dock. For now an empty panel; the tile tree comes with
// the tile selection.
class KNTileSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNTileSelectionWidget(QWidget* parent = nullptr, int optionFlags = 0);

    // Fills the list from the current package.
    void rebuildTree();

private:
    int optionFlags;
};
