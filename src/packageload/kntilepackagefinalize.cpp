// The finishing pass of a loaded project package: raised tile counts, cross-overs, tree,
// chains and tile pictures, once every package of the project is merged.

#include "kntilepackage.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "knvaluestore.h"
#include "kntilepackagechain.h"
#include "kntilepackagecount.h"
#include "kntilepackagenode.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"
#include "kntilepicturepreparer.h"
#include "kntilepictureunits.h"

namespace {

// Runs the closing steps on a merged project package, in a fixed order: raise tile counts, build
// and link cross-overs, hang tiles on the tree, check chains, then prepare pictures. Later steps
// read what earlier ones changed, so the chain check and the maximum count both work on the raised
// counts. A failure in the tree, chain or picture step resets the package and makes finalize()
// return false, while a cross-over failure is only logged. The small helpers here set the heading
// of the shared logger for the messages that follow.
KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

KNLogger* block(const QString& location)
{
    KNLogger* log = logger();
    // The heading is state of the one shared logger, so it stays in force for later messages until
    // another step sets its own.
    log->setBlock(QStringLiteral("[GLOBAL]"), {location});
    return log;
}

KNLogger* loadBlock()
{
    return block(QStringLiteral("Load package from directory"));
}

QString quoted(const QString& guid)
{
    return QStringLiteral("\"") + guid + QStringLiteral("\"");
}

} // namespace

bool KNTilePackage::finalize()
{
    KNLogger* log = loadBlock();
    log->information(QStringLiteral("Finalizing package."));

    log->information(QStringLiteral("Modifying tile count."));
    int modified = 0;
    for (KNTilePackageTile* tile : std::as_const(tileMap)) {
        const QString guid = tile->guid();
        // Tiles without a stored variable keep their loaded count and cause no message.
        if (!m_variables->contains(guid))
            continue;
        const int stored = m_variables->value(guid).toInt();
        // A stored value can only raise a count. A tile of 3 with a stored 5 becomes 5 and the 3
        // is kept under "[ORI]" plus its guid; a stored 3 or 2 changes nothing and is warned
        // about.
        if (tile->count() < stored) {
            m_variables->insert(QStringLiteral("[ORI]") + guid, tile->count());
            tile->setCount(stored);
            ++modified;
        } else {
            log->warning(QStringLiteral("\t\t* New value for ") + guid
                         + QStringLiteral(" is equal or smaller than the original. Ignored."));
        }
    }
    log->information(QStringLiteral("\t* %1 tile(s) count modified.").arg(modified));

    log->information(QStringLiteral("Linking XOver packages."));
    // The keys are copied first, so the walk does not depend on the map staying unchanged while
    // cross-overs are created and linked.
    const QList<KNXOverPackage*> records = crossOverMap.keys();
    for (KNXOverPackage* record : records) {
        // Both steps run for each record even when the first one fails, and neither result ends
        // the finalizing.
        if (!createCrossOverPackage(record))
            block(QStringLiteral("Linking Cross-Over packages."))->error(tr("Error when creating Cross-Over package."));
        if (!linkCrossOverPackage(record))
            block(QStringLiteral("Linking Cross-Over packages."))->error(tr("Error when linking Cross-Over package."));
    }

    logger()->information(QStringLiteral("Linking tiles and tree."));
    if (!linkTilesWithTree()) {
        loadBlock()->error(tr("Error when linkng tile and tree."));
        reset();
        return false;
    }

    for (KNTilePackageNode* node : std::as_const(nodes))
        node->sortChildren();
    m_rootNode->sortChildren();
    loadBlock();

    if (!checkChains()) {
        loadBlock()->error(tr("Error when checking chains."));
        reset();
        return false;
    }

    loadBlock()->information(QStringLiteral("Precaching."));
    if (!precacheTiles()) {
        loadBlock()->error(tr("Error when precaching."));
        reset();
        return false;
    }

    if (reportEditorObject) {
        // precacheTiles() left its own heading on the logger; this restores the loading one before
        // the report editor starts its instances.
        loadBlock();
        reportEditorObject->initializeInstances();
    }
    return true;
}

// Hangs each tile on the tree node its category names, or on the root when it has none. The first
// category without a node ends the walk with tiles already hung, and finalize() then resets the
// package.
bool KNTilePackage::linkTilesWithTree()
{
    KNLogger* log = block(QStringLiteral("Link tiles with tree"));
    for (KNTilePackageTile* tile : std::as_const(tileMap)) {
        const QString category = tile->category();
        if (category.isEmpty()) {
            m_rootNode->addTile(tile);
            continue;
        }
        KNTilePackageNode* node = nodes.value(category, nullptr);
        if (!node)
            return log->error(tr("Invalid tree node : ") + quoted(category) + QStringLiteral("."), false);
        node->addTile(tile);
    }
    return true;
}

// Fails on a tile whose chains claim too much, and in the project's own package pairs what is left
// over with the back tile of the same level.
bool KNTilePackage::checkChains()
{
    KNLogger* log = block(QStringLiteral("Check chains integrity"));
    // Virtual chains are booked in the project's tile stock: a package that is not the
    // project's (the package checker's scratch package) is only checked.
    const bool project = KNRessourceManager::instance()->tilePackage() == this;
    int chainTotal = 0;
    // The virtual chains join the list only after the walk, so that the list is read as loaded.
    const QList<KNTilePackageTile*> all = tileMap.values();
    for (KNTilePackageTile* tile : all) {
        if (tile->kind() == KNTilePackageTile::TILE_GENERATED)
            continue;
        // Counted before a virtual chain is added to this tile. readChain() adds a chain to both
        // its tiles, so the total counts chain ends rather than distinct chains.
        chainTotal += tile->chains().size();
        const int unchained = tile->unchainedCount();
        if (unchained < 0) {
            log->error(QStringLiteral("Tile ") + quoted(tile->guid()) + QStringLiteral(" : the chain total is negative!"));
            return log->information(QStringLiteral("Tile count = %1, chain count = %2")
                                        .arg(tile->count())
                                        .arg(tile->chainedCount()),
                                    false);
        }
        if (unchained == 0 || !project)
            continue;

        // Levels 0 and 10 to 12, and packages loaded without generated content, have no back
        // tile: the remainder then stays unchained.
        const QString backGuid = QStringLiteral("{VLM}back_cards_level_%1").arg(tile->level());
        KNTilePackageTile* back = tileMap.value(backGuid, nullptr);
        if (!back) {
            log->warning(tr("Tile %1 : no back tile %2, no virtual chain created.").arg(quoted(tile->guid()), quoted(backGuid)));
            continue;
        }
        // The back tile grows by exactly what the new chain takes: with 3 unchained, its count
        // rises by 3 and the chain gets the value 3. Raising only one of the two would upset the
        // back tile's own balance.
        back->setCount(back->count() + unchained);
        auto* chain = new KNTilePackageChain(this, tile, back, unchained);
        chain->setDefiningTile(tile);
        // Listed with the package's chains so that the package releases it and the tile stock
        // counts its placements.
        chainList << chain;
        tile->addChain(chain);
        back->addChain(chain);
        KNRessourceManager::instance()->tileCount()->entry(tile, true)->setCurrentChain(chain);
        log->information(QStringLiteral("Virtual chain created on tile ") + quoted(tile->guid())
                         + QStringLiteral(" with value %1").arg(unchained));
    }
    log->information(QStringLiteral("%1 chain(s) checked on %2 tile(s)").arg(chainTotal).arg(tileMap.size()));
    return true;
}

bool KNTilePackage::precacheTiles()
{
    KNLogger* log = block(QStringLiteral("Precache (tiles)"));
    // The preparer hands back the tile that failed, or null when all went well. The callback moves
    // tiles of per-pixel levels to per-pixel validation, but leaves tiles without validation as
    // they are.
    const KNTilePackageTile* failed = KNTilePicturePreparer::finalize(tileMap.values(), [this](KNTilePackageTile* tile) {
        if (perPixelLevels.value(tile->level(), false) && tile->validationType() != KNTilePackageTile::VALIDATION_NONE)
            tile->setValidationType(KNTilePackageTile::VALIDATION_PER_PIXEL);
        // This runs after checkChains(), so counts raised for back tiles are included in the
        // maximum.
        maximumTileCount = qMax(maximumTileCount, tile->count());
    });
    if (failed)
        return log->error(QStringLiteral("Tile ") + quoted(failed->guid()) + QStringLiteral(" : precache failed!"), false);
    log->information(QStringLiteral("Maximum tile count = %1").arg(maximumTileCount));
    const QSize cell = KNTilePictureUnits::cellSize();
    log->information(QStringLiteral("Tile size = %1 x %2").arg(cell.width()).arg(cell.height()));
    return true;
}
