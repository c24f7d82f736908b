#pragma once

#include <QStringList>

// "layer, 1, fill, rect" -> the items of a definition line.
inline QStringList line(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        items << item.trimmed();
    return items;
}
