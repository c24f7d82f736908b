/*
 * Tiles one border side with its picture, stepping down the left and right sides and across the
 * top and bottom ones. The constructor leaves sideCode at 0, so the border must set it before
 * paint is called. Anything paint cannot draw makes it return before it touches the painter.
 */
#include "kncomplexborderside.h"

#include "kncomplexborder.h"
#include "knlogger.h"
#include "knutils.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

KNComplexBorderSide::KNComplexBorderSide(const QVariant& picture, int contentKind, int repeatMode)
    : picture(picture)
    , repeatMode(repeatMode)
    , contentKind(contentKind)
{
}

void KNComplexBorderSide::paint(QPainter* painter, const QRect& area) const
{
    if (!painter || contentKind != CONTENT_PIXMAP || repeatMode != REPEAT_CENTER)
        return;
    // A variant that holds some other type gives null here, and the side stays empty.
    const QPixmap* pixmap = picture.value<QPixmap*>();
    if (!pixmap)
        return;
    const bool vertical = sideCode == KNComplexBorder::SIDE_LEFT || sideCode == KNComplexBorder::SIDE_RIGHT;
    if (!vertical && sideCode != KNComplexBorder::SIDE_TOP && sideCode != KNComplexBorder::SIDE_BOTTOM)
        return;

    const int run = vertical ? area.height() : area.width();
    const int step = vertical ? pixmap->height() : pixmap->width();
    // An empty picture would repeat forever; a side longer than any picture we draw on would
    // take a copy per pixel for nothing.
    if (step <= 0 || run < step)
        return;
    if (run > KNUtils::maximumPictureSide) {
        KNLogger().error(QCoreApplication::translate("KNComplexBorder", "Complex border side %1 is too long (%2 pixels, at most %3).")
                             .arg(sideCode)
                             .arg(run)
                             .arg(KNUtils::maximumPictureSide),
                         false);
        return;
    }

    // The check above ensures at least one copy. A run of 100 with a step of 30 gives 3 copies and
    // a start of 5, so they begin at 5, 35 and 65; an odd spare pixel falls after the last copy.
    const int count = run / step;
    const int start = (run - count * step) / 2;
    painter->translate(area.topLeft());
    painter->translate(vertical ? QPoint(0, start) : QPoint(start, 0));
    for (int i = 0; i < count; ++i)
        painter->drawPixmap(vertical ? QPoint(0, i * step) : QPoint(i * step, 0), *pixmap);
}
