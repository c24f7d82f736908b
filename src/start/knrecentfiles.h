#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One project of the recent list.
struct KNRecentFileEntry
{
    QString path;   // absolute, with forward slashes
    bool pinned = false;
};

// The last ten projects the user opened or saved, pinned ones first. The list lives only
// in the settings store (ids 550 to 559), so an instance holds nothing and may be made for
// a single call. Nothing here saves the settings file or sends a message.
class KNRecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_FILES = 10;

    QList<KNRecentFileEntry> files(bool unpinned, bool pinned) const;
    // Puts the project at the head of its group; a pinned project stays pinned.
    void add(const QString& path);
    void remove(const QString& path);
    bool contains(const QString& path) const;
    // Adds the project with that pin when it is not listed.
    void setPinned(const QString& path, bool pinned);
    void update(const QString& path, bool add, bool pinned);
    // Stores the pinned entries, then the others, then free ids; entries past the tenth are dropped.
    void write(const QList<KNRecentFileEntry>& entries);

    // The form every path is compared in: "\" and "/" separators and relative paths name one entry.
    static QString key(const QString& path);
};
