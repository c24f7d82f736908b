#pragma once

#include <QString>

class QTextDocument;

// Qt lays out a table inside a table's cell about twice as slowly for each level, so a text
// whose table tags do not match (a misspelt closing nests every following table one level
// deeper) freezes the program once laid out. Texts from packages and users are brought
// within a depth that no real sheet needs right after they are read: the deeper tables
// become plain paragraphs of their cells' text.
class KNTableDepthGuard
{
public:
    // Tables nested deeper than this are flattened.
    static constexpr int maximumDepth = 8;

    // How deep the document's frames nest: 0 without a table, 1 for tables side by side in
    // the text, 2 for a table in a table's cell, and so on. Reads no layout.
    static int depth(const QTextDocument* document);
    // Replaces each frame nested deeper than the maximum with paragraphs of its text (their
    // character formats and pictures kept) and logs an error naming the text's owner (once per
    // owner and text). Neither reading nor editing lays the document out, so it is called
    // right after the document reads its text, before anything lays it out. True when the
    // document was changed.
    static bool limit(QTextDocument* document, const QString& owner);
};
