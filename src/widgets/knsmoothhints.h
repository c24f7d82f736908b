#pragma once

#include <QPainter>

// The render hints under which the shared widgets draw their pictures.
inline void knSetSmoothHints(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering
                           | QPainter::VerticalSubpixelPositioning | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
}
