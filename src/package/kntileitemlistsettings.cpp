/*
 * Keeps the display settings of one tile as plain values, which the setters store without any
 * check. Two getters do more: miniatureText() can fall back to the tile's name, and groupTiles()
 * resolves the stored guids through the current package. The tile and the miniature are held as
 * bare pointers and never deleted here, so they must stay valid as long as they are used through
 * this object.
 */
#include "kntileitemlistsettings.h"

#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagetile.h"

KNTileItemListSettings::KNTileItemListSettings(KNTilePackageTile* tile)
    : m_tile(tile)
{
}

// Null and self are ignored. The tile pointer is overwritten too, so settings copied for another
// tile need setTile() afterwards, or miniatureText() would fall back to the name of the other's
// tile. The miniature is shared, not duplicated.
void KNTileItemListSettings::copy(const KNTileItemListSettings* other)
{
    if (other && other != this)
        *this = *other;
}

int KNTileItemListSettings::scale() const
{
    return m_scale;
}

void KNTileItemListSettings::setScale(int scale)
{
    m_scale = scale;
}

int KNTileItemListSettings::perRow() const
{
    return m_perRow;
}

void KNTileItemListSettings::setPerRow(int perRow)
{
    m_perRow = perRow;
}

int KNTileItemListSettings::minimum() const
{
    return m_minimum;
}

void KNTileItemListSettings::setMinimum(int minimum)
{
    m_minimum = minimum;
}

int KNTileItemListSettings::sortValue() const
{
    return m_sortValue;
}

void KNTileItemListSettings::setSortValue(int sortValue)
{
    m_sortValue = sortValue;
}

bool KNTileItemListSettings::isUnique() const
{
    return unique;
}

void KNTileItemListSettings::setUnique(bool unique)
{
    this->unique = unique;
}

bool KNTileItemListSettings::isReportable() const
{
    return reportable;
}

void KNTileItemListSettings::setReportable(bool reportable)
{
    this->reportable = reportable;
}

bool KNTileItemListSettings::isCountAsSingle() const
{
    return countAsSingle;
}

void KNTileItemListSettings::setCountAsSingle(bool countAsSingle)
{
    this->countAsSingle = countAsSingle;
}

bool KNTileItemListSettings::isMiniatureBoardItem() const
{
    return miniatureBoardItem;
}

void KNTileItemListSettings::setMiniatureBoardItem(bool miniatureBoardItem)
{
    this->miniatureBoardItem = miniatureBoardItem;
}

bool KNTileItemListSettings::displayCount() const
{
    return m_displayCount;
}

void KNTileItemListSettings::setDisplayCount(bool displayCount)
{
    m_displayCount = displayCount;
}

bool KNTileItemListSettings::hasMiniatureColour() const
{
    return m_hasMiniatureColour;
}

// Independent of setMiniatureColour(): neither setter touches the other's field, so a caller
// changing one has to keep the other in step.
void KNTileItemListSettings::setHasMiniatureColour(bool hasMiniatureColour)
{
    m_hasMiniatureColour = hasMiniatureColour;
}

QSize KNTileItemListSettings::spacing() const
{
    return m_spacing;
}

void KNTileItemListSettings::setSpacing(const QSize& spacing)
{
    m_spacing = spacing;
}

QColor KNTileItemListSettings::miniatureColour() const
{
    return m_miniatureColour;
}

void KNTileItemListSettings::setMiniatureColour(const QColor& colour)
{
    m_miniatureColour = colour;
}

QString KNTileItemListSettings::miniatureText() const
{
    // An empty text means "use the name", so setting "" brings the fallback back. A tile named
    // "Forest" without a text gives "Forest"; without a tile the result is empty.
    if (!m_miniatureText.isEmpty() || !m_tile)
        return m_miniatureText;
    return m_tile->name();
}

void KNTileItemListSettings::setMiniatureText(const QString& text)
{
    m_miniatureText = text;
}

QStringList KNTileItemListSettings::groups() const
{
    return groupList;
}

void KNTileItemListSettings::setGroupList(const QStringList& guids)
{
    groupList = guids;
}

// Duplicates are kept, and groupTiles() then returns that tile once per entry.
void KNTileItemListSettings::addGroup(const QString& guid)
{
    groupList << guid;
}

// The guids are resolved on each call and no result is kept, so the list follows a change of the
// current package. It can be shorter than groups(), so indexes of the two need not match.
QList<KNTilePackageTile*> KNTileItemListSettings::groupTiles() const
{
    QList<KNTilePackageTile*> tiles;
    const KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    // Without a current package the list is empty, though the guids stay stored.
    if (!package)
        return tiles;
    for (const QString& guid : groupList) {
        if (KNTilePackageTile* found = package->tile(guid))
            tiles << found;
    }
    return tiles;
}

KNTilePackageTile* KNTileItemListSettings::tile() const
{
    return m_tile;
}

void KNTileItemListSettings::setTile(KNTilePackageTile* tile)
{
    m_tile = tile;
}

KNTilePackageBitmap* KNTileItemListSettings::miniature() const
{
    return m_miniature;
}

void KNTileItemListSettings::setMiniature(KNTilePackageBitmap* bitmap)
{
    m_miniature = bitmap;
}

int KNTileItemListSettings::defaultRotation() const
{
    return m_defaultRotation;
}

void KNTileItemListSettings::setDefaultRotation(int angleFlag)
{
    m_defaultRotation = angleFlag;
}
