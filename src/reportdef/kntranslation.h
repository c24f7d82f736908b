#pragma once

#include <QMap>
#include <QStringList>

// The translated lines of a report package for one language, per key and kind of text.
class KNTranslation
{
public:
    enum Kind { CONTENT = 1, PRE_CONTENT = 2, POST_CONTENT = 3, UI_NAME = 4, UI_LABELS = 5, UI_CATEGORY = 6 };

    explicit KNTranslation(const QString& language);
    QString language() const;
    void setEntries(const QString& key, int kind, const QStringList& lines);
    // Empty when the key or the kind is absent; keys compare with case.
    QStringList entries(const QString& key, int kind) const;

private:
    QString m_language;
    QMap<QString, QMap<int, QStringList>> m_entries;
};
