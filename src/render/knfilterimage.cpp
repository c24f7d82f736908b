/*
 * Turns a pixmap into the 32-bit image that pixel filters work on, checking its size before the
 * copy and reporting a failed copy after it.
 */
#include "knfilterimage.h"

#include "knlogger.h"
#include "knutils.h"

#include <QImage>
#include <QPixmap>

bool knFilterImage(const QPixmap& pixmap, QImage* image, const QString& filter)
{
    const int width = pixmap.width();
    const int height = pixmap.height();
    // The filters hold two or three full copies of a picture at once.
    if (!KNUtils::checkPictureSize(pixmap.size(), KNUtils::tr("%1: the picture").arg(filter)))
        return false;
    *image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // A null pixmap converts to a null image too, which is no memory failure, so the result is
    // true.
    if (image->isNull() && !pixmap.isNull())
        return KNLogger().error(KNUtils::tr("%1 failed: no memory for a %2 x %3 picture.")
                                    .arg(filter)
                                    .arg(width)
                                    .arg(height),
                                false);
    return true;
}
