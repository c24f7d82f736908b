#pragma once

// Package texts that once took many seconds to lay out in columns, shared by the tests, the
// benchmark and the rich text fuzz seeds. Header only: the benchmarks use it without the test
// support library.

#include <QString>

#include <functional>

// Block settings of a text block: the columns across the width, at a fixed column height.
struct HeavyTextBlock
{
    QString html;
    int columns;
    int width;
    int fixedHeight;
};

// Tables nested the given number of levels deep, each in the second cell of the one around
// it: "cell 0" to "cell N-1" in the first cells, "core" in the innermost second cell.
inline QString tablesNested(int depth)
{
    QString html;
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("<table border=\"1\"><tr><td>cell %1</td><td>").arg(i);
    html += QStringLiteral("core");
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

// A report text of short paragraphs, every ninth opening with a drop cap, in four low
// columns: each drop cap changes the text, and its line is found among many.
inline HeavyTextBlock dropCapReport(int paragraphs = 120)
{
    QString html;
    for (int i = 0; i < paragraphs; ++i) {
        const QString words = QStringLiteral("Paragraph %1 tells of the river, the mill, the three sons of the miller and the long road to the hills.").arg(i);
        if (i % 9 == 0)
            html += QStringLiteral("<p><img src=\"DROPCAP:cap%1\">%2</p>").arg(i).arg(words);
        else
            html += QStringLiteral("<p>%1</p>").arg(words);
    }
    return {html, 4, 600, 70};
}

// A report text of 114 short paragraphs with 14 drop caps among 27 tables, 8 of them in the
// cells of the others, in four low columns: paged whole, it makes pages by the hundred, of
// which the columns show four.
inline HeavyTextBlock tableReport()
{
    const QString inner = QStringLiteral("<table border=\"1\"><tr><td>north</td><td>south %1</td></tr></table>");
    QString html;
    for (int i = 0; i < 114; ++i) {
        const QString words = QStringLiteral("Part %1 tells of the mill and the long road to the hills.").arg(i);
        if (i % 8 == 0 && i < 112)
            html += QStringLiteral("<p><img src=\"DROPCAP:cap%1\">%2</p>").arg(i).arg(words);
        else
            html += QStringLiteral("<p>%1</p>").arg(words);
        if (i % 6 == 2) {
            const QString cell = (i / 6) % 5 < 2 ? inner.arg(i) : QStringLiteral("field %1").arg(i);
            html += QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td>%1</td><td>%2</td></tr>"
                                   "<tr><td>east of the river and the mill</td><td>west of the hills and the road</td></tr></table>")
                        .arg(cell, QStringLiteral("value %1").arg(i));
        }
    }
    return {html, 4, 600, 70};
}

// Tables inside the cells of tables, paged into columns lower than a line of text.
inline HeavyTextBlock nestedTables(int tables = 16)
{
    const QString inner = QStringLiteral("<table border=\"1\"><tr><td>north %1</td><td>south</td></tr>"
                                         "<tr><td>east</td><td>west %1</td></tr></table>");
    QString html;
    for (int i = 0; i < tables; ++i) {
        html += QStringLiteral("<table border=\"1\" cellpadding=\"2\"><tr><td>%1</td><td>%2</td><td>%3</td></tr>"
                               "<tr><td>%4</td><td>%5</td><td>field %6</td></tr></table>")
                    .arg(inner.arg(i), inner.arg(i + 1), inner.arg(i + 2), inner.arg(i + 3), inner.arg(i + 4))
                    .arg(i);
    }
    return {html, 4, 600, 4};
}

// The nested tables with each outer table's closing misspelt, as a package text may hold it:
// every following table is read into the last cell of the one before, 17 levels deep.
inline QString misspeltTableClosings()
{
    return nestedTables().html.replace(QStringLiteral("</tr></table><table"), QStringLiteral("</tr></tabl><table"));
}

// Words of a report sheet, about the given number of characters.
inline QString sheetWords(int characters, int seed = 0)
{
    static const char* const words[] = {"river", "mill", "the", "road", "hills", "of", "miller", "and", "sons", "long"};
    QString text;
    for (int i = 0; text.size() < characters; ++i)
        text += QLatin1String(words[(i * 7 + seed) % 10]) + QLatin1Char(' ');
    return text;
}

// A table at the top of the text whose cell holds tables nested the given number of levels
// deep, each level's first cell holding about the same share of the words: one table holds
// nearly all the text.
inline QString wordsInNestedTables(int depth, int characters)
{
    const int share = characters / (depth + 1);
    QString html;
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("<table border=\"1\"><tr><td>%1</td><td>").arg(sheetWords(share, i));
    html += sheetWords(share, depth);
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

// One table of many rows of two cells, the given number of levels down inside tables of one
// cell: much text a few levels deep, as a long sheet may hold it.
inline QString rowsInNestedTables(int depth, int characters)
{
    QString html;
    for (int i = 1; i < depth; ++i)
        html += QStringLiteral("<table border=\"1\"><tr><td>");
    html += QStringLiteral("<table border=\"1\" cellpadding=\"2\">");
    for (int row = 0; row * 60 < characters; ++row) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(sheetWords(24, row), sheetWords(30, row + 3));
    }
    html += QStringLiteral("</table>");
    for (int i = 1; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

// One table of rows of two one-letter cells, the given number of levels down inside tables of
// one cell, as a pasted spreadsheet may bring it: little text, and many cells, each of which
// Qt lays out as a text of its own.
inline QString lettersInNestedTables(int depth, int cells)
{
    QString html;
    for (int i = 1; i < depth; ++i)
        html += QStringLiteral("<table border=\"1\"><tr><td>");
    html += QStringLiteral("<table border=\"1\">");
    for (int cell = 0; cell < cells; cell += 2)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(QChar(u'a' + cell % 26)).arg(QChar(u'A' + cell % 26));
    html += QStringLiteral("</table>");
    for (int i = 1; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

// A report sheet of rows whose first cell spans two rows and sits in their middle, whose
// cells sit at their bottom and open with drop caps, under a header row: about the given
// number of characters.
inline QString spannedReport(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td rowspan=\"2\" valign=\"middle\">%1</td><td><img src=\"DROPCAP\">%2</td></tr>"
                               "<tr><td valign=\"bottom\">%3</td></tr>")
                    .arg(sheetWords(30, row), sheetWords(80, row + 1), sheetWords(40, row + 2));
    return QStringLiteral("<table border=\"1\" cellspacing=\"3\"><thead><tr><th>name</th><th>tale</th></tr></thead>%1</table>").arg(rows);
}

// A report sheet of rows whose first cell sits at its bottom and holds a centred paragraph
// opening with a drop cap, and whose second cell sits in its middle and holds a justified
// paragraph with a margin opening with a drop cap, then a small table of one right-aligned
// paragraph opening with a drop cap: about the given number of characters.
inline QString alignedDropCapReport(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td valign=\"bottom\"><p align=\"center\"><img src=\"DROPCAP\">%1</p></td>"
                               "<td valign=\"middle\"><p align=\"justify\" style=\"margin-left:4px\"><img src=\"DROPCAP\">%2</p>"
                               "<table border=\"1\"><tr><td><p align=\"right\"><img src=\"DROPCAP\">%3</p></td></tr></table></td></tr>")
                    .arg(sheetWords(40, row), sheetWords(70, row + 1), sheetWords(30, row + 2));
    return QStringLiteral("<table border=\"1\" cellpadding=\"2\">%1</table>").arg(rows);
}

// A report sheet of rows whose first cell sits in its middle beside a long one, whose lines Qt
// leaves across a column's foot at most heights: about the given number of characters.
inline QString middleCellsBesideLongOnes(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td valign=\"middle\">%1</td><td>%2</td></tr>").arg(sheetWords(150, row), sheetWords(450, row + 1));
    return QStringLiteral("<table border=\"1\">%1</table>").arg(rows);
}

// A report sheet of rows under two header rows, each row's first cell opening with a drop cap
// and its second cell ending with a small table: about the given number of characters.
inline QString headedReport(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td><img src=\"DROPCAP\">%1</td><td>%2<table border=\"1\"><tr><td>%3</td><td>%4</td></tr></table></td></tr>")
                    .arg(sheetWords(30, row), sheetWords(60, row + 1), sheetWords(10, row + 2), sheetWords(12, row + 3));
    return QStringLiteral("<table border=\"1\" cellpadding=\"2\"><thead><tr><th>name</th><th>tale</th></tr>"
                          "<tr><th>of the mill</th><th>of the road</th></tr></thead>%1</table>")
        .arg(rows);
}

// A report sheet in one table whose rows end with a short paragraph and its drop cap in their
// first cell, the letter reaching into the cell below: about the given number of characters.
inline QString dropCapsLastInTheirCells(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td><p>%1</p><p><img src=\"DROPCAP\">%2</p></td><td>%3</td></tr>")
                    .arg(sheetWords(200, row), sheetWords(10, row + 1), sheetWords(150, row + 2));
    return QStringLiteral("<table border=\"1\" width=\"100%\">%1</table>").arg(rows);
}

// A report sheet in one table whose rows each open with a drop cap of the same name, the
// package's style for them: about the given number of characters.
inline QString namedDropCapRows(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td><p><img src=\"DROPCAP:chapter\">%1</p></td><td>%2</td></tr>")
                    .arg(sheetWords(160, row), sheetWords(120, row + 1));
    return QStringLiteral("<table border=\"1\" width=\"100%\">%1</table>").arg(rows);
}

// A report sheet in one table whose cells open with a short paragraph and its drop cap, the
// letter reaching into the paragraph after it: about the given number of characters.
inline QString shortDropCapParagraphs(int characters)
{
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td><p><img src=\"DROPCAP\">%1</p><p>%2</p></td><td><p><img src=\"DROPCAP\">%3</p><p>%4</p></td></tr>")
                    .arg(sheetWords(12, row), sheetWords(90, row + 1), sheetWords(15, row + 2), sheetWords(70, row + 3));
    return QStringLiteral("<table border=\"1\" width=\"100%\">%1</table>").arg(rows);
}

// A report text as the report text editor stores it, its paragraphs parted by line breaks, one
// in five opened by a drop cap (none without them), or in paragraphs of their own when asked.
inline QString lineBrokenDropCapText(int paragraphs, bool dropCaps = true, bool ownParagraphs = false)
{
    QString html;
    for (int i = 0; i < paragraphs; ++i) {
        QString words = QStringLiteral("Paragraph %1 tells of the river, the mill, the three sons of the miller and "
                                       "the long road to the hills.")
                            .arg(i);
        if (dropCaps && i % 5 == 0)
            words.prepend(QStringLiteral("<img src=\"DROPCAP:cap%1\">").arg(i % 3));
        if (ownParagraphs)
            html += QStringLiteral("<p>%1</p>").arg(words);
        else
            html += (i ? QStringLiteral("<br>") : QString()) + words;
    }
    return html;
}

// A hostile package text of about 8.5 KB: five tables left open, each in a cell spanning columns
// of the one before, beside a cell spanning rows, holding line-broken paragraphs of which 17
// open with drop caps.
inline QString dropCapsInUnclosedTables(bool dropCaps = true)
{
    QString html;
    int made = 0;
    int paragraphs = 0;
    const auto lineBroken = [&](int count) {
        QString text;
        for (int paragraph = 0; paragraph < count; ++paragraph, ++paragraphs) {
            if (paragraph)
                text += QStringLiteral("<br>");
            if (dropCaps && made < 17 && paragraphs % 5 != 3) {
                text += QStringLiteral("<img src=\"DROPCAP%1\">").arg(made % 2 ? QStringLiteral(":tale") : QString());
                ++made;
            }
            text += sheetWords(230, paragraphs);
        }
        return text;
    };
    for (int table = 0; table < 5; ++table) {
        const QString above = lineBroken(3);
        html += QStringLiteral("<table border=\"1\" cellspacing=\"2\"><tr><td colspan=\"2\">%1</td><td rowspan=\"2\">%2</td></tr>"
                               "<tr><td colspan=\"2\">%3")
                    .arg(above, sheetWords(20, table), lineBroken(3));
    }
    return html;
}

// A report text of paragraphs and items of bulleted and numbered lists, one in three opened by a
// drop cap, pictures between them: about the given number of characters.
inline QString listDropCapText(int characters, bool dropCaps = true)
{
    const QString mark = dropCaps ? QStringLiteral("<img src=\"DROPCAP\">") : QString();
    QString html;
    for (int part = 0; html.size() < characters; ++part) {
        const QString words = sheetWords(60 + part % 4 * 40, part);
        html += QStringLiteral("<p>%1%2</p><ul><li>%3</li><li>%1%4</li></ul><p><img src=\":/none\" width=\"40\" "
                               "height=\"30\"> %5</p><ol><li>%1%6</li><li>%7</li></ol>")
                    .arg(part % 3 == 0 ? mark : QString(), words, sheetWords(30, part + 1), sheetWords(90, part + 2),
                         sheetWords(50, part + 3), sheetWords(120, part + 4), sheetWords(20, part + 5));
    }
    return html;
}

// A report sheet of three columns whose cells open with drop caps, one in four holding a table
// whose cells open with drop caps too, and one in two of those a table once more: about the given
// number of characters.
inline QString nestedDropCapTables(int characters, bool dropCaps = true)
{
    const QString mark = dropCaps ? QStringLiteral("<img src=\"DROPCAP\">") : QString();
    const auto cell = [&](int seed, int depth) -> QString {
        QString text = mark + sheetWords(10 + seed % 5 * 30, seed);
        if (depth > 0 && seed % (depth == 2 ? 4 : 2) == 0)
            text += QStringLiteral("<table border=\"1\"><tr><td>%1%2</td><td>%1%3</td></tr></table>")
                        .arg(mark, sheetWords(20 + seed % 3 * 25, seed + 1), sheetWords(40, seed + 2));
        return text;
    };
    QString rows;
    for (int row = 0; rows.size() < characters; ++row)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>").arg(cell(row * 3, 2), cell(row * 3 + 1, 2), cell(row * 3 + 2, 1));
    return QStringLiteral("<table border=\"1\" width=\"100%\">%1</table>").arg(rows);
}

// Tables nested in the second cell of each other's first row, each of two rows of short words,
// the innermost holding a sentence; its first cell opened by a drop cap when asked.
inline QString nestedTableChain(int depth, bool dropCap = false)
{
    QString html = QStringLiteral("the scouts came back from the far hills");
    for (int i = 0; i < depth; ++i)
        html = QStringLiteral("<table border=\"1\"><tr><td>%1the ford crossed at dawn %2</td><td>%3</td></tr>"
                              "<tr><td>tales of the hills</td><td>and back again</td></tr></table>")
                   .arg(dropCap && i == depth - 1 ? QStringLiteral("<img src=\"DROPCAP\">") : QString())
                   .arg(i)
                   .arg(html);
    return html;
}

// A text as a fuzzer makes of tables: tables opened in cells and left open, rows and cells
// opened, closed or not, about the given number of levels deep at most and of cells in all,
// paragraphs between, and one drop cap a third of the way in when asked.
inline QString fuzzedNestedTables(unsigned seed, int depth = 53, int cells = 220, bool dropCap = true)
{
    static const char* const words[] = {"the", "scouts", "crossed", "ford", "at", "dawn", "and", "came", "back", "hills"};
    quint32 state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    };
    QString html;
    int open = 0;
    for (int made = 0; made < cells;) {
        QString text;
        for (int word = 0, count = 1 + int(next() * 8); word < count; ++word)
            text += QLatin1String(words[int(next() * 10) % 10]) + QLatin1Char(' ');
        const double choice = next();
        if (open < depth && choice < 0.4) {
            html += QStringLiteral("<table border=\"1\"><tr><td>") + text;
            ++open;
            ++made;
        } else if (open > 0 && choice < 0.62) {
            html += QStringLiteral("</td><td>") + text;
            ++made;
        } else if (open > 0 && choice < 0.7) {
            html += QStringLiteral("</td></tr><tr><td>") + text;
            ++made;
        } else if (open > 0 && choice < 0.78) {
            html += QStringLiteral("</td></tr></table>") + text;
            --open;
        } else {
            html += QStringLiteral("<p>%1</p>").arg(text);
        }
    }
    if (dropCap) {
        const qsizetype at = html.indexOf(QStringLiteral("<td>"), html.size() / 3);
        if (at >= 0)
            html.insert(at + 4, QStringLiteral("<img src=\"DROPCAP\">"));
    }
    return html;
}

// A sheet of tables nested in each other's cells down to the given depth, of one to four rows and
// one to the given number of columns, their borders, padding and spacing varied, words and
// paragraphs between, tables side by side with paragraphs at the top level: about the given
// number of characters, its shape drawn from the seed.
inline QString tablesInCells(unsigned seed, int characters, int maxDepth = 5, int maxColumns = 3)
{
    quint32 state = seed * 2246822519u + 7;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    };
    QString html;
    std::function<void(int)> table = [&](int depth) {
        const int rows = 1 + int(next() * 4);
        const int columns = 1 + int(next() * maxColumns);
        html += QStringLiteral("<table border=\"%1\" cellpadding=\"%2\" cellspacing=\"%3\">")
                    .arg(int(next() * 3))
                    .arg(int(next() * 4))
                    .arg(int(next() * 3));
        for (int row = 0; row < rows && (row == 0 || html.size() < characters); ++row) {
            html += QStringLiteral("<tr>");
            for (int column = 0; column < columns; ++column) {
                html += QStringLiteral("<td>");
                for (int part = 0, parts = 1 + int(next() * 3); part < parts; ++part) {
                    if (depth < maxDepth && next() < 0.35 && html.size() < characters) {
                        table(depth + 1);
                        continue;
                    }
                    const QString words = sheetWords(10 + int(next() * 120), int(next() * 100));
                    html += next() < 0.5 ? QStringLiteral("<p>%1</p>").arg(words) : words;
                }
                html += QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    };
    while (html.size() < characters) {
        if (next() < 0.7)
            table(1);
        else
            html += QStringLiteral("<p>%1</p>").arg(sheetWords(60, int(html.size())));
    }
    return html;
}
