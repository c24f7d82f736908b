#pragma once

#include <QString>

// The occupation record of one cell on one level: a bit set (1 the centre, then one bit
// per side) and the letters of the tiles that share the cell.
class KNVisibilityCode
{
public:
    int code() const;

private:
    int codeBits = 0;
    QString letters;
};
