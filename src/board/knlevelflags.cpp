/*
 * Keeps one flag per board level in a map that the constructor fills with true; writes outside the
 * level range are dropped, and reads there give false.
 */
#include "knlevelflags.h"

#include "knboard.h"

namespace {

bool isLevel(int level)
{
    return level >= KNBoard::LEVEL_GRID && level <= KNBoard::LEVEL_REPORTING_TOOLS;
}

} // namespace

KNLevelFlags::KNLevelFlags()
{
    setAll(true);
}

bool KNLevelFlags::flag(int level) const
{
    return flags.value(level, false);
}

void KNLevelFlags::setFlag(int level, bool value)
{
    if (isLevel(level))
        flags[level] = value;
}

void KNLevelFlags::setAll(bool value)
{
    for (int level = KNBoard::LEVEL_GRID; level <= KNBoard::LEVEL_REPORTING_TOOLS; ++level)
        flags[level] = value;
}
