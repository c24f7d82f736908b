#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QTextCharFormat;

// A font and a colour, as an HTML font opening gives them to text.
class KNFontAndColor
{
public:
    KNFontAndColor() = default;
    KNFontAndColor(const QFont& font, const QColor& color);

    QFont font;
    // Invalid when nothing gave one.
    QColor color;
};

// The font and colour that the opening fontSpec gives to the text after it; what it does not
// set keeps the document's defaults, and a colour it does not set is black.
KNFontAndColor fontAndColorFromHtml(const QString& fontSpec);
// The character format that the opening fontSpec gives to the text after it, holding only
// what the opening sets; not valid when the opening hides that text (an open comment, say).
// Reads the opening without laying it out, however deep its tables.
QTextCharFormat openingCharFormat(const QString& fontSpec);
// The size an HTML size step gives (<font size=N> is the step N - 3, CSS's "small" to
// "xx-large" the steps -1 to 3): Qt scales the document's default font, whatever font
// encloses the text, in the default font's unit.
QFont fontOfSizeStep(int step, const QFont& defaultFont);
// The step (-2 to 4) whose size is nearest the font's.
int nearestSizeStep(const QFont& font, const QFont& defaultFont);
// The format with its size step, if it has one, turned into the size the step gives in a
// document of this default font, so that another document reads it at that size.
QTextCharFormat withSizeStepResolved(const QTextCharFormat& format, const QFont& defaultFont);
QString htmlToPlainText(const QString& html);
