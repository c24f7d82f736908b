#pragma once

#include <QMap>

// One flag per board level 0 to 12; other levels read as false and are never stored.
class KNLevelFlags
{
public:
    KNLevelFlags();

    bool flag(int level) const;
    void setFlag(int level, bool value);
    void setAll(bool value);

private:
    QMap<int, bool> flags;
};
