/*
 * Turns a seed into a string of random HTML, so a text that showed a problem can be built again
 * from its seed. Two small helpers draw numbers and words, and a loop appends three to eight
 * fragments, the kind of each drawn afresh. The draws come from one generator in sequence, so
 * adding, removing or moving one changes what follows it for the same seed.
 */
#pragma once

// Rich texts as authors write them, made from a seed: paragraphs, headings, lists, tables with
// spans, pictures named "pic", and the numbers of their styles, each within what a sheet of a
// report uses. Header only: the benchmarks use it too.

#include <QRandomGenerator>
#include <QString>

#include <initializer_list>

inline QString ordinaryText(quint32 seed)
{
    QRandomGenerator random(seed);
    // The index runs from 0 to size - 1, so the list must not be empty.
    const auto pick = [&random](std::initializer_list<int> values) { return *(values.begin() + random.bounded(int(values.size()))); };
    // A word is one letter repeated 1 to 9 times, such as "kkkk". It holds no percent sign, so a
    // later arg() finds no false place marker in it.
    const auto words = [&random](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString(1 + int(random.bounded(9)), QLatin1Char('a' + char(random.bounded(26)))) + QLatin1Char(' ');
        return text;
    };
    QString html;
    const int parts = 3 + int(random.bounded(6));
    for (int part = 0; part < parts; ++part) {
        switch (random.bounded(6)) {
        case 0:
            html += QStringLiteral("<p style=\"line-height:%1%; margin-top:%2px; text-indent:%3px\">%4</p>")
                        .arg(pick({100, 120, 150, 200, 300}))
                        .arg(pick({0, 4, 12, 40}))
                        .arg(pick({0, 10, 30}))
                        .arg(words(10 + int(random.bounded(40))));
            break;
        case 1:
            // arg() replaces both %1 at once, so the closing tag matches the opening one.
            html += QStringLiteral("<h%1>%2</h%1><p style=\"font-size:%3px\">%4</p>")
                        .arg(1 + random.bounded(3))
                        .arg(words(3))
                        .arg(pick({9, 12, 18, 24, 48, 72, 150}))
                        .arg(words(20));
            break;
        case 2: {
            html += QStringLiteral("<ul style=\"-qt-list-indent:%1\">").arg(pick({1, 2, 3}));
            // The limit is drawn again at each test: items 0 and 1 always pass, item 2 four times
            // in five, and a seventh never, so lists have 2 to 6 items and long ones are rare.
            for (int i = 0; i < 2 + int(random.bounded(5)); ++i)
                html += QStringLiteral("<li>%1</li>").arg(words(6));
            html += QStringLiteral("</ul>");
            break;
        }
        case 3: {
            const int columns = 2 + int(random.bounded(4));
            html += QStringLiteral("<table border=%1 cellspacing=%2 cellpadding=%3 width=%4>")
                        .arg(pick({0, 1, 2}))
                        .arg(pick({0, 2, 4}))
                        .arg(pick({1, 3, 8}))
                        .arg(pick({50, 100, 400}) == 50 ? QStringLiteral("50%") : QStringLiteral("400"));
            html += QStringLiteral("<tr><th colspan=%1>%2</th></tr>").arg(columns).arg(words(2));
            for (int row = 0; row < 2 + int(random.bounded(6)); ++row) {
                html += QStringLiteral("<tr>");
                for (int column = 0; column < columns; ++column)
                    html += QStringLiteral("<td style=\"padding:%1px\" width=%2>%3</td>")
                                .arg(pick({0, 2, 6}))
                                .arg(pick({20, 60, 120}))
                                .arg(words(2));
                html += QStringLiteral("</tr>");
            }
            // With 4 columns the first row fills 1 + 3. The "x" then lands in the second column,
            // as the rowspan still holds the first.
            html += QStringLiteral("<tr><td rowspan=2>%1</td><td colspan=%2>%3</td></tr><tr><td>x</td></tr></table>")
                        .arg(words(1))
                        .arg(columns - 1)
                        .arg(words(3));
            break;
        }
        case 4:
            html += QStringLiteral("<p>%1<img src=\"pic\" width=%2 height=%3>%4</p>")
                        .arg(words(5))
                        .arg(pick({16, 48, 150, 600}))
                        .arg(pick({16, 48, 150, 900}))
                        .arg(words(5));
            break;
        default:
            html += QStringLiteral("<p style=\"margin-left:%1px; letter-spacing:%2px; word-spacing:%3px\"><span "
                                   "style=\"font-size:%4pt\">%5</span></p>")
                        .arg(pick({0, 20, 80}))
                        .arg(pick({0, 1, 3}))
                        .arg(pick({0, 2, 10}))
                        .arg(pick({8, 10, 14, 36}))
                        .arg(words(15));
            break;
        }
    }
    return html;
}
