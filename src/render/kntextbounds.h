#pragma once

#include <QString>

class QTextDocument;

// Qt turns the numbers of a text's markup into lengths of 26.6 fixed point and lays a text
// that is not paged out in one page of 2^23 pixels: a cell spacing of 40,000,000 pixels, a line
// of 100,000,000%, or lines that together pass that page, are laid out for ever, and a picture
// near it gets a height below zero. Qt also builds every cell of a table's grid as it reads the
// markup, those its spans add included. Every text that comes from packages, projects, pastes
// and users is bounded here, before anything lays it out: each length within what a page can
// hold (the side of the largest picture), the lengths of a text together within half of Qt's
// page, the cells its spans add within a few thousand, and its tables within their depth
// (KNTableDepthGuard). The numbers authors write stay as they are, and so does the rest of
// the text.
class KNTextBounds
{
public:
    // The longest length in pixels that a number of a text gives: a margin, a padding, a border,
    // a spacing, a line, a font, a picture's side, the width of a table or a cell, an indent.
    static const int maximumLength;
    // The most that the lengths of a text, each counted as often as the text may lay it out,
    // add to its height: half of the page Qt lays an unpaged text out in.
    static constexpr double maximumExtent = 4194304;
    // The most cells that the column and row spans of a text add to the grids of its tables.
    static constexpr double maximumSpannedCells = 4096;

    // Reads the HTML into the document as QTextDocument::setHtml does, bounded before and after
    // the reading. Logs one line naming the owner and what was bounded, when something was.
    static void read(QTextDocument* document, const QString& html, const QString& owner);
    // The HTML with the column and row spans of its tables bounded, for a reader of its own,
    // which then calls limit. Logs what it bounded, naming the owner.
    static QString markup(const QString& html, const QString& owner);
    // Bounds the lengths of a document just read, and its tables' depth, without laying it out.
    // True when the document was changed.
    static bool limit(QTextDocument* document, const QString& owner);
    // How many cells the spans of the HTML add to the grids Qt builds of its tables, as read.
    static double spannedCells(const QString& html);

    // Whether a finding about a text (told apart by what it holds) is reported for the first
    // time: each layout and paint of a text reads it again, one line per text is enough. Shared
    // by every thread that reads texts, and bounded in what it remembers.
    static bool firstReport(const QString& owner, const QString& kind, size_t text);
    // The owner's name in a log line: "A text" when the text has no owner.
    static QString ownerName(const QString& owner);
};
