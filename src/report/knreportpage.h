/*
 * Holds plain values without checking them; the guid and margins are separate from the free
 * properties, so a property stored under the key "guid" does not change guid().
 */
#pragma once

#include <QMap>
#include <QMargins>
#include <QString>
#include <QVariant>

// What a package says about one page of its report: its guid and margins.
class KNReportPage
{
public:
    KNReportPage() = default;

    // 0-based.
    void setPageNumber(int number) { m_pageNumber = number; }
    int pageNumber() const { return m_pageNumber; }
    void setGuid(const QString& guid) { m_guid = guid; }
    QString guid() const { return m_guid; }
    void setMargins(const QMargins& margins) { m_margins = margins; }
    QMargins margins() const { return m_margins; }
    void setProperty(const QString& key, const QVariant& value) { m_properties.insert(key, value); }
    // An unknown key gives an invalid QVariant, not an error.
    QVariant property(const QString& key) const { return m_properties.value(key); }

private:
    int m_pageNumber = 0;
    QString m_guid;
    QMargins m_margins;
    QMap<QString, QVariant> m_properties;
};
