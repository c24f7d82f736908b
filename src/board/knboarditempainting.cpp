#include "knboard.h"
#include "knboarditem.h"
#include "knboardpaintsettings.h"
#include "kncurrenttiletarget.h"
#include "knhexagon.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntilepictureunits.h"
#include "knvalueresolver.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QVarLengthArray>

#include <cmath>

namespace {

const int kSquareGrid = 1;
const int kHexagonalGrid = 2;
const int kArrowSide = 16;
const QPainter::RenderHints kPictureHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

bool isSet(int id)
{
    return settings()->value(id).toBool();
}

// Whether the zoom puts a length of the grid on a whole number of pixels.
bool wholePixels(int length, float zoom)
{
    const float zoomed = length * zoom;
    return zoomed == std::floor(zoomed);
}

// Where, in the painter's coordinates, a filled one-pixel-wide rectangle puts exactly the pixels
// of a one-pixel pen stroking that border: the raster engine drawing on an image or pixmap,
// without antialiasing, plain blending and moves by whole pixels only, and away from the
// device's edges, where the stroke is clipped differently. Empty for any other painter.
QRect bordersFillAlike(QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QPaintDevice* device = painter->device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device)
        return QRect();
    if (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap)
        return QRect();
    if (painter->testRenderHint(QPainter::Antialiasing) || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return QRect();
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return QRect();
    return QRect(-int(transform.dx()), -int(transform.dy()), device->width(), device->height());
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
    paint(painter, opacity, KNBoardPaintSettings::current());
}

void KNBoardItem::paint(QPainter* painter, float opacity, const KNBoardPaintSettings& settings)
{
    if (!visible || !settings.isLevelVisible(level()))
        return;
    if (itemKind == ITEM_CELL) {
        painter->save();
        paintCell(painter, settings);
        painter->restore();
    } else if (itemKind == ITEM_TILE) {
        paintTile(painter, opacity, settings);
    }
}

void KNBoardItem::paintCell(QPainter* painter, const KNBoardPaintSettings& settings)
{
    if (!visible || !settings.isLevelVisible(0))
        return;
    paintOutline(painter, settings, settings.gridType);
    paintLabel(painter, settings);
}

void KNBoardItem::paintCells(QPainter* painter, const QList<KNBoardItem*>& cells, const KNBoardPaintSettings& settings)
{
    // A square cell's outline is the border of its rectangle; filling those borders as thin
    // rectangles, all in one call, puts the same pixels where stroking each outline costs
    // many times more. Cells that could come out otherwise keep their outline stroked.
    const QRect fillable = settings.gridType == kSquareGrid && !settings.displayPosition && !settings.displayFill
                                   && settings.isLevelVisible(0)
                               ? bordersFillAlike(painter)
                               : QRect();
    QVarLengthArray<QRect, 256> borders;
    for (KNBoardItem* cell : cells) {
        if (!fillable.isEmpty() && cell->visible) {
            const QRect r = cell->zoomedRect(settings.zoom);
            if (r.width() >= 3 && r.height() >= 3 && fillable.contains(r)) {
                borders.append(QRect(r.left(), r.top(), r.width(), 1));
                borders.append(QRect(r.left(), r.bottom(), r.width(), 1));
                borders.append(QRect(r.left(), r.top() + 1, 1, r.height() - 2));
                borders.append(QRect(r.right(), r.top() + 1, 1, r.height() - 2));
                continue;
            }
        }
        cell->paintCell(painter, settings);
    }
    if (borders.isEmpty())
        return;
    // Cells do not overlap: each pixel is blended once, as by the strokes.
    painter->setPen(Qt::NoPen);
    painter->setBrush(settings.gridColour);
    painter->drawRects(borders.constData(), int(borders.size()));
}

void KNBoardItem::paintOutline(QPainter* painter, const KNBoardPaintSettings& settings, int gridType)
{
    const QRect zoomed = zoomedRect(settings.zoom);
    if (gridType == kSquareGrid) {
        setFramePen(painter, settings.gridColour);
        painter->drawRect(zoomed.adjusted(0, 0, -1, -1));
    } else if (gridType == kHexagonalGrid) {
        setFramePen(painter, settings.gridColour);
        KNHexagon(zoomed).drawOutline(painter);
    }
}

void KNBoardItem::paintLabel(QPainter* painter, const KNBoardPaintSettings& settings)
{
    if (outside || (!settings.displayPosition && !settings.displayFill))
        return;
    QString text;
    if (settings.displayPosition)
        text = QStringLiteral("%1.%2").arg(itemCellPosition.x()).arg(itemCellPosition.y());
    if (settings.displayFill) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::number(levelCodeValue(1));
    }
    painter->setPen(settings.gridNumberColour);
    painter->drawText(zoomedRect(settings.zoom).adjusted(0, 0, -1, -1), Qt::AlignCenter, text);
}

void KNBoardItem::paintSquareOutline(QPainter* painter)
{
    painter->save();
    paintOutline(painter, KNBoardPaintSettings::current(), kSquareGrid);
    painter->restore();
}

void KNBoardItem::paintHexOutline(QPainter* painter)
{
    painter->save();
    paintOutline(painter, KNBoardPaintSettings::current(), kHexagonalGrid);
    painter->restore();
}

void KNBoardItem::paintCellLabel(QPainter* painter)
{
    painter->save();
    paintLabel(painter, KNBoardPaintSettings::current());
    painter->restore();
}

void KNBoardItem::paintTile(QPainter* painter, float opacity)
{
    paintTile(painter, opacity, KNBoardPaintSettings::current());
}

void KNBoardItem::paintTile(QPainter* painter, float opacity, const KNBoardPaintSettings& settings)
{
    if (!itemTile)
        return;
    const float factor = opacity != -1.0f ? opacity : itemTile->alpha() / 100.0f;

    // The cached picture of a free angle is built for the tile's current custom angle.
    KNTilePackageTile* background = itemTile->companionTile();
    itemTile->setCustomAngle(itemFreeAngle);
    if (background)
        background->setCustomAngle(itemFreeAngle);

    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    QPixmap* picture = image ? image->picture() : nullptr;
    if (!picture)
        return;
    const QRect zoomed = zoomedRect(settings.zoom);
    const QRect target = pictureRect(image, settings.zoom);

    // The painter's state (opacity, pen, hints) is handed back as it came, on every path.
    const qreal callerOpacity = painter->opacity();
    const QString secondPass = itemTile->secondRenderingPass();
    const bool inspectedNow = board && board->inspectedItem() == this;
    if (!background && secondPass.isEmpty() && !inspectedNow && !settings.debugTileRect && !settings.destRectOnTop
        && !settings.chainLabel && !settings.addressLabel) {
        // The common case, drawn without saving the whole painter state.
        const QPainter::RenderHints added = kPictureHints & ~painter->renderHints();
        painter->setRenderHints(added);
        painter->setOpacity(factor);
        image->drawPicture(painter, target);
        painter->setOpacity(callerOpacity);
        painter->setRenderHints(added, false);
        return;
    }

    painter->save();
    painter->setRenderHints(kPictureHints);
    if (background) {
        KNTilePackageTileImage* backgroundImage = background->image(itemAngleFlag);
        const QPixmap* backgroundPicture = backgroundImage ? backgroundImage->picture() : nullptr;
        if (backgroundPicture) {
            painter->setOpacity(background->alpha() / 100.0);
            painter->drawPixmap(target, *backgroundPicture, picture->rect());
        }
    }

    painter->setOpacity(factor);
    image->drawPicture(painter, target);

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

    if (settings.debugTileRect) {
        setFramePen(painter, Qt::red);
        painter->drawRect(zoomed);
        painter->drawLine(itemPosition - QPoint(0, 10), itemPosition + QPoint(0, 10));
        painter->drawLine(itemPosition - QPoint(10, 0), itemPosition + QPoint(10, 0));
    }
    if (settings.destRectOnTop) {
        setFramePen(painter, QColor(255, 242, 0));
        painter->drawRect(itemTile->destRect(true).translated(zoomed.topLeft()));
    }
    if (settings.chainLabel || settings.addressLabel) {
        QString text;
        if (settings.chainLabel)
            text = itemChainedTile ? itemChainedTile->name() : QStringLiteral("None");
        if (settings.addressLabel) {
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
    if (inspectedNow) {
        setFramePen(painter, settings.highlightColour);
        painter->drawRect(target);
    }
    painter->restore();
}

void KNBoardItem::paintShadow(QPainter* painter)
{
    paintShadow(painter, KNBoardPaintSettings::current());
}

void KNBoardItem::paintShadow(QPainter* painter, const KNBoardPaintSettings& settings)
{
    if (!itemTile || !settings.isLevelVisible(level()))
        return;
    itemTile->setCustomAngle(itemFreeAngle);
    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    if (!image || !image->shadowPixmap())
        return;
    const QRect area = shadowRect(image, settings.zoom);
    const qreal callerOpacity = painter->opacity();
    const QPainter::RenderHints added = kPictureHints & ~painter->renderHints();
    painter->setRenderHints(added);
    painter->setOpacity(1.0);
    image->drawShadow(painter, area);
    painter->setOpacity(callerOpacity);
    painter->setRenderHints(added, false);
}

QRect KNBoardItem::pictureRect(KNTilePackageTileImage* image, float zoom)
{
    const QRect zoomed = zoomedRect(zoom);
    QSize size = itemTile->rect(itemAngleFlag, true).size();
    const bool hexagonal = itemTile->gridType() == kHexagonalGrid;
    // A square tile at a free angle or a text has no neighbour to meet edge to edge.
    const bool squareCells = itemTile->gridType() == kSquareGrid && itemTile->kind() != KNTilePackageTile::TILE_TEXT
                             && itemAngleFlag != KNTilePackageTile::ANGLE_CUSTOM;
    if (hexagonal || squareCells) {
        // The far edges are scaled like the near ones rather than the size on its own: a
        // neighbour's near edge is then this tile's far edge at every zoom, so no column or
        // row of the board is left between them.
        const QSize unzoomed = itemTile->rect(itemAngleFlag, false).size();
        size = QSize(static_cast<int>((rect.x() + unzoomed.width()) * zoom) - zoomed.x(),
                     static_cast<int>((rect.y() + unzoomed.height()) * zoom) - zoomed.y());
    }
    if (hexagonal) {
        // Where the half cell that odd rows are shifted by, or a quarter row, is no whole
        // number of pixels at the zoom (or not half the width, for an odd width), the slanted
        // sides of neighbours land up to a pixel apart; a pixel more to the right and below
        // makes each picture overlap its neighbours there instead.
        const QSize cell = KNTilePictureUnits::cellSize();
        if (cell.width() % 2 != 0 || !wholePixels(cell.width() / 2, zoom) || !wholePixels(cell.height() / 4, zoom))
            size += QSize(1, 1);
    }
    return QRect(zoomed.topLeft(), size).translated(zoomedOffset(zoom) + image->offset(true));
}

QRect KNBoardItem::shadowRect(KNTilePackageTileImage* image, float zoom)
{
    const int s = itemTile->shadowSize(true);
    return pictureRect(image, zoom).adjusted(-2 * s, -2 * s, 2 * s, 2 * s);
}

QRect KNBoardItem::paintedRect()
{
    const float zoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_ZOOM).toFloat();
    QRect covered = zoomedRect(zoom);
    if (!itemTile)
        return covered;
    itemTile->setCustomAngle(itemFreeAngle);
    KNTilePackageTileImage* image = itemTile->image(itemAngleFlag);
    if (!image)
        return covered;
    covered |= pictureRect(image, zoom);
    if (itemTile->shadow() != 0)
        covered |= shadowRect(image, zoom);
    // Frames are drawn on the rectangles' last pixels; a pixel more on each side keeps any
    // rounding of the smooth drawing inside.
    return covered.adjusted(-1, -1, 1, 1);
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
