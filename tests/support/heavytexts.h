#pragma once

// Package texts that once took many seconds to lay out in columns, shared by the tests, the
// benchmark and the rich text fuzz seeds. Header only: the benchmarks use it without the test
// support library.

#include <QString>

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
