#pragma once

#include <QRect>
#include <QSize>

// Where a picture of the source's size is shown inside the target, relative to the target's
// top-left corner: centred at its own size when it is smaller both ways, otherwise scaled
// down with its proportions to fit and centred.
QRect fitRectCentered(const QRect& source, const QRect& target);

// A size in millimetres in pixels at the resolution, each side truncated.
QSize millimetresToPixels(const QSize& millimetres, int dpi);
