#include "knfilterimage.h"

#include "knlogger.h"

#include <QImage>
#include <QPixmap>

namespace {

// The filters hold two or three full copies of a picture at once; past these sizes a
// picture is a broken or hostile package, not a tile.
const int kMaximumFilterSide = 16384;
const qint64 kMaximumFilterPixels = qint64(64) * 1024 * 1024;

} // namespace

bool knFilterImage(const QPixmap& pixmap, QImage* image, const QString& filter)
{
    const int width = pixmap.width();
    const int height = pixmap.height();
    if (width > kMaximumFilterSide || height > kMaximumFilterSide
        || qint64(width) * height > kMaximumFilterPixels) {
        return KNLogger().error(QStringLiteral("%1 refused: the picture is too large (%2 x %3 pixels, at most %4 "
                                               "per side and %5 in all).")
                                    .arg(filter)
                                    .arg(width)
                                    .arg(height)
                                    .arg(kMaximumFilterSide)
                                    .arg(kMaximumFilterPixels),
                                false);
    }
    *image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image->isNull() && !pixmap.isNull())
        return KNLogger().error(QStringLiteral("%1 failed: no memory for a %2 x %3 picture.")
                                    .arg(filter)
                                    .arg(width)
                                    .arg(height),
                                false);
    return true;
}
