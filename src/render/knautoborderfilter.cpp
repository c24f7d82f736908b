#include "knautoborderfilter.h"

#include "knfastimgrgbaccess.h"
#include "knfilterimage.h"
#include "knutils.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Compared on all four channels, so a background colour that is not fully opaque never
// matches and every pixel counts as shape.
bool isShape(QRgb pixel, QRgb background)
{
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) != background;
}

} // namespace

bool KNAutoBorderFilter::apply(QPixmap& pixmap, const KNAutoBorderSettings& settings) const
{
    QImage source;
    if (!knFilterImage(pixmap, &source, KNUtils::tr("Auto border")))
        return false;
    if (source.isNull())
        return true;
    const int width = source.width();
    const int height = source.height();
    const QRgb background = settings.backgroundColor.rgba();
    // A square reaching past the picture's edge is clipped there, so any wider border
    // paints the same pixels; bounding it keeps x - w from overflowing.
    const int w = qBound(-std::max(width, height), settings.width, std::max(width, height));

    QImage result = source.copy();
    {
        const KNFastImgRGBAccess sourceAccess(&source);
        QPainter painter(&result);
        painter.setPen(QPen(settings.borderColor, 1));
        painter.setBrush(QBrush(settings.borderColor, Qt::SolidPattern));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (isShape(sourceAccess.pixel(x, y), background))
                    painter.drawRect(QRect(x - w, y - w, w, w));
            }
        }
    }
    {
        const KNFastImgRGBAccess sourceAccess(&source);
        KNFastImgRGBAccess resultAccess(&result);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb p = sourceAccess.pixel(x, y);
                if (isShape(p, background))
                    resultAccess.setPixel(x, y, p);
            }
        }
    }
    pixmap = QPixmap::fromImage(result);
    return true;
}
