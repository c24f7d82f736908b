#pragma once

#include <QTreeWidget>

class QMenu;

// The tree of the tile list: fixed narrow columns around the name and the stock, and a
// context menu that its owner may fill.
class KNTileSelectionTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KNTileSelectionTreeWidget(QWidget* parent = nullptr);

    void setupColumns();

Q_SIGNALS:
    // A receiver adds its entries and sets *show to have the menu popped up.
    void prepareMenu(QMenu* menu, QTreeWidgetItem* item, bool* show);

public Q_SLOTS:
    void menuRequested(const QPoint& pos);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
