// Times the board view refreshing its picture of a 1920 x 1080 area of a large board (the
// refresh of every scroll, zoom and level switch), beside the floor of drawing the same
// visible pictures already scaled to the zoom into a picture of the same kind.

#include "benchsupport.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knboardwidget.h"
#include "knboardwidgetviewport.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QSize kBoardCells(120, 120);
const QSize kCell(40, 40);
const QSize kView(1920, 1080);
const int kRuns = 5;

class BenchPackage : public KNTilePackage
{
public:
    using KNTilePackage::bitmapMap;
    using KNTilePackage::m_gridType;
    using KNTilePackage::tileMap;
};

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

void setSetting(int id, const QVariant& value)
{
    KNSettingsManager::instance()->setValue(id, value);
}

// A picture with some detail and transparent corners, so that painting blends.
KNTilePackageBitmap* sourceBitmap(const QSize& size, int hue)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(hue % 360, 150, 210));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.drawLine(picture.rect().topLeft(), picture.rect().bottomRight());
    painter.end();
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setPixmap(new QPixmap(QPixmap::fromImage(picture)));
    QMap<QString, KNTilePackageBitmap*> KNTilePackage::*bitmaps = &BenchPackage::bitmapMap;
    (currentPackage()->*bitmaps).insert(QStringLiteral("bench%1").arg((currentPackage()->*bitmaps).size()), bitmap);
    return bitmap;
}

KNTilePackageTile* addTile(const QString& guid, int level, const QSize& cells, int hue)
{
    KNTilePackage* package = currentPackage();
    auto* tile = new KNTilePackageTile(package);
    tile->setParent(package);
    tile->setGuid(guid);
    tile->setLevel(level);
    tile->setValidationType(KNTilePackageTile::VALIDATION_NONE);
    tile->setBitmap(sourceBitmap(QSize(cells.width() * kCell.width(), cells.height() * kCell.height()), hue));
    tile->setFootprint(cells, {});
    tile->finalize();
    QMap<QString, KNTilePackageTile*> KNTilePackage::*tiles = &BenchPackage::tileMap;
    (package->*tiles).insert(guid, tile);
    return tile;
}

// Ground on every cell of level 1, shadowed pieces on level 2, half-transparent pieces at
// free angles on level 3.
int fillBoard(KNBoard* board)
{
    QList<KNTilePackageTile*> ground;
    for (int i = 0; i < 6; ++i)
        ground << addTile(QStringLiteral("ground%1").arg(i), 1, QSize(1, 1), i * 40);
    QList<KNTilePackageTile*> walls;
    for (int i = 0; i < 4; ++i) {
        KNTilePackageTile* wall = addTile(QStringLiteral("wall%1").arg(i), 2, QSize(2, 1), 200 + i * 30);
        wall->setShadow(1);
        wall->setShadowSize(4);
        walls << wall;
    }
    QList<KNTilePackageTile*> markers;
    for (int i = 0; i < 8; ++i) {
        KNTilePackageTile* marker = addTile(QStringLiteral("marker%1").arg(i), 3, QSize(1, 1), 20 + i * 45);
        marker->setFreeRotation(true);
        marker->setSnapGrid(false);
        marker->setAlpha(60);
        // Each marker keeps its angle: the picture of a free angle is built for one angle.
        marker->setCustomAngle(10 + i * 40);
        markers << marker;
    }
    KNRessourceManager::instance()->tileCount()->build();

    int placed = 0;
    for (int row = 0; row < kBoardCells.height(); ++row) {
        for (int col = 0; col < kBoardCells.width(); ++col) {
            const QPoint corner(col * kCell.width() + 1, row * kCell.height() + 1);
            placed += board->placeTile(ground.at((col * 7 + row * 3) % ground.size()), corner, KNTilePackageTile::ANGLE_0);
            if ((col + 2 * row) % 5 == 0)
                placed += board->placeTile(walls.at((col + row) % walls.size()), corner, KNTilePackageTile::ANGLE_0);
            if ((3 * col + row) % 7 == 0) {
                KNTilePackageTile* marker = markers.at((col * 5 + row) % markers.size());
                placed += board->placeTile(marker, corner + QPoint(kCell.width() / 2, kCell.height() / 2),
                                           KNTilePackageTile::ANGLE_CUSTOM);
            }
        }
    }
    return placed;
}

struct Timing
{
    double paintMs = 0;
    double floorMs = 0;
    int pictures = 0;
    // Of the painted view, so that two builds can be shown to paint the same pixels.
    quint64 hash = 0;
};

// The view as the user drives it: zoomed through the zoom message, scrolled through its bars,
// then its picture refreshed as every scroll and zoom refreshes it.
Timing run(KNBoard* board, KNBoardWidget* widget, float zoom)
{
    Timing timing;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ZOOM_CHANGED, nullptr, zoom);
    auto* scrollArea = widget->findChild<QScrollArea*>();
    scrollArea->horizontalScrollBar()->setValue(int(600 * zoom));
    scrollArea->verticalScrollBar()->setValue(int(400 * zoom));
    const QRect area = widget->visibleArea();
    if (area != QRect(QPoint(int(600 * zoom), int(400 * zoom)), kView)) {
        std::printf("the view shows %d,%d %d x %d, not the area timed\n", area.x(), area.y(), area.width(), area.height());
        return timing;
    }
    auto* view = widget->findChild<KNBoardWidgetViewport*>();
    view->refreshBoardImage(); // builds the picture caches, as the first paint of the view does

    timing.paintMs = bestOf(kRuns, [&] {
        view->refreshBoardImage();
        return true;
    });
    // Opaque pixels: the same hash whichever alpha format holds them.
    timing.hash = pictureHash(view->boardPicture().convertToFormat(QImage::Format_RGB32), 0);

    // The floor: the same visible pictures and shadows, already at their size on screen.
    struct Drawn
    {
        QPixmap picture;
        QPoint at;
        qreal opacity;
    };
    std::vector<Drawn> drawn;
    for (KNBoardItem* item : board->itemsInRect(area, KNBoard::FILTER_ITEMS)) {
        KNTilePackageTile* tile = item->tile();
        tile->setCustomAngle(item->freeAngle());
        KNTilePackageTileImage* image = tile->image(item->angleFlag());
        const QRect target(item->zoomedRect().topLeft() + image->offset(true), tile->rect(item->angleFlag(), true).size());
        if (QPixmap* shadow = image->shadowPixmap()) {
            const int s = tile->shadowSize(true);
            const QRect around = target.adjusted(-2 * s, -2 * s, 2 * s, 2 * s);
            drawn.push_back({shadow->scaled(around.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                             around.topLeft() - area.topLeft(), 1.0});
        }
        drawn.push_back({image->picture()->scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                         target.topLeft() - area.topLeft(), tile->alpha() / 100.0});
    }
    timing.pictures = int(drawn.size());
    QImage floorPicture = KNBoardWidgetViewport::blankBoardImage(kView);
    timing.floorMs = bestOf(kRuns, [&] {
        floorPicture.fill(Qt::white);
        QPainter painter(&floorPicture);
        for (const Drawn& piece : drawn) {
            painter.setOpacity(piece.opacity);
            painter.drawPixmap(piece.at, piece.picture);
        }
        return true;
    });
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    drawAsTheProgram();

    int KNTilePackage::*grid = &BenchPackage::m_gridType;
    currentPackage()->*grid = 1;
    currentPackage()->setGridElementSize(kCell);
    setSetting(KNSettingsManager::SET_TILEPICTURESCALE, 2.0f);
    setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, true);
    setSetting(KNSettingsManager::SET_ZOOM, 1.0f);
    // The store starts with the package levels locked; opening a project unlocks them.
    KNSettingsManager::instance()->setAllLevelsLocked(false);

    KNBoard* board = KNRessourceManager::instance()->board();
    if (!board->setSize(kBoardCells))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const int placed = fillBoard(board);
    std::printf("board of %d x %d cells: %d items on three levels placed in %.0f ms (1 thread)\n", kBoardCells.width(),
                kBoardCells.height(), placed, timer.nsecsElapsed() / 1e6);

    // The editor page sized so that its scroll area, the area the view refreshes, is the view size.
    KNBoardWidget widget;
    widget.resize(kView);
    widget.show();
    QCoreApplication::processEvents();
    widget.resize(widget.size() + kView - widget.findChild<QScrollArea*>()->size());
    QCoreApplication::processEvents();

    bool timed = true;
    for (float zoom : {1.0f, 1.5f}) {
        const Timing timing = run(board, &widget, zoom);
        timed = timed && timing.floorMs > 0;
        std::printf("zoom %.1f: view refresh of %d x %d pixels: %.2f ms; floor (%d pictures pre-scaled): %.2f ms; ratio %.1f "
                    "(best of %d, 1 thread of %d); pixel hash %016llx\n",
                    zoom, kView.width(), kView.height(), timing.paintMs, timing.pictures, timing.floorMs,
                    timing.floorMs > 0 ? timing.paintMs / timing.floorMs : 0.0, kRuns, QThread::idealThreadCount(),
                    static_cast<unsigned long long>(timing.hash));
    }
    return placed > 0 && timed ? 0 : 1;
}
