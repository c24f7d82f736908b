/*
 * Gives read access to the bit set of a cell's record.
 */
#include "knvisibilitycode.h"

int KNVisibilityCode::code() const
{
    return codeBits;
}
