#include "knwatsthisdlg.h"

#include "knboarditem.h"
#include "kntilepackagetile.h"

KNWatsThisDlg::KNWatsThisDlg(KNBoardWidgetViewport* view)
    : QDialog(nullptr)
    , view(view)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
    setFixedSize(660, 240);
    setWindowTitle(tr("Inspector"));
}

void KNWatsThisDlg::setItems(KNBoardItem* cell, const QList<KNBoardItem*>& items)
{
    this->cell = cell;
    this->items = items;
    textItemList.clear();
    for (KNBoardItem* item : items) {
        if (item->tile() && item->tile()->kind() == KNTilePackageTile::TILE_TEXT)
            textItemList << item;
    }
}

QList<KNBoardItem*> KNWatsThisDlg::textItems() const
{
    return textItemList;
}

void KNWatsThisDlg::removeItem(KNBoardItem* item)
{
    items.removeAll(item);
    textItemList.removeAll(item);
}
