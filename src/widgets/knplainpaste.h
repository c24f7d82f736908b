#pragma once

#include <QString>

class QMimeData;

// What a paste or a drop brings into a box that holds plain text: its characters. Qt 6.4's
// text boxes read a clipboard whose first format is markdown as markdown, rich text accepted
// or not, and take the raw HTML in it: tables nested 16 deep took seconds to lay out.
class KNPlainPaste
{
public:
    // Markup longer than this is pasted as written: Qt reads deeply nested tags and long
    // markdown blocks in a time that grows with their square, and this much is read in well
    // under a tenth of a second whatever it holds.
    static constexpr int markupBound = 8 * 1024;

    // The source holds something that pastes as characters.
    static bool offersText(const QMimeData* source);
    // The source's plain text or, when it has none, the characters that its markdown or HTML
    // (whichever it offers first) shows, a table's cells one a line.
    static QString text(const QMimeData* source);
};
