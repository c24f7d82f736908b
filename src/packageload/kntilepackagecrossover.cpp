// Cross-overs: the tiles of another game, loaded into a scratch package of their own and
// entered in the project's package under a prefix that keeps their guids apart.

#include "kntilepackage.h"

#include "knpackageloader.h"
#include "kntilepackagechain.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackagetile.h"
#include "knxoverpackage.h"

namespace {

QString guidOf(const KNTilePackageInformation* block)
{
    return block ? block->guid() : QString();
}

} // namespace

QString KNTilePackage::crossOverPrefix(const KNXOverPackage* crossOver)
{
    return QStringLiteral("{XOVER:") + crossOver->preGuid() + QStringLiteral("}_");
}

bool KNTilePackage::createCrossOverPackage(KNXOverPackage* crossOver)
{
    auto* scratch = new KNTilePackage;
    scratch->extraSourceFile = extraSourceFile;
    crossOverMap.insert(crossOver, scratch);

    // A failed load leaves the scratch package with a block of its own, which an add-on load
    // would replace and free: the add-ons of a game that did not load are not loaded.
    if (!KNPackageLoader().loadMainPackage(guidOf(crossOver->package()), scratch))
        return false;
    const QList<KNTilePackageInformation*> addOns = crossOver->addOnPackages();
    for (const KNTilePackageInformation* addOn : addOns) {
        if (!KNPackageLoader().addAddOn(guidOf(addOn), scratch))
            return false;
    }
    return true;
}

bool KNTilePackage::linkCrossOverPackage(KNXOverPackage* crossOver)
{
    KNTilePackage* scratch = crossOverMap.value(crossOver, nullptr);
    if (!scratch)
        return false;
    const QString prefix = crossOverPrefix(crossOver);
    const QStringList available = crossOver->availableCategories();
    const bool grouped = crossOver->groupTiles();

    const QList<KNTilePackageTile*> scratchTiles = scratch->tiles();
    for (KNTilePackageTile* tile : scratchTiles) {
        const QString category = tile->category();
        tile->setGuid(prefix + tile->guid());
        if (!tile->guid().contains(QLatin1String("{VLM}"))) {
            const bool hidden = !available.isEmpty() && !available.contains(category);
            if (hidden) {
                tile->setUsable(false);
                tile->setDisplayable(false);
            } else if (KNTilePackageLayerName* layer = layers.value(tile->level(), nullptr); layer && !layer->isUsed()) {
                layer->setUsed(true);
                layer->setName(tr("Reactivated because the XOver"));
            }
        }
        tile->setCategory(grouped ? prefix : prefix + category);
        tileMap.insert(tile->guid(), tile);
    }

    chainList << scratch->chainList;

    KNTilePackageNode* crossOverNode = scratch->m_rootNode;
    crossOverNode->setGuid(prefix);
    nodes.insert(prefix, crossOverNode);
    crossOverNode->setParent(m_rootNode);
    m_rootNode->addNode(crossOverNode);
    crossOverNode->setKind(2);
    crossOverNode->setColour(crossOver->categoryColour());
    crossOverNode->setName(scratch->m_information->gameName());

    for (auto it = scratch->nodes.cbegin(); it != scratch->nodes.cend(); ++it) {
        KNTilePackageNode* node = it.value();
        if (grouped || (!available.isEmpty() && !available.contains(it.key())))
            node->setVisible(false);
        node->setGuid(prefix + it.key());
        nodes.insert(node->guid(), node);
    }
    return true;
}
