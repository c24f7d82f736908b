#pragma once

#include "knsettingsmanager.h"
#include "velmoratest.h"

#include <QTemporaryDir>

// Turns on administrator mode with a developer folder holding its marker file, for the
// lifetime of the object.
class AdminMode
{
public:
    AdminMode()
    {
        VelmoraTestEnvironment::writeFile(dir.path() + "/" + KNSettingsManager::stampFileName(KNSettingsManager::STAMP_ADMINMODE), "");
        qputenv("VELMORA_DEVELOPER_DIR", dir.path().toUtf8());
    }
    ~AdminMode() { qunsetenv("VELMORA_DEVELOPER_DIR"); }

private:
    QTemporaryDir dir;
};
