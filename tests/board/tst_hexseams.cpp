#include "boardfixture.h"
#include "knboard.h"
#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "velmoratest.h"

#include <QPolygonF>
#include <QTransform>
#include <QtTest>

#include <memory>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

namespace {

const QColor kTileColour(20, 40, 160);
const QColor kBackground(Qt::white);
const QSize kBoardCells(6, 5);

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// How much of the tile's colour a pixel shows over the white background, 0 to 1.
double tileCover(const QColor& pixel)
{
    return double(kBackground.red() - pixel.red()) / (kBackground.red() - kTileColour.red());
}

bool playable(int col, int row)
{
    const int columns = kBoardCells.width() - (row % 2);
    return row >= 0 && row < kBoardCells.height() && col >= 0 && col < columns;
}

// The six neighbours of a cell; odd rows are shifted right by half a cell.
QList<QPoint> neighbours(int col, int row)
{
    const int left = row % 2 == 0 ? col - 1 : col;
    return {{col - 1, row}, {col + 1, row}, {left, row - 1}, {left + 1, row - 1}, {left, row + 1}, {left + 1, row + 1}};
}

// The hexagon of a cell on the lattice of the grid (rows step by three quarters of a cell,
// odd rows start half a cell in), at the zoom, grown by a pixel around its centre.
QPolygonF grownHexagon(const QSize& cell, int col, int row, double zoom)
{
    const int w = cell.width();
    const int q = cell.height() / 4;
    const double x = col * w + (row % 2) * (w / 2);
    const double y = row * 3 * q;
    QPolygonF hexagon({{x + w / 2.0, y}, {x + w, y + q}, {x + w, y + 3.0 * q}, {x + w / 2.0, y + 4.0 * q}, {x, y + 3.0 * q}, {x, y + q}});
    const QPointF centre(x + w / 2.0, y + 2.0 * q);
    QTransform grow;
    grow.scale(zoom, zoom);
    grow.translate(centre.x(), centre.y());
    grow.scale(1 + 2 / (w * zoom), 1 + 1 / (2 * q * zoom));
    grow.translate(-centre.x(), -centre.y());
    return grow.map(hexagon);
}

// The pixels inside the union of the placed tiles where the background shows through more
// than a smoothed edge would let it: the hexagons of the cells whose six neighbours are all
// covered, each grown by a pixel, lie inside that union.
QStringList seams(const QImage& picture, const QSize& cell, double zoom)
{
    QStringList found;
    for (int row = 0; row < kBoardCells.height(); ++row) {
        for (int col = 0; col < kBoardCells.width(); ++col) {
            bool inner = playable(col, row);
            for (const QPoint& next : neighbours(col, row))
                inner = inner && playable(next.x(), next.y());
            if (!inner)
                continue;
            const QPolygonF hexagon = grownHexagon(cell, col, row, zoom);
            const QRect box = hexagon.boundingRect().toAlignedRect();
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (!hexagon.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill))
                        continue;
                    const QColor pixel = picture.pixelColor(x, y);
                    if (tileCover(pixel) < 0.75 && found.size() < 10)
                        found << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(pixel.name());
                }
            }
        }
    }
    return found;
}

} // namespace

// Tiles side by side cover the board between them, at every zoom, in the view and
// in the board pictures.
class TestHexSeams : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    std::unique_ptr<KNBoardWidget> widget;

    KNBoardWidgetViewport* view() const { return widget->findChild<KNBoardWidgetViewport*>(); }

    // Every playable cell holds an opaque one-cell tile.
    void fillBoard(const QSize& cell)
    {
        setCurrentGrid(kHex, cell);
        QVERIFY(board()->setSize(kBoardCells));
        Tile* tile = addTile({QStringLiteral("plain")}, kTileColour);
        for (int row = 0; row < kBoardCells.height(); ++row) {
            for (int col = 0; playable(col, row); ++col) {
                const QPoint centre = board()->cell(col, row, false, false)->zoomedRect().center();
                QVERIFY(board()->placeTile(tile, centre, Tile::ANGLE_0));
            }
        }
    }

    // The view's picture at the editor zoom.
    QImage shownAt(float zoom)
    {
        widget = std::make_unique<KNBoardWidget>();
        widget->resize(1400, 700);
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return QImage();
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, nullptr, zoom);
        return view()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // One row for each cell size at the zooms 1, 1.5 and 0.75.
    static void cellsAtZooms(const QList<QSize>& cells)
    {
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<float>("zoom");
        for (const QSize& cell : cells) {
            for (float zoom : {1.0f, 1.5f, 0.75f}) {
                const QString name = QStringLiteral("%1 x %2 at %3").arg(cell.width()).arg(cell.height()).arg(zoom);
                QTest::newRow(qPrintable(name)) << cell << zoom;
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        resetCurrentProject();
        // Tile pictures are made larger than the board shows them, as in the program.
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 3.0f);
        setSetting(KNSettingsManager::SET_COLORGRID, kBackground.rgba());
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, false);
        setSetting(KNSettingsManager::SET_GRIDONTOP, false);
    }

    void cleanup()
    {
        widget.reset();
        board()->clear();
        resetCurrentProject();
        env.reset();
    }

    // The board picture at a zoom (as the stored preview draws it) and the view at the editor
    // zoom. Cells of 34 x 40 and 50 x 58 are what sides of 20 and 29 give: at 1.5 and 0.75
    // their half cell is no whole number of pixels, and 58 is no whole number of quarter
    // rows; 35 is an odd width, whose odd rows cannot start at exactly half a cell.
    void tilesMeet_data() { cellsAtZooms({QSize(34, 40), QSize(35, 40), QSize(50, 58)}); }

    void tilesMeet()
    {
        QFETCH(QSize, cell);
        QFETCH(float, zoom);
        fillBoard(cell);

        const std::unique_ptr<QPixmap> picture(board()->pictureAtZoom(kBackground, zoom));
        QVERIFY(picture);
        QCOMPARE(seams(picture->toImage(), cell, zoom), QStringList());
        const QImage shown = shownAt(zoom);
        QVERIFY(!shown.isNull());
        QCOMPARE(seams(shown, cell, zoom), QStringList());
    }

    // Square tiles meet the same way: at a zoom that puts a cell on no whole number of pixels
    // (50 at 0.75 is 37.5), no column or row of the background shows between them.
    void squareTilesMeet_data() { cellsAtZooms({QSize(40, 40), QSize(50, 50), QSize(45, 35)}); }

    void squareTilesMeet()
    {
        QFETCH(QSize, cell);
        QFETCH(float, zoom);
        setCurrentGrid(kSquare, cell);
        QVERIFY(board()->setSize(kBoardCells));
        Tile* tile = addTile({QStringLiteral("plain")}, kTileColour);
        for (int row = 0; row < kBoardCells.height(); ++row) {
            for (int col = 0; col < kBoardCells.width(); ++col)
                QVERIFY(board()->placeTile(tile, board()->cell(col, row, false, false)->zoomedRect().center(), Tile::ANGLE_0));
        }
        // Inside the covered area, a pixel away from its outer edges.
        const QRect covered(1, 1, int(kBoardCells.width() * cell.width() * zoom) - 2, int(kBoardCells.height() * cell.height() * zoom) - 2);
        auto gaps = [&covered](const QImage& picture) {
            QStringList found;
            for (int y = covered.top(); y <= covered.bottom(); ++y) {
                for (int x = covered.left(); x <= covered.right(); ++x) {
                    if (tileCover(picture.pixelColor(x, y)) < 0.75 && found.size() < 10)
                        found << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(picture.pixelColor(x, y).name());
                }
            }
            return found;
        };
        const std::unique_ptr<QPixmap> picture(board()->pictureAtZoom(kBackground, zoom));
        QVERIFY(picture);
        QCOMPARE(gaps(picture->toImage()), QStringList());
        const QImage shown = shownAt(zoom);
        QVERIFY(!shown.isNull());
        QCOMPARE(gaps(shown), QStringList());
    }

    // The exported picture is drawn at the render zoom, which need not be a whole number.
    void exportedPictureMeets_data()
    {
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<float>("renderZoom");
        QTest::newRow("even cells at 3") << QSize(34, 40) << 3.0f;
        QTest::newRow("odd cells at 3") << QSize(35, 40) << 3.0f;
        QTest::newRow("even cells at 2.5") << QSize(34, 40) << 2.5f;
        QTest::newRow("odd cells at 2.5") << QSize(35, 40) << 2.5f;
    }

    void exportedPictureMeets()
    {
        QFETCH(QSize, cell);
        QFETCH(float, renderZoom);
        setSetting(KNSettingsManager::SET_TILEPICTURESCALE, renderZoom);
        fillBoard(cell);
        const std::unique_ptr<QPixmap> picture(board()->renderPixmap(kBackground));
        QVERIFY(picture);
        QCOMPARE(seams(picture->toImage(), cell, renderZoom), QStringList());
    }
};

QTEST_MAIN(TestHexSeams)
#include "tst_hexseams.moc"
