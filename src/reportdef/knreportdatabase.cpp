/*
 * Keeps the text tables by lower-case language code, owns them and deletes them at the end.
 * Look-ups try the asked language first and then the table added last.
 */
#include "knreportdatabase.h"

#include "knvaluestore.h"

KNReportDatabase::~KNReportDatabase()
{
    qDeleteAll(tables);
    tables.clear();
}

void KNReportDatabase::addTable(KNValueStore* table, const QString& language, bool defaultDatabase)
{
    Q_UNUSED(defaultDatabase)
    const QString code = language.toLower();
    // The old table is taken out before it is deleted, and adding the same pointer again under its
    // language must not delete it.
    KNValueStore* previous = tables.take(code);
    if (previous != table)
        delete previous;
    m_currentTable = table;
    tables.insert(code, table);
}

KNValueStore* KNReportDatabase::currentTable() const
{
    if (m_currentTable)
        return m_currentTable;
    return tables.isEmpty() ? nullptr : tables.first();
}

QStringList KNReportDatabase::keys() const
{
    const KNValueStore* table = currentTable();
    return table ? table->keys() : QStringList();
}

QVariant KNReportDatabase::value(const QString& key, const QString& language) const
{
    const KNValueStore* current = currentTable();
    if (!current)
        return QVariant();
    const QString code = language.toLower();
    // An empty language goes straight to the current table.
    if (!code.isEmpty()) {
        const KNValueStore* table = tables.value(code, nullptr);
        if (table && table->contains(key))
            return table->value(key);
    }
    return current->contains(key) ? current->value(key) : QVariant();
}
