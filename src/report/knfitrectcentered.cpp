/*
 * Computes where a picture goes inside a target rectangle and turns millimetre sizes into pixels,
 * with no state kept between calls.
 */
#include "knfitrectcentered.h"

QRect fitRectCentered(const QRect& source, const QRect& target)
{
    const int sw = source.width();
    const int sh = source.height();
    const int tw = target.width();
    const int th = target.height();
    if (sw < tw && sh < th)
        return QRect((tw - sw) / 2, (th - sh) / 2, sw, sh);
    // No picture fits in a target of no size.
    if (tw <= 0 || th <= 0)
        return QRect(0, 0, 0, 0);
    // One side is at least the target's here, so f is 1 or more and the picture is not enlarged:
    // 400x200 into 100x100 gives f = 4 and the rectangle (0, 25, 100, 50).
    const float fx = float(sw) / float(tw);
    const float fy = float(sh) / float(th);
    const float f = fy > fx ? fy : fx;
    const float w = float(sw) / f;
    const float h = float(sh) / f;
    return QRect(int((float(tw) - w) / 2.0), int((float(th) - h) / 2.0), int(w), int(h));
}

QSize millimetresToPixels(const QSize& millimetres, int dpi)
{
    // An inch is 25.4 mm, so 210 mm at 96 dpi is 793.7 and becomes 793.
    const double perMillimetre = double(dpi) / 25.4;
    return QSize(int(millimetres.width() * perMillimetre), int(millimetres.height() * perMillimetre));
}
