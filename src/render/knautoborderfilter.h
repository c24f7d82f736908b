#pragma once

#include <QColor>

class QPixmap;

// The parameters of one auto-border run.
struct KNAutoBorderSettings
{
    int width = 3;                                // border width in pixels
    QColor borderColor = QColor(255, 255, 255, 255);
    QColor backgroundColor = QColor(0, 0, 0, 255); // pixels of this colour are background
};

// Paints a border in the pen colour over the background next to a picture's shape: each
// shape pixel gets a square reaching `width` pixels up and to its left, then the shape's
// own pixels are put back on top.
class KNAutoBorderFilter
{
public:
    KNAutoBorderFilter() = default;

    // Filters the pixmap in place; false, logged and the pixmap untouched, when the
    // picture is too large to filter.
    bool apply(QPixmap& pixmap, const KNAutoBorderSettings& settings) const;
};
