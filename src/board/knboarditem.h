#pragma once

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>

class KNBoard;
class KNTilePackageTile;
class KNTilePackageTileImage;
struct KNBoardPaintSettings;
class KNVisibilityCode;
class QPainter;

// A grid cell or a tile placed on the board. Geometry is kept in board pixels at zoom 1.
class KNBoardItem : public QObject
{
    Q_OBJECT

public:
    enum Kind { ITEM_CELL = 1, ITEM_TILE = 2 };

    KNBoardItem(KNBoard* board, int kind);
    ~KNBoardItem() override;

    int kind() const;
    KNTilePackageTile* tile() const;
    void setTile(KNTilePackageTile* tile);
    KNTilePackageTile* chainedTile() const;
    void setChainedTile(KNTilePackageTile* tile);
    KNBoardItem* cell() const;
    void setCell(KNBoardItem* cell);
    QPoint position() const;
    void setPosition(const QPoint& position);
    QPoint cellPosition() const;
    void setCellPosition(const QPoint& position);
    void setRect(const QRect& rect);
    bool isOutside() const;
    void setOutside(bool outside);
    void setVisible(bool visible);
    int freeAngle() const;
    int zOrder() const;
    void setZOrder(int zOrder);
    int angleFlag() const;
    void setAngle(int angleFlag, int freeAngle);

    // The tile's level for a placed tile, 0 for a cell or an item without a tile.
    int level() const;

    // The rectangle at the editor zoom; each coordinate and dimension is scaled on its own.
    QRect zoomedRect() const;
    // The same at a zoom read once by the caller (for loops over every cell).
    QRect zoomedRect(float zoom) const;
    // The manual offset as stored (raw), or turned with the item's angle and, when zoomed,
    // scaled to the editor zoom.
    QPoint offset(bool raw, bool zoomed) const;
    // Stored only within the tile's limits: left, up, right and down (0 forbids moving that
    // way); any other offset is ignored.
    void setOffset(const QPoint& offset);

    // Painting works at the editor zoom. Nothing is drawn for a hidden level or an
    // invisible item. An opacity of -1 draws a tile at its own alpha.
    void paint(QPainter* painter, float opacity);
    // The same with the settings a board paint read once for all its items.
    void paint(QPainter* painter, float opacity, const KNBoardPaintSettings& settings);
    void paintTile(QPainter* painter, float opacity);
    void paintSquareOutline(QPainter* painter);
    void paintHexOutline(QPainter* painter);
    // Column and row and/or the level-1 occupation code, as the display settings ask.
    void paintCellLabel(QPainter* painter);
    void paintShadow(QPainter* painter);
    void paintShadow(QPainter* painter, const KNBoardPaintSettings& settings);
    // A cell's outline and label with the painter's pen and brush left changed: the caller
    // of a run of cells saves the painter once.
    void paintCell(QPainter* painter, const KNBoardPaintSettings& settings);
    // A run of cells painted as paintCell paints each, with the same pixels.
    static void paintCells(QPainter* painter, const QList<KNBoardItem*>& cells, const KNBoardPaintSettings& settings);
    // What the item's picture, shadow and frames cover at the editor zoom: the part of a
    // picture of the board that a change of the item makes stale.
    QRect paintedRect();
    // The frame (and orientation arrow) of the tile in hand on the board's preview item.
    void paintPlacementFrame(QPainter* painter, bool valid);
    // The tile's picture alone at (0, 0): no offset, opacity, background or second pass.
    void paintTileImage(QPainter* painter);
    // Resizes the item to its tile's picture after the picture changed (an edited text).
    void fitToTileImage();

    // The cell's record for a level; with create, a missing record is made empty and kept.
    KNVisibilityCode* levelCode(int level, bool create);
    int levelCodeValue(int level) const;

    // Kind, angle, rectangle and stored offset in one text; the tile is not part of it.
    QString key() const;

private:
    void paintOutline(QPainter* painter, const KNBoardPaintSettings& settings, int gridType);
    void paintLabel(QPainter* painter, const KNBoardPaintSettings& settings);
    void paintTile(QPainter* painter, float opacity, const KNBoardPaintSettings& settings);
    QPoint zoomedOffset(float zoom) const;
    // Where the item's picture is drawn at the zoom.
    QRect pictureRect(KNTilePackageTileImage* image, float zoom);
    // Where the shadow of the item's picture is drawn at the zoom.
    QRect shadowRect(KNTilePackageTileImage* image, float zoom);

    QPoint itemPosition;
    bool visible = true;
    bool outside = false;
    int itemFreeAngle = 0;
    int itemZOrder = 0;
    KNBoard* board;
    KNBoardItem* itemCell = nullptr;
    KNTilePackageTile* itemTile = nullptr;
    KNTilePackageTile* itemChainedTile = nullptr;
    int itemKind;
    int itemAngleFlag = 1;
    QRect rect;
    QPoint itemCellPosition;
    QPoint itemOffset;
    QMap<int, KNVisibilityCode*> levelCodes;
};
