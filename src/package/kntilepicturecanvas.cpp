#include "kntilepicturecanvas.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cstring>
#include <vector>

namespace KNTilePictureCanvas {

namespace {

// Pixmaps of the screens we run on are 32 bits deep.
const QImage::Format kOpaqueFormat = QImage::Format_RGB32;
const QImage::Format kAlphaFormat = QImage::Format_ARGB32_Premultiplied;

bool hasTransparentPixel(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

// A turn's ground, kept per thread: a fresh full-size picture per turn costs more in new
// memory than the turn itself. A ground larger than this is not kept.
const qsizetype kKeptGroundBytes = 64 * 1024 * 1024;
thread_local std::vector<quint32> turnGround;

// The picture turned into the thread's ground, exactly as QImage::transformed turns it by
// painting, before it settles; false where transformed would not paint (null pictures,
// other formats, right angles, which it turns by moving pixels).
bool turnOnGround(const QImage& picture, int degrees, QImage* turned)
{
    const QImage::Format format = picture.format();
    if (format != kOpaqueFormat && format != kAlphaFormat)
        return false;
    if (picture.devicePixelRatio() != 1)
        return false;
    const QTransform turn = QImage::trueMatrix(QTransform().rotate(degrees), picture.width(), picture.height());
    if (turn.type() <= QTransform::TxScale || (turn.type() <= QTransform::TxRotate && turn.m11() == 0 && turn.m22() == 0))
        return false;
    const QRect bounds =
        turn.map(QPolygonF(QRectF(0, 0, picture.width(), picture.height()))).boundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return false;
    const size_t pixels = size_t(bounds.width()) * size_t(bounds.height());
    if (turnGround.size() < pixels)
        turnGround.resize(pixels);
    std::memset(turnGround.data(), 0, pixels * sizeof(quint32));
    *turned = QImage(reinterpret_cast<uchar*>(turnGround.data()), bounds.width(), bounds.height(),
                     bounds.width() * int(sizeof(quint32)), kAlphaFormat);
    QPainter painter(turned);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(turn);
    painter.drawImage(QPoint(0, 0), picture);
    return true;
}

void releaseLargeGround()
{
    if (turnGround.capacity() * sizeof(quint32) > size_t(kKeptGroundBytes))
        std::vector<quint32>().swap(turnGround);
}

} // namespace

QImage filled(const QSize& size, const QColor& colour)
{
    QImage picture(size, colour.alpha() != 255 ? kAlphaFormat : kOpaqueFormat);
    if (!picture.isNull())
        picture.fill(colour);
    return picture;
}

QImage settled(const QImage& picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return picture.format() == kOpaqueFormat || picture.isNull() ? picture : picture.convertToFormat(kOpaqueFormat);
    const QImage premultiplied = picture.convertToFormat(kAlphaFormat);
    return hasTransparentPixel(premultiplied) ? premultiplied : premultiplied.convertToFormat(kOpaqueFormat);
}

void cut(QImage& picture, const QImage& bits)
{
    picture = picture.convertToFormat(kAlphaFormat);
    const int width = qMin(picture.width(), bits.width());
    const int height = qMin(picture.height(), bits.height());
    for (int y = 0; y < height; ++y) {
        const uchar* mask = bits.constScanLine(y);
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (mask[x >> 3] & (1 << (x & 7)))
                line[x] = 0;
        }
    }
    picture = settled(picture);
}

QImage turned(const QImage& picture, int degrees)
{
    if (picture.isNull())
        return QImage();
    const QTransform turn = QTransform().rotate(degrees);
    // As a pixmap, a turn that moves nothing gives the picture back untouched.
    if (turn.type() <= QTransform::TxTranslate)
        return picture;
    return settled(picture.transformed(turn, Qt::SmoothTransformation));
}

QImage turnedPart(const QImage& picture, int degrees, const QRect& area)
{
    QImage ground;
    if (turnOnGround(picture, degrees, &ground) && hasTransparentPixel(ground)) {
        QImage part = ground.copy(area);
        part.setDotsPerMeterX(picture.dotsPerMeterX());
        part.setDotsPerMeterY(picture.dotsPerMeterY());
        ground = QImage();
        releaseLargeGround();
        return part;
    }
    ground = QImage();
    releaseLargeGround();
    // Right angles and opaque results: the plain way.
    const QImage whole = turned(picture, degrees);
    if (whole.format() == kAlphaFormat)
        return whole.copy(area);
    QImage part = filled(area.size(), Qt::transparent);
    if (!part.isNull() && !whole.isNull()) {
        QPainter painter(&part);
        const QRect drawn(0, 0, whole.width(), whole.height());
        painter.drawImage(drawn, whole, drawn.translated(area.topLeft()));
    }
    return part;
}

} // namespace KNTilePictureCanvas
