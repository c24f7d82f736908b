#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// Tile pictures are prepared as images, off the GUI thread, and become pixmaps only where
// they are painted. These steps give an image exactly the pixels and format a pixmap would
// have had after the same step, so that a picture does not depend on where it was made.
namespace KNTilePictureCanvas {

// A new picture of the size filled with the colour: opaque, unless the colour is not.
QImage filled(const QSize& size, const QColor& colour);
// The picture as it comes out of a pixmap: a picture with an alpha channel but no pixel
// that is not opaque loses its alpha channel.
QImage settled(const QImage& picture);
// Clears the pixels whose bit is set in the 1-bit picture of the same size, as a pixmap
// mask does, then settles the picture.
void cut(QImage& picture, const QImage& bits);
// Turned by the angle in degrees with smooth sampling, settled; null for a null picture.
QImage turned(const QImage& picture, int degrees);
// The area of the turned picture, as copied from turned's result; where that result is
// opaque, its pixels drawn over a clear picture of the area's size instead. Turns by
// painting into a ground kept by the thread, which spares a fresh full-size picture.
QImage turnedPart(const QImage& picture, int degrees, const QRect& area);

} // namespace KNTilePictureCanvas
