#pragma once

#include <QString>

class QTextDocument;

// Qt lays out the text of a table's cell about twice for each table around it, so a text whose
// table tags do not match (a misspelt closing nests every following table one level deeper)
// freezes the program once laid out, and so does much text a few levels down. Texts from
// packages and users are bounded right after they are read: a table that holds tables nested
// deeper than any real sheet needs, or whose cells' text costs too much, becomes plain
// paragraphs of its cells' text at the width of the text.
class KNTableDepthGuard
{
public:
    // Tables nested deeper than this are flattened.
    static constexpr int maximumDepth = 8;
    // What a text may cost: each character (and each cell) weighs 2 for every table around it,
    // and the text may weigh this many times its length...
    static constexpr int costFactor = 8;
    // ...plus this much, so that a short text may nest its few cells deeply.
    static constexpr int costAllowance = 8192;

    // How deep the document's frames nest: 0 without a table, 1 for tables side by side in
    // the text, 2 for a table in a table's cell, and so on. Reads no layout.
    static int depth(const QTextDocument* document);
    // The weight of the document's text, as the cost factor counts it. Reads no layout.
    static double cost(const QTextDocument* document);
    // Replaces with paragraphs of its text (their character formats and pictures kept) each
    // table of the text's top level that holds tables nested deeper than the maximum, then the
    // costliest others until the text weighs no more than it may, and logs an error naming the
    // text's owner (once per owner and text). Neither reading nor editing lays the document
    // out, so it is called right after the document reads its text, before anything lays it
    // out. True when the document was changed.
    static bool limit(QTextDocument* document, const QString& owner);
};
