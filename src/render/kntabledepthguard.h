#pragma once

#include <QString>

class QTextDocument;

// Qt lays out the text of a table's cell about twice for each table around it, so a text whose
// table tags do not match (a misspelt closing nests every following table one level deeper)
// freezes the program once laid out, and so does much text a few levels down. Texts from
// packages and users are bounded right after they are read: the tables nested deeper than any
// real sheet needs, or deeper than the text in them can afford, become plain paragraphs of
// their cells' text in the cell around them.
class KNTableDepthGuard
{
public:
    // Tables nested deeper than this are flattened.
    static constexpr int maximumDepth = 8;
    // Tables nested this deep or less are laid out whatever the length of their text.
    static constexpr int freeDepth = 3;
    // What the text under more than freeDepth tables may weigh, each of its characters (and
    // cells) weighing 2^k under k tables, whatever the rest of the text: 8 KB of text in the
    // rows of a sheet 4 deep, 4 KB 5 deep or 2 KB 6 deep, in one sheet or many, with their
    // cells and boxes, each lay out in less than a fifth of a second.
    static constexpr double costAllowance = 176 * 1024;
    // What the paragraphs under more than freeDepth tables may weigh, each weighing 2^k under
    // k tables, whatever the rest of the text. Qt lays each paragraph, and each cell with it,
    // out as a text of its own: a cell of one letter costs about as much as 32 letters in one
    // paragraph, so that little text in many cells costs as much as much text. The sheets
    // above keep their rows.
    static constexpr double paragraphAllowance = 16 * 1024;

    // How deep the document's frames nest: 0 without a table, 1 for tables side by side in
    // the text, 2 for a table in a table's cell, and so on. Reads no layout.
    static int depth(const QTextDocument* document);
    // The weight of the document's text under more than freeDepth tables. Reads no layout.
    static double cost(const QTextDocument* document);
    // The weight of the document's paragraphs under more than freeDepth tables. Reads no
    // layout.
    static double paragraphCost(const QTextDocument* document);
    // Replaces with paragraphs of their text (their character formats and pictures kept) the
    // tables nested deeper than the maximum, then the tables of the deepest level left, a
    // level at a time, until the text under more than freeDepth tables and its paragraphs
    // weigh no more than their allowances, and logs an error naming the text's owner (once per
    // owner and text). Neither reading nor editing lays the document out, so it is called
    // right after the document reads its text, before anything lays it out. True when the
    // document was changed.
    static bool limit(QTextDocument* document, const QString& owner);
};
