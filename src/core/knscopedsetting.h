#pragma once

#include "knsettingsmanager.h"

#include <QVariant>

// Gives a setting another value for the time of a computation and puts the old one back
// when it goes out of scope (or earlier, through restore), on every return path.
class KNScopedSetting
{
public:
    KNScopedSetting(int id, const QVariant& value)
        : id(id)
        , kept(KNSettingsManager::instance()->value(id))
    {
        KNSettingsManager::instance()->setValue(id, value);
    }

    ~KNScopedSetting() { restore(); }

    KNScopedSetting(const KNScopedSetting&) = delete;
    KNScopedSetting& operator=(const KNScopedSetting&) = delete;

    // The value the setting had before.
    QVariant previous() const { return kept; }

    void restore()
    {
        if (restored)
            return;
        restored = true;
        KNSettingsManager::instance()->setValue(id, kept);
    }

private:
    int id;
    QVariant kept;
    bool restored = false;
};
