/*
 * Stores the recent project list in ten consecutive settings slots, each holding a path and a pin
 * flag as two strings. A change reads the slots into a list with files(), edits that copy, and
 * hands it to write(), which regroups it, stores the slots that differ and saves the settings.
 * Paths pass through key() before they are compared or added, so one project has one spelling in
 * the list.
 */
#include "knrecentfiles.h"

#include "knplatform.h"
#include "knsettingsmanager.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

} // namespace

QString KNRecentFiles::key(const QString& path)
{
    // Separators come first because QFileInfo treats a backslash as part of a name outside
    // Windows. A relative path is resolved against the current directory.
    return QFileInfo(KNPlatform::normalizeSeparators(path)).absoluteFilePath();
}

QList<KNRecentFileEntry> KNRecentFiles::files(bool unpinned, bool pinned) const
{
    QList<KNRecentFileEntry> entries;
    for (int i = 0; i < MAX_FILES; ++i) {
        const QStringList stored = settings()->value(KNSettingsManager::SET_RECENTFILE + i).toStringList();
        // A free slot holds an empty path, so gaps are skipped.
        if (stored.isEmpty() || stored.first().isEmpty())
            continue;
        KNRecentFileEntry entry;
        entry.path = stored.first();
        entry.pinned = stored.size() == 2 && stored.at(1) == kTrue;
        if ((entry.pinned && pinned) || (!entry.pinned && unpinned))
            entries << entry;
    }
    return entries;
}

void KNRecentFiles::add(const QString& path)
{
    update(path, true, false);
}

void KNRecentFiles::remove(const QString& path)
{
    update(path, false, false);
}

bool KNRecentFiles::contains(const QString& path) const
{
    const QString wanted = key(path);
    const QList<KNRecentFileEntry> entries = files(true, true);
    return std::any_of(entries.cbegin(), entries.cend(), [&](const KNRecentFileEntry& entry) { return entry.path == wanted; });
}

void KNRecentFiles::setPinned(const QString& path, bool pinned)
{
    const QString wanted = key(path);
    QList<KNRecentFileEntry> entries = files(true, true);
    for (KNRecentFileEntry& entry : entries) {
        if (entry.path == wanted) {
            // Changed in place; write() then regroups. With P1 and P2 pinned before A and B,
            // unpinning P1 gives P2, P1, A, B.
            entry.pinned = pinned;
            write(entries);
            return;
        }
    }
    update(path, true, pinned);
}

void KNRecentFiles::update(const QString& path, bool add, bool pinned)
{
    const QString wanted = key(path);
    QList<KNRecentFileEntry> entries = files(true, true);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).path != wanted)
            continue;
        // A pin survives a new add, so this method cannot unpin; setPinned() does that for listed
        // projects.
        if (add && entries.at(i).pinned)
            pinned = true;
        entries.removeAt(i);
        break;
    }
    if (add)
        entries.prepend(KNRecentFileEntry{wanted, pinned});
    write(entries);
}

void KNRecentFiles::write(const QList<KNRecentFileEntry>& entries)
{
    QList<KNRecentFileEntry> ordered;
    for (const KNRecentFileEntry& entry : entries) {
        if (entry.pinned)
            ordered << entry;
    }
    for (const KNRecentFileEntry& entry : entries) {
        if (!entry.pinned)
            ordered << entry;
    }
    bool changed = false;
    for (int i = 0; i < MAX_FILES; ++i) {
        // Past the end, value() yields a default entry, whose empty path frees the slot.
        const KNRecentFileEntry entry = ordered.value(i);
        const QStringList value{entry.path, entry.pinned ? kTrue : kFalse};
        if (settings()->value(KNSettingsManager::SET_RECENTFILE + i).toStringList() == value)
            continue;
        settings()->setValue(KNSettingsManager::SET_RECENTFILE + i, value);
        changed = true;
    }
    // Written at once, so a removal or a pin outlives a program that does not close normally;
    // saving the project at the top of the list again changes nothing to write.
    if (changed)
        settings()->save();
}
