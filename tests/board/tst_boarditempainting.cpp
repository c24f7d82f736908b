/*
 * Paints board items into small in-memory images and checks the result by counting or sampling
 * pixels. For each test, init sets up the environment, the current grid, a board and known
 * colours; the test then builds a tile or cell item, paints it with a QPainter and ends the
 * painter before it reads the image. Most expected positions are worked out by hand from the
 * item's rectangle, its offset and the zoom. Settings and the current package are shared between
 * tests, so cleanup puts changed settings back before the environment goes.
 */
#include "../package/tilepicturefixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "kncurrenttiletarget.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "knvisibilitycode.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

#include <memory>

using Tile = KNTilePackageTile;
using namespace TilePictureFixture;

namespace {

// The three colours differ clearly from each other and from the blue of the test pictures, so a
// pixel count can be tied to one kind of mark.
const QColor kGrid(220, 0, 0);
const QColor kLabel(0, 160, 0);
const QColor kHighlight(0, 200, 200);
const QSize kCell(20, 20);

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

QImage blank(const QSize& size, const QColor& colour = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Counts exact matches, alpha included, so a half-transparent pixel of the colour is not counted.
// A null area means the whole image, and a larger one is clipped to the image so that pixelColor
// is not asked for a point outside it.
int countColour(const QImage& image, const QColor& colour, const QRect& area = QRect())
{
    const QRect region = area.isNull() ? image.rect() : area & image.rect();
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Pixels of the colour drawn at any opacity.
int countHue(const QImage& image, const QColor& colour)
{
    // Alpha only has to be above zero, which finds marks drawn under a reduced opacity. The margin
    // of 3 per channel absorbs rounding when a translucent colour is blended and stored.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.alpha() > 0 && qAbs(pixel.red() - colour.red()) <= 3
                     && qAbs(pixel.green() - colour.green()) <= 3 && qAbs(pixel.blue() - colour.blue()) <= 3;
        }
    }
    return count;
}

// Used by both init and cleanup, so an aid that a test switches on needs an entry here to be off
// again for the next test.
QList<int> drawingAids()
{
    return {KNSettingsManager::SET_DISPLAYTILEPOSITION, KNSettingsManager::SET_DISPLAYFILLINFORMATION,
            KNSettingsManager::SET_DEBUGDRAWTILERECT,   KNSettingsManager::SET_DEBUGDRAWTAILNAME,
            KNSettingsManager::SET_DEBUGDRAWPTR,        KNSettingsManager::SET_DESTRECTONTOP,
            KNSettingsManager::SET_DRAWINFORECT,        KNSettingsManager::SET_DRAWORIENTATIONARROW,
            KNSettingsManager::SET_KEEPCENTERTEXTEDIT};
}

// Compares alpha as well as the three colour channels, so a right colour at the wrong opacity
// fails.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// A one-cell tile of the current package showing a picture of one colour (or a picture
// given whole), finalized as the package reader leaves it.
struct PlainTile
{
    // Declared before the tile and therefore destroyed after it, since the tile is given only a
    // raw pointer to this picture.
    std::unique_ptr<KNTilePackageBitmap> bitmap;
    std::unique_ptr<Tile> tile;

    explicit PlainTile(const QColor& colour)
        : PlainTile(plainBitmap(QSize(60, 60), colour))
    {
    }

    explicit PlainTile(std::unique_ptr<KNTilePackageBitmap> picture)
        : bitmap(std::move(picture))
        , tile(std::make_unique<Tile>(currentPackage()))
    {
        tile->setBitmap(bitmap.get());
        tile->setFootprintFromCodes(QSize(1, 1), {"1"});
    }

    // Kept apart from the constructor so that a test can first set what has to be in place before
    // finalizing, such as the masking mode, shadow or validation type.
    bool finalize() { return tile->finalize(); }
};

} // namespace

class TestBoardItemPainting : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Optional so that init can create it once the environment and the grid are ready, and cleanup
    // can destroy it before the environment.
    std::optional<KNBoard> board;

    // The item gets the tile as a raw pointer and refers to the board, so both must outlive it.
    // The rectangle is given unzoomed; painting applies the zoom.
    std::unique_ptr<KNBoardItem> placed(Tile* tile, const QRect& rect)
    {
        auto item = std::make_unique<KNBoardItem>(&*board, KNBoardItem::ITEM_TILE);
        item->setTile(tile);
        item->setRect(rect);
        return item;
    }

    std::unique_ptr<KNBoardItem> cellItem(const QRect& rect, const QPoint& position, bool outside)
    {
        auto item = std::make_unique<KNBoardItem>(&*board, KNBoardItem::ITEM_CELL);
        item->setRect(rect);
        item->setCellPosition(position);
        item->setOutside(outside);
        return item;
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes first because the grid, settings and board set up below are used
        // within it.
        env.emplace().useMainLog();
        setCurrentGrid(kSquare, kCell);
        setPictureUnits(3.0f, 1.0f);
        board.emplace();
        settings()->setColor(KNSettingsManager::SET_COLORGRID, kGrid);
        settings()->setColor(KNSettingsManager::SET_COLORGRIDNUMBER, kLabel);
        settings()->setColor(KNSettingsManager::SET_WHATTHISHIGHLIGHTCOLOR, kHighlight);
        // The program starts with every drawing aid off; a store that was never loaded has some on.
        for (int id : drawingAids())
            settings()->setValue(id, false);
    }

    void cleanup()
    {
        // The board goes first and the environment last, so the settings can still be reached in
        // between.
        board.reset();
        for (int id : drawingAids())
            settings()->setValue(id, false);
        // hiddenLevel switches single levels off, and these are not among the drawing aids reset
        // above.
        settings()->setAllLevelsVisible(true);
        restoreDefaults();
        env.reset();
    }

    // A hexagonal cell draws the two upper slopes and its right side only, so that
    // neighbours never draw an edge twice; an outside cell keeps its outline but no label.
    void hexagonalCellOutline_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::newRow("playable") << false;
        QTest::newRow("outside") << true;
    }

    void hexagonalCellOutline()
    {
        QFETCH(bool, outside);
        setCurrentGrid(kHex, QSize(40, 48));
        // Without this aid a playable cell would have no label either, and the label check at the
        // end could not tell the two rows apart.
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, true);
        const auto cell = cellItem(QRect(10, 10, 40, 48), QPoint(1, 2), outside);
        QImage image = blank(QSize(70, 70));
        QPainter painter(&image);
        cell->paint(&painter, -1);
        painter.end();

        // q = 12, s = 20: slopes from (10, 21) to (29, 10) and (30, 10) to (49, 21), right side at x = 50.
        QCOMPARE(countColour(image, kGrid, QRect(50, 22, 1, 25)), 25);
        // Each slope crosses 20 columns. A lower bound of 15 is used because the exact pixels of a
        // slanted line depend on how it is rasterised, unlike the vertical side above.
        QVERIFY(countColour(image, kGrid, QRect(10, 10, 20, 12)) >= 15);
        QVERIFY(countColour(image, kGrid, QRect(30, 10, 20, 12)) >= 15);
        // The strip at the left side and everything from row 47 down must stay free of grid
        // colour: those edges belong to the neighbouring cells.
        QCOMPARE(countColour(image, kGrid, QRect(0, 22, 12, 48)), 0);
        QCOMPARE(countColour(image, kGrid, QRect(0, 47, 70, 23)), 0);
        QCOMPARE(countColour(image, kLabel) > 0, !outside);
    }

    void squareCellOutline()
    {
        const auto cell = cellItem(QRect(10, 10, 20, 20), QPoint(0, 0), false);
        QImage image = blank(QSize(50, 50));
        QPainter painter(&image);
        // The zoom changes after the item got its rectangle, so this also shows that the rectangle
        // is scaled when painting and not when it is set.
        settings()->setValue(KNSettingsManager::SET_ZOOM, 1.5f);
        cell->paint(&painter, -1);
        painter.end();
        // Zoomed (15, 15, 30, 30), drawn one pixel in on the right and bottom.
        QCOMPARE(countColour(image, kGrid, QRect(15, 15, 30, 1)), 30);
        QCOMPARE(countColour(image, kGrid, QRect(15, 44, 30, 1)), 30);
        QCOMPARE(countColour(image, kGrid, QRect(44, 15, 1, 30)), 30);
        // The 28 x 28 pixels inside the outline, from 16 to 43 on both axes, must hold no grid
        // colour, so the cell is not filled.
        QCOMPARE(countColour(image, kGrid, QRect(16, 16, 28, 28)), 0);
    }

    // The label reads exactly like the same text drawn centred in the cell in the same font.
    void cellLabel_data()
    {
        QTest::addColumn<bool>("position");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // The position reads as x.y, the code follows after a dash when both are on, and a missing
        // record counts as 0. The row with nothing switched on expects an empty label.
        QTest::newRow("position and code") << true << true << 5 << "2.3 - 5";
        QTest::newRow("position, no record") << true << true << -1 << "2.3 - 0";
        QTest::newRow("fill only, no record") << false << true << -1 << "0";
        QTest::newRow("fill only") << false << true << 5 << "5";
        QTest::newRow("position only") << true << false << 5 << "2.3";
        QTest::newRow("nothing") << false << false << 5 << "";
    }

    void cellLabel()
    {
        QFETCH(bool, position);
        QFETCH(bool, fill);
        QFETCH(int, code);
        QFETCH(QString, expected);
        settings()->setValue(KNSettingsManager::SET_DISPLAYTILEPOSITION, position);
        settings()->setValue(KNSettingsManager::SET_DISPLAYFILLINFORMATION, fill);
        const QRect rect(0, 0, 60, 30);
        const auto cell = cellItem(rect, QPoint(2, 3), false);
        // A code of -1 leaves level 1 without a record, which is the case the "no record" rows
        // need.
        if (code >= 0)
            cell->levelCode(1, true)->fromString(QString::number(code));
        // Level 2 always holds 9, and 9 is in no expected text, so a label that read the wrong
        // level would fail.
        cell->levelCode(2, true)->fromString(QStringLiteral("9"));

        QImage painted = blank(rect.size());
        QPainter painter(&painted);
        cell->paintCellLabel(&painter);
        painter.end();

        QImage reference = blank(rect.size());
        QPainter referencePainter(&reference);
        referencePainter.setPen(kLabel);
        // The rectangle is one pixel smaller on the right and bottom, like the outline of a square
        // cell. Centring in the full 60 x 30 could shift the text and break the pixel comparison.
        referencePainter.drawText(rect.adjusted(0, 0, -1, -1), Qt::AlignCenter, expected);
        referencePainter.end();
        QCOMPARE(pixelsOf(painted), pixelsOf(reference));
        // Two blank images would pass the comparison above, so a label that should have text must
        // also have left visible pixels.
        QCOMPARE(countHue(painted, kLabel) > 0, !expected.isEmpty());
    }

    // An explicit opacity replaces the tile's alpha; -1 uses it.
    void tileOpacity_data()
    {
        QTest::addColumn<float>("opacity");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<double>("drawn");
        QTest::newRow("half over alpha 40") << 0.5f << 40 << 0.5;
        QTest::newRow("half over alpha 100") << 0.5f << 100 << 0.5;
        QTest::newRow("own alpha 40") << -1.0f << 40 << 0.4;
        QTest::newRow("own alpha 100") << -1.0f << 100 << 1.0;
    }

    void tileOpacity()
    {
        QFETCH(float, opacity);
        QFETCH(int, alpha);
        QFETCH(double, drawn);
        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        plain.tile->setAlpha(alpha);
        const auto item = placed(plain.tile.get(), QRect(5, 5, 20, 20));
        QImage image = blank(QSize(40, 40), Qt::white);
        QPainter painter(&image);
        // A value unlike any expected result: if it were multiplied in, half opacity would become
        // 0.375 and the colour would be off by far more than the tolerance. It must also be back
        // in place after paint.
        painter.setOpacity(0.75);
        item->paint(&painter, opacity);
        QCOMPARE(painter.opacity(), 0.75);
        painter.end();

        // Blue over white keeps the blue channel at 255 and leaves red and green at the share of
        // white: 153 for 0.4, 128 for 0.5 and 0 for 1.0.
        const int other = qRound(255 * (1 - drawn));
        QVERIFY2(near(image.pixelColor(15, 15), QColor(other, other, 255)),
                 qPrintable(image.pixelColor(15, 15).name(QColor::HexArgb)));
        // The item covers 5 to 24 on both axes, so these two points lie just outside opposite
        // corners.
        QCOMPARE(image.pixelColor(4, 4), QColor(Qt::white));
        QCOMPARE(image.pixelColor(25, 25), QColor(Qt::white));
    }

    // The picture lands at the zoomed rectangle, moved by the item's turned and zoomed offset.
    void tileOffsetAndZoom()
    {
        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        // The limits have to be set before setOffset, which refuses an offset the tile does not
        // allow.
        QVERIFY(plain.tile->setAdjustmentValues({10, 10, 10, 10}));
        const auto item = placed(plain.tile.get(), QRect(10, 10, 20, 20));
        item->setOffset(QPoint(4, -2));
        settings()->setValue(KNSettingsManager::SET_ZOOM, 2.0f);
        QImage image = blank(QSize(80, 80));
        QPainter painter(&image);
        item->paint(&painter, 1.0f);
        painter.end();
        // (20, 20) + (8, -4), 40 x 40.
        QCOMPARE(countColour(image, QColor(0, 0, 255)), 40 * 40);
        // The total and the count inside (28, 16, 40, 40) are both 1600, so the picture fills that
        // rectangle and nothing falls outside it.
        QCOMPARE(countColour(image, QColor(0, 0, 255), QRect(28, 16, 40, 40)), 40 * 40);
    }

    // The background tile shows through where the tile's own picture is transparent.
    void backgroundTile()
    {
        QImage halves = blank(QSize(60, 60));
        // Only the right half is blue; the left half keeps the transparent fill. Scaled from 60 to
        // 20 pixels, the border falls at x = 10, and the samples at x = 4 and x = 15 lie well to
        // either side.
        for (int y = 0; y < 60; ++y)
            for (int x = 30; x < 60; ++x)
                halves.setPixelColor(x, y, QColor(0, 0, 255));
        auto picture = std::make_unique<KNTilePackageBitmap>();
        picture->setPixmap(new QPixmap(QPixmap::fromImage(halves)));
        PlainTile plain(std::move(picture));
        plain.tile->setMaskingMode(Tile::MASKING_NONE);
        QVERIFY(plain.finalize());
        PlainTile background(QColor(255, 0, 0));
        QVERIFY(background.finalize());
        plain.tile->setCompanionTile(background.tile.get());

        const auto item = placed(plain.tile.get(), QRect(0, 0, 20, 20));
        QImage image = blank(QSize(20, 20));
        QPainter painter(&image);
        item->paint(&painter, -1);
        painter.end();
        QCOMPARE(image.pixelColor(4, 10), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(15, 10), QColor(0, 0, 255));
    }

    // A hidden level paints neither its items nor their shadows; hiding level 0 hides the grid.
    void hiddenLevel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("tile shown") << int(KNBoardItem::ITEM_TILE) << false;
        QTest::newRow("tile hidden") << int(KNBoardItem::ITEM_TILE) << true;
        QTest::newRow("cell shown") << int(KNBoardItem::ITEM_CELL) << false;
        QTest::newRow("cell hidden") << int(KNBoardItem::ITEM_CELL) << true;
    }

    void hiddenLevel()
    {
        QFETCH(int, kind);
        QFETCH(bool, hidden);
        PlainTile plain(QColor(0, 0, 255));
        plain.tile->setLevel(3);
        plain.tile->setShadow(1);
        plain.tile->setShadowSize(2);
        QVERIFY(plain.finalize());
        KNBoardItem item(&*board, kind);
        if (kind == KNBoardItem::ITEM_TILE)
            item.setTile(plain.tile.get());
        item.setRect(QRect(10, 10, 20, 20));
        // The tile follows the level 3 set on it above, while a cell follows level 0. The setting
        // is written in both cases, so the shown rows do not rely on a default.
        settings()->setValue(KNSettingsManager::levelVisibleId(kind == KNBoardItem::ITEM_TILE ? 3 : 0), !hidden);

        // Items and shadows get separate images, because a tile painted over its shadow would hide
        // whether the shadow was drawn.
        QImage items = blank(QSize(40, 40));
        QImage shadows = blank(QSize(40, 40));
        QPainter itemPainter(&items);
        item.paint(&itemPainter, -1);
        itemPainter.end();
        QPainter shadowPainter(&shadows);
        item.paintShadow(&shadowPainter);
        shadowPainter.end();

        const QImage empty = blank(QSize(40, 40));
        QCOMPARE(items == empty, hidden);
        // Shadows are compared for tiles only. For a cell, paintShadow is called but its result is
        // not checked.
        if (kind == KNBoardItem::ITEM_TILE) {
            QCOMPARE(shadows == empty, hidden);
            // The shadow reaches past the tile on every side.
            if (!hidden)
                QVERIFY(shadows.pixelColor(8, 20).alpha() > 0);
        }
    }

    // A second pass that names no picture stops the item: no debugging marks, no Inspector
    // frame, and the painter's opacity as it was. One that names a picture draws it on top,
    // and no composition drawn later still sees this tile as the current one.
    void secondRenderingPass_data()
    {
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QColor>("centre");
        // An empty name means no second pass, so painting runs to the end and both frames appear.
        // An unknown name leaves the tile's own blue picture but no frames.
        QTest::newRow("none") << "" << true << QColor(0, 0, 255);
        QTest::newRow("missing picture") << "no_such_picture" << false << QColor(0, 0, 255);
        QTest::newRow("overlay") << "paint_item_overlay" << true << QColor(250, 250, 0);
    }

    void secondRenderingPass()
    {
        QFETCH(QString, pass);
        QFETCH(bool, framed);
        QFETCH(QColor, centre);
        auto* overlay = new KNTilePackageBitmap;
        // The bitmap returned by plainBitmap is a temporary that is gone after this statement, so
        // the overlay receives a pixmap of its own.
        overlay->setPixmap(new QPixmap(plainBitmap(QSize(60, 60), QColor(250, 250, 0))->pixmap()->copy()));
        currentPackage()->setBitmap(QStringLiteral("paint_item_overlay"), overlay);

        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        plain.tile->setSecondRenderingPass(pass);
        // Limits of 5 on each side let the offset (3, 3) below through. The picture then starts at
        // (13, 13), while the item's rectangle stays at (10, 10).
        QVERIFY(plain.tile->setAdjustmentValues({5, 5, 5, 5}));
        // Moved, so that the Inspector's frame of the picture lies apart from the debugging frame.
        const auto item = placed(plain.tile.get(), QRect(10, 10, 20, 20));
        item->setOffset(QPoint(3, 3));
        board->setInspectedItem(item.get());
        settings()->setValue(KNSettingsManager::SET_DEBUGDRAWTILERECT, true);

        QImage image = blank(QSize(40, 40));
        QPainter painter(&image);
        painter.setOpacity(0.9);
        item->paint(&painter, 1.0f);
        // Must hold in every row, including the one where painting stops early: the painter's
        // state is restored on that path too.
        QCOMPARE(painter.opacity(), 0.9);
        painter.end();

        // The item's own opacity replaces the painter's while the tile is drawn.
        QCOMPARE(image.pixelColor(20, 20), centre);
        // Hues are counted instead of exact colours, so the frames are found even if they are
        // drawn partly transparent.
        QCOMPARE(countHue(image, QColor(255, 0, 0)) > 0, framed);
        QCOMPARE(countHue(image, kHighlight) > 0, framed);
        // An empty id and a default QSize, which is invalid at -1 x -1, show that the package no
        // longer has a current tile once painting is over.
        QCOMPARE(currentPackage()->currentTileTarget()->tileGuid(), QString());
        QCOMPARE(currentPackage()->currentTileTarget()->size(), QSize());
        // The board outlives this function but the item does not, so the board must let go of it
        // before the item is destroyed.
        board->setInspectedItem(nullptr);
    }

    // The Inspector's frame marks the inspected item only.
    void inspectedItemFrame()
    {
        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        const auto inspected = placed(plain.tile.get(), QRect(0, 0, 20, 20));
        // Both items share one tile, so the frame can only follow the item and not the tile it
        // shows.
        const auto other = placed(plain.tile.get(), QRect(30, 0, 20, 20));
        board->setInspectedItem(inspected.get());
        QImage image = blank(QSize(60, 30));
        QPainter painter(&image);
        inspected->paint(&painter, 1.0f);
        other->paint(&painter, 1.0f);
        painter.end();
        // The outline of a 20 x 20 square has 76 pixels. Asking for 40 leaves room for how the
        // frame is drawn, yet rules out a few stray pixels.
        QVERIFY(countHue(image.copy(0, 0, 25, 25), kHighlight) >= 40);
        QCOMPARE(countHue(image.copy(26, 0, 34, 30), kHighlight), 0);
        board->setInspectedItem(nullptr);
    }

    // The frame's colour follows the tile's validation type and the placement's validity.
    void placementFrame_data()
    {
        QTest::addColumn<int>("validation");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("colourId");
        QTest::newRow("board map, valid") << int(Tile::VALIDATION_BOARD_MAP) << true << int(KNSettingsManager::SET_PLACEMENTVALIDCOLOR);
        QTest::newRow("board map, invalid") << int(Tile::VALIDATION_BOARD_MAP) << false
                                            << int(KNSettingsManager::SET_PLACEMENTINVALIDCOLOR);
        // A tile without validation gets the valid colour even when the placement is reported as
        // invalid. Per-pixel tiles have a colour of their own that ignores the flag in the same
        // way.
        QTest::newRow("none, invalid") << int(Tile::VALIDATION_NONE) << false << int(KNSettingsManager::SET_PLACEMENTVALIDCOLOR);
        QTest::newRow("per pixel, valid") << int(Tile::VALIDATION_PER_PIXEL) << true << int(KNSettingsManager::SET_PERPIXELRECTCOLOR);
        QTest::newRow("per pixel, invalid") << int(Tile::VALIDATION_PER_PIXEL) << false
                                            << int(KNSettingsManager::SET_PERPIXELRECTCOLOR);
    }

    void placementFrame()
    {
        QFETCH(int, validation);
        QFETCH(bool, valid);
        QFETCH(int, colourId);
        settings()->setColor(KNSettingsManager::SET_PLACEMENTVALIDCOLOR, QColor(0, 255, 0));
        settings()->setColor(KNSettingsManager::SET_PLACEMENTINVALIDCOLOR, QColor(255, 0, 0));
        // The frame is one of the drawing aids that init switches off, so it has to be turned on
        // here.
        settings()->setValue(KNSettingsManager::SET_DRAWINFORECT, true);
        PlainTile plain(QColor(0, 0, 255));
        plain.tile->setValidationType(validation);
        QVERIFY(plain.finalize());
        const auto item = placed(plain.tile.get(), QRect(5, 5, 20, 20));
        QImage image = blank(QSize(30, 30));
        QPainter painter(&image);
        item->paintPlacementFrame(&painter, valid);
        painter.end();
        const QColor colour = settings()->color(colourId);
        QCOMPARE(countColour(image, colour, QRect(5, 5, 20, 1)), 20);
        QCOMPARE(countColour(image, colour, QRect(24, 5, 1, 20)), 20);
        // Four sides of 20 pixels share four corners, so a frame one pixel wide has 4 * 20 - 4 =
        // 76 pixels. The exact total also shows that nothing else is drawn in this colour.
        QCOMPARE(countColour(image, colour), 76);
    }

    // The arrow of the tile in hand shows its angle: turned half way, it points down.
    void orientationArrow()
    {
        settings()->setValue(KNSettingsManager::SET_DRAWORIENTATIONARROW, true);
        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        const auto item = placed(plain.tile.get(), QRect(10, 10, 20, 20));
        // Reuses one item and changes only its angle, with a blank image for each call, so any
        // difference between the results comes from the angle.
        auto arrowAt = [&](int angleFlag) {
            item->setAngle(angleFlag, 0);
            QImage image = blank(QSize(40, 40));
            QPainter painter(&image);
            item->paintPlacementFrame(&painter, true);
            painter.end();
            return image;
        };
        const QImage up = arrowAt(Tile::ANGLE_0);
        const QImage down = arrowAt(Tile::ANGLE_180);
        QVERIFY(up.copy(10, 10, 16, 16) != blank(QSize(16, 16)));
        // Together with the check below this keeps the arrow within rows 10 to 25, the rows of the
        // 16 x 16 area compared next.
        QCOMPARE(up.copy(0, 0, 40, 10), blank(QSize(40, 10)));
        QCOMPARE(up.copy(0, 26, 40, 14), blank(QSize(40, 14)));
        // For an arrow that is symmetric from left to right, a half turn gives the same picture as
        // a flip from top to bottom. The wide tolerance of 24 allows for smoothed edges that do
        // not turn into exactly the same pixels.
        const QImage flipped = up.copy(10, 10, 16, 16).mirrored(false, true);
        const QImage turned = down.copy(10, 10, 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QVERIFY2(near(turned.pixelColor(x, y), flipped.pixelColor(x, y), 24), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // Rules out a mark that looks the same both ways up, which would satisfy the flip
        // comparison without showing any direction.
        QVERIFY(up != down);
    }

    // The picture alone at the origin, whatever the item's place, offset or opacity.
    void tileImageAlone()
    {
        PlainTile plain(QColor(0, 0, 255));
        QVERIFY(plain.finalize());
        QVERIFY(plain.tile->setAdjustmentValues({10, 10, 10, 10}));
        plain.tile->setAlpha(30);
        const auto item = placed(plain.tile.get(), QRect(20, 20, 20, 20));
        item->setOffset(QPoint(5, 5));
        QImage image = blank(QSize(50, 50));
        QPainter painter(&image);
        item->paintTileImage(&painter);
        painter.end();
        // The colour must match exactly and fully opaque, so the tile's alpha of 30 is seen to be
        // ignored. 400 is the whole 20 x 20 picture, and the equal total below shows that none of
        // it lies elsewhere.
        QCOMPARE(countColour(image, QColor(0, 0, 255), QRect(0, 0, 20, 20)), 400);
        QCOMPARE(countColour(image, QColor(0, 0, 255)), 400);
    }

    // After its picture changed, the item takes the picture's size and either keeps its
    // corner and moves its position to the new centre, or stays centred on its position.
    void fitToTileImage()
    {
        auto picture = plainBitmap(QSize(40, 20), QColor(0, 0, 255));
        Tile tile(currentPackage());
        tile.setFreeForm(true);
        tile.setBitmap(picture.get());
        tile.setSourceRect(QRect(0, 0, 40, 20));
        QVERIFY(tile.finalize());
        KNBoardItem item(&*board, KNBoardItem::ITEM_TILE);
        item.setTile(&tile);
        item.setRect(QRect(100, 100, 10, 10));

        item.fitToTileImage();
        // The corner (100, 100) stays and the size becomes 40 x 20, so the centre moves to (100 +
        // 20, 100 + 10) = (120, 110).
        QCOMPARE(item.zoomedRect(), QRect(100, 100, 40, 20));
        QCOMPARE(item.position(), QPoint(120, 110));

        // Only the size matters, as nothing is painted here, so the new pixmap is left unfilled.
        // The source rectangle must change with it, and the tile is finalized again before the
        // item measures it.
        picture->setPixmap(new QPixmap(20, 10));
        tile.clearImages();
        tile.setSourceRect(QRect(0, 0, 20, 10));
        QVERIFY(tile.finalize());
        settings()->setValue(KNSettingsManager::SET_KEEPCENTERTEXTEDIT, true);
        item.fitToTileImage();
        // Now the position (120, 110) is the fixed point, and half of 20 x 10 is taken off it:
        // (120 - 10, 110 - 5) = (110, 105).
        QCOMPARE(item.zoomedRect(), QRect(110, 105, 20, 10));
        QCOMPARE(item.position(), QPoint(120, 110));
    }
};

QTEST_MAIN(TestBoardItemPainting)
#include "tst_boarditempainting.moc"
