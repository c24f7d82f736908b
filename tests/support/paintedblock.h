#pragma once

// A block of rich text read, laid out and painted on white as the program paints it, shared
// by the tests and the benchmarks. Header only: the benchmarks use it without the test support
// library.

#include "kndocumenttext.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>

class KNQRessourceProvider;

// The block read and laid out as a report bloc lays out its text.
inline void layOutBlock(KNDocumentText& text, const QString& html, int width, int columns, int fixedHeight,
                        KNQRessourceProvider* provider)
{
    text.setRessourceProvider(provider);
    text.setHtml(html);
    text.setColumns(columns);
    text.setWidth(width);
    text.setFixedHeight(fixedHeight);
    text.layout();
}

// The block's columns painted side by side, as wide as the block and as high as a column (1
// pixel at least); column, when given, receives the size of a column as laid out.
inline QImage paintedBlock(const QString& html, int width, int columns, int fixedHeight = -1,
                           KNQRessourceProvider* provider = nullptr, QSize* column = nullptr)
{
    KNDocumentText text;
    layOutBlock(text, html, width, columns, fixedHeight, provider);
    if (column)
        *column = text.columnSize();
    QImage image(qMax(1, width), qMax(1, text.columnSize().height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.paint(&painter, Qt::white, false);
    return image;
}

// The same painted on a pixmap, as the report paints its pages. (Qt's raster engine hands fills
// of a picture whose colours are not premultiplied to its thread pool, 64 rows a task, so that
// the tall borders of deep tables cost many times more on the picture above than on any the
// program paints on: the benchmarks time this one.)
inline QPixmap paintedBlockPixmap(const QString& html, int width, int columns, int fixedHeight = -1,
                                  QSize* column = nullptr)
{
    KNDocumentText text;
    layOutBlock(text, html, width, columns, fixedHeight, nullptr);
    if (column)
        *column = text.columnSize();
    QPixmap page(qMax(1, width), qMax(1, text.columnSize().height()));
    page.fill(Qt::white);
    QPainter painter(&page);
    text.paint(&painter, Qt::white, false);
    return page;
}
