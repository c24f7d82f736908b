#include "knscaledpicturecache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <cmath>

namespace {

const QPainter::RenderHints kCopyHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
// Two widths by two heights: what edges rounded at every tile give one picture at a zoom.
const int kKeptSizes = 4;

// The copy stands for the scaled picture only where blitting it is the same operation: an
// image or pixmap drawn by the raster engine (an image with unpremultiplied alpha excepted),
// no transformation beyond whole-pixel moves,
// plain blending, the hints the copy was drawn with, and a target that starts inside the
// device (the raster engine steps through the source from where a row starts, so a row cut
// by the device's left edge samples the source a rounding apart). A clip only chooses which
// of the copy's pixels land: what a paint of a part shows is what the whole paint shows there.
bool blitsAlike(QPainter* painter, const QRect& target)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QPaintDevice* device = painter->device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device)
        return false;
    if (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap)
        return false;
    // Blending onto translucent pixels kept unpremultiplied rounds differently per path.
    if (device->devType() == QInternal::Image) {
        const QPixelFormat format = static_cast<const QImage*>(device)->pixelFormat();
        if (format.alphaUsage() == QPixelFormat::UsesAlpha && format.premultiplied() == QPixelFormat::NotPremultiplied)
            return false;
    }
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if ((painter->renderHints() & kCopyHints) != kCopyHints)
        return false;
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    return target.left() + int(transform.dx()) >= 0;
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
    copies.clear();
}

const QImage& KNScaledPictureCache::scaled(const QPixmap& picture, const QSize& size)
{
    // The key changes with every change of the picture's pixels.
    if (sourceKey != picture.cacheKey()) {
        copies.clear();
        sourceKey = picture.cacheKey();
    }
    for (const QImage& copy : std::as_const(copies)) {
        if (copy.size() == size)
            return copy;
    }
    if (copies.size() >= kKeptSizes)
        copies.removeFirst();
    QImage copy(size, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    painter.setRenderHints(kCopyHints);
    painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
    painter.end();
    copies.append(copy);
    return copies.last();
}
