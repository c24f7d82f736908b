#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

// A "[dataset]" record: values by key on numbered pages; page -1 is the default page that
// answers for keys a page lacks.
class KNTilePackageDataset
{
public:
    bool contains(int page, const QString& key, bool tryDefault) const;
    // The value on the page, else on the default page, else an invalid value.
    QVariant value(int page, const QString& key) const;
    void setValue(int page, const QString& key, const QVariant& value);
    // The highest page number; 0 when no page above 0 exists.
    int lastPage() const;
    // Pages without the default page.
    int pageCount() const;

    QString guid() const;
    void setGuid(const QString& guid);
    QMap<int, QVariantMap> pages() const;

private:
    QString m_guid;
    QMap<int, QVariantMap> m_pages;
};
