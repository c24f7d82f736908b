#pragma once

// Report sheets as their authors lay them out with tables, of a chosen depth and length,
// shared by the tests and the benchmark. Header only: the benchmarks use it without the test
// support library.

#include "heavytexts.h"

#include <QString>
#include <QStringList>

// How the tables of a sheet nest.
enum class SheetShape {
    // A layout table, boxes in its cell down to the depth, and in the deepest box rows of an
    // icon and a line of text: nearly all the text at the deepest level.
    Rows,
    // Boxes in boxes, each with a heading and a paragraph beside the next box: the text shared
    // by every level.
    Boxes,
    // Tables of one cell around one cell of paragraphs.
    Paragraphs,
};

inline QString sheetShapeName(SheetShape shape)
{
    switch (shape) {
    case SheetShape::Rows:
        return QStringLiteral("rows of icon and text");
    case SheetShape::Boxes:
        return QStringLiteral("boxes in boxes");
    case SheetShape::Paragraphs:
        return QStringLiteral("a table of paragraphs");
    }
    return QString();
}

// A sheet whose tables nest the given number of levels deep (1 or more) and whose cells hold
// about the given number of characters of text; the seed varies the words.
inline QString sheet(SheetShape shape, int depth, int characters, int seed = 0)
{
    QString html;
    QString closing;
    const auto open = [&](const QString& before, const QString& after) {
        html += before;
        closing.prepend(after);
    };
    switch (shape) {
    case SheetShape::Rows: {
        open(QStringLiteral("<table width=\"100%\" cellspacing=\"4\"><tr><td width=\"20%\"><b>Sheet %1</b></td><td>")
                 .arg(seed),
             QStringLiteral("</td></tr></table>"));
        for (int level = 2; level < depth; ++level)
            open(QStringLiteral("<table border=\"1\" cellpadding=\"3\" width=\"100%\"><tr><td><b>Box %1</b></td></tr>"
                                "<tr><td>")
                     .arg(level),
                 QStringLiteral("</td></tr></table>"));
        if (depth > 1)
            html += QStringLiteral("<table cellpadding=\"1\">");
        for (int row = 0, written = 0; written < characters; ++row) {
            const QString words = sheetWords(28, seed + row);
            written += int(words.size());
            html += depth > 1 ? QStringLiteral("<tr><td><img src=\"icon%1\" width=\"12\" height=\"12\"></td><td>%2</td></tr>")
                                    .arg(row % 4)
                                    .arg(words)
                              : QStringLiteral("<p><img src=\"icon%1\" width=\"12\" height=\"12\"> %2</p>").arg(row % 4).arg(words);
        }
        if (depth > 1)
            html += QStringLiteral("</table>");
        break;
    }
    case SheetShape::Boxes: {
        const int share = characters / depth;
        for (int level = 1; level < depth; ++level)
            open(QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td colspan=\"2\"><b>Box %1</b></td></tr>"
                                "<tr><td>%2</td><td>")
                     .arg(level)
                     .arg(sheetWords(share, seed + level)),
                 QStringLiteral("</td></tr></table>"));
        html += QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td>%1</td></tr></table>")
                    .arg(sheetWords(share, seed + depth));
        break;
    }
    case SheetShape::Paragraphs: {
        for (int level = 1; level < depth; ++level)
            open(QStringLiteral("<table border=\"1\"><tr><td>"), QStringLiteral("</td></tr></table>"));
        html += QStringLiteral("<table border=\"1\" cellpadding=\"4\"><tr><td>");
        for (int written = 0, paragraph = 0; written < characters; ++paragraph) {
            const QString words = sheetWords(qMin(400, characters - written), seed + paragraph);
            written += int(words.size());
            html += QStringLiteral("<p>%1</p>").arg(words);
        }
        html += QStringLiteral("</td></tr></table>");
        break;
    }
    }
    return html + closing;
}

// Sheets side by side in one text, each holding its share of the characters.
inline QString sheets(SheetShape shape, int depth, int characters, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += sheet(shape, depth, characters / count, 0);
    return html;
}

// Paragraphs of plain text of about the given number of characters.
inline QString plainParagraphs(int characters, int seed = 0)
{
    QString html;
    for (int written = 0, paragraph = 0; written < characters; ++paragraph) {
        const QString words = sheetWords(qMin(600, characters - written), seed + paragraph);
        written += int(words.size());
        html += QStringLiteral("<p>%1</p>").arg(words);
    }
    return html;
}
