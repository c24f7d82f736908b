#pragma once

// A block of rich text read, laid out and painted on white as the program paints it, shared
// by the tests and the benchmarks. Header only: the benchmarks use it without the test support
// library.

#include "kndocumenttext.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

class KNQRessourceProvider;

// The block's columns painted side by side, as wide as the block and as high as a column (1
// pixel at least); column, when given, receives the size of a column as laid out.
inline QImage paintedBlock(const QString& html, int width, int columns, int fixedHeight = -1,
                           KNQRessourceProvider* provider = nullptr, QSize* column = nullptr)
{
    KNDocumentText text;
    text.setRessourceProvider(provider);
    text.setHtml(html);
    text.setColumns(columns);
    text.setWidth(width);
    text.setFixedHeight(fixedHeight);
    text.layout();
    if (column)
        *column = text.columnSize();
    QImage image(qMax(1, width), qMax(1, text.columnSize().height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.paint(&painter, Qt::white, false);
    return image;
}
