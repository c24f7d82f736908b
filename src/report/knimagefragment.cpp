/*
 * Stores the data of one report picture. The setters keep what they are given without checking it,
 * and displayedSize alone works a result out, from the stored size and the picture.
 */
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
    return m_size;
}

void KNImageFragment::setSize(const QSize& size)
{
    m_size = size;
}

// Each side is decided by itself, so proportions are not kept: a size of (-1, 30) with a 64x48
// picture gives 64x30. Without a picture, a side of -1 becomes 0.
QSize KNImageFragment::displayedSize() const
{
    return QSize(m_size.width() == -1 ? m_picture.width() : m_size.width(),
                 m_size.height() == -1 ? m_picture.height() : m_size.height());
}

QString KNImageFragment::name() const
{
    return m_name;
}

void KNImageFragment::setName(const QString& name)
{
    m_name = name;
}

bool KNImageFragment::isSecondPictureList() const
{
    return m_secondPictureList;
}

void KNImageFragment::setSecondPictureList(bool second)
{
    m_secondPictureList = second;
}

int KNImageFragment::bulletIndent() const
{
    return m_bulletIndent;
}

void KNImageFragment::setBulletIndent(int indent)
{
    m_bulletIndent = indent;
}

// Points into the fragment, which keeps ownership: the caller must not delete it or use it after
// the fragment is gone.
KNValueStore* KNImageFragment::properties()
{
    return &m_properties;
}
