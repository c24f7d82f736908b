#include "boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardpaintsettings.h"
#include "knlogmanager.h"
#include "knscript.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

namespace {

QImage paintedBoard(KNBoard& board)
{
    QImage picture(board.pixelSize(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    board.paintWhole(&painter, false);
    return picture;
}

// The strongest of red, green and blue, or white or black, of a pixel.
QString hueOf(const QColor& colour)
{
    if (colour.red() > 200 && colour.green() > 200 && colour.blue() > 200)
        return QStringLiteral("white");
    if (colour.red() < 60 && colour.green() < 60 && colour.blue() < 60)
        return QStringLiteral("black");
    if (colour.blue() > colour.red() && colour.blue() > colour.green())
        return QStringLiteral("blue");
    if (colour.red() > colour.green())
        return QStringLiteral("red");
    return QStringLiteral("green");
}

} // namespace

class TestBoardPainting : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        resetCurrentProject();
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(Qt::red).rgba());
        setSetting(KNSettingsManager::SET_COLORGRIDSECONDCOLOR, QColor(Qt::blue).rgba());
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, true);
        setSetting(KNSettingsManager::SET_GRIDONTOP, false);
    }

    void cleanup()
    {
        setSetting(KNSettingsManager::SET_GRIDONTOP, false);
        resetCurrentProject();
        env.reset();
    }

    // Under the tiles the grid is hidden where a tile lies; on top it is drawn over them in
    // the second colour, and the grid colour is the same afterwards.
    void gridUnderOrOnTop_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("besideTile");
        QTest::newRow("under") << false << "red";
        QTest::newRow("on top") << true << "blue";
    }

    void gridUnderOrOnTop()
    {
        QFETCH(bool, onTop);
        QFETCH(QString, besideTile);
        KNBoard board;
        QVERIFY(board.setSize(QSize(2, 1)));
        QVERIFY(board.placeTile(addTile({QStringLiteral("lawn")}, Qt::green), QPoint(5, 5), Tile::ANGLE_0));
        setSetting(KNSettingsManager::SET_GRIDONTOP, onTop);

        const QImage picture = paintedBoard(board);
        // The left edges of both cells, halfway down; lines may be smoothed over the tile.
        QCOMPARE(picture.pixelColor(0, 10).blue() > 0, onTop);
        QCOMPARE(hueOf(picture.pixelColor(20, 10)), besideTile);
        QCOMPARE(hueOf(picture.pixelColor(10, 10)), QStringLiteral("green"));
        QCOMPARE(setting(KNSettingsManager::SET_COLORGRID).toUInt(), QColor(Qt::red).rgba());
        QCOMPARE(setting(KNSettingsManager::SET_GRIDONTOP).toBool(), onTop);
    }

    // The grid comes out as each cell's outline stroked on its own, on every painter a view
    // or an export hands over: moved so that cells cross the picture's edges, clipped, at
    // half opacity, in a colour the ground shows through, smoothed, and at zooms whose
    // truncated cells leave gaps between them.
    void gridAsEachOutlineStroked_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("smooth");
        const int plain = QImage::Format_ARGB32;
        const int premultiplied = QImage::Format_ARGB32_Premultiplied;
        const int opaque = QImage::Format_RGB32;
        QTest::newRow("inside") << plain << QPoint(5, 3) << QRect() << 255 << 1.0 << 1.0 << false;
        QTest::newRow("across every edge") << plain << QPoint(-37, -21) << QRect() << 255 << 1.0 << 1.0 << false;
        QTest::newRow("clipped, see-through") << premultiplied << QPoint(-7, 4) << QRect(13, 9, 61, 44) << 120 << 1.0
                                              << 1.0 << false;
        QTest::newRow("half opacity") << opaque << QPoint(2, 0) << QRect() << 200 << 0.5 << 1.0 << false;
        QTest::newRow("zoomed with gaps") << premultiplied << QPoint(0, 0) << QRect() << 90 << 1.0 << 1.37 << false;
        QTest::newRow("zoomed across edges") << plain << QPoint(-11, -3) << QRect(0, 0, 50, 200) << 255 << 0.8 << 1.5
                                             << false;
        QTest::newRow("smoothed") << plain << QPoint(3, 3) << QRect() << 160 << 1.0 << 1.0 << true;
    }

    void gridAsEachOutlineStroked()
    {
        QFETCH(int, format);
        QFETCH(QPoint, move);
        QFETCH(QRect, clip);
        QFETCH(int, alpha);
        QFETCH(double, opacity);
        QFETCH(double, zoom);
        QFETCH(bool, smooth);
        setSetting(KNSettingsManager::SET_COLORGRID, QColor(200, 40, 60, alpha).rgba());
        KNBoard board;
        QVERIFY(board.setSize(QSize(9, 7)));
        setSetting(KNSettingsManager::SET_ZOOM, float(zoom));
        const QRect area(QPoint(0, 0), board.pixelSize());
        const auto draw = [&](const std::function<void(QPainter*)>& paint) {
            QImage picture(QSize(150, 110), QImage::Format(format));
            picture.fill(QColor(30, 90, 160, 200));
            QPainter painter(&picture);
            painter.translate(move);
            if (!clip.isNull())
                painter.setClipRect(clip);
            painter.setOpacity(opacity);
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            paint(&painter);
            return picture;
        };
        const QImage painted = draw([&](QPainter* painter) { board.paint(area, painter, nullptr); });
        const QImage stroked = draw([&](QPainter* painter) {
            const KNBoardPaintSettings settings = KNBoardPaintSettings::current();
            for (KNBoardItem* cell : board.itemsInRect(area, KNBoard::FILTER_CELLS)) {
                painter->save();
                cell->paintCell(painter, settings);
                painter->restore();
            }
        });
        setSetting(KNSettingsManager::SET_ZOOM, 1.0f);
        QCOMPARE(painted, stroked);
    }

    // A level's shadows lie over the tiles of the levels below and under its own tiles.
    void shadowsBetweenLevels_data()
    {
        QTest::addColumn<bool>("shadows");
        QTest::newRow("shadows shown") << true;
        QTest::newRow("shadows hidden") << false;
    }

    void shadowsBetweenLevels()
    {
        QFETCH(bool, shadows);
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, shadows);
        TileSpec low{QStringLiteral("low")};
        TileSpec middle{QStringLiteral("middle")};
        middle.level = 2;
        TileSpec high{QStringLiteral("high")};
        high.level = 3;
        TileSpec caster{QStringLiteral("caster")};
        caster.level = 3;
        Tile* castingTile = addTile(caster, Qt::blue);
        castingTile->setShadow(1);
        castingTile->setShadowSize(4);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 2)));
        // The neighbour of its own level comes first, so placement order alone would put the
        // shadow over it.
        QVERIFY(board.placeTile(addTile(high, Qt::yellow), QPoint(45, 5), Tile::ANGLE_0));
        QVERIFY(board.placeTile(addTile(low, Qt::red), QPoint(5, 5), Tile::ANGLE_0));
        QVERIFY(board.placeTile(addTile(middle, Qt::green), QPoint(25, 25), Tile::ANGLE_0));
        QVERIFY(board.placeTile(castingTile, QPoint(25, 5), Tile::ANGLE_0));

        const QImage picture = paintedBoard(board);
        const QColor belowLevel1 = picture.pixelColor(18, 10);
        const QColor belowLevel2 = picture.pixelColor(30, 21);
        QCOMPARE(belowLevel1.red() == 255 && belowLevel1.blue() == 0, !shadows);
        QCOMPARE(belowLevel2.green() == 255 && belowLevel2.red() == 0, !shadows);
        QCOMPARE(picture.pixelColor(41, 10), QColor(Qt::yellow));
    }

    // A whole-board picture is drawn at the render zoom, and the editor zoom is the same
    // afterwards.
    void renderPixmapAtTheRenderZoom()
    {
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 2)));
        QVERIFY(board.placeTile(addTile({QStringLiteral("lawn")}, Qt::green), QPoint(25, 5), Tile::ANGLE_0));
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 2.0f);
        setSetting(KNSettingsManager::SET_ZOOM, 1.5f);

        std::unique_ptr<QPixmap> picture(board.renderPixmap(Qt::white));
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(120, 80));
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), 1.5f);
        const QImage pixels = picture->toImage();
        QCOMPARE(hueOf(pixels.pixelColor(60, 20)), QStringLiteral("green"));
        QCOMPARE(hueOf(pixels.pixelColor(100, 60)), QStringLiteral("white"));
    }

    // The preview is as wide as the preview size when the board is wider than high, else as
    // high.
    void previewSize_data()
    {
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << QSize(45, 30) << 250 << 0;
        QTest::newRow("high") << QSize(30, 45) << 0 << 250;
        QTest::newRow("square") << QSize(30, 30) << 250 << 250;
    }

    void previewSize()
    {
        QFETCH(QSize, cells);
        QFETCH(int, width);
        QFETCH(int, height);
        KNBoard board;
        QVERIFY(board.setSize(cells));
        const QSize preview = board.previewPixmap().size();
        if (width)
            QCOMPARE(preview.width(), width);
        else
            QVERIFY(preview.width() < 250 && preview.width() > 150);
        if (height)
            QCOMPARE(preview.height(), height);
        else
            QVERIFY(preview.height() < 250 && preview.height() > 150);
    }

    // A picture past what memory can hold is refused with a log line; the preview still comes,
    // drawn smaller.
    void largeBoardPictures()
    {
        setCurrentGrid(kSquare, QSize(40, 40));
        KNBoard board;
        QVERIFY(board.setSize(QSize(850, 2)));
        QVERIFY(!board.renderPixmap(Qt::white));
        QVERIFY(env->mainLogText().contains(QStringLiteral("34000 x 80")));
        QCOMPARE(board.previewPixmap().width(), 250);
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), 1.0f);
    }

    // Opaque pixels may reach one pixel past the board and may not cover an opaque pixel of
    // their level; the grid never counts, even on top.
    void perPixelFit_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("otherLevel");
        QTest::addColumn<bool>("placed");
        QTest::newRow("reaching x = width") << QPoint(41, 0) << 0 << true;
        QTest::newRow("one further") << QPoint(42, 0) << 0 << false;
        QTest::newRow("left of the board") << QPoint(-1, 0) << 0 << false;
        QTest::newRow("reaching y = height") << QPoint(0, 41) << 0 << true;
        QTest::newRow("over a tile of its level") << QPoint(10, 10) << 1 << false;
        QTest::newRow("over a tile of another level") << QPoint(10, 10) << 2 << true;
        QTest::newRow("touching a tile of its level") << QPoint(20, 0) << 1 << true;
    }

    void perPixelFit()
    {
        QFETCH(QPoint, point);
        QFETCH(int, otherLevel);
        QFETCH(bool, placed);
        TileSpec wanted{QStringLiteral("token"), Tile::VALIDATION_PER_PIXEL};
        wanted.snap = false;
        Tile* token = addTile(wanted, Qt::red);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        if (otherLevel) {
            TileSpec other{QStringLiteral("other"), Tile::VALIDATION_NONE};
            other.level = otherLevel;
            other.snap = false;
            QVERIFY(board.placeTile(addTile(other, Qt::blue), QPoint(0, 0), Tile::ANGLE_0));
        }
        setSetting(KNSettingsManager::SET_GRIDONTOP, true);
        setSetting(KNSettingsManager::SET_ZOOM, 2.0f);

        QCOMPARE(board.placeTile(token, point * 2, Tile::ANGLE_0), placed);
        QCOMPARE(board.itemsWithTile(QStringLiteral("token")).size(), placed ? 1 : 0);
        QCOMPARE(setting(KNSettingsManager::SET_GRIDONTOP).toBool(), true);
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), 2.0f);
    }

    // A snapping item dropped where no cell is is written by its point, which places it again.
    void snappingItemOutsideEveryCell()
    {
        // Only the first column is opaque, so the tile may hang off the board's right side.
        QImage edge(20, 20, QImage::Format_ARGB32);
        edge.fill(Qt::transparent);
        for (int y = 0; y < edge.height(); ++y)
            edge.setPixelColor(0, y, Qt::red);
        Tile* post = addTile({QStringLiteral("post"), Tile::VALIDATION_PER_PIXEL}, Qt::red, &edge);
        KNBoard board;
        QVERIFY(board.setSize(QSize(3, 3)));
        QVERIFY(board.placeTile(post, QPoint(60, 10), Tile::ANGLE_0));
        QVERIFY(!board.lastPlacedItem()->cell());

        KNScript script;
        board.toScript(&script);
        QCOMPARE(script.commandCount(), 1);
        QCOMPARE(script.command(0), (QVariantList{2, QStringLiteral("post"), QString(), 60, 10, 0, 0}));
        board.removeItem(board.lastPlacedItem(), false);
        QVERIFY(board.placeTile(post, QPoint(60, 10), Tile::ANGLE_0));
    }
};

QTEST_MAIN(TestBoardPainting)
#include "tst_boardpainting.moc"
