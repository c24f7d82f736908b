#pragma once

#include <QList>
#include <QString>

// Short texts whose markup holds numbers that Qt never finished laying out, or laid out as a
// picture of no size, or read for a second: each with the words of the log line that says
// what was bounded. Header only: the benchmarks and fuzz seeds use them too.
struct HugeNumber
{
    QString name;
    QString html;
    QString bounded;
};

inline QList<HugeNumber> hugeNumbers()
{
    return {
        {QStringLiteral("cell spacing"), QStringLiteral("<table cellspacing=40000000><tr><td>x</td></tr></table>"),
         QStringLiteral("cell spacing of 40000000 px drawn as 16384 px")},
        {QStringLiteral("cell padding"), QStringLiteral("<table><tr><td style=\"padding:100000000px\">x</td></tr></table>"),
         QStringLiteral("cell padding of 100000000 px drawn as 16384 px")},
        {QStringLiteral("line height in percent"), QStringLiteral("<p style=\"line-height:100000000%\">x</p><p>y</p>"),
         QStringLiteral("line height of 100000000% drawn as")},
        {QStringLiteral("line height in pixels"), QStringLiteral("<p style=\"line-height:100000000px\">x</p><p>y</p>"),
         QStringLiteral("line height of 100000000 px drawn as 16384 px")},
        {QStringLiteral("picture height"), QStringLiteral("<p>x<img src=\"p\" height=100000000>y</p>"),
         QStringLiteral("picture height of 100000000 px drawn as 16384 px")},
        {QStringLiteral("column span"), QStringLiteral("<table><tr><td colspan=100000>x</td></tr></table>"),
         QStringLiteral("column span of 100000 drawn as")},
        // Each line within a page, 600 of them past the page Qt lays a text out in.
        {QStringLiteral("lines together"),
         QStringLiteral("<p style=\"line-height:16384px\">") + QStringLiteral("x<br>").repeated(600) + QStringLiteral("y</p>"),
         QStringLiteral("line height of 16384 px drawn as")},
    };
}
