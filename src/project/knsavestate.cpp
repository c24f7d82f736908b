#include "knsavestate.h"

#include "knsettingsmanager.h"

QStringList KNSaveState::signature() const
{
    return KNSettingsManager::instance()->snapshot();
}

void KNSaveState::takeSnapshot()
{
    savedSignature = signature();
}

bool KNSaveState::isModified() const
{
    return signature() != savedSignature;
}

QString KNSaveState::fileName() const
{
    return m_fileName;
}
