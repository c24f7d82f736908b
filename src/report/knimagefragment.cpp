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

int KNImageFragment::kind() const
{
    return m_kind;
}

void KNImageFragment::setKind(int kind)
{
    m_kind = kind;
}

bool KNImageFragment::isEditable() const
{
    return m_editable;
}

void KNImageFragment::setEditable(bool editable)
{
    m_editable = editable;
}

QPixmap KNImageFragment::pixmap() const
{
    return m_picture;
}

void KNImageFragment::setPixmap(const QPixmap& picture)
{
    m_picture = picture;
}

QSize KNImageFragment::size() const
{
    return m_picture.size();
}

KNValueStore* KNImageFragment::properties()
{
    return &m_properties;
}
