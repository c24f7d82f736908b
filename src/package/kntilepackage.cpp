/*
 * Builds, empties and queries the in-memory package: records sit in maps keyed mostly by guid, and
 * the lookups return the stored pointers, not copies. The constructor creates the helpers that
 * live as long as the object, then calls reset(), which also runs first in the destructor and
 * brings the object back to an empty but usable state. Tiles, chains, nodes and information blocks
 * may belong to another package, so they are deleted only when their owner is this one. Pictures
 * come in through the bitmap setters and loadBitmapFile(), and resolveBitmap() turns a textual
 * reference into one of these records or into a rendered composition. Defines, datasets and the
 * add-on texts are read from the same shared state, so their results hold only until the next
 * reset().
 */
#include "kntilepackage.h"

#include "knpackage.h"

#include "kncomplexborder.h"
#include "kncontentwriter.h"
#include "kncurrenttiletarget.h"
#include "kneffect.h"
#include "knglobalmanager.h"
#include "knhexagon.h"
#include "knlogger.h"
#include "knplatform.h"
#include "knressourcemanager.h"
#include "knscript.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageconfig.h"
#include "kntilepackagedataset.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackagedrawing.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackageoption.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackageressourceprovider.h"
#include "kntilepackagesettings.h"
#include "kntilepackagetile.h"
#include "knutils.h"
#include "knvalueresolver.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"

#include <QFileInfo>
#include <QPixmap>
#include <QSet>

namespace {

const int kSquareGrid = 1;
const int kReportGeneratorKind = 2;
const int kMaximumGuidLength = 64;
// Layer records exist for levels 1 to 12 during the whole life of the package, but reset()
// restores only levels 1 to 9; levels 10 to 12 keep their state.
const int kFirstLayer = 1;
const int kLastPackageLayer = 9;
const int kLastLayer = 12;
// These levels start at 0, unlike the layers, so reset() enters ten flags, 0 to 9.
const int kLastPerPixelLevel = 9;
// A generated guid repeats only within one second; a few draws find a free one.
const int kGeneratedGuidAttempts = 1000;

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

// Joins names as "a, b & c".
QString joinNames(const QStringList& names)
{
    QString text;
    for (int i = 0; i < names.size(); ++i) {
        // The separator goes in front of each name but the first, and the last one gets the
        // ampersand: two names give "a & b", one name stands alone and an empty list gives an
        // empty text.
        if (i > 0)
            text += i == names.size() - 1 ? QStringLiteral(" & ") : QStringLiteral(", ");
        text += names.at(i);
    }
    return text;
}

} // namespace

KNTilePackage::KNTilePackage()
    : packagesCount(new QMap<QString, int>)
    , sourceLines(new KNSourceLineIndex)
    , m_projectDefaults(new KNTilePackageDefaultProject)
    , m_currentTileTarget(new KNCurrentTileTarget)
    , m_variables(new KNValueStore)
{
    // The layers must exist before reset() runs, because it calls reset() on the records of levels
    // 1 to 9 without a null test.
    for (int level = kFirstLayer; level <= kLastLayer; ++level)
        layers.insert(level, new KNTilePackageLayerName(level));
    m_ressourceProvider = new KNTilePackageRessourceProvider(this);
    reset();
}

KNTilePackage::~KNTilePackage()
{
    // Runs while the variables, the layers and the counters still exist, since it uses them all.
    // It leaves behind a new config, root node and information block, which the lines below
    // release.
    reset();
    delete m_currentTileTarget;
    delete m_variables;
    delete m_ressourceProvider;
    qDeleteAll(layers);
    layers.clear();
    delete packagesCount;
    delete m_config;
    delete m_rootNode;
    delete sourceLines;
    delete m_projectDefaults;
    setInformation(nullptr);
}

void KNTilePackage::reset()
{
    currentLoop = nullptr;
    m_variables->clear();
    packagesCount->clear();

    delete reportEditorObject;
    reportEditorObject = nullptr;
    maximumTileCount = 0;

    // Add-on blocks can be shared with another package, which then deletes them itself.
    for (KNTilePackageInformation* block : std::as_const(addOnBlocks)) {
        if (block->ownerPackage() == this)
            delete block;
    }
    clearSourceLines(*sourceLines);
    addOnBlocks.clear();

    perPixelLevels.clear();
    for (int level = 0; level <= kLastPerPixelLevel; ++level)
        perPixelLevels.insert(level, false);

    // Chains and, further down, tiles and nodes of a linked cross-over belong to its scratch
    // package. Their owner is read here, so these loops have to run before the scratch packages
    // are deleted with crossOverMap; otherwise they would read freed records.
    for (KNTilePackageChain* chain : std::as_const(chainList)) {
        if (chain->package() == this)
            delete chain;
    }
    chainList.clear();

    m_gridType = kSquareGrid;
    delete m_config;
    m_config = new KNTilePackageConfig;

    // A record may sit under two guids or have been replaced and stored again.
    QSet<KNTilePackageBitmap*> bitmapRecords(bitmapMap.cbegin(), bitmapMap.cend());
    for (KNTilePackageBitmap* bitmap : std::as_const(replacedBitmaps))
        bitmapRecords.insert(bitmap);
    qDeleteAll(bitmapRecords);
    bitmapMap.clear();
    replacedBitmaps.clear();

    // Unlike the bitmaps, tiles are not gathered in a set first, so a tile owned by this package
    // must be stored under one guid only, or it would be deleted twice.
    for (KNTilePackageTile* tile : std::as_const(tileMap)) {
        if (tile->parent() == this)
            delete tile;
    }
    tileMap.clear();

    for (KNTilePackageNode* node : std::as_const(nodes)) {
        if (node->package() == this)
            delete node;
    }
    nodes.clear();

    qDeleteAll(complexBorders);
    complexBorders.clear();

    // The key is the copy made by addXOver() and the value its scratch package, which stays null
    // until one is loaded; deleting null does nothing.
    for (auto it = crossOverMap.cbegin(); it != crossOverMap.cend(); ++it) {
        delete it.key();
        delete it.value();
    }
    crossOverMap.clear();

    qDeleteAll(drawings);
    drawings.clear();
    qDeleteAll(effectMap);
    effectMap.clear();

    // What the sources of a failed load defined must not answer for the next package.
    qDeleteAll(compositionMap);
    compositionMap.clear();
    qDeleteAll(options);
    options.clear();
    qDeleteAll(datasets);
    datasets.clear();
    defines.clear();

    for (int level = kFirstLayer; level <= kLastPackageLayer; ++level)
        layers.value(level)->reset();

    delete m_rootNode;
    m_rootNode = new KNTilePackageNode(this);
    m_rootNode->setName(tr("All items"));

    // Drops the old block, deleting it only when it is owned here, and then creates one owned by
    // this package, so information() is not null after a reset.
    setInformation(nullptr);
    m_information = new KNTilePackageInformation(this);

    // Assigned directly, which fits the square grid type set above; no hexagon has to be computed.
    cellSize = QSize(50, 50);
    palette.clear();
    delete contentWriter;
    contentWriter = nullptr;
}

// reset() replaces this object, as it does the root node, so callers must fetch the pointer again
// after a reset instead of keeping it.
KNTilePackageConfig* KNTilePackage::config() const
{
    return m_config;
}

KNTilePackageInformation* KNTilePackage::information() const
{
    return m_information;
}

KNTilePackageNode* KNTilePackage::rootNode() const
{
    return m_rootNode;
}

KNTilePackageDefaultProject* KNTilePackage::projectDefaults() const
{
    return m_projectDefaults;
}

KNCurrentTileTarget* KNTilePackage::currentTileTarget() const
{
    return m_currentTileTarget;
}

// The store itself lives as long as the package; reset() only clears its content, so this pointer
// stays valid across resets.
KNValueStore* KNTilePackage::variables() const
{
    return m_variables;
}

KNTilePackageRessourceProvider* KNTilePackage::ressourceProvider() const
{
    return m_ressourceProvider;
}

// Null after a reset, until a reader creates the editor.
KNTilePackageReportEditor* KNTilePackage::reportEditor() const
{
    return reportEditorObject;
}

QMap<QString, int>* KNTilePackage::packagesCountMap() const
{
    return packagesCount;
}

KNTilePackageLoop* KNTilePackage::currentLoopObject() const
{
    return currentLoop;
}

int KNTilePackage::gridType() const
{
    return m_gridType;
}

QSize KNTilePackage::gridElementSize() const
{
    return cellSize;
}

QList<KNTilePackageChain*> KNTilePackage::chains() const
{
    return chainList;
}

QList<KNTilePackageTile*> KNTilePackage::tiles() const
{
    return tileMap.values();
}

// Lists one entry per guid, so a record stored under two guids appears twice. Records that were
// replaced and no longer sit under a guid are left out.
QList<KNTilePackageBitmap*> KNTilePackage::bitmaps() const
{
    return bitmapMap.values();
}

QList<KNTilePackageComposition*> KNTilePackage::compositions() const
{
    return compositionMap.values();
}

QList<KNEffect*> KNTilePackage::effects() const
{
    return effectMap.values();
}

QList<KNXOverPackage*> KNTilePackage::crossOvers() const
{
    return crossOverMap.keys();
}

QList<QPair<QString, QColor>> KNTilePackage::paletteColors() const
{
    QList<QPair<QString, QColor>> colours;
    for (auto it = palette.cbegin(); it != palette.cend(); ++it)
        colours << qMakePair(it.key(), it.value());
    return colours;
}

KNTilePackageTile* KNTilePackage::tile(const QString& guid) const
{
    return tileMap.value(guid, nullptr);
}

KNTilePackageDrawing* KNTilePackage::drawing(const QString& guid) const
{
    return drawings.value(guid, nullptr);
}

KNComplexBorder* KNTilePackage::complexBorder(const QString& guid) const
{
    return complexBorders.value(guid, nullptr);
}

KNTilePackageOption* KNTilePackage::option(const QString& guid) const
{
    return options.value(guid, nullptr);
}

// Null for a level outside 1 to 12.
KNTilePackageLayerName* KNTilePackage::layerName(int level) const
{
    return layers.value(level, nullptr);
}

// defineValue() reads the value back with QVariant::toStringList(), so it should be a text or a
// list of texts; a plain number would come back as an empty list. reset() drops all defines, so
// set them after it.
void KNTilePackage::setDefine(const QString& name, const QVariant& value)
{
    defines.insert(name, value);
}

// reset() clears these values, so a call made before a reset has no lasting effect.
void KNTilePackage::setVariables(const KNValueStore& values)
{
    m_variables->copyFrom(values);
}

// reset() leaves this path alone, so it can be set before the package is emptied and loaded.
void KNTilePackage::setPreScriptPath(const QString& path)
{
    extraSourceFile = path;
}

void KNTilePackage::setInformation(KNTilePackageInformation* block)
{
    // Passing the current block again must not delete it, hence the comparison before the
    // ownership test.
    if (m_information && m_information != block && m_information->ownerPackage() == this)
        delete m_information;
    m_information = block;
}

bool KNTilePackage::checkGuid(const QString& guid) const
{
    // Tested before the length and the characters, so a generated guid skips both rules; its
    // braces would not fit the allowed characters.
    if (loadingGeneratedContent && guid.startsWith(QLatin1String("{VLM}")))
        return true;
    // 64 characters still pass, 65 are refused.
    if (guid.size() > kMaximumGuidLength)
        return logger()->error(tr("Invalid GUID \"") + guid + tr("\" - size is limited to 64 characters."), false);
    if (KNUtils::isValidName(guid))
        return true;
    return logger()->error(tr("Invalid GUID \"") + guid
                               + tr("\" - can contains ONLY letter, numbers or special characters : '-', '_' or '.'."),
                           false);
}

void KNTilePackage::addBuiltInBitmaps()
{
    for (const QString& guid : {QStringLiteral("{VLM}selected_tile_bitmap"), QStringLiteral("{VLM}current_tile_in_list")}) {
        // A record already stored under the guid is kept, so repeated calls neither replace it nor
        // create a second one.
        if (bitmapMap.contains(guid))
            continue;
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setShared(1);
        bitmap->setPixmap(KNGlobalManager::instance()->defaultPicture());
        setBitmap(guid, bitmap);
    }
}

// The result depends on the grid type, so the type has to be set before the size. A size of 60 x
// 40 is stored as it is on a square grid; on another grid the 40 is ignored and the stored size is
// the one KNHexagon computes from 60.
void KNTilePackage::setGridElementSize(const QSize& size)
{
    if (m_gridType == kSquareGrid) {
        cellSize = size;
        return;
    }
    KNHexagon hexagon;
    hexagon.setCellSize(size.width());
    cellSize = hexagon.size();
}

QString KNTilePackage::gridTypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("square");
    case 2: return QStringLiteral("hex1");
    default: return QStringLiteral("unknown");
    }
}

void KNTilePackage::setBitmap(const QString& guid, KNTilePackageBitmap* bitmap)
{
    KNTilePackageBitmap* previous = bitmapMap.value(guid, nullptr);
    // Storing the same record again is no replacement. The list test keeps a record from being
    // noted twice when it is replaced, stored again and replaced once more; such a record may be
    // in the list and in the map together, which reset() handles by collecting both in a set.
    if (previous && previous != bitmap && !replacedBitmaps.contains(previous))
        replacedBitmaps << previous;
    bitmapMap.insert(guid, bitmap);
}

// Unlike setBitmap(), this keeps the existing record and changes only its picture, so tiles that
// point to the record show the new picture.
KNTilePackageBitmap* KNTilePackage::setInternalBitmap(const QString& guid, QPixmap* picture)
{
    KNTilePackageBitmap* bitmap = bitmapMap.value(guid, nullptr);
    if (!bitmap) {
        bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(guid);
        bitmapMap.insert(guid, bitmap);
    }
    bitmap->setPixmap(picture);
    return bitmap;
}

KNTilePackageBitmap* KNTilePackage::addGeneratedBitmap(const QPixmap& picture)
{
    QString guid = generatedGuid();
    // The draw above counts as the first, so at most 1000 guids are tried. Should the last one be
    // taken too, setBitmap() keeps the earlier record alive and the new one takes over the guid.
    for (int attempt = 1; attempt < kGeneratedGuidAttempts && bitmapMap.contains(guid); ++attempt)
        guid = generatedGuid();
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setPixmap(KNUtils::silhouette(picture));
    setBitmap(guid, bitmap);
    return bitmap;
}

// Looks for a known record first and reads the disk only when there is none, so source matters
// only for a name that is not held yet.
KNTilePackageBitmap* KNTilePackage::loadBitmapFile(const QString& fileName, KNTilePackageInformation* source)
{
    // File records share the map with all other bitmaps and use the file name as their guid, so a
    // bitmap whose guid equals the name is returned as well.
    if (KNTilePackageBitmap* known = bitmapMap.value(fileName, nullptr))
        return known;
    const QString lowerName = fileName.toLower();
    // The second search ignores the letter case and walks the whole map: after "Counter.png" was
    // loaded, "counter.PNG" gives the same record.
    for (KNTilePackageBitmap* bitmap : std::as_const(bitmapMap)) {
        if (bitmap->fileName().toLower() == lowerName)
            return bitmap;
    }

    const KNTilePackageInformation* block = source ? source : m_information;
    const QString folder = block ? block->depotPath() : QString();
    // Stays empty when the block has no depot folder and the name is no ":/" resource. That counts
    // as a failed load, and the full path is then not logged.
    QString path;
    if (fileName.startsWith(QLatin1String(":/")))
        path = fileName;
    else if (!folder.isEmpty())
        path = KNPlatform::safeJoin(folder, fileName);

    // The record enters the map only after a successful load, so a failure is not remembered and a
    // later call tries the file again.
    auto* bitmap = new KNTilePackageBitmap;
    if (path.isEmpty() || !bitmap->load(path, false)) {
        delete bitmap;
        logger()->error(tr("Can't load bitmap : \"%1\".").arg(fileName));
        if (!path.isEmpty())
            logger()->information(tr("full path is : \"%1\".").arg(KNPackage::shownFile(block, path)));
        return nullptr;
    }
    bitmap->setGuid(fileName);
    bitmap->setFileName(fileName);
    bitmapMap.insert(fileName, bitmap);
    return bitmap;
}

QList<KNTilePackageTile*> KNTilePackage::chainedTiles(KNTilePackageTile* tile) const
{
    // The tile is looked up by its guid, so a tile object from another package gives the chains of
    // this package's tile with the same guid. Null or an unknown guid gives an empty list.
    const KNTilePackageTile* own = tile ? tileMap.value(tile->guid(), nullptr) : nullptr;
    if (!own)
        return {};
    return own->chainedTiles();
}

bool KNTilePackage::addAddOnInformation(KNTilePackageInformation* block)
{
    // Blocks are compared by address, not by guid. Listing a block once matters because reset()
    // deletes each owned entry of the list.
    if (addOnBlocks.contains(block))
        return false;
    addOnBlocks << block;
    return true;
}

QList<KNTilePackageInformation*> KNTilePackage::addOns(bool skipReportGenerators) const
{
    if (!skipReportGenerators)
        return addOnBlocks;
    QList<KNTilePackageInformation*> blocks;
    for (KNTilePackageInformation* block : addOnBlocks) {
        if (block->packageKind() != kReportGeneratorKind)
            blocks << block;
    }
    return blocks;
}

QStringList KNTilePackage::addOnGuids() const
{
    QStringList guids;
    for (const KNTilePackageInformation* block : addOnBlocks)
        guids << block->guid();
    return guids;
}

// The main block and all add-ons must be report generators; without add-ons the main block decides
// alone.
bool KNTilePackage::isReportGeneratorOnly() const
{
    if (!m_information || m_information->packageKind() != kReportGeneratorKind)
        return false;
    for (const KNTilePackageInformation* block : addOnBlocks) {
        if (block->packageKind() != kReportGeneratorKind)
            return false;
    }
    return true;
}

bool KNTilePackage::hasReportData() const
{
    return reportEditorObject && reportEditorObject->reportTemplate();
}

// Passes on the package's own blocks, whereas exportXOvers() passes copies.
void KNTilePackage::exportInformation(KNScript* script) const
{
    script->setPackageInformation(m_information);
    script->setAddOnPackages(addOnBlocks);
}

bool KNTilePackage::addXOver(const KNXOverPackage& record)
{
    // Each call makes a new copy as the key, so the same cross-over added twice gives two entries.
    // The map is sorted by address, not by the order of the calls.
    crossOverMap.insert(new KNXOverPackage(record), nullptr);
    return true;
}

void KNTilePackage::exportXOvers(KNScript* script) const
{
    QList<KNXOverPackage*> copies;
    // The originals remain in the map and are deleted by reset(), so the script must get objects
    // of its own.
    for (auto it = crossOverMap.cbegin(); it != crossOverMap.cend(); ++it)
        copies << new KNXOverPackage(*it.key());
    script->setCrossOvers(copies);
}

QString KNTilePackage::addOnText() const
{
    QStringList names;
    for (const KNTilePackageInformation* block : addOns(true))
        names << addOnDisplayName(block);
    // Sorting comes before the main package is put in front, which keeps it first whatever its
    // name. With main "Base" and add-ons "Zeta (x 2)" and "Alpha", the sort gives Alpha, Zeta (x
    // 2), and the text becomes "Base, Alpha & Zeta (x 2)".
    names.sort();
    if (m_information)
        names.prepend(addOnDisplayName(m_information));

    // Each cross-over adds its names as a group of its own, main package first and sorted add-ons
    // after it. All groups join one list, so the ampersand appears once, before the very last
    // name.
    for (auto it = crossOverMap.cbegin(); it != crossOverMap.cend(); ++it) {
        QStringList crossOverNames;
        for (const KNTilePackageInformation* block : it.key()->addOnPackages()) {
            if (block)
                crossOverNames << addOnDisplayName(block);
        }
        crossOverNames.sort();
        if (it.key()->package())
            crossOverNames.prepend(addOnDisplayName(it.key()->package()));
        names << crossOverNames;
    }
    return joinNames(names);
}

QString KNTilePackage::addOnDisplayName(const KNTilePackageInformation* block) const
{
    QString name = block->gameName();
    // A guid without an entry counts as one copy, and the number is shown only from two copies on.
    const int count = packagesCount->value(block->guid(), 1);
    if (count > 1)
        name += QStringLiteral(" (x %1)").arg(count);
    return name;
}

// The prefixes are tested in turn and the plain guid comes last, so a guid that starts with "*" or
// "@" can't be reached here. "{VLM}" guids carry none of these prefixes and are found by the last
// lookup. File references log a failure in loadBitmapFile(); an unknown composition or guid gives
// null without a message.
KNTilePackageBitmap* KNTilePackage::resolveBitmap(const QString& reference, bool render,
                                                  KNTilePackageInformation* source)
{
    static const QString internalPrefix = QStringLiteral("{INTERNAL}");
    if (reference.startsWith(internalPrefix))
        return loadBitmapFile(reference.mid(internalPrefix.size()), source);

    if (reference.startsWith(QLatin1Char('*'))) {
        // "*card:back" splits into the composition "card" and the bitmap name "back"; "*card" is
        // rendered with an empty bitmap name.
        const QStringList parts = reference.mid(1).split(QLatin1Char(':'));
        KNTilePackageComposition* found = compositionMap.value(parts.first(), nullptr);
        if (!found)
            return nullptr;
        if (render)
            return found->renderAsBitmap(parts.size() > 1 ? parts.at(1) : QString());
        // Without rendering, the bitmap registered under the composition's name is returned and
        // any part after the colon is ignored.
        return bitmapMap.value(found->name(), nullptr);
    }

    if (reference.startsWith(QLatin1Char('@')))
        return loadBitmapFile(reference.mid(1), source);

    return bitmapMap.value(reference, nullptr);
}

KNTilePackageComposition* KNTilePackage::composition(const QString& name) const
{
    // Only the star is removed; a ":" part is not split off as in resolveBitmap(), so it would be
    // searched as part of the name.
    const QString guid = name.startsWith(QLatin1Char('*')) ? name.mid(1) : name;
    return compositionMap.value(guid, nullptr);
}

QStringList KNTilePackage::datasetValue(const QString& datasetGuid, const QString& key, int page) const
{
    const KNTilePackageDataset* dataset = datasets.value(datasetGuid, nullptr);
    if (!dataset || !dataset->contains(page, key, true)) {
        logger()->report(KNLogger::RC_VALUE_NOT_FOUND,
                         QStringLiteral("Dataset (Set: ") + datasetGuid + QStringLiteral("; Key: ") + key
                             + QStringLiteral("; Page: %1)").arg(page),
                         nullptr);
        return {};
    }
    const QVariant value = dataset->value(page, key);
    // Lists keep their items, and any other value becomes a list of one text, because
    // toStringList() gives nothing for a number. An empty text therefore returns one empty item,
    // while an absent key returns an empty list.
    if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
        return value.toStringList();
    return {value.toString()};
}

QVariant KNTilePackage::defineValue(const QString& reference) const
{
    const QString name = reference.startsWith(QLatin1Char('&')) ? reference.mid(1) : reference;
    const int open = name.indexOf(QLatin1Char('['));
    // Without an index the whole define is returned as a list, even when it holds a single text.
    if (open < 0) {
        if (!defines.contains(name)) {
            logger()->report(KNLogger::RC_DEFINE_NOT_FOUND, name, nullptr);
            return QVariant();
        }
        return defines.value(name).toStringList();
    }

    // Resolving the index may render a composition, which changes the package.
    const int index = KNValueResolver(const_cast<KNTilePackage*>(this)).resolveInt(bracketArgument(name), QVariant());
    const QString defineName = name.left(open);
    // The index has been resolved by now, so its side effects occur even when the define is
    // unknown. The log gets the reference with its brackets.
    if (!defines.contains(defineName)) {
        logger()->report(KNLogger::RC_DEFINE_NOT_FOUND, name, nullptr);
        return QVariant();
    }
    const QStringList items = defines.value(defineName).toStringList();
    // A define with one item is indexed by character, one with several items by item, both from 0:
    // index 1 gives "H" for the single text "SHDC" and "blue" for the list red, blue. So index 0
    // on the single item "Red" gives "R", not "Red". An index out of range gives an invalid value
    // without a log entry.
    if (items.size() == 1) {
        const QString text = items.first();
        if (index < 0 || index >= text.size())
            return QVariant();
        return QString(text.at(index));
    }
    if (index < 0 || index >= items.size())
        return QVariant();
    return items.at(index);
}
