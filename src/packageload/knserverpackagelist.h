#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class KNTilePackageInformation;
class KNTilePackageSettings;

// One row of the download table: a game (or an add-on that can stand alone) of the
// server's package list, with the add-ons listed under it. The blocks are not owned.
class KNServerPackageEntry
{
public:
    int number = 0;
    KNTilePackageInformation* information = nullptr;
    QList<KNTilePackageInformation*> addOns;
};

// The catalogue of packages offered by the package server, read from its "packages.ini".
// Everything in the file is outside data: values stay plain text and counts are capped.
class KNServerPackageList
{
    Q_DECLARE_TR_FUNCTIONS(KNServerPackageList)

public:
    KNServerPackageList();
    ~KNServerPackageList();
    KNServerPackageList(const KNServerPackageList&) = delete;
    KNServerPackageList& operator=(const KNServerPackageList&) = delete;

    // Adds the packages of the list file; entries of numbers already present are replaced.
    // A missing, empty or unreadable file adds nothing. Always true.
    bool load(const QString& path);
    // Reads the release from the open "config" group.
    void readConfig(KNTilePackageSettings* group);
    // The entries in the order of their game names; of two entries with the same game
    // name only the one with the higher number.
    void entriesByName(QList<KNServerPackageEntry*>& result) const;
    // One row per listed entry and one per add-on attached to it.
    int rowCount() const;
    // Deletes the entries; the release and the information blocks stay.
    void clear();

    int release() const;
    QMap<int, KNServerPackageEntry*> entries() const;

private:
    void recordEntry(KNServerPackageEntry* entry, QHash<QString, KNServerPackageEntry*>& entriesByGuid);

    int m_release = 0;
    QMap<int, KNServerPackageEntry*> m_entries;
    // Every block made by load stays until the catalogue goes: the download table may
    // still show blocks whose entries were replaced or cleared.
    QList<KNTilePackageInformation*> blocks;
};
