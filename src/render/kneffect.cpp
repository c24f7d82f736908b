#include "kneffect.h"

QString KNEffect::guid() const
{
    return m_guid;
}

void KNEffect::setGuid(const QString& guid)
{
    m_guid = guid;
}
