/*
 * Draws a borrowed picture over a background colour, either scaled through KNUtils::fitRect or
 * centred at its own size. Only setPixmap() repaints at once; a new colour or flag shows at the
 * next paint.
 */
#include "knpicturelabel.h"

#include "knsmoothhints.h"
#include "knutils.h"

#include <QPainter>
#include <QPixmap>

namespace {

const int kFlagKeepSmallSize = 1;

} // namespace

KNPictureLabel::KNPictureLabel(QWidget* parent)
    : QWidget(parent)
    , picture(nullptr)
    , background(Qt::transparent)
    , flags(0)
{
}

QPixmap* KNPictureLabel::pixmap() const
{
    return picture;
}

void KNPictureLabel::setPixmap(QPixmap* pixmap)
{
    picture = pixmap;
    repaint();
}

void KNPictureLabel::setBackgroundColor(const QColor& color)
{
    background = color;
}

void KNPictureLabel::setFlags(int value)
{
    flags = value;
}

void KNPictureLabel::setText(const QString&)
{
}

void KNPictureLabel::paintEvent(QPaintEvent*)
{
    // Without a picture the background is not filled either.
    if (!picture)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), background);
    knSetSmoothHints(painter);
    // A 40x20 picture in a 100x60 widget lands at (30, 20); one as wide or as high as the widget
    // is fitted instead.
    if ((flags & kFlagKeepSmallSize) && picture->width() < width() && picture->height() < height()) {
        painter.drawPixmap((width() - picture->width()) / 2, (height() - picture->height()) / 2, *picture);
        return;
    }
    painter.drawPixmap(KNUtils::fitRect(picture->rect(), rect()), *picture);
}
