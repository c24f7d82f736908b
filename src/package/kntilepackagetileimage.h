#pragma once

#include "knscaledpicturecache.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class KNTilePackageTile;
class KNVisibilityCode;
class QPainter;
class QPixmap;

// One picture of a tile at one rotation angle, with the cells it covers. Rectangles and
// offsets are in board pixels at zoom 1; the pictures are at the tile picture scale.
class KNTilePackageTileImage
{
public:
    // Bit of layoutFlags: the even rows of a hexagonal footprint all start with an empty
    // cell, so the picture begins half a cell to the right.
    static const int LAYOUT_HALF_CELL_SHIFT = 2;

    explicit KNTilePackageTileImage(KNTilePackageTile* tile);
    ~KNTilePackageTileImage();
    KNTilePackageTileImage(const KNTilePackageTileImage&) = delete;
    KNTilePackageTileImage& operator=(const KNTilePackageTileImage&) = delete;

    KNTilePackageTile* tile() const;
    int angleFlag() const;
    void setAngleFlag(int angleFlag);
    // Multiplied by the board zoom when zoomed.
    QPoint offset(bool zoomed = false) const;
    void setOffset(const QPoint& offset);
    QRect destRect() const;
    void setDestRect(const QRect& rect);
    QRect sourceRect() const;
    void setSourceRect(const QRect& rect);

    // Owned by the image; null until built. A picture prepared as an image becomes a pixmap
    // here, when it is first asked for, which must be on the GUI thread.
    QPixmap* picture() const;
    // Takes the picture over and deletes the previous one.
    void setPicture(QPixmap* picture);
    // The picture as an image, null without one; does not make a pixmap, so it can be read
    // off the GUI thread when the picture was set as an image.
    QImage pictureImage() const;
    bool hasPicture() const;
    // Sets the picture as an image; no picture at all when empty (a null image is a null
    // picture, as a null pixmap is).
    void setPictureImage(const std::optional<QImage>& picture);
    bool hasRotatedSource() const;
    // The rotated source is made anew by make each time it is asked for: it is read once when
    // the picture is built, and keeping it would hold a second full picture per angle.
    void setRotatedSource(const std::function<QImage()>& make);
    // The rotated source when there is one, else the tile bitmap's picture; may be null.
    // The bitmap is only read, so this may run on a helper thread while the GUI thread waits.
    QImage sourceImage() const;
    // Null when the tile casts no shadow; built on first use and kept.
    QPixmap* shadowPixmap();
    // The picture, or the shadow, drawn scaled into the rectangle, as drawPixmap would; a
    // copy at the size last drawn is kept, so a board paint does not scale it again.
    void drawPicture(QPainter* painter, const QRect& target);
    void drawShadow(QPainter* painter, const QRect& area);

    int pixelWidth() const;
    int pixelHeight() const;
    // The drawing rectangle, without the transparent margins when trimmed.
    QRect rect(bool zoomed, bool trimmed);
    QMargins margins() const;
    void setMargins(const QMargins& margins);

    // Invalid until a footprint is set.
    QSize sizeInCells() const;
    QList<int> codes() const;
    QStringList letters() const;
    // Null outside the footprint; otherwise one record shared by every call.
    KNVisibilityCode* cellAt(int x, int y);
    // 0 outside the footprint.
    int cellCode(int x, int y) const;
    int cellCodeAt(const QPoint& cell) const;
    // A null string outside the footprint.
    QString cellLetters(int x, int y) const;
    // Missing codes become 1 (centre only) and missing letters empty texts, one per cell.
    void setFootprint(const QSize& cells, const QList<int>& codes, const QStringList& letters);
    // Each text is a visibility code: "N" or "N.letters".
    void setFootprintFromCodes(const QSize& cells, const QStringList& codes);
    void clearLastCellOfOddRows();

    int layoutFlags() const;
    // The hexagonal half-cell shift and width in half cells; nothing on a square grid.
    void computeHexLayout();
    int halfColumns(bool excludeShift) const;
    // Half a cell to the right when the footprint has the half-cell shift.
    QPoint shiftOffset(bool zoomed) const;
    // The half cell left of a shifted footprint is trimmed away.
    void applyShift();

private:
    int cellIndex(int x, int y) const;
    void buildShadow();
    void dropShadow();
    QSize pictureSize() const;

    mutable QPixmap* m_picture = nullptr;
    // A picture prepared as an image, not made a pixmap yet.
    mutable std::optional<QImage> pendingPicture;
    QPixmap* shadowPicture = nullptr;
    KNScaledPictureCache scaledPicture;
    KNScaledPictureCache scaledShadow;
    std::function<QImage()> makeRotatedSource;
    bool rotatedSourceSet = false;
    KNVisibilityCode* cellDescriptor;
    KNTilePackageTile* m_tile;
    int m_layoutFlags = 0;
    int m_halfColumns = 0;
    QMargins m_margins;
    QPoint m_offset;
    QSize size;
    QRect m_destRect;
    QRect m_sourceRect;
    QList<int> m_codes;
    QStringList m_letters;
    int m_angleFlag = 1;
};
