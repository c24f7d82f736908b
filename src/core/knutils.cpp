#include "knutils.h"

QRect KNUtils::fitRect(const QRect& source, const QRect& target)
{
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return QRect();
    const float kx = float(source.width()) / float(target.width());
    const float ky = float(source.height()) / float(target.height());
    const float d = ky > kx ? ky : kx;
    const float w = float(source.width()) / d;
    const float h = float(source.height()) / d;
    return QRect(int((float(target.width()) - w) / 2), int((float(target.height()) - h) / 2), int(w), int(h));
}
