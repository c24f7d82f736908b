#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>

// A string-keyed set of values. Key order is the hash's own, not the order of insertion.
class KNValueStore
{
public:
    void insert(const QString& key, const QVariant& value);
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    bool contains(const QString& key) const;
    // False when the key was absent.
    bool remove(const QString& key);
    bool isEmpty() const;
    void clear();
    QStringList keys() const;
    // Replaces the whole content with a copy of the other set.
    void copyFrom(const KNValueStore& other);

private:
    QHash<QString, QVariant> values;
};
