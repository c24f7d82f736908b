#pragma once

#include "knmessagemanager.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class KNTilePackageTile;
class QStandardItemModel;
class QTreeWidgetItem;

namespace Ui {
class KNAdjustmentWidgetClass;
}

// The tile adjustment panel: how the tile in hand is cut from its bitmap, placed, mirrored
// and counted; applies the values to the tile in memory and copies them as [TILE] keys.
class KNAdjustmentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KNAdjustmentWidget(QWidget* parent = nullptr);
    ~KNAdjustmentWidget() override;

    // Shows the tile; null empties and disables the panel.
    void setTile(KNTilePackageTile* tile);
    KNTilePackageTile* tile() const;

public Q_SLOTS:
    void message(KNMessageManager::_Message code, const QVariant& value);
    void updateTile();
    void copyToClipboard();
    void checkBoxStateChanged(int state);
    void exportFinalBitmap();
    void showAssociatedBitmap();
    void spinValueChanged(int value);

private:
    void buildOptions();
    void fillOrientations(KNTilePackageTile* tile);
    void setBitmapRectValues(const QRect& rect);
    void setDestRectValues(const QRect& rect);
    QRect bitmapRectValue() const;
    QRect destRectValue() const;
    int spin(const char* key) const;
    void setSpin(const char* key, int value);
    bool checked(const char* key) const;
    // The count to keep: the tile's own unless the box was changed, since the box stops at 999.
    int countValue() const;
    void exportPicture(bool mask);

    // Null once its package is gone, even before the bus says so.
    QPointer<KNTilePackageTile> currentTile;
    Ui::KNAdjustmentWidgetClass* ui;
    QTreeWidgetItem* nameRow = nullptr;
    QTreeWidgetItem* guidRow = nullptr;
    QTreeWidgetItem* bitmapGuidRow = nullptr;
    QStandardItemModel* orientationModel = nullptr;
    int shownCount = 0;
};
