#pragma once

#include <QImage>
#include <QList>
#include <QSize>

class QPainter;
class QPixmap;
class QRect;

// A picture kept at the sizes it is drawn at, so that a paint blits it instead of scaling the
// full picture again. The copy holds exactly what a raster painter scaling the picture with
// smooth transformation puts on a transparent picture, so blitting it at a whole-pixel
// position gives the same pixels as drawing the picture scaled there.
class KNScaledPictureCache
{
public:
    // drawPixmap(target, picture) with the painter's state: from the kept copy when the
    // painter draws on a raster image or pixmap at whole pixels with the hints the copy was
    // made with, as the picture itself otherwise. Under a clip, the pixels are those the
    // unclipped paint puts there.
    void draw(QPainter* painter, const QRect& target, const QPixmap& picture);
    void clear();

private:
    const QImage& scaled(const QPixmap& picture, const QSize& size);

    qint64 sourceKey = 0;
    // The copies of the picture at the sizes it was drawn at lately, newest last: a tile
    // whose edges are scaled on their own is drawn one pixel wider or taller at some places.
    QList<QImage> copies;
};
