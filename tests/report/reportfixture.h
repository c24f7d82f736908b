#pragma once

#include <QColor>
#include <QPixmap>

const QColor kRed(220, 30, 30);

// A picture of one colour, as a package bitmap would be.
inline QPixmap solid(const QSize& size, const QColor& color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}
