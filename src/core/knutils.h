#pragma once

#include <QRect>

// Static picture and name helpers shared by every subsystem.
class KNUtils
{
public:
    // The source size scaled to fit the target size with its aspect kept, centred in a
    // rectangle of the target's size at the origin. Empty source or target: empty rectangle.
    static QRect fitRect(const QRect& source, const QRect& target);
};
