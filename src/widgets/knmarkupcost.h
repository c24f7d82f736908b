#pragma once

#include <QString>

// What Qt 6.4 would spend reading a pasted markdown or HTML text, estimated by one pass over
// it before anything is read. Qt's readers grow with the square of some shapes: markdown
// inserts each run of a paragraph into a block that it lays out again every time (`*a`,
// `` `a ``, `~a`, `[*`, soft line breaks), list items (markdown's or HTML's) and markdown's
// table cells are each added to the whole list or table, and the HTML reader walks the open
// tags at every tag (deep nesting) and lays out every picture's block again. HTML's table
// cells and lines (blocks, line breaks, kept line ends) cost far more than their characters, and
// so do the cells that the spans of a table add to its grid.
// The estimate counts those shapes with weights measured on the worst texts we could make of
// each, so that it never falls short of the reading; ordinary texts of some kilobytes stay far
// below the bound.
class KNMarkupCost
{
public:
    // Milliseconds of reading on the machine the weights were measured on. A text within this
    // is read in a small part of a third of a second there, its insertion included.
    static constexpr double bound = 100.0;

    // How the HTML is read: under a style sheet (a text item's text is), Qt matches the sheet's
    // rules at every tag against each of the tags open around it, several times what the tags
    // cost without one.
    enum Reading { Unstyled, Styled };

    static double estimate(const QString& markup, Qt::TextFormat format, Reading reading = Unstyled);
    // The text is read within the bound: past it, a paste takes it, and a text item draws it,
    // as its characters.
    static bool readable(const QString& markup, Qt::TextFormat format, Reading reading = Unstyled);
};
