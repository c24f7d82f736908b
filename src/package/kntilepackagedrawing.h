#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPaintDevice;

// A "[drawing]" record: a shape outlined with the pen colour and, from a width of 2 on, a
// band of that width (less the margins) inside it filled with the fill colour.
class KNTilePackageDrawing
{
public:
    void paint(QPainter* painter, const QRect& rect) const;
    void paintInto(QPaintDevice* picture) const;

    // 0 none, 1 rounded rectangle, 2 rectangle, 3 ellipse.
    int shape() const;
    void setShape(int shape);
    int width() const;
    void setWidth(int width);
    QColor fillColour() const;
    void setFillColour(const QColor& colour);
    QColor penColour() const;
    void setPenColour(const QColor& colour);
    QString guid() const;
    void setGuid(const QString& guid);
    // Corner radii of the rounded rectangle, in pixels.
    QSize radii() const;
    void setRadii(const QSize& radii);
    QMargins margins() const;
    void setMargins(const QMargins& margins);

private:
    int m_shape = 0;
    // A drawing without a width key draws only its outline.
    int m_width = 0;
    QColor m_fillColour;
    QColor m_penColour;
    QString m_guid;
    QSize m_radii;
    QMargins m_margins;
};
