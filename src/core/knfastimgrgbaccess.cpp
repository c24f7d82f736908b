/*
 * Reaches pixels by address arithmetic on the image's buffer, whose start and line length are
 * taken once in the constructor.
 */
#include "knfastimgrgbaccess.h"

#include <QImage>

struct KNFastImgRGBAccessPrivate
{
    QImage* image;
    uchar* bits;
    int bytesPerLine;
};

KNFastImgRGBAccess::KNFastImgRGBAccess(QImage* image)
    : d(new KNFastImgRGBAccessPrivate{image, image->bits(), int(image->bytesPerLine())})
{
    Q_ASSERT(image->depth() == 32);
}

KNFastImgRGBAccess::~KNFastImgRGBAccess() = default;

QRgb KNFastImgRGBAccess::pixel(int x, int y) const
{
    // With 400 bytes per line, pixel (3, 2) starts at byte 2 * 400 + 4 * 3 = 812.
    return *reinterpret_cast<const QRgb*>(d->bits + qptrdiff(y) * d->bytesPerLine + 4 * x);
}

void KNFastImgRGBAccess::setPixel(int x, int y, QRgb value)
{
    *reinterpret_cast<QRgb*>(d->bits + qptrdiff(y) * d->bytesPerLine + 4 * x) = value;
}
