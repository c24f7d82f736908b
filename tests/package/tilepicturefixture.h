#pragma once

#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "packageundertest.h"

#include <QImage>
#include <QPixmap>

#include <memory>

// Grids, units and source pictures for the tile picture tests.
namespace TilePictureFixture {

const int kSquare = 1;
const int kHex = 2;

inline KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// The grid of any package, as the config reader sets it.
inline void setGrid(KNTilePackage* package, int gridType)
{
    int KNTilePackage::*grid = &PackageUnderTest::m_gridType;
    package->*grid = gridType;
}

// The current package's grid with exactly this cell size: the size is stored as a square
// grid stores it, so that any hexagonal cell size can be used too.
inline void setCurrentGrid(int gridType, const QSize& cell)
{
    setGrid(currentPackage(), kSquare);
    currentPackage()->setGridElementSize(cell);
    setGrid(currentPackage(), gridType);
}

inline void setPictureUnits(float scale, float zoom)
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_TILEPICTURESCALE, scale);
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_ZOOM, zoom);
}

inline void restoreDefaults()
{
    setPictureUnits(3.0f, 1.0f);
    setCurrentGrid(kSquare, QSize(50, 50));
}

// A distinct opaque colour for every cell of a picture source.
inline QColor cellColour(int x, int y)
{
    return QColor(40 + 60 * x, 30 + 50 * y, 200);
}

// A source picture of cells x rows, each cell of cellSize pixels in its own colour.
inline std::unique_ptr<KNTilePackageBitmap> cellBitmap(const QSize& cells, const QSize& cellSize)
{
    QImage picture(cells.width() * cellSize.width(), cells.height() * cellSize.height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, cellColour(x / cellSize.width(), y / cellSize.height()));
    auto bitmap = std::make_unique<KNTilePackageBitmap>();
    bitmap->setPixmap(new QPixmap(QPixmap::fromImage(picture)));
    return bitmap;
}

// A source picture of one colour.
inline std::unique_ptr<KNTilePackageBitmap> plainBitmap(const QSize& size, const QColor& colour)
{
    auto bitmap = std::make_unique<KNTilePackageBitmap>();
    auto* picture = new QPixmap(size);
    picture->fill(colour);
    bitmap->setPixmap(picture);
    return bitmap;
}

inline QColor pixelAt(const QPixmap* picture, int x, int y)
{
    return picture->toImage().pixelColor(x, y);
}

} // namespace TilePictureFixture
