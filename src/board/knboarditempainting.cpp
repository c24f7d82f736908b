#include "knboard.h"
#include "knboarditem.h"
#include "kncurrenttiletarget.h"
#include "knhexagon.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "knvalueresolver.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {

const int kSquareGrid = 1;
const int kHexagonalGrid = 2;
const int kArrowSide = 16;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

bool isSet(int id)
{
    return settings()->value(id).toBool();
}

bool levelVisible(int level)
{
    return isSet(KNSettingsManager::levelVisibleId(level));
}

int currentGridType()
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->gridType() : 0;
}

// Frames are outlines only, whatever brush the caller left on the painter.
void setFramePen(QPainter* painter, const QColor& colour)
{
    painter->setPen(colour);
    painter->setBrush(Qt::NoBrush);
}

// The arrow turned about its centre within a picture of its own size.
QPixmap turnedArrow(int degrees)
{
    const QPixmap arrow(QStringLiteral(":/Korvane/Arrow"));
    if (arrow.isNull() || degrees == 0)
        return arrow;
    QPixmap turned(arrow.size());
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(arrow.width() / 2.0, arrow.height() / 2.0);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    painter.drawPixmap(0, 0, arrow);
    return turned;
}

} // namespace

void KNBoardItem::paint(QPainter* painter, float opacity)
{
    if (!visible || !levelVisible(level()))
        return;
    if (itemKind == ITEM_CELL) {
        const int grid = currentGridType();
        if (grid == kSquareGrid)
            paintSquareOutline(painter);
        else if (grid == kHexagonalGrid)
            paintHexOutline(painter);
        paintCellLabel(painter);
    } else if (itemKind == ITEM_TILE) {
        paintTile(painter, opacity);
    }
}

void KNBoardItem::paintSquareOutline(QPainter* painter)
{
    painter->save();
    setFramePen(painter, settings()->color(KNSettingsManager::SET_COLORGRID));
    painter->drawRect(zoomedRect().adjusted(0, 0, -1, -1));
    painter->restore();
}

void KNBoardItem::paintHexOutline(QPainter* painter)
{
    painter->save();
    setFramePen(painter, settings()->color(KNSettingsManager::SET_COLORGRID));
    KNHexagon(zoomedRect()).drawOutline(painter);
    painter->restore();
}

void KNBoardItem::paintCellLabel(QPainter* painter)
{
    if (outside)
        return;
    QString text;
    if (isSet(KNSettingsManager::SET_DISPLAYTILEPOSITION))
        text = QStringLiteral("%1.%2").arg(itemCellPosition.x()).arg(itemCellPosition.y());
    if (isSet(KNSettingsManager::SET_DISPLAYFILLINFORMATION)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::number(levelCodeValue(1));
    }
    if (text.isEmpty())
        return;
    painter->save();
    painter->setPen(settings()->color(KNSettingsManager::SET_COLORGRIDNUMBER));
    painter->drawText(zoomedRect().adjusted(0, 0, -1, -1), Qt::AlignCenter, text);
    painter->restore();
}

void KNBoardItem::paintTile(QPainter* painter, float opacity)
{
    if (!itemTile)
        return;
    const float factor = opacity != -1.0f ? opacity : itemTile->alpha() / 100.0f;

    // The painter's state (opacity, pen, hints) is handed back as it came, on every path.
    const qreal callerOpacity = painter->opacity();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    // The cached picture of a free angle is built for the tile's current custom angle.
    KNTilePackageTile* background = itemTile->companionTile();
    itemTile->setCustomAngle(itemFreeAngle);
    if (background)
        background->setCustomAngle(itemFreeAngle);

    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    QPixmap* picture = image ? image->picture() : nullptr;
    if (!picture) {
        painter->restore();
        return;
    }
    const QRect zoomed = zoomedRect();
    const QRect target = QRect(zoomed.topLeft(), itemTile->rect(itemAngleFlag, true).size())
                             .translated(offset(false, true) + image->offset(true));

    if (background) {
        KNTilePackageTileImage* backgroundImage = background->image(itemAngleFlag);
        const QPixmap* backgroundPicture = backgroundImage ? backgroundImage->picture() : nullptr;
        if (backgroundPicture) {
            painter->setOpacity(background->alpha() / 100.0);
            painter->drawPixmap(target, *backgroundPicture, picture->rect());
        }
    }

    painter->setOpacity(factor);
    painter->drawPixmap(target, *picture);

    const QString secondPass = itemTile->secondRenderingPass();
    if (!secondPass.isEmpty()) {
        const QString reference = KNValueResolver(itemTile->package()).resolveString(secondPass, QVariant());
        if (!reference.isEmpty()) {
            KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
            KNTilePackageBitmap* bitmap = nullptr;
            if (package) {
                // The current-tile variables of the pass's composition describe this tile;
                // cleared afterwards so that no later composition reads it.
                KNCurrentTileTarget* current = package->currentTileTarget();
                current->setTile(itemTile);
                current->setSize(picture->size());
                bitmap = package->resolveBitmap(reference, true, nullptr);
                current->setTile(nullptr);
                current->setSize(QSize());
            }
            if (!bitmap || !bitmap->pixmap()) {
                painter->restore();
                return;
            }
            painter->drawPixmap(target, *bitmap->pixmap());
        }
    }

    if (isSet(KNSettingsManager::SET_DEBUGDRAWTILERECT)) {
        setFramePen(painter, Qt::red);
        painter->drawRect(zoomed);
        painter->drawLine(itemPosition - QPoint(0, 10), itemPosition + QPoint(0, 10));
        painter->drawLine(itemPosition - QPoint(10, 0), itemPosition + QPoint(10, 0));
    }
    if (isSet(KNSettingsManager::SET_DESTRECTONTOP)) {
        setFramePen(painter, QColor(255, 242, 0));
        painter->drawRect(itemTile->destRect(true).translated(zoomed.topLeft()));
    }
    const bool chainLabel = isSet(KNSettingsManager::SET_DEBUGDRAWTAILNAME);
    const bool addressLabel = isSet(KNSettingsManager::SET_DEBUGDRAWPTR);
    if (chainLabel || addressLabel) {
        QString text;
        if (chainLabel)
            text = itemChainedTile ? itemChainedTile->name() : QStringLiteral("None");
        if (addressLabel) {
            if (!text.isEmpty())
                text += QStringLiteral("\r\n");
            text += QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(itemTile), 16);
        }
        QFont font(QStringLiteral("Arial"), 14);
        font.setBold(true);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        QRect box(0, 0, metrics.horizontalAdvance(text), metrics.height());
        box.moveCenter(itemPosition);
        painter->fillRect(box, Qt::white);
        painter->setPen(Qt::black);
        painter->drawText(box, Qt::AlignCenter, text);
    }

    painter->setOpacity(callerOpacity);
    if (board && board->inspectedItem() == this) {
        setFramePen(painter, settings()->color(KNSettingsManager::SET_WHATTHISHIGHLIGHTCOLOR));
        painter->drawRect(target);
    }
    painter->restore();
}

void KNBoardItem::paintShadow(QPainter* painter)
{
    if (!itemTile || !levelVisible(level()))
        return;
    itemTile->setCustomAngle(itemFreeAngle);
    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    QPixmap* shadow = image ? image->shadowPixmap() : nullptr;
    if (!shadow)
        return;
    const int s = itemTile->shadowSize(true);
    const QRect area = QRect(zoomedRect().topLeft() - QPoint(2 * s, 2 * s),
                             itemTile->rect(itemAngleFlag, true).size() + QSize(4 * s, 4 * s))
                           .translated(offset(false, true) + image->offset(true));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(1.0);
    painter->drawPixmap(area, *shadow);
    painter->restore();
}

void KNBoardItem::paintPlacementFrame(QPainter* painter, bool valid)
{
    if (!itemTile)
        return;
    itemTile->setCustomAngle(itemFreeAngle);
    const QPoint origin = zoomedRect().topLeft();
    painter->save();
    if (isSet(KNSettingsManager::SET_DRAWINFORECT)) {
        const QRect frame = itemTile->trimmedRect(itemAngleFlag, true).translated(origin).adjusted(0, 0, -1, -1);
        int colour = KNSettingsManager::SET_PLACEMENTVALIDCOLOR;
        if (itemTile->validationType() == KNTilePackageTile::VALIDATION_PER_PIXEL)
            colour = KNSettingsManager::SET_PERPIXELRECTCOLOR;
        else if (itemTile->validationType() != KNTilePackageTile::VALIDATION_NONE && !valid)
            colour = KNSettingsManager::SET_PLACEMENTINVALIDCOLOR;
        setFramePen(painter, settings()->color(colour));
        painter->drawRect(frame);
    }
    if (isSet(KNSettingsManager::SET_DRAWORIENTATIONARROW)) {
        const QPixmap arrow = turnedArrow(KNTilePackageTile::angleDegrees(itemAngleFlag));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(origin, QSize(kArrowSide, kArrowSide)), arrow, arrow.rect());
    }
    painter->restore();
}

void KNBoardItem::paintTileImage(QPainter* painter)
{
    if (!itemTile)
        return;
    itemTile->setCustomAngle(itemFreeAngle);
    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    const QPixmap* picture = image ? image->picture() : nullptr;
    if (!picture)
        return;
    const QRect target(image->offset(true), itemTile->rect(itemAngleFlag, true).size());
    painter->drawPixmap(target, *picture);
}

void KNBoardItem::fitToTileImage()
{
    if (!itemTile)
        return;
    itemTile->setCustomAngle(itemFreeAngle);
    const KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    if (!image)
        return;
    const QSize size(image->pixelWidth(), image->pixelHeight());
    const QPoint half(size.width() / 2, size.height() / 2);
    if (isSet(KNSettingsManager::SET_KEEPCENTERTEXTEDIT)) {
        rect = QRect(itemPosition - half, size);
    } else {
        rect = QRect(rect.topLeft(), size);
        itemPosition = rect.topLeft() + half;
    }
}
