#include "kncomplexborder.h"

QString KNComplexBorder::guid() const
{
    return m_guid;
}

void KNComplexBorder::setGuid(const QString& guid)
{
    m_guid = guid;
}
