/*
 * Holds the state of one board item, a grid cell or a placed tile, and derives level, zoomed
 * geometry and a text key from it. The setters store what they are given, except that an offset
 * must lie within the tile's limits; none of them repaints or adjusts another field, so position
 * and rectangle have to be kept in step by the caller. Geometry stays unscaled and is multiplied
 * by the zoom on each request, so a zoom change needs no update here.
 */
#include "knboarditem.h"

#include "knsettingsmanager.h"
#include "kntilepackagetile.h"
#include "knvisibilitycode.h"

namespace {

float editorZoom()
{
    return KNSettingsManager::instance()->value(KNSettingsManager::SET_ZOOM).toFloat();
}

// The value in decimal, as QString::number writes it.
void appendDecimal(QString& text, int value)
{
    // Ten digits are enough for the largest 32-bit magnitude, 2147483648; the sign goes straight
    // to the text.
    char digits[10];
    int count = 0;
    // Negated as unsigned, because the lowest int has no positive counterpart and negating it as
    // int would overflow.
    unsigned int rest = value < 0 ? 0u - unsigned(value) : unsigned(value);
    // Runs at least once, so that 0 gives "0" rather than nothing.
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        text += QLatin1Char('-');
    // The digits were collected lowest first and are read back in reverse: -305 is stored as 5, 0,
    // 3 and written as "-305".
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

} // namespace

KNBoardItem::KNBoardItem(KNBoard* board, int kind)
    : board(board)
    , itemKind(kind)
{
}

KNBoardItem::~KNBoardItem()
{
    // The item owns the records that levelCode() made; the tiles and the cell it points to are not
    // deleted here.
    qDeleteAll(levelCodes);
}

int KNBoardItem::kind() const
{
    return itemKind;
}

KNTilePackageTile* KNBoardItem::tile() const
{
    return itemTile;
}

void KNBoardItem::setTile(KNTilePackageTile* tile)
{
    itemTile = tile;
}

KNTilePackageTile* KNBoardItem::chainedTile() const
{
    return itemChainedTile;
}

void KNBoardItem::setChainedTile(KNTilePackageTile* tile)
{
    itemChainedTile = tile;
}

KNBoardItem* KNBoardItem::cell() const
{
    return itemCell;
}

void KNBoardItem::setCell(KNBoardItem* cell)
{
    itemCell = cell;
}

QPoint KNBoardItem::position() const
{
    return itemPosition;
}

void KNBoardItem::setPosition(const QPoint& position)
{
    itemPosition = position;
}

QPoint KNBoardItem::cellPosition() const
{
    return itemCellPosition;
}

void KNBoardItem::setCellPosition(const QPoint& position)
{
    itemCellPosition = position;
}

void KNBoardItem::setRect(const QRect& rect)
{
    this->rect = rect;
}

bool KNBoardItem::isOutside() const
{
    return outside;
}

void KNBoardItem::setOutside(bool outside)
{
    this->outside = outside;
}

void KNBoardItem::setVisible(bool visible)
{
    this->visible = visible;
}

int KNBoardItem::freeAngle() const
{
    return itemFreeAngle;
}

int KNBoardItem::zOrder() const
{
    return itemZOrder;
}

void KNBoardItem::setZOrder(int zOrder)
{
    itemZOrder = zOrder;
}

int KNBoardItem::angleFlag() const
{
    return itemAngleFlag;
}

void KNBoardItem::setAngle(int angleFlag, int freeAngle)
{
    // The painting code hands the free angle to the tile before it asks for the picture of this
    // flag.
    itemAngleFlag = angleFlag;
    itemFreeAngle = freeAngle;
}

int KNBoardItem::level() const
{
    if (itemKind == ITEM_CELL || !itemTile)
        return 0;
    return itemTile->level();
}

QRect KNBoardItem::zoomedRect() const
{
    return zoomedRect(editorZoom());
}

QRect KNBoardItem::zoomedRect(float zoom) const
{
    // Each product is cut towards zero: at zoom 0.5, x 5 and width 5 both become 2.
    return QRect(static_cast<int>(rect.x() * zoom), static_cast<int>(rect.y() * zoom),
                 static_cast<int>(rect.width() * zoom), static_cast<int>(rect.height() * zoom));
}

QPoint KNBoardItem::offset(bool raw, bool zoomed) const
{
    // Raw takes precedence: the zoomed argument is then ignored.
    if (raw)
        return itemOffset;
    if (zoomed)
        return zoomedOffset(editorZoom());
    return itemTile ? itemTile->rotatePoint(itemAngleFlag, itemOffset) : itemOffset;
}

QPoint KNBoardItem::zoomedOffset(float zoom) const
{
    const QPoint turned = itemTile ? itemTile->rotatePoint(itemAngleFlag, itemOffset) : itemOffset;
    // Turned first, then scaled, so the tile's rotation works on unscaled values.
    return QPoint(static_cast<int>(turned.x() * zoom), static_cast<int>(turned.y() * zoom));
}

void KNBoardItem::setOffset(const QPoint& offset)
{
    // Without a tile there are no limits to move within. Compared wide, as a limit of the
    // package may be any int.
    const QList<int> limits = itemTile ? itemTile->adjustmentLimits() : QList<int>{0, 0, 0, 0};
    // A list with fewer than four entries gives 0 for the missing ones, which forbids that
    // direction.
    const qint64 left = limits.value(0);
    const qint64 up = limits.value(1);
    const qint64 right = limits.value(2);
    const qint64 down = limits.value(3);
    // Limits of 5, 0, 10, 0 admit x from -5 to 10 and only y 0. An offset beyond them is dropped
    // whole, not clamped.
    if (offset.x() < -left || offset.x() > right || offset.y() < -up || offset.y() > down)
        return;
    itemOffset = offset;
}

KNVisibilityCode* KNBoardItem::levelCode(int level, bool create)
{
    KNVisibilityCode* record = levelCodes.value(level, nullptr);
    if (!record && create) {
        record = new KNVisibilityCode;
        levelCodes.insert(level, record);
    }
    return record;
}

int KNBoardItem::levelCodeValue(int level) const
{
    const KNVisibilityCode* record = levelCodes.value(level, nullptr);
    // Reading creates no record; a level without one counts as 0.
    return record ? record->code() : 0;
}

QString KNBoardItem::key() const
{
    // Built in one buffer, without a text per number: a project's signature asks this of
    // every placed item.
    QString text;
    text.reserve(64);
    text += QLatin1String("ZEV");
    for (int value : {itemKind, itemAngleFlag, rect.x(), rect.y(), rect.width(), rect.height(), itemOffset.x(), itemOffset.y()})
        appendDecimal(text, value);
    return text;
}
