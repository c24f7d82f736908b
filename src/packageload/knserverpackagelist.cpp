/*
 * Turns the server's list file into numbered entries with their add-ons. load makes one
 * information block per package group, keeps the sound ones, and records an entry for each game or
 * add-on that can stand alone; a second pass then hangs the add-ons under the entries by parent
 * guid. Entries are owned through m_entries and blocks through a separate list, so an entry can be
 * replaced or cleared while its block lives on. The name-ordered view and the row count are worked
 * out from the entries at each call.
 */
#include "knserverpackagelist.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackageinformation.h"
#include "kntilepackagesettings.h"

#include <QFileInfo>

namespace {

// The real list is a few hundred kilobytes for a few hundred packages; these bounds keep
// a broken or hostile list from filling memory or the download table.
const qint64 kMaximumListSize = 16 * 1024 * 1024;
const int kMaximumPackages = 5000;
const int kMaximumParents = 64;

const QString kBlockLabel = QStringLiteral("[SERVER PACKAGES]");

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// Add-ons are attached by game name, then by their place in the list.
QString addOnKey(const KNTilePackageInformation* block, int groupIndex)
{
    // Ten padded digits make text order equal list order: "_0000000002" sorts before
    // "_0000000010", while "_2" would sort after "_10".
    return block->gameName() + QStringLiteral("_%1").arg(groupIndex, 10, 10, QLatin1Char('0'));
}

// A group name ("%0A" is a line break) must not forge lines of the log.
QString printable(const QString& name)
{
    QString text = name;
    for (QChar& c : text) {
        if (!c.isPrint())
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// The list is not a converted source, so its groups have no line numbers to quote.
QString groupLocation(const QString& path, const QString& group)
{
    return QStringLiteral("%1 [%2]").arg(path, printable(group));
}

} // namespace

KNServerPackageList::KNServerPackageList() = default;

KNServerPackageList::~KNServerPackageList()
{
    // Entries point at blocks without owning them, so they go first and the blocks after.
    clear();
    qDeleteAll(blocks);
}

bool KNServerPackageList::load(const QString& path)
{
    KNLogger* log = logger();
    const QFileInfo file(path);
    // Tested before the settings object is made from the file.
    if (file.size() > kMaximumListSize) {
        log->setBlock(kBlockLabel, {path});
        log->error(tr("Package list too large (%1 bytes); nothing read.").arg(file.size()));
        return true;
    }

    KNTilePackageSettings settings(nullptr, path);
    const QStringList groups = settings.childGroups();
    QMap<QString, KNTilePackageInformation*> addOns;
    // Filled afresh by each load, so add-ons attach only to entries recorded in the same call.
    QHash<QString, KNServerPackageEntry*> entriesByGuid;
    int packages = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& name = groups.at(i);
        settings.beginGroup(name);
        if (name.toLower() == QLatin1String("config")) {
            log->setBlock(kBlockLabel, {groupLocation(path, name)});
            readConfig(&settings);
            settings.endGroup();
            continue;
        }
        // Counts invalid packages too, but not the "config" group. Group 5001 is the first one
        // refused, and its open group is closed before the loop ends.
        if (++packages > kMaximumPackages) {
            settings.endGroup();
            log->setBlock(kBlockLabel, {path});
            log->warning(tr("More than %n packages in the list; the others are left out.", nullptr, kMaximumPackages));
            break;
        }

        auto* block = new KNTilePackageInformation(nullptr);
        const bool valid = KNTilePackageInformation::read(&settings, block);
        settings.endGroup();
        log->setBlock(kBlockLabel, {groupLocation(path, name)});
        // A block without a sound guid cannot be installed or matched to its games.
        if (!valid) {
            log->warning(tr("Package \"%1\" left out: its information is invalid.").arg(printable(name)));
            delete block;
            continue;
        }
        block->setOfficial(true);
        // From here the list owns the block; an invalid one was deleted above before anything
        // pointed to it.
        blocks << block;

        bool numeric = false;
        // toInt gives 0 for a name that is not a number, which is the number the warning mentions.
        const int number = name.toInt(&numeric);
        if (!numeric)
            log->warning(tr("Package \"%1\" has no number; it is listed as package 0.").arg(printable(name)));

        // An ordinary add-on gets no entry of its own and waits for the second pass; one that is
        // also isMasterSlave goes on to get an entry as well.
        if (block->isAddOn()) {
            addOns.insert(addOnKey(block, i), block);
            if (!block->isMasterSlave())
                continue;
        }
        auto* entry = new KNServerPackageEntry;
        entry->number = number;
        entry->information = block;
        recordEntry(entry, entriesByGuid);
    }

    // Runs after all groups are read because an add-on may stand before its game in the list. The
    // map's key order becomes the order of addOns within an entry.
    for (KNTilePackageInformation* addOn : std::as_const(addOns)) {
        QStringList parents = addOn->parentGuids();
        // A game named twice would show the add-on twice under it.
        parents.removeDuplicates();
        if (parents.size() > kMaximumParents) {
            log->setBlock(kBlockLabel, {path});
            log->warning(tr("Add-on \"%1\" names more than %n games; the others are left out.", nullptr, kMaximumParents)
                             .arg(addOn->guid()));
            // With 70 distinct parents the first 64 stay.
            parents = parents.mid(0, kMaximumParents);
        }
        for (const QString& parent : std::as_const(parents)) {
            // A parent guid without an entry in this load is passed over silently.
            if (KNServerPackageEntry* entry = entriesByGuid.value(parent))
                entry->addOns << addOn;
        }
    }
    return true;
}

void KNServerPackageList::recordEntry(KNServerPackageEntry* entry,
                                      QHash<QString, KNServerPackageEntry*>& entriesByGuid)
{
    // Inserted before the old entry is looked at: when both share a guid, the hash already points
    // to the new entry, the comparison below fails and the mapping survives.
    entriesByGuid.insert(entry->information->guid(), entry);
    if (KNServerPackageEntry* replaced = m_entries.value(entry->number)) {
        // Groups such as "5" and "05" share a number; add-ons must not reach the one deleted.
        const QString guid = replaced->information->guid();
        if (entriesByGuid.value(guid) == replaced)
            entriesByGuid.remove(guid);
        delete replaced;
    }
    m_entries.insert(entry->number, entry);
}

void KNServerPackageList::readConfig(KNTilePackageSettings* group)
{
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("version"))
            continue;
        bool numeric = false;
        m_release = group->value(key).toString().toInt(&numeric);
        if (!numeric)
            logger()->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
    }
}

void KNServerPackageList::entriesByName(QList<KNServerPackageEntry*>& result) const
{
    // Numbers are walked in ascending order and insert overwrites, so the highest number wins a
    // shared game name.
    QMap<QString, KNServerPackageEntry*> byName;
    for (KNServerPackageEntry* entry : m_entries)
        byName.insert(entry->information->gameName(), entry);
    result = byName.values();
}

int KNServerPackageList::rowCount() const
{
    QList<KNServerPackageEntry*> listed;
    // Counts from the name-ordered view, so entries hidden behind a shared game name add no rows;
    // an entry with two add-ons counts three.
    entriesByName(listed);
    int rows = 0;
    for (const KNServerPackageEntry* entry : std::as_const(listed))
        rows += 1 + int(entry->addOns.size());
    return rows;
}

void KNServerPackageList::clear()
{
    qDeleteAll(m_entries);
    m_entries.clear();
}

int KNServerPackageList::release() const
{
    return m_release;
}

QMap<int, KNServerPackageEntry*> KNServerPackageList::entries() const
{
    // The map is a copy but its pointers are not: they end with clear, with a load that replaces
    // their number, or with the catalogue.
    return m_entries;
}
