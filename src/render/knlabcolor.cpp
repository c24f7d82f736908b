/*
 * Takes a colour's channels to linear light, then to XYZ relative to the white point, then to L, a
 * and b, which distance compares.
 */
#include "knlabcolor.h"

#include <QColor>

#include <cmath>

namespace {

// sRGB channel 0..255 to linear light.
double linear(int channel)
{
    const double v = channel / 255.0;
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}

double labF(double t)
{
    // The two branches meet near 0.2069; the straight one gives 16/116 at zero, so black gets L =
    // 0.
    return t > 0.008856 ? std::pow(t, 0.3333333333333333) : 7.787 * t + 0.13793103448275862;
}

} // namespace

KNLabColor KNLabColor::fromColor(const QColor& color)
{
    const double r = linear(color.red());
    const double g = linear(color.green());
    const double bl = linear(color.blue());
    // Each row's weights sum to about its divisor, so white gives about 1 three times: L = 100, a
    // and b near 0.
    const double fx = labF((0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047);
    const double fy = labF((0.2126 * r + 0.7152 * g + 0.0722 * bl) / 1.0);
    const double fz = labF((0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883);
    KNLabColor lab;
    lab.L = 116.0 * fy - 16.0;
    lab.a = 500.0 * (fx - fy);
    lab.b = 200.0 * (fy - fz);
    return lab;
}

double KNLabColor::distance(const KNLabColor& other) const
{
    const double dL = L - other.L;
    const double da = a - other.a;
    const double db = b - other.b;
    return std::sqrt(dL * dL + da * da + db * db);
}
