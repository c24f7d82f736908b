/*
 * Forwards its calls to one QHash, so inserting under an existing key replaces the value.
 */
#include "knvaluestore.h"

void KNValueStore::insert(const QString& key, const QVariant& value)
{
    values.insert(key, value);
}

QVariant KNValueStore::value(const QString& key, const QVariant& defaultValue) const
{
    // The default covers absent keys only. A key stored with an invalid QVariant returns that, so
    // use contains to tell the two apart.
    return values.value(key, defaultValue);
}

bool KNValueStore::contains(const QString& key) const
{
    return values.contains(key);
}

bool KNValueStore::remove(const QString& key)
{
    return values.remove(key);
}

bool KNValueStore::isEmpty() const
{
    return values.isEmpty();
}

void KNValueStore::clear()
{
    values.clear();
}

QStringList KNValueStore::keys() const
{
    return values.keys();
}

void KNValueStore::copyFrom(const KNValueStore& other)
{
    clear();
    for (auto it = other.values.constBegin(); it != other.values.constEnd(); ++it)
        values.insert(it.key(), it.value());
}
