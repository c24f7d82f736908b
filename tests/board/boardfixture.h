#pragma once

#include "../package/tilepicturefixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"

#include <QPixmap>

// Tiles of the current package for the board tests: the board reads its grid from the
// current package and books placements in the current tile stock.
namespace BoardFixture {

using TilePictureFixture::currentPackage;
using TilePictureFixture::kHex;
using TilePictureFixture::kSquare;
using TilePictureFixture::setCurrentGrid;

inline void setSetting(int id, const QVariant& value)
{
    KNSettingsManager::instance()->setValue(id, value);
}

inline QVariant setting(int id)
{
    return KNSettingsManager::instance()->value(id);
}

// Each test's tiles share the package's bitmaps; the package deletes them on reset.
inline KNTilePackageBitmap* packageBitmap(const QImage& image)
{
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setPixmap(new QPixmap(QPixmap::fromImage(image)));
    QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &PackageUnderTest::bitmapMap;
    (currentPackage()->*bitmaps).insert(QStringLiteral("bitmap%1").arg((currentPackage()->*bitmaps).size()), bitmap);
    return bitmap;
}

struct TileSpec
{
    QString guid;
    int validation = KNTilePackageTile::VALIDATION_NONE;
    QSize cells = QSize(1, 1);
    // Visibility codes of the footprint row by row ("N" or "N.letters"); all "1" when empty.
    QStringList codes;
    int level = 1;
    int count = -1;
    bool snap = true;
    bool freeRotation = false;
};

// A finalized tile of the current package, owned by it, drawn from the picture (one opaque
// colour when null), with an entry in the tile stock.
inline KNTilePackageTile* addTile(const TileSpec& wanted, const QColor& colour = Qt::darkGreen, const QImage* picture = nullptr)
{
    KNTilePackage* package = currentPackage();
    auto* tile = new KNTilePackageTile(package);
    tile->setParent(package);
    tile->setGuid(wanted.guid);
    tile->setName(wanted.guid);
    tile->setLevel(wanted.level);
    tile->setCount(wanted.count);
    tile->setValidationType(wanted.validation);
    tile->setSnapGrid(wanted.snap);
    tile->setFreeRotation(wanted.freeRotation);
    const QSize cell = package->gridElementSize();
    QImage plain(cell.width() * wanted.cells.width(), cell.height() * wanted.cells.height(), QImage::Format_ARGB32);
    plain.fill(colour);
    tile->setBitmap(packageBitmap(picture ? *picture : plain));
    QStringList codes = wanted.codes;
    while (codes.size() < wanted.cells.width() * wanted.cells.height())
        codes << QStringLiteral("1");
    tile->setFootprintFromCodes(wanted.cells, codes);
    tile->finalize();
    QMap<QString, KNTilePackageTile*> KNTilePackage::*tiles = &PackageUnderTest::tileMap;
    (package->*tiles).insert(wanted.guid, tile);
    KNRessourceManager::instance()->tileCount()->build();
    return tile;
}

// A plain chain between two tiles of the current package, listed on both.
inline KNTilePackageChain* addChain(KNTilePackageTile* defining, KNTilePackageTile* chained, int value)
{
    auto* chain = new KNTilePackageChain(currentPackage(), defining, chained, value);
    chain->setType(1);
    chain->setDefiningTile(defining);
    QList<KNTilePackageChain*> KNTilePackage::*chains = &PackageUnderTest::chainList;
    (currentPackage()->*chains) << chain;
    defining->addChain(chain);
    chained->addChain(chain);
    KNRessourceManager::instance()->tileCount()->clear();
    KNRessourceManager::instance()->tileCount()->build();
    return chain;
}

// Places the tile on the current board with its anchor in the cell; false when refused.
inline bool placeInCell(KNTilePackageTile* tile, int col, int row)
{
    KNBoard* board = KNRessourceManager::instance()->board();
    const QPoint inside = board->cell(col, row, false, false)->zoomedRect().topLeft() + QPoint(2, 2);
    return board->placeTile(tile, inside, KNTilePackageTile::ANGLE_0);
}

// Forgets the test's tiles, stock and settings.
inline void resetCurrentProject()
{
    KNRessourceManager::instance()->tileCount()->clear();
    currentPackage()->reset();
    setSetting(KNSettingsManager::SET_ZOOM, 1.0f);
    setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 1.0f);
    KNSettingsManager::instance()->setAllLevelsLocked(false);
    KNSettingsManager::instance()->setAllLevelsVisible(true);
    // Debugging marks, off in the program once the settings are loaded.
    for (int id : {KNSettingsManager::SET_DEBUGDRAWTAILNAME, KNSettingsManager::SET_DEBUGDRAWPTR,
                   KNSettingsManager::SET_DEBUGDRAWTILERECT, KNSettingsManager::SET_DESTRECTONTOP})
        setSetting(id, false);
    setCurrentGrid(kSquare, QSize(20, 20));
}

} // namespace BoardFixture
