#pragma once

class QImage;
class QPixmap;
class QString;

// The pixmap as a straight (not premultiplied) ARGB32 image, so that the pixel filters
// read and write true channel values. False, with a logged error naming the filter, when
// the picture is past the filters' size cap or its copy cannot be allocated.
bool knFilterImage(const QPixmap& pixmap, QImage* image, const QString& filter);
