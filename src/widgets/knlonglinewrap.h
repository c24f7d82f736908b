#pragma once

#include <QString>

class QTextDocument;

// Qt's default wrap mode breaks a line at a word boundary, or anywhere when no word ends on
// it; it finds that out for each line by measuring the rest of the run without a break point,
// so a paragraph holding one long run is laid out with the square of its length (60 KB of
// "<li>a" took a second to show in a box). A box's document wraps anywhere, which costs as much
// as its characters, while one of its paragraphs holds a run past kLongestRun characters; every
// other document keeps its mode. Nothing of its text changes. A document that is only laid out
// and drawn gets a break point between the letters of each such run instead, so that its other
// words still move whole to the next line.
class KNLongLineWrap
{
public:
    // Runs this long still lay out in a few milliseconds at the default wrap mode; no word of
    // ordinary text comes near it.
    static constexpr qsizetype kLongestRun = 1000;

    // The text holds a run of more than kLongestRun characters where no line may break.
    static bool holdsLongRun(const QString& text);
    // From now on the document wraps anywhere while it holds such a run and goes back to Qt's
    // default mode once it holds none. A document set to another mode keeps it.
    static void keep(QTextDocument* document);
    // Puts a zero-width space between each two letters of every such run of the document, so
    // that Qt breaks the run anywhere and the rest of the text at its words. For documents made
    // to be laid out and drawn: the text is no longer the one read.
    static void breakLongRuns(QTextDocument* document);
};
