#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

class KNComplexBorder;
class KNItemListRow;
class KNTilePackageTile;
class KNTileUsage;
class QPainter;
class QPixmap;
class QTextDocument;

// How the cells of an item list are laid out.
class KNItemListOptions
{
public:
    enum SortMode { SORT_NONE = 0, SORT_SIZE = 1, SORT_PREDEFINED_VALUE = 2 };
    enum Placement { PLACEMENT_AUTOMATIC = 0, PLACEMENT_ADJUSTED_GRID = 1 };

    // Not owned: the package owns its borders.
    KNComplexBorder* border() const { return m_border; }
    void setBorder(KNComplexBorder* border) { m_border = border; }
    int sortMode() const { return m_sortMode; }
    void setSortMode(int mode) { m_sortMode = mode; }
    int placement() const { return m_placement; }
    void setPlacement(int placement) { m_placement = placement; }
    int perRow() const { return m_perRow; }
    void setPerRow(int count) { m_perRow = count; }
    int minimumPictureHeight() const { return m_minimumPictureHeight; }
    void setMinimumPictureHeight(int height) { m_minimumPictureHeight = height; }
    // The list's size with the grid placement.
    QSize size() const { return m_size; }
    void setSize(const QSize& size) { m_size = size; }
    QSize spacing() const { return m_spacing; }
    void setSpacing(const QSize& spacing) { m_spacing = spacing; }
    QColor background() const { return m_background; }
    void setBackground(const QColor& colour) { m_background = colour; }
    QMargins margins() const { return m_margins; }
    void setMargins(const QMargins& margins) { m_margins = margins; }
    // Kept for the report; the list does not read it.
    QString bitmapGuid() const { return m_bitmapGuid; }
    void setBitmapGuid(const QString& guid) { m_bitmapGuid = guid; }

private:
    KNComplexBorder* m_border = nullptr;
    int m_sortMode = SORT_SIZE;
    int m_placement = PLACEMENT_AUTOMATIC;
    int m_perRow = 2;
    int m_minimumPictureHeight = 70;
    QSize m_size = QSize(-1, -1);
    QSize m_spacing = QSize(5, 5);
    QColor m_background = QColor(Qt::transparent);
    QMargins m_margins;
    QString m_bitmapGuid;
};

// How one cell of an item list shows its tile.
class KNItemListCaption
{
public:
    // Bits of display.
    enum Display { DISPLAY_PICTURE = 1, DISPLAY_CAPTION = 2 };

    int tileRatio() const { return m_tileRatio; }
    void setTileRatio(int ratio) { m_tileRatio = ratio; }
    int textSpacing() const { return m_textSpacing; }
    void setTextSpacing(int spacing) { m_textSpacing = spacing; }
    int cellWidth() const { return m_cellWidth; }
    void setCellWidth(int width) { m_cellWidth = width; }
    int display() const { return m_display; }
    void setDisplay(int display) { m_display = display; }
    // -1: no cap.
    int itemMaximumHeight() const { return m_itemMaximumHeight; }
    void setItemMaximumHeight(int height) { m_itemMaximumHeight = height; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString& html) { m_prefix = html; }
    QStringList compositions() const { return m_compositions; }
    void setCompositions(const QStringList& references) { m_compositions = references; }

private:
    int m_tileRatio = 7;
    int m_textSpacing = 5;
    int m_cellWidth = 150;
    int m_display = DISPLAY_PICTURE | DISPLAY_CAPTION;
    int m_itemMaximumHeight = -1;
    QString m_prefix = QStringLiteral("<p style = 'font-family:Cascadia Mono Semibold;font-size:20px;color:#000000;"
                                      "text-align:center;'><i>");
    QStringList m_compositions;
};

// The cell being built, read by the report variables while its compositions draw.
class KNItemListLayoutState
{
public:
    KNItemListLayoutState() { reset(); }

    void reset();

    QSize cellSize() const { return m_cellSize; }
    void setCellSize(const QSize& size) { m_cellSize = size; }
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    // 1-based.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    int pass() const { return m_pass; }
    void setPass(int pass) { m_pass = pass; }
    KNTilePackageTile* tile() const { return m_tile; }
    void setTile(KNTilePackageTile* tile) { m_tile = tile; }

private:
    QSize m_cellSize;
    int m_count = -1;
    int m_position = -1;
    int m_pass = -1;
    KNTilePackageTile* m_tile = nullptr;
};

// One tile of the list: its picture and caption.
class KNItemListCell
{
public:
    KNItemListCell();
    ~KNItemListCell();
    KNItemListCell(const KNItemListCell&) = delete;
    KNItemListCell& operator=(const KNItemListCell&) = delete;

    // Height 0, no further pictures, a new empty caption and picture.
    void reset();
    KNTilePackageTile* tile() const;

    KNItemListRow* row = nullptr;
    int span = 1;
    int width = 0;
    // The picture, the caption and the text spacing.
    int height = 0;
    bool listed = true;
    QTextDocument* caption;
    QPixmap* picture = nullptr;
    KNTileUsage* usage = nullptr;
    QList<QPixmap*> furtherPictures;
};

class KNItemList;

// Cells side by side; the row does not own them.
class KNItemListRow
{
public:
    explicit KNItemListRow(KNItemList* list)
        : list(list)
    {
    }

    // The tallest picture, at least the list's minimum picture height.
    int pictureHeight() const;
    // The picture height and the tallest caption.
    int height() const;
    int spans() const;

    KNItemList* list;
    QList<KNItemListCell*> cells;
};

// The catalogue of the tiles a board uses: one cell per tile with its picture and caption,
// laid out in rows and framed. Call setItems, then layout, then size and paint.
class KNItemList
{
public:
    KNItemList();
    ~KNItemList();
    KNItemList(const KNItemList&) = delete;
    KNItemList& operator=(const KNItemList&) = delete;

    // Takes the records over, one cell each.
    void setItems(const QList<KNTileUsage*>& items);
    void clear();
    void layout();
    // With the frame of the border when asked and there is one. A list without cells is empty.
    QSize size(bool withFrame) const;
    // At the painter's origin; the painter is left translated.
    void paint(QPainter* painter);

    KNItemListOptions* options() const { return m_options; }
    KNItemListCaption* caption() const { return m_caption; }
    KNItemListLayoutState* layoutState() const { return m_layoutState; }
    QSize cellSize() const { return m_cellSize; }
    QList<KNItemListCell*> cells() const { return m_cells; }
    QList<KNItemListRow*> rows() const { return m_rows; }

    // A per-row count below 1 counts as 1.
    int perRow() const;
    // The HTML of a cell's caption: the prefix, the tile's name and its count when asked.
    QString captionText(const KNItemListCell* cell) const;

private:
    void computeCellSize();
    void buildCell(KNItemListCell* cell);
    void buildGroupCells();
    void finishGroupCell(KNItemListCell* cell);
    void sortCells(int mode);
    void arrangeRows();
    void paintCell(QPainter* painter, KNItemListCell* cell, int rowPictureHeight) const;

    QSize m_cellSize = QSize(10, 10);
    QSize m_size;
    KNItemListOptions* m_options;
    KNItemListCaption* m_caption;
    QList<KNItemListRow*> m_rows;
    QList<KNItemListCell*> m_cells;
    KNItemListLayoutState* m_layoutState;
};
