#pragma once

#include <QColor>

// The outline style of report blocs, kept by the report engine under the guid of its
// definition.
class KNOutline
{
public:
    int width = 2;
    QColor color = Qt::black;
};
