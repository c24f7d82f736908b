#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class KNBoardItem;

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

    // 0 outside the levels 1 to 10.
    int itemCount(int level) const;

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
    QSize scaledPixelSize(int settingId) const;

    QSize boardSize;
    QList<KNBoardItem*> cells;
    QMap<QString, KNBoardItem*> cellMap;
    QMap<int, QList<KNBoardItem*>> levelItems;
    KNBoardItem* spareCell;
    KNBoardItem* previewItem = nullptr;
    KNBoardItem* lastPlaced = nullptr;
    KNBoardItem* inspected = nullptr;
};
