#pragma once

#include <QStringList>

// A named list of texts a report package offers to its text editors.
class KNReportDatabase
{
public:
    QStringList entries() const { return m_entries; }
    void addEntry(const QString& text) { m_entries.append(text); }

private:
    QStringList m_entries;
};
