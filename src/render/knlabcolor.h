#pragma once

class QColor;

// A CIELAB colour (D65 white point), for telling how close two colours look.
class KNLabColor
{
public:
    // From the colour's red, green and blue; alpha is ignored.
    static KNLabColor fromColor(const QColor& color);
    // The CIE76 difference: the Euclidean distance in L, a and b.
    double distance(const KNLabColor& other) const;

    double L = 0.0; // lightness, 0 black to 100 white
    double a = 0.0; // green to red
    double b = 0.0; // blue to yellow
};
