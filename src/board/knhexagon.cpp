#include "knhexagon.h"

#include "kntilepictureunits.h"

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
    buildPolygon(1.0);
}

void KNHexagon::buildPolygon(double scale)
{
    // The columns of the corners lie on edges of the grid of cells (a cell's sides, and the
    // half cell (w / 2) that odd rows are shifted by), each scaled and truncated on its own:
    // neighbouring hexagons built alike share them at any scale and width. The rows come
    // from the scaled height, so that rows whose step is not a whole quarter cell overlap.
    const auto edge = [scale](int t) { return KNTilePictureUnits::scaled(t, scale); };
    const int x = rect.x();
    const int w = rect.width();
    const int half = w / 2;
    const int left = edge(x);
    const int right = edge(x + w) - 1;
    const int topCorner = edge(x + w - half) - 1;
    const int bottomCorner = edge(x + half);
    const int top = edge(rect.y());
    const int q = (edge(rect.y() + rect.height()) - top) / 4;
    hexPolygon = QPolygon();
    hexPolygon << QPoint(left, top + q - 1) << QPoint(topCorner, top) << QPoint(right, top + q - 1)
               << QPoint(right, top + 3 * q) << QPoint(bottomCorner, top + 4 * q - 1) << QPoint(left, top + 3 * q)
               << QPoint(left, top + q - 1);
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
    painter->drawLine(x, y + q - 1, x + (rect.width() - 1) / 2, y);
    painter->drawLine(x + rect.width() / 2, y, x + rect.width() - 1, y + q - 1);
    // One pixel right of the rectangle: the board's pixel width keeps room for it.
    painter->drawLine(x + rect.width(), y + q, x + rect.width(), y + 3 * q);
}
