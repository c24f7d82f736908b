/*
 * Paints a shape as an outline or, from a width of 2 on, as a filled band. Both edges of the band
 * go into one path, so a single drawPath() call strokes and fills them. The setters only store
 * values, which the next paint() reads.
 */
#include "kntilepackagedrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A shape number outside 1 to 3 adds nothing, so the path stays empty.
void addShape(QPainterPath& path, int shape, const QRectF& rect, const QSize& radii)
{
    switch (shape) {
    case 1: path.addRoundedRect(rect, radii.width(), radii.height(), Qt::AbsoluteSize); break;
    case 2: path.addRect(rect); break;
    case 3: path.addEllipse(rect); break;
    default: break;
    }
}

} // namespace

void KNTilePackageDrawing::paint(QPainter* painter, const QRect& rect) const
{
    QPen pen(m_penColour, 1);
    // A cosmetic pen keeps its one pixel width under any scaling of the painter.
    pen.setCosmetic(true);
    painter->setPen(pen);

    QPainterPath path;
    addShape(path, m_shape, rect, m_radii);
    if (m_width < 2) {
        painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    } else {
        // Width and margins both move the inner edge inwards: in a 100 x 100 rect, width 10 and
        // margins of 5 give an inner rect of 70 x 70 at 15, 15.
        const QRect inner = rect.adjusted(m_width, m_width, -m_width, -m_width)
                                .adjusted(m_margins.left(), m_margins.top(), -m_margins.right(), -m_margins.bottom());
        addShape(path, m_shape, inner, m_radii);
        painter->setBrush(QBrush(m_fillColour, Qt::SolidPattern));
    }
    // Odd-even filling leaves the inner shape empty: only the band between both is painted.
    path.setFillRule(Qt::OddEvenFill);
    painter->drawPath(path);
}

void KNTilePackageDrawing::paintInto(QPaintDevice* picture) const
{
    QPainter painter(picture);
    // The right and bottom lines are stroked at x + width and y + height, so a 100 pixel picture
    // needs a 99 pixel rect to keep them on its last pixels.
    paint(&painter, QRect(0, 0, picture->width(), picture->height()).adjusted(0, 0, -1, -1));
}

int KNTilePackageDrawing::shape() const
{
    return m_shape;
}

void KNTilePackageDrawing::setShape(int shape)
{
    m_shape = shape;
}

int KNTilePackageDrawing::width() const
{
    return m_width;
}

void KNTilePackageDrawing::setWidth(int width)
{
    m_width = width;
}

QColor KNTilePackageDrawing::fillColour() const
{
    return m_fillColour;
}

void KNTilePackageDrawing::setFillColour(const QColor& colour)
{
    m_fillColour = colour;
}

QColor KNTilePackageDrawing::penColour() const
{
    return m_penColour;
}

void KNTilePackageDrawing::setPenColour(const QColor& colour)
{
    m_penColour = colour;
}

QString KNTilePackageDrawing::guid() const
{
    return m_guid;
}

void KNTilePackageDrawing::setGuid(const QString& guid)
{
    m_guid = guid;
}

QSize KNTilePackageDrawing::radii() const
{
    return m_radii;
}

void KNTilePackageDrawing::setRadii(const QSize& radii)
{
    m_radii = radii;
}

QMargins KNTilePackageDrawing::margins() const
{
    return m_margins;
}

void KNTilePackageDrawing::setMargins(const QMargins& margins)
{
    m_margins = margins;
}
