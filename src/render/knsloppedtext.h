#pragma once

#include "knqtextdocument.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class KNQRessourceProvider;
class QPainter;

// Lays a short rich text out line by line in an area whose left edge may run on a slant,
// each line cut by lineRect, and paints every line as it goes.
class KNSloppedText
{
public:
    KNSloppedText();
    virtual ~KNSloppedText();

    void setText(const QString& html);
    // Who the text belongs to, as the log names it.
    void setOwner(const QString& owner);
    void setSize(const QSize& area);
    void setRessourceProvider(KNQRessourceProvider* provider);
    // Mode 0 no slant, 1 the edge starts amount pixels in at the top and reaches 0 at the
    // area's height, any other mode the other way round.
    void setSlope(int mode, int amount);
    // The laid-out height of the last render.
    int height() const;

    // One token per word (a font span opening and the word as html), picture, "<br>" or
    // "<center>".
    QStringList tokenize(const QString& html) const;
    // The final rectangle of a line, given the one the slant leaves.
    virtual QRect lineRect(const QRect& candidate) const;
    // Paints with the painter's origin at the area's top-left corner; nothing is clipped.
    void render(QPainter* painter);

private:
    int leftOffset(int top, int lineHeight, float slope) const;

    QString html;
    QString owner;
    QSize area;
    int slopeMode;
    int laidOutHeight;
    int slopeAmount;
    KNQRessourceProvider* provider;
};

// The slopped text with rectangular corner boxes kept free of text. Only the top-right box
// (key 2) shapes the lines.
class KNCorneredText : public KNSloppedText
{
public:
    KNCorneredText();

    // A box of 0 x 0 removes the key.
    void setCorner(int key, const QSize& box);
    QRect lineRect(const QRect& candidate) const override;

private:
    QHash<int, QSize> corners;
};

// The measuring and painting document of the slopped text.
class KNSloppedTextDocument : public KNQTextDocument
{
    Q_OBJECT

public:
    explicit KNSloppedTextDocument(KNQRessourceProvider* provider);
};

// The natural rectangles of a document's lines, block by block, in their order.
class KNTextLineRects
{
public:
    explicit KNTextLineRects(QTextDocument* document);

    QList<QRect> rects() const;

private:
    void collect();

    QTextDocument* document;
    QList<QRect> lineRects;
};
