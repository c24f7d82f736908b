#include "knimagefragment.h"

QString KNImageFragment::guid() const
{
    return m_guid;
}

void KNImageFragment::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNImageFragment::internalGuid() const
{
    return m_internalGuid;
}

void KNImageFragment::setInternalGuid(const QString& guid)
{
    m_internalGuid = guid;
}
