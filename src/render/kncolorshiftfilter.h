#pragma once

#include <QColor>

class QPixmap;

// Moves the red, green and blue of every pixel whose colour is close to a reference
// colour (CIE76 difference in CIELAB) by fixed amounts.
class KNColorShiftFilter
{
public:
    void setDistance(int distance);
    void setReference(const QColor& reference);
    void setShift(int red, int green, int blue);

    // Filters the pixmap in place; false, logged and the pixmap untouched, when the
    // picture is too large to filter.
    bool apply(QPixmap& pixmap) const;

private:
    int distance = 10; // the largest difference that still counts as close
    QColor reference;  // invalid reads as black
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
};
