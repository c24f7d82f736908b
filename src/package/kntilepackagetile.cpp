/*
 * Keeps the settings, images and links of one package tile and makes them ready for use. A tile
 * starts from the defaults of reset, may take over another tile through copy and is then filled by
 * its setters. It is completed by finalize, or by beginFinalize and endFinalize around a picture
 * that the caller supplies. Completing it replaces a missing bitmap, drops chains to unusable
 * tiles, puts the tile at the head of its own options and fits its angles to the grid. Options
 * form a ring walked by nextOption, while chains lead to other tiles and supply the counts.
 */
#include "kntilepackagetile.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntileitemlistsettings.h"
#include "kntilepackage.h"
#include "kntilepackagechain.h"
#include "kntilepackagetileimage.h"
#include "kntilepictureunits.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace {

// Values of gridType that the angle filters know; with another value, such as the 0 given without
// a package, fitAvailableAngles filters nothing out.
const int kSquareGrid = 1;
const int kHexGrid = 2;
// A bit of m_flags, tested by copy to see whether the other tile's destination rectangle is to be
// taken over.
const int kDestRectSet = 1;
// addChain sorts by the component type, and chainedCount adds up the plain type only.
const int kPlainChain = 1;
const int kComponentChain = 2;

const QList<int> kSquareAngles = {KNTilePackageTile::ANGLE_0, KNTilePackageTile::ANGLE_90,
                                  KNTilePackageTile::ANGLE_180, KNTilePackageTile::ANGLE_270};
const QList<int> kHexAngles = {KNTilePackageTile::ANGLE_0,   KNTilePackageTile::ANGLE_60,
                               KNTilePackageTile::ANGLE_120, KNTilePackageTile::ANGLE_180,
                               KNTilePackageTile::ANGLE_240, KNTilePackageTile::ANGLE_300};

KNLogger* logger()
{
    return KNRessourceManager::instance()->logger();
}

QString tileText(const QString& guid)
{
    return QStringLiteral("Tile (GUID = ") + guid + QStringLiteral("), ");
}

} // namespace

KNTilePackageTile::KNTilePackageTile(KNTilePackage* package, const KNTilePackageTile* copyFrom)
    : m_package(package)
{
    // reset deletes the object behind m_itemListSettings before it makes a new one, so the pointer
    // has to be set by the time it is called.
    m_itemListSettings = new KNTileItemListSettings(this);
    reset();
    if (copyFrom)
        copy(copyFrom);
}

KNTilePackageTile::~KNTilePackageTile()
{
    // reset releases the cached images.
    reset();
    // reset has just put a fresh settings object in place, and this one has to go too.
    delete m_itemListSettings;
}

// Sets the defaults for the constructor and also serves the destructor. The guid, name, data,
// options and chains are not among the fields set here. Bitmap and drawing are only let go, not
// deleted, as the tile does not own them.
void KNTilePackageTile::reset()
{
    delete m_itemListSettings;
    m_itemListSettings = new KNTileItemListSettings(this);
    m_alpha = 100;
    m_shadowSize = 5;
    m_initialBackgroundColour = Qt::transparent;
    m_cutOffset = 0;
    m_cornerSize = QSize(0, 0);
    m_level = 1;
    m_tileCountValue = 1;
    m_originalTile = nullptr;
    m_bitmap = nullptr;
    m_category = QStringLiteral("");
    m_drawing = nullptr;
    m_shadow = 0;
    m_adjustmentValues = {0, 0, 0, 0};
    clearImages();
    availableAngles.clear();
    countValue = -1;
    m_flags = 0;
    m_roundedCorners = 0;
    freeForm = false;
    customMarginsValid = false;
    m_snapGrid = true;
    usable = true;
    freeRotation = false;
    m_displayable = true;
    m_kind = TILE_NORMAL;
    m_mirror = 0;
    m_defaultOrientation = ANGLE_0;
    m_validationType = VALIDATION_BOARD_MAP;
    QRandomGenerator* random = QRandomGenerator::global();
    // The remainder keeps each part between 0 and 254, so a tile without a colour of its own gets
    // a random one.
    const int red = static_cast<int>(random->generate64() % 255);
    const int green = static_cast<int>(random->generate64() % 255);
    const int blue = static_cast<int>(random->generate64() % 255);
    m_colour = QColor(red, green, blue);
    m_customAngle = 0;
    m_customAngleBuilt = -1;
    m_defaultAngle = 0;
    m_maskingMode = MASKING_AUTO;
}

// Takes over settings and base image data, while guid, colour, kind, data, options and chains stay
// this tile's own. Bitmap and drawing are shared as pointers, not duplicated. A null tile or the
// tile itself changes nothing.
void KNTilePackageTile::copy(const KNTilePackageTile* other)
{
    if (!other || other == this)
        return;
    m_itemListSettings->copy(other->m_itemListSettings);
    // Ties the copied settings to this tile, whatever tile they belonged to before.
    m_itemListSettings->setTile(this);
    m_secondRenderingPass = other->m_secondRenderingPass;
    m_adjustmentValues = other->m_adjustmentValues;
    m_shadowSize = other->m_shadowSize;
    m_shadow = other->m_shadow;
    m_initialBackgroundColour = other->m_initialBackgroundColour;
    m_drawing = other->m_drawing;
    m_roundedCorners = other->m_roundedCorners;
    m_cornerSize = other->m_cornerSize;
    m_cutOffset = other->m_cutOffset;
    freeForm = other->freeForm;
    m_maskingMode = other->m_maskingMode;
    m_displayable = other->m_displayable;
    usable = other->usable;
    m_bitmap = other->m_bitmap;
    availableAngles = other->availableAngles;
    m_level = other->m_level;
    m_alpha = other->m_alpha;
    countValue = other->countValue;
    m_defaultAngle = other->m_defaultAngle;
    m_name = other->m_name;
    m_category = other->m_category;
    m_snapGrid = other->m_snapGrid;
    freeRotation = other->freeRotation;
    m_mirror = other->m_mirror;
    m_defaultOrientation = other->m_defaultOrientation;
    m_validationType = other->m_validationType;

    // The base images are made on demand on both sides, as the section reader would.
    KNTilePackageTileImage* theirs = const_cast<KNTilePackageTile*>(other)->image(ANGLE_0);
    KNTilePackageTileImage* mine = image(ANGLE_0);
    // Without both base images the copy ends here, and the fields taken over so far remain.
    if (!theirs || !mine)
        return;
    mine->setOffset(theirs->offset());
    mine->setFootprint(theirs->sizeInCells(), theirs->codes(), theirs->letters());
    mine->setSourceRect(theirs->sourceRect());
    // The rectangle is taken over only when the other tile's flag says that it was set.
    if (other->m_flags & kDestRectSet)
        setDestRect(theirs->destRect());
}

bool KNTilePackageTile::finalize()
{
    // The picture is composed only after beginFinalize has succeeded, because && evaluates its
    // right side last.
    return beginFinalize() && endFinalize(composePicture(nullptr));
}

bool KNTilePackageTile::beginFinalize()
{
    if (!image(ANGLE_0))
        return false;

    if (!m_bitmap) {
        // A tile without a bitmap goes on with a transparent one from the package. Only when there
        // is no package, or the package cannot supply it, does finalizing end with an error
        // report.
        if (m_package)
            m_bitmap = m_package->resolveBitmap(QStringLiteral("{INTERNAL}:/Korvane/Transparent"), false, nullptr);
        if (!m_bitmap)
            return logger()->report(KNLogger::RC_RESSOURCE_NULL,
                                    tileText(m_guid) + QStringLiteral("cannot finalize, BITMAP is NULL!"), nullptr,
                                    false);
        logger()->report(KNLogger::RC_DEFINE_TAG_ONLY,
                         tileText(m_guid) + QStringLiteral("finalize : BITMAP was NULL, replaced by a transparent one!"),
                         nullptr);
    }

    // Looks at the usable flags as they are now, so the chained tiles should have theirs set
    // before this tile is finalized.
    dropChainsToUnusableTiles();

    // A tile finalized again (a refreshed text tile) stays listed once.
    m_currentOptionTile = this;
    m_options.removeAll(this);
    // As the first entry, the tile is the one that currentOption returns on a restart, and it
    // counts itself in linkedTileCount.
    m_options.prepend(this);

    KNTilePackageTileImage* base = image(ANGLE_0);
    base->computeHexLayout();

    fitAvailableAngles();

    fixDestRect(base);
    return true;
}

bool KNTilePackageTile::endFinalize(const std::optional<QImage>& basePicture)
{
    KNTilePackageTileImage* base = image(ANGLE_0);
    // An empty optional stands for a picture that could not be made; the tile's finalized mark is
    // then left as it was.
    if (!base || !basePicture)
        return false;
    base->setPictureImage(basePicture);
    // The picture has to be in the base image before the shift is applied to it.
    base->applyShift();
    m_finalized = true;
    return true;
}

int KNTilePackageTile::level() const
{
    return m_level;
}

void KNTilePackageTile::setLevel(int level)
{
    m_level = level;
}

int KNTilePackageTile::flags() const
{
    return m_flags;
}

int KNTilePackageTile::alpha() const
{
    return m_alpha;
}

void KNTilePackageTile::setAlpha(int alpha)
{
    m_alpha = alpha;
}

int KNTilePackageTile::count() const
{
    return countValue;
}

void KNTilePackageTile::setCount(int count)
{
    // -1 is kept as a special value, while other negative counts become 0: -1 stays -1, but -5
    // gives 0.
    countValue = count == -1 ? -1 : std::max(count, 0);
}

int KNTilePackageTile::customAngle() const
{
    return m_customAngle;
}

void KNTilePackageTile::setCustomAngle(int degrees)
{
    m_customAngle = degrees;
}

int KNTilePackageTile::shadowSize(bool zoomed) const
{
    // The stored size is independent of the zoom; scaling happens on each call, so a change of
    // zoom needs no update here.
    return zoomed ? KNTilePictureUnits::scaled(m_shadowSize, KNTilePictureUnits::zoom()) : m_shadowSize;
}

void KNTilePackageTile::setShadowSize(int size)
{
    m_shadowSize = size;
}

int KNTilePackageTile::tileCountValue() const
{
    return m_tileCountValue;
}

void KNTilePackageTile::setTileCountValue(int value)
{
    m_tileCountValue = value;
}

int KNTilePackageTile::cutOffset() const
{
    return m_cutOffset;
}

void KNTilePackageTile::setCutOffset(int offset)
{
    m_cutOffset = offset;
}

int KNTilePackageTile::customAngleBuilt() const
{
    return m_customAngleBuilt;
}

int KNTilePackageTile::defaultAngle() const
{
    return m_defaultAngle;
}

void KNTilePackageTile::setDefaultAngle(int degrees)
{
    m_defaultAngle = degrees;
}

QString KNTilePackageTile::guid() const
{
    return m_guid;
}

void KNTilePackageTile::setGuid(const QString& guid)
{
    m_guid = guid;
}

QString KNTilePackageTile::name() const
{
    return m_name;
}

void KNTilePackageTile::setName(const QString& name)
{
    m_name = name;
}

QString KNTilePackageTile::category() const
{
    return m_category;
}

void KNTilePackageTile::setCategory(const QString& category)
{
    m_category = category;
}

QString KNTilePackageTile::secondRenderingPass() const
{
    return m_secondRenderingPass;
}

void KNTilePackageTile::setSecondRenderingPass(const QString& reference)
{
    m_secondRenderingPass = reference;
}

QColor KNTilePackageTile::colour() const
{
    return m_colour;
}

void KNTilePackageTile::setColour(const QColor& colour)
{
    m_colour = colour;
}

QColor KNTilePackageTile::initialBackgroundColour() const
{
    return m_initialBackgroundColour;
}

void KNTilePackageTile::setInitialBackgroundColour(const QColor& colour)
{
    m_initialBackgroundColour = colour;
}

QSize KNTilePackageTile::cornerSize() const
{
    return m_cornerSize;
}

void KNTilePackageTile::setCornerSize(const QSize& size)
{
    m_cornerSize = size;
}

bool KNTilePackageTile::isUsable() const
{
    return usable;
}

void KNTilePackageTile::setUsable(bool usable)
{
    // Marking a tile unusable does not touch its chains at once. Other tiles drop theirs to it
    // when they are next finalized.
    this->usable = usable;
}

bool KNTilePackageTile::snapGrid() const
{
    return m_snapGrid;
}

void KNTilePackageTile::setSnapGrid(bool snapGrid)
{
    m_snapGrid = snapGrid;
}

bool KNTilePackageTile::finalized() const
{
    return m_finalized;
}

bool KNTilePackageTile::displayable() const
{
    return m_displayable;
}

void KNTilePackageTile::setDisplayable(bool displayable)
{
    m_displayable = displayable;
}

bool KNTilePackageTile::isFreeRotation() const
{
    return freeRotation;
}

void KNTilePackageTile::setFreeRotation(bool freeRotation)
{
    this->freeRotation = freeRotation;
}

bool KNTilePackageTile::hasCustomMargins() const
{
    return customMarginsValid;
}

bool KNTilePackageTile::isFreeForm() const
{
    return freeForm;
}

void KNTilePackageTile::setFreeForm(bool freeForm)
{
    this->freeForm = freeForm;
}

QList<int> KNTilePackageTile::adjustmentValues() const
{
    return m_adjustmentValues;
}

QList<int> KNTilePackageTile::adjustmentLimits() const
{
    return m_adjustmentValues;
}

bool KNTilePackageTile::setAdjustmentValues(const QList<int>& values)
{
    // A list of any other length is refused and the earlier four values stay in force.
    if (values.size() != 4)
        return false;
    m_adjustmentValues = values;
    return true;
}

QMap<QString, QVariant> KNTilePackageTile::data() const
{
    return m_data;
}

QVariant KNTilePackageTile::dataValue(const QString& key) const
{
    return m_data.value(key);
}

void KNTilePackageTile::setData(const QString& key, const QVariant& value)
{
    m_data.insert(key, value);
}

int KNTilePackageTile::shadow() const
{
    return m_shadow;
}

void KNTilePackageTile::setShadow(int shadow)
{
    m_shadow = shadow;
}

int KNTilePackageTile::maskingMode() const
{
    return m_maskingMode;
}

void KNTilePackageTile::setMaskingMode(int mode)
{
    m_maskingMode = mode;
}

int KNTilePackageTile::roundedCorners() const
{
    return m_roundedCorners;
}

void KNTilePackageTile::setRoundedCorners(int shape)
{
    m_roundedCorners = shape;
}

int KNTilePackageTile::kind() const
{
    return m_kind;
}

void KNTilePackageTile::setKind(int kind)
{
    m_kind = kind;
}

int KNTilePackageTile::mirror() const
{
    return m_mirror;
}

void KNTilePackageTile::setMirror(int mirrorFlags)
{
    m_mirror = mirrorFlags;
}

int KNTilePackageTile::defaultOrientation() const
{
    return m_defaultOrientation;
}

// Expects an angle flag and not degrees, because initialAngle looks it up among the available
// angle flags.
void KNTilePackageTile::setDefaultOrientation(int angleFlag)
{
    m_defaultOrientation = angleFlag;
}

int KNTilePackageTile::validationType() const
{
    return m_validationType;
}

void KNTilePackageTile::setValidationType(int type)
{
    m_validationType = type;
}

KNTilePackage* KNTilePackageTile::package() const
{
    return m_package;
}

KNTilePackageBitmap* KNTilePackageTile::bitmap() const
{
    return m_bitmap;
}

// The bitmap stays the property of others: neither reset nor the destructor deletes it.
void KNTilePackageTile::setBitmap(KNTilePackageBitmap* bitmap)
{
    m_bitmap = bitmap;
}

KNTilePackageTile* KNTilePackageTile::originalTile() const
{
    return m_originalTile;
}

void KNTilePackageTile::setOriginalTile(KNTilePackageTile* tile)
{
    m_originalTile = tile;
}

KNTilePackageTile* KNTilePackageTile::currentOptionTile() const
{
    return m_currentOptionTile;
}

KNTilePackageTile* KNTilePackageTile::companionTile() const
{
    return m_companionTile;
}

void KNTilePackageTile::setCompanionTile(KNTilePackageTile* tile)
{
    m_companionTile = tile;
}

KNTilePackageDrawing* KNTilePackageTile::drawing() const
{
    return m_drawing;
}

void KNTilePackageTile::setDrawing(KNTilePackageDrawing* drawing)
{
    m_drawing = drawing;
}

KNTileItemListSettings* KNTilePackageTile::itemListSettings() const
{
    return m_itemListSettings;
}

QList<KNTilePackageTile*> KNTilePackageTile::options() const
{
    return m_options;
}

int KNTilePackageTile::linkedTileCount() const
{
    return m_options.size();
}

// The answer tells whether the tile was listed before: true for a tile already there, false for
// one added now.
bool KNTilePackageTile::addOption(KNTilePackageTile* tile)
{
    if (m_options.contains(tile))
        return true;
    m_options << tile;
    return false;
}

KNTilePackageTile* KNTilePackageTile::currentOption(bool restart)
{
    // A restart goes back to the first entry; with an empty list it changes nothing and the
    // current tile is returned.
    if (restart && !m_options.isEmpty())
        m_currentOptionTile = m_options.first();
    return m_currentOptionTile;
}

KNTilePackageTile* KNTilePackageTile::nextOption()
{
    // An option tile passes the call on to its original, so that all options of one original
    // advance the same position. The links between originals must not form a ring, or the call
    // would not end.
    if (m_originalTile && m_originalTile != this)
        return m_originalTile->nextOption();
    if (m_options.isEmpty())
        return m_currentOptionTile;
    // indexOf gives -1 for a current tile that is not listed, so the first entry follows.
    int index = m_options.indexOf(m_currentOptionTile) + 1;
    // With three options and the last one current, the index is 2 + 1 = 3, which wraps to 0 and
    // gives the first option again.
    if (index >= m_options.size())
        index = 0;
    m_currentOptionTile = m_options.at(index);
    return m_currentOptionTile;
}

QList<int> KNTilePackageTile::gridAngles()
{
    // Uses the grid of the package that KNTilePictureUnits names, not that of a tile's own
    // package, which gridType reports; the two can differ.
    const KNTilePackage* current = KNTilePictureUnits::gridPackage();
    const int grid = current ? current->gridType() : 0;
    if (grid == kSquareGrid)
        return kSquareAngles;
    if (grid == kHexGrid)
        return kHexAngles;
    return {};
}

bool KNTilePackageTile::isGridAngle(int angleFlag)
{
    return gridAngles().contains(angleFlag);
}

bool KNTilePackageTile::isSquareAngle(int angleFlag)
{
    // Works by exclusion: the angles that only a hex grid has are refused, and so is 0, the answer
    // of angleFlag to degrees it does not know. Other flags pass, including those for 0 and 180
    // degrees.
    switch (angleFlag) {
    case 0:
    case ANGLE_60:
    case ANGLE_120:
    case ANGLE_240:
    case ANGLE_300: return false;
    default: return true;
    }
}

bool KNTilePackageTile::isHexAngle(int angleFlag)
{
    // The counterpart for hex grids, which refuses the quarter turns of 90 and 270 degrees and the
    // value 0.
    switch (angleFlag) {
    case 0:
    case ANGLE_90:
    case ANGLE_270: return false;
    default: return true;
    }
}

int KNTilePackageTile::angleFlag(int degrees)
{
    // Only the listed degrees match and nothing is brought into range first, so 360 and -90 both
    // give 0.
    switch (degrees) {
    case 0: return ANGLE_0;
    case 60: return ANGLE_60;
    case 90: return ANGLE_90;
    case 120: return ANGLE_120;
    case 180: return ANGLE_180;
    case 240: return ANGLE_240;
    case 270: return ANGLE_270;
    case 300: return ANGLE_300;
    default: return 0;
    }
}

int KNTilePackageTile::angleDegrees(int angleFlag)
{
    // Not a full inverse of angleFlag: an unknown flag gives 0 degrees, the same answer as
    // ANGLE_0.
    switch (angleFlag) {
    case ANGLE_60: return 60;
    case ANGLE_90: return 90;
    case ANGLE_120: return 120;
    case ANGLE_180: return 180;
    case ANGLE_240: return 240;
    case ANGLE_270: return 270;
    case ANGLE_300: return 300;
    default: return 0;
    }
}

int KNTilePackageTile::gridType() const
{
    return m_package ? m_package->gridType() : 0;
}

QList<int> KNTilePackageTile::availableAngleList() const
{
    return availableAngles;
}

void KNTilePackageTile::setAvailableAngles(const QList<int>& angleFlags)
{
    // The list is stored unchecked; angles that do not suit the grid are removed by
    // fitAvailableAngles during finalizing.
    availableAngles = angleFlags;
}

int KNTilePackageTile::nextAngle(int angleFlag) const
{
    const int index = availableAngles.indexOf(angleFlag);
    // An angle that is not available starts over at ANGLE_0, even if that one is not in the list.
    // Past this test the list has at least one entry, so the remainder below cannot divide by
    // zero.
    if (index < 0)
        return ANGLE_0;
    return availableAngles.at((index + 1) % availableAngles.size());
}

int KNTilePackageTile::initialAngle() const
{
    // With no list there is nothing to hold the default against, so it is used as it is. Otherwise
    // a default that is not allowed gives way to the first available angle.
    if (availableAngles.isEmpty() || availableAngles.contains(m_defaultOrientation))
        return m_defaultOrientation;
    return availableAngles.first();
}

void KNTilePackageTile::fitAvailableAngles()
{
    const int grid = gridType();
    // Two rounds at most: the second starts from the grid angles, which may themselves be
    // empty when the current package has no known grid.
    for (int round = 0; round < 2; ++round) {
        if (availableAngles.isEmpty())
            availableAngles = gridAngles();
        QList<int> kept;
        for (int flag : std::as_const(availableAngles)) {
            // On a square grid, flags for 60, 90 and 180 degrees leave 90 and 180. Flags for 60
            // and 120 alone leave nothing, and the second round then starts from the grid's own
            // angles.
            if ((grid == kSquareGrid && !isSquareAngle(flag)) || (grid == kHexGrid && !isHexAngle(flag)))
                continue;
            kept << flag;
        }
        availableAngles = kept;
        if (!kept.isEmpty())
            break;
    }
    // The order by flag value fixes the sequence in which nextAngle steps and which angle
    // initialAngle finds first.
    std::sort(availableAngles.begin(), availableAngles.end());
}

void KNTilePackageTile::addChain(KNTilePackageChain* chain)
{
    // Null and a chain held in either list are ignored, so adding the same chain repeatedly does
    // not raise the counts.
    if (!chain || chainList.contains(chain) || componentChainList.contains(chain))
        return;
    if (chain->type() == kComponentChain)
        componentChainList << chain;
    else
        chainList << chain;
}

QList<KNTilePackageChain*> KNTilePackageTile::chains() const
{
    return chainList;
}

QList<KNTilePackageChain*> KNTilePackageTile::componentChains() const
{
    return componentChainList;
}

int KNTilePackageTile::chainedCount() const
{
    // Summed in 64 bits, so that large chain values do not overflow before clampChainSum brings
    // the total back to an int.
    qint64 sum = 0;
    for (const KNTilePackageChain* chain : chainList) {
        if (chain->type() == kPlainChain)
            sum += chain->value();
    }
    return clampChainSum(sum);
}

int KNTilePackageTile::unchainedCount() const
{
    // Without chains the answer is 0 and not the whole count; component chains are kept apart and
    // make no difference here. With a count of 10 and plain chains worth 3 it is 7. The result may
    // fall below zero when the chains outweigh the count.
    if (chainList.isEmpty())
        return 0;
    return clampChainSum(static_cast<qint64>(count()) - chainedCount());
}

QList<KNTilePackageTile*> KNTilePackageTile::chainedTiles() const
{
    QList<KNTilePackageTile*> tiles;
    for (const KNTilePackageChain* chain : chainList) {
        // The cast only satisfies the parameter type of otherTile. Chains without another tile are
        // left out, and a tile reached by two chains is listed twice.
        if (KNTilePackageTile* other = chain->otherTile(const_cast<KNTilePackageTile*>(this)))
            tiles << other;
    }
    return tiles;
}

KNTilePackageChain* KNTilePackageTile::chainTo(const KNTilePackageTile* other) const
{
    // Searches the ordinary chains only and returns the first that leads to the tile, or null when
    // none does.
    for (KNTilePackageChain* chain : chainList) {
        if (chain->otherTile(const_cast<KNTilePackageTile*>(this)) == other)
            return chain;
    }
    return nullptr;
}

void KNTilePackageTile::dropChainsToUnusableTiles()
{
    QList<KNTilePackageChain*> kept;
    for (KNTilePackageChain* chain : std::as_const(chainList)) {
        const KNTilePackageTile* other = chain->otherTile(this);
        // Filters this tile's list alone: the chain objects are not deleted, the other tile's list
        // is not changed, and component chains stay as they are.
        if (other && other->isUsable())
            kept << chain;
    }
    chainList = kept;
}

int KNTilePackageTile::validationTypeFromString(const QString& text)
{
    // The comparison is exact, including the case of letters; 0 reports a text that is none of the
    // three.
    if (text == QLatin1String("board_map"))
        return VALIDATION_BOARD_MAP;
    if (text == QLatin1String("per_pixel"))
        return VALIDATION_PER_PIXEL;
    if (text == QLatin1String("none"))
        return VALIDATION_NONE;
    return 0;
}

int KNTilePackageTile::clampChainSum(qint64 sum) const
{
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    if (sum >= low && sum <= high)
        return static_cast<int>(sum);
    // A sum of 2147483648 comes back as 2147483647. The report is written once per tile, because
    // the counts may be asked for many times, and chainedCount and unchainedCount share the flag.
    if (!chainSumClamped) {
        chainSumClamped = true;
        logger()->report(KNLogger::RC_VALUE_OUT_OF_RANGE,
                         tileText(m_guid) + QStringLiteral("chained count %1 kept at %2").arg(sum).arg(sum < low ? low : high),
                         nullptr);
    }
    return static_cast<int>(sum < low ? low : high);
}
