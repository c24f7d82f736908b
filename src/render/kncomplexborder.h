#pragma once

#include <QColor>
#include <QMap>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

class KNComplexBorderSide;
class QPainter;

// The side code of "border_left" (1), "border_right" (2), "border_top" (3) or
// "border_bottom" (4), in any case; 0 for any other text.
int complexBorderSide(const QString& key);
// 1 when the key is "content_pixmap" in any case, else 0.
int isContentPixmapKey(const QString& key);
// 1 when the key is "repeat_center" in any case, else 0.
int isRepeatCenterKey(const QString& key);

// A decorative frame of a package around the content of an item list: a fill colour, four
// margins and up to four side pictures repeated along their sides. It paints the frame;
// the caller draws the content at contentOffset.
class KNComplexBorder
{
public:
    enum Side { SIDE_LEFT = 1, SIDE_RIGHT = 2, SIDE_TOP = 3, SIDE_BOTTOM = 4 };

    KNComplexBorder() = default;
    ~KNComplexBorder();
    Q_DISABLE_COPY(KNComplexBorder)

    QString guid() const;
    void setGuid(const QString& guid);

    // Invalid until set: an invalid colour paints no fill.
    QColor fillColor() const;
    void setFillColor(const QColor& color);

    QMargins margins() const;
    // False, logged and the margins kept, for a margin below 0 or past the picture size cap.
    bool setMargins(const QMargins& margins);

    // Takes ownership of the record and stores it under the side code, deleting the side held
    // there before; writes the code into the record and returns it. A null record removes
    // the side.
    KNComplexBorderSide* setSide(int side, KNComplexBorderSide* record);
    KNComplexBorderSide* side(int side) const;
    const QMap<int, KNComplexBorderSide*>& sides() const;

    // The framed picture for content of that size, at the origin.
    QRect frameRect(const QSize& content) const;
    // Where the content's top-left corner goes inside the frame.
    QPoint contentOffset() const;

    // Fills the frame, then paints the left, top, bottom and right sides in that order, so a
    // corner shows the later side. Nothing is clipped. False, logged and nothing painted,
    // when the frame is past the picture size cap.
    bool paint(const QSize& content, QPainter* painter) const;
    // Paints one side into the area with the painter's state kept; nothing for a missing side.
    void paintSide(QPainter* painter, int side, const QRect& area) const;

private:
    QString m_guid;
    QColor m_fillColor;
    QMargins m_margins;
    QMap<int, KNComplexBorderSide*> m_sides;
};
