/*
 * Keeps the values of one record in a map sorted by key, so keys come out in ascending order and
 * setting a key again replaces its value.
 */
#include "kntilepackageoption.h"

QStringList KNTilePackageOption::keys() const
{
    return m_values.keys();
}

QVariant KNTilePackageOption::value(const QString& key) const
{
    return m_values.value(key);
}

void KNTilePackageOption::setValue(const QString& key, const QVariant& value)
{
    m_values.insert(key, value);
}

QVariantMap KNTilePackageOption::values() const
{
    return m_values;
}

QString KNTilePackageOption::guid() const
{
    return m_guid;
}

void KNTilePackageOption::setGuid(const QString& guid)
{
    m_guid = guid;
}
