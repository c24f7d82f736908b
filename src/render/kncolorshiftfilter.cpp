/*
 * Recolours the pixels of a pixmap that lie near a reference colour. The setters only store
 * parameters; apply converts the reference to Lab once, then measures each pixel against it and
 * writes the shifted ones back into an image that finally replaces the pixmap.
 */
#include "kncolorshiftfilter.h"

#include "knfastimgrgbaccess.h"
#include "knfilterimage.h"
#include "knlabcolor.h"
#include "knutils.h"

#include <QImage>
#include <QPixmap>

void KNColorShiftFilter::setDistance(int value)
{
    distance = value;
}

void KNColorShiftFilter::setReference(const QColor& value)
{
    reference = value;
}

// A shift past 255 either way already saturates every channel; bounding it keeps the sums
// from overflowing on whatever number a package writes.
void KNColorShiftFilter::setShift(int red, int green, int blue)
{
    redShift = qBound(-255, red, 255);
    greenShift = qBound(-255, green, 255);
    blueShift = qBound(-255, blue, 255);
}

bool KNColorShiftFilter::apply(QPixmap& pixmap) const
{
    const KNLabColor target = KNLabColor::fromColor(reference);
    QImage image;
    if (!knFilterImage(pixmap, &image, KNUtils::tr("Colour shift")))
        return false;
    const double limit = distance;
    {
        KNFastImgRGBAccess access(&image);
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QRgb p = access.pixel(x, y);
                const KNLabColor lab = KNLabColor::fromColor(QColor(qRed(p), qGreen(p), qBlue(p)));
                // A difference equal to the limit still counts as close; a negative distance
                // leaves the whole picture unchanged.
                if (lab.distance(target) > limit)
                    continue;
                // Channels saturate instead of wrapping: red 200 shifted by 100 gives 255, and 30
                // shifted by -50 gives 0. Alpha passes through.
                access.setPixel(x, y,
                                qRgba(qBound(0, qRed(p) + redShift, 255), qBound(0, qGreen(p) + greenShift, 255),
                                      qBound(0, qBlue(p) + blueShift, 255), qAlpha(p)));
            }
        }
    }
    pixmap = QPixmap::fromImage(image);
    return true;
}
