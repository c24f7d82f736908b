#pragma once

#include "kntileselectionwidget.h"

#include <QMap>

class KNValueStore;
class QSpinBox;

// The tile list of the count dialog: every limited tile row carries its package count and a
// spin box with the count the project asks for.
class KNTileAdjustmentTreeWidget : public KNTileSelectionWidget
{
    Q_OBJECT

public:
    // The row role that keeps the tile's count as the row was decorated.
    static const int ROLE_START_COUNT = 5000;

    // The dialog receives valueChanged(int) of every spin box.
    explicit KNTileAdjustmentTreeWidget(QObject* dialog);
    ~KNTileAdjustmentTreeWidget() override;

    void decorateItem(QTreeWidgetItem* row, int rowKind) override;
    void styleRow(QTreeWidgetItem* row, KNTilePackageTile* tile, int value);
    void restyleRow(QSpinBox* spinBox);
    // Fills counts() with every tile whose value differs from its package count.
    void collectCounts();
    bool hasChanges() const;
    KNValueStore* counts() const;

    // The package count of a tile: its count before the project raised it.
    static int packageCount(KNTilePackageTile* tile);

private:
    void forgetSpinBoxes();

    KNValueStore* m_counts;
    QMap<QSpinBox*, QTreeWidgetItem*> spinRows;
    QObject* dialog;
};
