#pragma once

#include <QString>

// Markup of few characters that Qt's readers take a second or more on: each HTML list item is
// added to the whole list, each picture's block laid out again, and the lines of markdown's one
// paragraph are its runs.
struct SlowMarkup
{
    QString list = "<ul>" + QStringLiteral("<li>a</li>").repeated(5000) + "</ul>";
    QString unclosedList = "<ol>" + QStringLiteral("<li>a ").repeated(6000);
    QString row = "<table><tr>" + QStringLiteral("<td>a</td>").repeated(6000) + "</tr></table>";
    QString breaks = QStringLiteral("a <br>").repeated(10000);
    QString pictures = picturesNamed(2000);
    QString markdownLines = QStringLiteral("a\n").repeated(10000);

    static QString picturesNamed(int count)
    {
        QString pictures;
        for (int i = 0; i < count; ++i)
            pictures += QStringLiteral("<img src=\"p%1.png\">").arg(i, 4, 10, QLatin1Char('0'));
        return pictures;
    }
};
