#include "kntilepicturecanvas.h"

#include <QTransform>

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

} // namespace KNTilePictureCanvas
