#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class KNValueStore;

// A text database of a report package: keyed rows of texts, one table per language. The
// table added last is the one look-ups fall back to.
class KNReportDatabase
{
public:
    KNReportDatabase() = default;
    ~KNReportDatabase();
    KNReportDatabase(const KNReportDatabase&) = delete;
    KNReportDatabase& operator=(const KNReportDatabase&) = delete;

    QString guid() const { return m_guid; }
    // Takes the table over; a table of the same language (in any case) is replaced.
    // The default flag is read from the package but changes nothing: the last table wins.
    void addTable(KNValueStore* table, const QString& language, bool defaultDatabase);
    KNValueStore* currentTable() const;
    // The row keys of the current table.
    QStringList keys() const;
    // The row's texts in that language's table, else in the current table; keys keep their case.
    QVariant value(const QString& key, const QString& language) const;

private:
    QString m_guid;
    QMap<QString, KNValueStore*> tables;
    KNValueStore* m_currentTable = nullptr;
};
