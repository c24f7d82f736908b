#include "knscaledpicturecache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <cmath>

namespace {

const QPainter::RenderHints kCopyHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;

// The copy stands for the scaled picture only where blitting it is the same operation: an
// image or pixmap drawn by the raster engine, no transformation beyond whole-pixel moves,
// plain blending, the hints the copy was drawn with, and rows of the target that start at
// its left edge (the raster engine steps through the source from where a row starts, so a
// row cut at its left would sample the source a rounding apart).
bool blitsAlike(QPainter* painter, const QRect& target)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QPaintDevice* device = painter->device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device)
        return false;
    if (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if ((painter->renderHints() & kCopyHints) != kCopyHints)
        return false;
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    const QPoint move(int(transform.dx()), int(transform.dy()));
    QRect rows(0, 0, device->width(), device->height());
    if (painter->hasClipping()) {
        const QRegion clip = painter->clipRegion();
        if (clip.rectCount() > 1)
            return false;
        rows &= clip.boundingRect().translated(move);
    }
    return target.translated(move).left() >= rows.left();
}

} // namespace

void KNScaledPictureCache::draw(QPainter* painter, const QRect& target, const QPixmap& picture)
{
    if (target.size() == picture.size() || target.isEmpty() || !blitsAlike(painter, target)) {
        painter->drawPixmap(target, picture);
        return;
    }
    painter->drawImage(target.topLeft(), scaled(picture, target.size()));
}

void KNScaledPictureCache::clear()
{
    sourceKey = 0;
    copy = QImage();
}

const QImage& KNScaledPictureCache::scaled(const QPixmap& picture, const QSize& size)
{
    // The key changes with every change of the picture's pixels.
    if (copy.size() == size && sourceKey == picture.cacheKey())
        return copy;
    copy = QImage(size, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    painter.setRenderHints(kCopyHints);
    painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
    painter.end();
    sourceKey = picture.cacheKey();
    return copy;
}
