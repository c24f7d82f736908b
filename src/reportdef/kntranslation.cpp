/*
 * Stores the translated lines of one language in a map of maps, where setting a key and kind again
 * replaces the earlier lines.
 */
#include "kntranslation.h"

KNTranslation::KNTranslation(const QString& language)
    : m_language(language)
{
}

QString KNTranslation::language() const
{
    return m_language;
}

void KNTranslation::setEntries(const QString& key, int kind, const QStringList& lines)
{
    m_entries[key].insert(kind, lines);
}

QStringList KNTranslation::entries(const QString& key, int kind) const
{
    return m_entries.value(key).value(kind);
}
