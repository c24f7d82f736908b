#include "knboarditem.h"

#include "knsettingsmanager.h"
#include "knvisibilitycode.h"

KNBoardItem::KNBoardItem(KNBoard* board, int kind)
    : board(board)
    , itemKind(kind)
{
}

KNBoardItem::~KNBoardItem()
{
    qDeleteAll(levelCodes);
}

int KNBoardItem::kind() const
{
    return itemKind;
}

KNTilePackageTile* KNBoardItem::tile() const
{
    return itemTile;
}

void KNBoardItem::setTile(KNTilePackageTile* tile)
{
    itemTile = tile;
}

KNTilePackageTile* KNBoardItem::chainedTile() const
{
    return itemChainedTile;
}

void KNBoardItem::setChainedTile(KNTilePackageTile* tile)
{
    itemChainedTile = tile;
}

KNBoardItem* KNBoardItem::cell() const
{
    return itemCell;
}

QPoint KNBoardItem::position() const
{
    return itemPosition;
}

QPoint KNBoardItem::cellPosition() const
{
    return itemCellPosition;
}

void KNBoardItem::setCellPosition(const QPoint& position)
{
    itemCellPosition = position;
}

void KNBoardItem::setRect(const QRect& rect)
{
    this->rect = rect;
}

bool KNBoardItem::isOutside() const
{
    return outside;
}

void KNBoardItem::setOutside(bool outside)
{
    this->outside = outside;
}

void KNBoardItem::setVisible(bool visible)
{
    this->visible = visible;
}

int KNBoardItem::freeAngle() const
{
    return itemFreeAngle;
}

int KNBoardItem::zOrder() const
{
    return itemZOrder;
}

void KNBoardItem::setZOrder(int zOrder)
{
    itemZOrder = zOrder;
}

int KNBoardItem::angleFlag() const
{
    return itemAngleFlag;
}

void KNBoardItem::setAngle(int angleFlag, int freeAngle)
{
    itemAngleFlag = angleFlag;
    itemFreeAngle = freeAngle;
}

QRect KNBoardItem::zoomedRect() const
{
    const float zoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_ZOOM).toFloat();
    return QRect(static_cast<int>(rect.x() * zoom), static_cast<int>(rect.y() * zoom),
                 static_cast<int>(rect.width() * zoom), static_cast<int>(rect.height() * zoom));
}

KNVisibilityCode* KNBoardItem::levelCode(int level, bool create)
{
    KNVisibilityCode* record = levelCodes.value(level, nullptr);
    if (!record && create) {
        record = new KNVisibilityCode;
        levelCodes.insert(level, record);
    }
    return record;
}

int KNBoardItem::levelCodeValue(int level) const
{
    const KNVisibilityCode* record = levelCodes.value(level, nullptr);
    return record ? record->code() : 0;
}
