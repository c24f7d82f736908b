#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class KNBoardItem;
class KNLevelFlags;
class KNScript;
class KNTilePackageTile;
class KNTileUsage;
class QColor;
class QPainter;
class QPixmap;

// The board of the current project: a square or hexagonal grid of cells, as the current
// package's grid type says, and the tiles placed on it, grouped by level.
class KNBoard : public QObject
{
    Q_OBJECT

public:
    // Levels 1 to 9 hold package tiles by their tile's level.
    enum Level {
        LEVEL_GRID = 0,
        LEVEL_TEXT = 10,
        LEVEL_SHADOWS = 11,
        LEVEL_REPORTING_TOOLS = 12
    };

    // Largest board side in cells; the resize dialog offers no more.
    static constexpr int MAX_SIDE = 999;

    KNBoard();
    ~KNBoard() override;

    // Rebuilds the grid and announces it with MSG_BOARD_RESIZED. False without a current
    // package, for a grid type the board does not know, and for a size past MAX_SIDE or
    // negative (that one changes nothing).
    bool setSize(const QSize& cells);
    // Deletes every cell and placed item and forgets the last placed and inspected items; the size stays.
    void clear();
    QSize size() const;

    QRect cellRect(int col, int row) const;
    // A position without a cell gives null, or with fallback the spare cell, which the next
    // such call moves.
    KNBoardItem* cell(int col, int row, bool acceptOutside, bool fallback);
    // The point is in view pixels at the editor zoom, or at zoom 1 when scale is set.
    KNBoardItem* cellAtPoint(const QPoint& point, bool scale) const;

    QSize unzoomedPixelSize() const;
    QSize pixelSize() const;
    QSize renderSize() const;
    static float validZoom(float zoom);

    KNBoardItem* lastPlacedItem() const;
    KNBoardItem* inspectedItem() const;
    void setInspectedItem(KNBoardItem* item);

    // Codes of applyCellCodes.
    enum CellCodeMode { CODES_CHECK = 1, CODES_MARK = 2, CODES_UNMARK = 4 };
    // Flags of itemsAt and itemsInRect.
    enum ItemFilter {
        FILTER_CELLS = 1,
        FILTER_ITEMS = 2,
        FILTER_VISIBLE_LEVELS = 4,
        FILTER_UNLOCKED_LEVELS = 8,
        FILTER_TILES_ONLY = 16
    };

    // Places the tile, booked in the stock through its chain to the partner when one is
    // given, at a point in view pixels at the editor zoom. Either the item is added, the stock
    // booked and MSG_BOARD_ITEMS_CHANGED sent, or nothing changes; the editor zoom is the same
    // afterwards either way.
    bool placeTile(const QPair<KNTilePackageTile*, KNTilePackageTile*>& pair, const QPoint& point, int angleFlag);
    bool placeTile(KNTilePackageTile* tile, const QPoint& point, int angleFlag);
    // Unmarks the item's codes, gives its stock back (with extract, through the current chain
    // of the tile) and deletes it.
    void removeItem(KNBoardItem* item, bool extract);
    // The top-left corner of the cell (of the one under the point when null), or the point
    // itself when there is no cell.
    QPoint snapPoint(const QPoint& point, KNBoardItem* cell) const;
    bool checkCellCodes(KNTilePackageTile* tile, const QPoint& point, int angleFlag, int mode);
    // Walks the tile's footprint from the anchor cell: checks, marks or unmarks the codes of
    // the tile's level.
    bool applyCellCodes(KNTilePackageTile* tile, KNBoardItem* anchorCell, int angleFlag, int mode);
    bool squareSidesFree(KNBoardItem* cell, int level, int code);
    bool hexSidesFree(KNBoardItem* cell, int level, int code);
    // The placement point lies on the board.
    bool fitsInside(KNBoardItem* item) const;
    // No opaque pixel of the tile lies off the board or on an opaque pixel of its level.
    bool fitsPixels(KNBoardItem* item);

    // Writes the board size and one group of command lines per placed item.
    void toScript(KNScript* script) const;
    // What the project compares to tell whether the board changed since it was saved.
    QStringList signature() const;
    // The tiles the item lists and the miniature show; the caller owns the records.
    QList<KNTileUsage*> usedTiles(bool miniature) const;
    QList<KNBoardItem*> itemsWithTile(const QString& tileGuid) const;
    // 0 outside the levels 1 to 10.
    int itemCount(int level) const;
    // The point is in view pixels at the editor zoom. With FILTER_CELLS the list starts with
    // the cell under the point, null when there is none.
    QList<KNBoardItem*> itemsAt(const QPoint& point, int flags);
    // The area is in view pixels at the editor zoom; the items come in painting order.
    QList<KNBoardItem*> itemsInRect(const QRect& area, int flags) const;
    // The level's items in the painting order its package layer asks for.
    QList<KNBoardItem*> sortedLevelItems(int level) const;

    // Paints the cells and items that meet the area (board pixels at the editor zoom) with
    // the painter placed by the caller; null levels paint every level.
    void paint(const QRect& area, QPainter* painter, KNLevelFlags* levels);
    // The whole board, at the editor zoom or at the render zoom.
    void paintWhole(QPainter* painter, bool atRenderZoom);
    // The board at the render zoom, owned by the caller; null (and logged) when the picture
    // would be too large to hold.
    QPixmap* renderPixmap(const QColor& background);
    // Whether a whole-board picture of that size can be held in memory.
    static bool pictureFits(const QSize& size);
    // The render zoom, or the largest zoom below it whose whole-board picture fits.
    float fittingRenderZoom() const;
    // The whole board at the zoom, owned by the caller; null (and logged) when too large.
    QPixmap* pictureAtZoom(const QColor& background, float zoom);
    // The project's preview picture, scaled to the preview size.
    QPixmap previewPixmap();

    // The tile in hand at a point of the view (editor zoom), half transparent, with its
    // placement frame when showValidity is set: valid exactly when a click there would not be
    // refused for the cell codes, the stock or a locked level.
    void paintPreview(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag, QPainter* painter, bool showValidity);
    // The view pixels that the preview of the tile at that point covers.
    QRect previewRect(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag);
    // Covers each item's cell shape in the investigation colour; the painter keeps that brush.
    void paintHighlights(QPainter* painter, const QList<KNBoardItem*>& items);
    void paintItems(QPainter* painter, const QList<KNBoardItem*>& items);

protected:
    // The current package's grid type (1 square, 2 hexagonal) and cell size at zoom 1;
    // false when there is no current package.
    virtual bool currentGrid(int* gridType, QSize* cellSize) const;

private:
    // The grid type, 0 without a current package.
    int grid(QSize* cellSize) const;
    void buildSquareGrid(const QSize& cellSize);
    void buildHexagonalGrid(const QSize& cellSize);
    void addCell(const QRect& rect, int col, int row, bool outside);
    // Every cell whose rectangle at the zoom may meet the area (with a cell of margin around
    // it), in the cells' building order.
    QList<KNBoardItem*> cellsNear(const QRect& area, float zoom) const;
    QSize scaledPixelSize(int settingId) const;
    bool footprintOnBoard(KNTilePackageTile* tile, KNBoardItem* anchorCell, int angleFlag);
    bool sidesFree(KNBoardItem* cell, int level, int code, bool hexagonal);
    int layerSort(int level) const;
    void paintAtZoom(QPainter* painter, float zoom);
    // Makes the preview item of the tile at the view point; with fits, tells whether the
    // cell codes let the tile lie there.
    void preparePreview(KNTilePackageTile* tile, const QPoint& viewPoint, int angleFlag, bool* fits);

    QSize boardSize;
    QList<KNBoardItem*> cells;
    // Index in cells of each row's first cell, and the column of that cell; a row holds the
    // cells up to the next row's first. Kept so that look-ups by position or by point go
    // straight to the few cells concerned, whatever the board's size.
    QList<int> rowStarts;
    QList<int> rowFirstColumns;
    // The grid the cells were built for.
    int cellsGridType = 0;
    QSize cellsCellSize;
    QMap<int, QList<KNBoardItem*>> levelItems;
    KNBoardItem* spareCell;
    KNBoardItem* previewItem = nullptr;
    KNBoardItem* lastPlaced = nullptr;
    KNBoardItem* inspected = nullptr;
};
