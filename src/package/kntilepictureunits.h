#pragma once

#include <QColor>
#include <QSize>

class KNTilePackage;

// The units every tile picture is measured in: the current package's cell size in board
// pixels at zoom 1, the picture scale the pictures are built at, the board zoom, and the
// key colour that marks where no cell lies.
namespace KNTilePictureUnits {

const int SQUARE_GRID = 1;
const int HEX_GRID = 2;

// The package whose grid the pictures are measured on: the one a GridHold names, else the
// current package (null when there is none).
const KNTilePackage* gridPackage();
// gridPackage's grid element size.
QSize cellSize();

// While one lives, every thread measures the pictures on this package's grid instead of
// the current package's: the package checker makes the pictures of a package that is not
// the project's. Made on the GUI thread around work that draws nothing of the project.
class GridHold
{
public:
    explicit GridHold(const KNTilePackage* package);
    ~GridHold();
    GridHold(const GridHold&) = delete;
    GridHold& operator=(const GridHold&) = delete;

private:
    const KNTilePackage* previous;
};
// SET_TILEPICTURESCALE; a scale that is not positive counts as 1.
double pictureScale();
// SET_ZOOM; a zoom that is not positive counts as 1.
double zoom();

// While one lives, zoom() answers on this thread what it answered when the hold was made,
// without asking the settings store: a board paint asks it of every item it draws, and
// nothing changes the zoom while a paint runs.
class ZoomHold
{
public:
    ZoomHold();
    ~ZoomHold();
    ZoomHold(const ZoomHold&) = delete;
    ZoomHold& operator=(const ZoomHold&) = delete;

private:
    double previous;
};
// SET_KEYCOLOR.
QColor keyColour();
// The product truncated toward zero and kept within int.
int scaled(double value, double factor);
// The quotient truncated toward zero and kept within int; the divisor must be positive.
int divided(double value, double divisor);
// Both sides scaled.
QSize scaled(const QSize& size, double factor);
// The width of this many half cells of a hexagonal row, counted from a cell's left edge:
// the whole cells, and for an odd count the half cell (cellWidth / 2) that odd rows are
// shifted by, so that a footprint ends where its last cell does whatever the width.
int hexSpanWidth(int halfColumns, int cellWidth);

} // namespace KNTilePictureUnits
