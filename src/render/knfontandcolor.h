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
QString htmlToPlainText(const QString& html);
