#include "knhexagon.h"

#include <QPainter>

#include <cmath>

KNHexagon::KNHexagon(const QRect& rect)
    : rect(rect)
{
}

void KNHexagon::setCellSize(int a)
{
    int width = static_cast<int>(std::sqrt(3.0) * a);
    if (width % 2 != 0)
        ++width;
    rect = QRect(0, 0, width, 2 * a);
}

QSize KNHexagon::size() const
{
    return rect.size();
}

void KNHexagon::buildPolygon()
{
    const int x = rect.x();
    const int y = rect.y();
    const int q = rect.height() / 4;
    const int s = rect.width() / 2;
    hexPolygon = QPolygon();
    hexPolygon << QPoint(x, y + q - 1) << QPoint(x + s - 1, y) << QPoint(x + 2 * s - 1, y + q - 1)
               << QPoint(x + 2 * s - 1, y + 3 * q) << QPoint(x + s, y + 4 * q - 1) << QPoint(x, y + 3 * q)
               << QPoint(x, y + q - 1);
}

QPolygon KNHexagon::polygon() const
{
    return hexPolygon;
}

bool KNHexagon::containsPoint(const QPoint& point) const
{
    return hexPolygon.containsPoint(point, Qt::OddEvenFill);
}

void KNHexagon::paint(QPainter* painter) const
{
    painter->save();
    QBrush brush = painter->brush();
    brush.setStyle(Qt::SolidPattern);
    painter->setBrush(brush);
    painter->translate(rect.topLeft());
    painter->drawPolygon(hexPolygon);
    painter->restore();
}

void KNHexagon::drawOutline(QPainter* painter) const
{
    const int x = rect.x();
    const int y = rect.y();
    const int q = rect.height() / 4;
    const int s = rect.width() / 2;
    painter->drawLine(x, y + q - 1, x + s - 1, y);
    painter->drawLine(x + s, y, x + 2 * s - 1, y + q - 1);
    // One pixel right of the rectangle: the board's pixel width keeps room for it.
    painter->drawLine(x + rect.width(), y + q, x + rect.width(), y + 3 * q);
}
