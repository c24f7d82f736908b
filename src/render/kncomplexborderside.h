#pragma once

#include <QVariant>

class QPainter;
class QRect;

// One side of a complex border: a package bitmap's picture repeated along the side.
// The picture is a QPixmap* owned by the package bitmap, never by the side.
class KNComplexBorderSide
{
public:
    enum ContentKind { CONTENT_PIXMAP = 1 };
    enum RepeatMode { REPEAT_CENTER = 1 };

    KNComplexBorderSide() = default;
    KNComplexBorderSide(const QVariant& picture, int contentKind, int repeatMode);

    // Draws as many whole copies of the picture as fit along the area, unscaled and centred
    // as a group along the run; across the run they start at the area's top or left edge and
    // are not clipped. Leaves the painter translated: the caller saves and restores it.
    void paint(QPainter* painter, const QRect& area) const;

    QVariant picture;     // QPixmap*
    int sideCode = 0;     // KNComplexBorder::Side, written when the border takes the side
    int repeatMode = 0;   // RepeatMode
    int contentKind = 0;  // ContentKind
};
