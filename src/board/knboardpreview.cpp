// What the board view paints over its cached picture: the tile in hand and the items
// under investigation.

#include "knboard.h"

#include "knboarditem.h"
#include "knhexagon.h"
#include "knressourcemanager.h"
#include "knscopedsetting.h"
#include "knsettingsmanager.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"

#include <QPainter>

#include <cmath>

namespace {

const int kHexagonalGrid = 2;

} // namespace

// Rebuilds previewItem from scratch at each call. The tile must not be null, which both callers
// test first; a null fits skips the cell check.
void KNBoard::preparePreview(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag, bool* fits)
{
    // The preview item is built in board pixels at zoom 1, like a placed item.
    KNScopedSetting unzoomed(KNSettingsManager::SET_ZOOM, 1.0f);
    float zoom = unzoomed.previous().toFloat();
    if (zoom <= 0.0f)
        zoom = 1.0f;
    // At zoom 1.5 the view point (300, 150) becomes the board point (200, 100).
    QPoint p(int(std::lround(viewPoint.x() / zoom)), int(std::lround(viewPoint.y() / zoom)));
    // Looked up before snapping and used again for the check. With no cell here, applyCellCodes
    // returns false and a board-map tile does not fit.
    KNBoardItem* cell = cellAtPoint(p, false);
    tile->image(angleFlag, -1);
    if (tile->snapGrid())
        p = snapPoint(p, cell);

    delete previewItem;
    previewItem = new KNBoardItem(this, KNBoardItem::ITEM_TILE);
    const QSize s = tile->rect(angleFlag, true).size();
    QRect rect(p, s);
    // A freely rotating tile is centred on the point: a 50 x 30 rectangle at (200, 100) moves to
    // (175, 85).
    if (tile->isFreeRotation())
        rect.translate(-(s.width() / 2), -(s.height() / 2));
    previewItem->setRect(rect);
    previewItem->setTile(tile);
    previewItem->setAngle(angleFlag, tile->customAngle());
    // CODES_CHECK compares codes without merging them, so moving the tile about leaves no marks on
    // the cells.
    if (fits)
        *fits = tile->validationType() != KNTilePackageTile::VALIDATION_BOARD_MAP
                || applyCellCodes(tile, cell, angleFlag, CODES_CHECK);
}

QRect KNBoard::previewRect(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag)
{
    if (!tile)
        return QRect();
    preparePreview(tile, viewPoint, angleFlag, nullptr);
    // The zoom guard ended with preparePreview, so the item is asked at the editor zoom again.
    return previewItem->paintedRect();
}

void KNBoard::paintPreview(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag, QPainter* painter, bool showValidity)
{
    if (!tile)
        return;
    KNSettingsManager* settings = KNSettingsManager::instance();
    bool fits = true;
    preparePreview(tile, viewPoint, angleFlag, &fits);

    previewItem->paint(painter, settings->value(KNSettingsManager::SET_PLACEMENTOPACITY).toFloat());
    if (!showValidity)
        return;
    // The stock rule is the placement's own, so that a valid frame always means a click places.
    KNTilePackageCount* counts = KNRessourceManager::instance()->tileCount();
    const bool stockOk = counts->entry(tile, true)->available() >= tile->tileCountValue();
    // placeTile refuses a locked level as well, so the frame has to take it into account.
    const bool unlocked = !settings->value(KNSettingsManager::levelLockedId(tile->level())).toBool();
    previewItem->paintPlacementFrame(painter, fits && stockOk && unlocked);
}

void KNBoard::paintHighlights(QPainter* painter, const QList<KNBoardItem*>& items)
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const QColor colour = settings->color(KNSettingsManager::SET_WHATTHISCOLOR);
    // Brush, pen and opacity stay set on the painter after the return; a caller that goes on
    // painting must save and restore them.
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->setPen(colour);
    painter->setOpacity(settings->value(KNSettingsManager::SET_WHATTHISOPACITY).toFloat());
    QSize cellSize;
    const bool hexagonal = grid(&cellSize) == kHexagonalGrid;
    for (KNBoardItem* item : items) {
        if (hexagonal) {
            KNHexagon hexagon(item->zoomedRect());
            hexagon.buildPolygon();
            painter->drawPolygon(hexagon.polygon(), Qt::OddEvenFill);
        } else {
            painter->drawRect(item->zoomedRect());
        }
    }
}

void KNBoard::paintItems(QPainter* painter, const QList<KNBoardItem*>& items)
{
    // Later items are painted over earlier ones, so the order of the caller's list decides what is
    // on top.
    for (KNBoardItem* item : items)
        item->paint(painter, -1);
}
