/*
 * Tracks how many placements each tile of the current package has used and how many are left. A
 * tile without plain chains is counted in its own entry, a tile with them in the map of chain
 * bookings, where component chains are booked as well. Taking a tile finds the entry of its
 * original, chooses a chain, lets the entry check and book it, and then announces the change;
 * releasing books the same way with the sign reversed. The entries must have been built first,
 * since a tile without one is neither taken nor released.
 */
#include "kntilepackagecount.h"

#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagechain.h"
#include "kntilepackagetile.h"

#include <algorithm>
#include <limits>

namespace {

const int kUnlimitedRemaining = 99999999;
const int kPlainChain = 1;

// Sums are made in 64 bits and cut to the int range here, so a huge count stops at the limit
// instead of overflowing.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

KNTilePackageCountEntry::KNTilePackageCountEntry(KNTilePackageTile* tile, KNTilePackageCount* model)
    : m_tile(tile)
    , model(model)
{
}

KNTilePackageTile* KNTilePackageCountEntry::tile() const
{
    return m_tile;
}

void KNTilePackageCountEntry::setTile(KNTilePackageTile* tile)
{
    m_tile = tile;
}

int KNTilePackageCountEntry::usedCount() const
{
    return m_usedCount;
}

KNTilePackageChain* KNTilePackageCountEntry::currentChain() const
{
    return m_currentChain;
}

KNTilePackageCount* KNTilePackageCountEntry::owner() const
{
    return model ? model : KNRessourceManager::instance()->tileCount();
}

QList<KNTilePackageChain*> KNTilePackageCountEntry::plainChains() const
{
    QList<KNTilePackageChain*> plain;
    if (!m_tile)
        return plain;
    for (KNTilePackageChain* chain : m_tile->chains()) {
        if (chain->type() == kPlainChain)
            plain << chain;
    }
    return plain;
}

int KNTilePackageCountEntry::available() const
{
    if (!m_tile)
        return 0;
    // A count of -1 means unlimited and returns before chains and components are looked at.
    if (m_tile->count() == -1)
        return kUnlimitedRemaining;
    KNTilePackageCount* counts = owner();
    qint64 remaining = qint64(m_tile->count()) - m_usedCount;
    for (KNTilePackageChain* chain : plainChains())
        remaining -= counts->chainUsed(chain);
    const QList<KNTilePackageChain*> components = m_tile->componentChains();
    if (components.isEmpty())
        return clampToInt(remaining);
    qint64 least = std::numeric_limits<qint64>::max();
    for (KNTilePackageChain* chain : components)
        least = std::min<qint64>(least, counts->chainAvailable(chain));
    // The scarcest component caps the tile's own rest: a count of 10 with 3 booked on plain chains
    // leaves 7, and components with 4 and 9 left reduce that to 4.
    return clampToInt(std::min(least, std::max<qint64>(0, remaining)));
}

int KNTilePackageCountEntry::used(bool ownOnly) const
{
    const QList<KNTilePackageChain*> plain = plainChains();
    if (ownOnly || plain.isEmpty())
        return m_usedCount;
    KNTilePackageCount* counts = owner();
    qint64 total = m_usedCount;
    for (KNTilePackageChain* chain : plain)
        total += counts->chainUsed(chain);
    return clampToInt(total);
}

void KNTilePackageCountEntry::setCurrentChain(KNTilePackageChain* chain)
{
    if (!chain)
        return;
    m_currentChain = chain;
    KNTilePackageCount* counts = owner();
    for (KNTilePackageChain* plain : plainChains())
        counts->announce(KNMessageManager::pointerValue(plain->otherTile(m_tile)));
}

bool KNTilePackageCountEntry::fitsChain(KNTilePackageChain* chain, int units) const
{
    KNTilePackageCount* counts = owner();
    KNTilePackageTile* other = chain->otherTile(m_tile);
    // Both ends of the limit must allow the units: the other tile needs stock left, and the
    // chain's value needs room. A chain of value 4 with 3 used takes 1 unit but not 2. The chain
    // must not be null, which book tests beforehand.
    return counts->entry(other, true)->available() >= units && counts->chainAvailable(chain) >= units;
}

KNTilePackageChain* KNTilePackageCountEntry::pickChain() const
{
    const QList<KNTilePackageChain*> plain = plainChains();
    if (plain.isEmpty())
        return nullptr;
    // The preferred chain is tried first and appears again among the plain ones; the second test
    // gives the same answer, so the repetition does no harm.
    QList<KNTilePackageChain*> candidates;
    if (m_currentChain)
        candidates << m_currentChain;
    candidates << plain;
    const int units = m_tile->tileCountValue();
    for (KNTilePackageChain* chain : std::as_const(candidates)) {
        if (fitsChain(chain, units))
            return chain;
    }
    return nullptr;
}

void KNTilePackageCountEntry::chooseInitialChain()
{
    KNTilePackageChain* best = nullptr;
    for (KNTilePackageChain* chain : plainChains()) {
        // The strict comparison keeps the earlier of equal values: for 2, 5, 5 the second chain is
        // chosen.
        if (!best || chain->value() > best->value())
            best = chain;
    }
    m_currentChain = best;
}

bool KNTilePackageCountEntry::book(KNTilePackageChain* chain, bool take, int units)
{
    if (!m_tile)
        return false;
    if (units == -1)
        units = m_tile->tileCountValue();
    const int delta = take ? units : -units;
    KNTilePackageCount* counts = owner();
    const QList<KNTilePackageChain*> plain = plainChains();

    // Decide first: a refused placement must leave the components' stock as it was.
    if (!plain.isEmpty()) {
        // A tile with plain chains must be booked on one of them, so a null chain or one of
        // another tile is refused. Taking then needs room on the chain, and giving back needs
        // something booked on it.
        if (!chain || !plain.contains(chain))
            return false;
        if (take ? !fitsChain(chain, units) : counts->chainUsed(chain) == 0)
            return false;
    }

    for (KNTilePackageChain* component : m_tile->componentChains())
        counts->adjustChain(component, delta);
    // Each placement is recorded in one place only, the entry or the chain, because available and
    // used add the two together and would otherwise count it twice.
    if (plain.isEmpty())
        m_usedCount = clampToInt(qint64(m_usedCount) + delta);
    else
        counts->adjustChain(chain, delta);
    return true;
}

KNTilePackageCount::KNTilePackageCount()
    : defaultEntry(new KNTilePackageCountEntry(nullptr, this))
{
}

KNTilePackageCount::~KNTilePackageCount()
{
    clear();
    delete defaultEntry;
}

void KNTilePackageCount::clear()
{
    qDeleteAll(entries);
    entries.clear();
    usedByChain.clear();
    // The noted tiles are dropped but the number of living batches is kept, so that each batch
    // still open can count itself down.
    batchedTiles.clear();
    batchedTileSet.clear();
}

void KNTilePackageCount::build()
{
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package)
        return;
    for (KNTilePackageTile* tile : package->tiles()) {
        if (entries.contains(tile))
            continue;
        auto* record = new KNTilePackageCountEntry(tile, this);
        entries.insert(tile, record);
        record->chooseInitialChain();
    }
    for (KNTilePackageChain* chain : package->chains())
        usedByChain.insert(chain, 0);
}

void KNTilePackageCount::reset()
{
    // Clearing comes first because build leaves existing entries as they are; the message comes
    // last so that its receivers find the new counts.
    clear();
    build();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS, this);
}

KNTilePackageCountEntry* KNTilePackageCount::entry(KNTilePackageTile* tile, bool useOriginal)
{
    if (useOriginal && tile && tile->originalTile())
        tile = tile->originalTile();
    // A tile without an entry gets one shared object that the next such call overwrites, so the
    // result should be used at once and not kept.
    if (KNTilePackageCountEntry* found = entries.value(tile, nullptr))
        return found;
    // Handed out fresh each time: a chain chosen through it could belong to a package that
    // has been replaced since.
    *defaultEntry = KNTilePackageCountEntry(tile, this);
    return defaultEntry;
}

bool KNTilePackageCount::hasEntry(KNTilePackageTile* tile) const
{
    if (tile && tile->originalTile())
        tile = tile->originalTile();
    return entries.contains(tile);
}

int KNTilePackageCount::chainUsed(KNTilePackageChain* chain) const
{
    return usedByChain.value(chain, 0);
}

int KNTilePackageCount::chainAvailable(KNTilePackageChain* chain) const
{
    return chain ? clampToInt(qint64(chain->value()) - chainUsed(chain)) : 0;
}

KNTilePackageTile* KNTilePackageCount::take(KNTilePackageTile* tile, KNTilePackageTile* partner, bool* booked)
{
    // Set before the first exit so that each refusal reports false. The returned null cannot tell,
    // since a tile booked without a chain gives null too.
    if (booked)
        *booked = false;
    if (!tile)
        return nullptr;
    // The units come from the tile as placed, while the booking goes to its original, so they are
    // read here and passed on explicitly.
    const int units = tile->tileCountValue();
    KNTilePackageTile* booking = tile->originalTile() ? tile->originalTile() : tile;
    // The map is asked directly because entry would hand out the shared default entry, which is no
    // place for a booking.
    KNTilePackageCountEntry* record = entries.value(booking, nullptr);
    if (!record)
        return nullptr;
    // A null from pickChain means either no plain chains or none that fits. The booking tells them
    // apart, refusing null only for a tile that has plain chains.
    KNTilePackageChain* chain = partner ? booking->chainTo(partner) : record->pickChain();
    if (!record->book(chain, true, units))
        return nullptr;
    if (booked)
        *booked = true;
    notifyTile(booking);
    return chain ? chain->otherTile(booking) : nullptr;
}

void KNTilePackageCount::release(KNTilePackageTile* tile, KNTilePackageTile* partner)
{
    if (!tile)
        return;
    const int units = tile->tileCountValue();
    KNTilePackageTile* booking = tile->originalTile() ? tile->originalTile() : tile;
    KNTilePackageCountEntry* record = entries.value(booking, nullptr);
    if (!record)
        return;
    // For a tile with plain chains the partner decides which booking is given back, so it has to
    // be the one used when taking; a tile without them ignores the chain.
    record->book(booking->chainTo(partner), false, units);
    notifyTile(booking);
}

void KNTilePackageCount::notifyTile(KNTilePackageTile* tile)
{
    announce(KNMessageManager::pointerValue(tile));
    if (!tile)
        return;
    for (KNTilePackageChain* chain : tile->chains()) {
        if (chain->type() == kPlainChain)
            announce(KNMessageManager::pointerValue(chain->otherTile(tile)));
    }
}

void KNTilePackageCount::announce(const QVariant& tiles)
{
    if (batches == 0) {
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_TILE_COUNTS_CHANGED, this, tiles);
        return;
    }
    // A single tile is wrapped so that both forms share one loop. The set drops repeats, while the
    // list keeps the order of first announcement.
    const QVariantList list = tiles.userType() == QMetaType::QVariantList ? tiles.toList() : QVariantList{tiles};
    for (const QVariant& tile : list) {
        void* pointer = KNMessageManager::pointerFromValue(tile);
        if (pointer && !batchedTileSet.contains(pointer)) {
            batchedTileSet.insert(pointer);
            batchedTiles << tile;
        }
    }
}

KNTilePackageCount::Batch::Batch(KNTilePackageCount* counts)
    : counts(counts)
{
    ++counts->batches;
}

KNTilePackageCount::Batch::~Batch()
{
    // Batches may be nested: only the end of the last one sends, and nothing is sent when no tile
    // was noted.
    if (--counts->batches > 0 || counts->batchedTiles.isEmpty())
        return;
    // Copied and cleared before sending, so that counts changed by a receiver during the message
    // start with empty notes.
    const QVariantList tiles = counts->batchedTiles;
    counts->batchedTiles.clear();
    counts->batchedTileSet.clear();
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_TILE_COUNTS_CHANGED, counts, tiles);
}

void KNTilePackageCount::adjustChain(KNTilePackageChain* chain, int delta)
{
    if (!chain)
        return;
    // No announcement is made here because take and release call notifyTile after the booking.
    if (chain->type() == kPlainChain) {
        usedByChain[chain] = clampToInt(qint64(usedByChain.value(chain, 0)) + delta);
        return;
    }
    // A component is one stock shared by every chain of the tile that defines it.
    KNTilePackageTile* definer = chain->definingTile();
    QVariantList tiles;
    if (definer) {
        // With component values 6 and 9, booking 2 units raises both chains to 2 used, leaving 4
        // and 7.
        for (KNTilePackageChain* component : definer->componentChains()) {
            usedByChain[component] = clampToInt(qint64(usedByChain.value(component, 0)) + delta);
            tiles << KNMessageManager::pointerValue(component->otherTile(definer));
        }
    }
    tiles << KNMessageManager::pointerValue(definer);
    announce(tiles);
}
