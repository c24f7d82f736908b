#pragma once

#include <QPolygon>
#include <QRect>
#include <QSize>

class QPainter;

// Geometry of one pointy-top hexagonal cell inside its bounding rectangle.
class KNHexagon
{
public:
    explicit KNHexagon(const QRect& rect = QRect());

    // Makes the rectangle (0, 0, W, H) of a cell whose side is a: W = sqrt(3) * a cut to an
    // integer and made even, H = 2a.
    void setCellSize(int a);
    QSize size() const;

    void buildPolygon();
    // The polygon of the cell whose rectangle at scale 1 is the rectangle, in pixels at the
    // scale (a tile's cells in its picture).
    void buildPolygon(double scale);
    QPolygon polygon() const;
    bool containsPoint(const QPoint& point) const;

    // Fills the polygon, built at (0, 0), at the rectangle's place with the painter's brush made solid.
    void paint(QPainter* painter) const;
    // Draws three of the six edges, so that neighbouring cells never draw a shared edge twice.
    void drawOutline(QPainter* painter) const;

private:
    QRect rect;
    QPolygon hexPolygon;
};
