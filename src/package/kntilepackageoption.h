#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// An "[option]" record: a named set of keys that tile sections take over.
class KNTilePackageOption
{
public:
    QStringList keys() const;
    // The stored value; invalid when the key is absent.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    QVariantMap values() const;
    QString guid() const;
    void setGuid(const QString& guid);

private:
    QString m_guid;
    QVariantMap m_values;
};
