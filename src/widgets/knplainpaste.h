#pragma once

#include <QString>

class QMimeData;

// What a paste or a drop brings into a box that holds plain text: its characters. Qt 6.4's
// text boxes read a clipboard whose first format is markdown as markdown, rich text accepted
// or not, and take the raw HTML in it: tables nested 16 deep took seconds to lay out.
class KNPlainPaste
{
public:
    // The source holds something that pastes as characters.
    static bool offersText(const QMimeData* source);
    // The source's plain text or, when it has none, the characters that its markdown or HTML
    // (whichever it offers first) shows: a paragraph a line, a table's cells one a line,
    // pictures left out. Markup that Qt would read slowly (KNMarkupCost) is taken as written.
    static QString text(const QMimeData* source);
};
