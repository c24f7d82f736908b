// The board painter and the whole-board pictures.

#include "knboard.h"

#include "knboarditem.h"
#include "knboardpaintsettings.h"
#include "knlevelflags.h"
#include "knlogger.h"
#include "knscopedsetting.h"
#include "knsettingsmanager.h"
#include "kntilepackagetile.h"
#include "kntilepictureunits.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Whole-board pictures larger than this would not fit in memory on a large board.
const int kMaxPictureSide = 32000;
const qint64 kMaxPicturePixels = qint64(1) << 28;
// The preview is drawn this many times larger than it is stored, then scaled down once.
const int kPreviewOversampling = 2;

bool settingOn(int id)
{
    return KNSettingsManager::instance()->value(id).toBool();
}

} // namespace

bool KNBoard::pictureFits(const QSize& size)
{
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide
           && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

void KNBoard::paint(const QRect& area, QPainter* painter, KNLevelFlags* levels)
{
    KNBoardPaintSettings settings = KNBoardPaintSettings::current();
    const KNTilePictureUnits::ZoomHold zoom;
    const QList<KNBoardItem*> areaCells = itemsInRect(area, FILTER_CELLS);
    const QList<KNBoardItem*> items = itemsInRect(area, FILTER_ITEMS);
    KNLevelFlags everyLevel;
    if (!levels)
        levels = &everyLevel;

    const auto paintCells = [&]() {
        painter->save();
        KNBoardItem::paintCells(painter, areaCells, settings);
        painter->restore();
    };
    const bool gridOnTop = settingOn(KNSettingsManager::SET_GRIDONTOP);
    if (levels->flag(LEVEL_GRID) && !gridOnTop)
        paintCells();

    // A level's shadows lie over the tiles of the levels below and under its own tiles. The
    // items come level by level, so each level is a run of the list.
    const bool shadows = settingOn(KNSettingsManager::SET_SHADOWSVISIBLE);
    for (qsizetype first = 0; first < items.size();) {
        const int level = items.at(first)->level();
        qsizetype end = first + 1;
        while (end < items.size() && items.at(end)->level() == level)
            ++end;
        if (levels->flag(level)) {
            if (shadows) {
                for (qsizetype i = first; i < end; ++i) {
                    KNBoardItem* item = items.at(i);
                    if (item->tile()->shadow() != 0)
                        item->paintShadow(painter, settings);
                }
            }
            for (qsizetype i = first; i < end; ++i)
                items.at(i)->paint(painter, -1, settings);
        }
        first = end;
    }

    if (gridOnTop) {
        // The grid on top is drawn in the second grid colour; the store keeps its colour.
        settings.gridColour = KNSettingsManager::instance()->color(KNSettingsManager::SET_COLORGRIDSECONDCOLOR);
        paintCells();
    }
}

void KNBoard::paintAtZoom(QPainter* painter, float zoom)
{
    KNScopedSetting editorZoom(KNSettingsManager::SET_ZOOM, zoom);
    paint(QRect(QPoint(0, 0), pixelSize()), painter, nullptr);
}

void KNBoard::paintWhole(QPainter* painter, bool atRenderZoom)
{
    if (atRenderZoom)
        paintAtZoom(painter, KNSettingsManager::instance()->value(KNSettingsManager::SET_TILEPICTURESCALE).toFloat());
    else
        paint(QRect(QPoint(0, 0), pixelSize()), painter, nullptr);
}

QPixmap* KNBoard::pictureAtZoom(const QColor& background, float zoom)
{
    const QSize unzoomed = unzoomedPixelSize();
    const QSize size(static_cast<int>(unzoomed.width() * zoom), static_cast<int>(unzoomed.height() * zoom));
    if (!pictureFits(size)) {
        KNLogger().error(tr("The board picture of %1 x %2 pixels is too large to be drawn.").arg(size.width()).arg(size.height()));
        return nullptr;
    }
    auto* picture = new QPixmap(size);
    picture->fill(background);
    QPainter painter(picture);
    paintAtZoom(&painter, zoom);
    return picture;
}

QPixmap* KNBoard::renderPixmap(const QColor& background)
{
    return pictureAtZoom(background, KNSettingsManager::instance()->value(KNSettingsManager::SET_TILEPICTURESCALE).toFloat());
}

float KNBoard::fittingRenderZoom() const
{
    float zoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_TILEPICTURESCALE).toFloat();
    const QSize unzoomed = unzoomedPixelSize();
    if (unzoomed.width() > 0 && unzoomed.height() > 0) {
        const double widest = std::min(double(kMaxPictureSide) / unzoomed.width(), double(kMaxPictureSide) / unzoomed.height());
        const double largest = std::min(widest, std::sqrt(double(kMaxPicturePixels) / (double(unzoomed.width()) * unzoomed.height())));
        zoom = float(std::min(double(zoom), largest));
        while (zoom > 0 && !pictureFits(QSize(int(unzoomed.width() * zoom), int(unzoomed.height() * zoom))))
            zoom = std::nextafter(zoom, 0.0f);
    }
    return zoom;
}

QPixmap KNBoard::previewPixmap()
{
    KNSettingsManager* settings = KNSettingsManager::instance();
    const int side = settings->value(KNSettingsManager::SET_PREVIEWSIZE).toInt();
    const QSize unzoomed = unzoomedPixelSize();
    const int longer = std::max(unzoomed.width(), unzoomed.height());
    if (longer <= 0 || side <= 0)
        return QPixmap();
    // The board at the render zoom shrunk to a few hundred pixels looks the same as the board
    // drawn at twice the preview's size and smoothly halved, which costs a fraction of it: a
    // large board at the render zoom is millions of pixels drawn to be thrown away.
    const float zoom = std::min(fittingRenderZoom(), float(kPreviewOversampling * side) / longer);
    QPixmap* picture = pictureAtZoom(settings->color(KNSettingsManager::SET_EXPORT_BACKGROUND), zoom);
    if (!picture)
        return QPixmap();
    const QPixmap preview = picture->width() > picture->height()
                                ? picture->scaledToWidth(side, Qt::SmoothTransformation)
                                : picture->scaledToHeight(side, Qt::SmoothTransformation);
    delete picture;
    return preview;
}

bool KNBoard::fitsPixels(KNBoardItem* item)
{
    if (!item)
        return true;
    // The grid would count as opaque board pixels.
    KNScopedSetting gridOnTop(KNSettingsManager::SET_GRIDONTOP, false);
    const QRect r = item->zoomedRect();
    if (r.isEmpty())
        return true;

    QImage tilePicture(r.size(), QImage::Format_ARGB32_Premultiplied);
    tilePicture.fill(Qt::transparent);
    {
        QPainter painter(&tilePicture);
        item->paintTileImage(&painter);
    }
    QImage boardPicture(r.size(), QImage::Format_ARGB32_Premultiplied);
    boardPicture.fill(Qt::transparent);
    {
        QPainter painter(&boardPicture);
        painter.translate(-r.topLeft());
        KNLevelFlags levels;
        levels.setAll(false);
        levels.setFlag(item->tile()->level(), true);
        paint(r, &painter, &levels);
    }

    // Only fully opaque pixels count, and they may reach one pixel past the board's size.
    const QSize board = pixelSize();
    for (int i = 0; i < r.height(); ++i) {
        const QRgb* tileRow = reinterpret_cast<const QRgb*>(tilePicture.constScanLine(i));
        const QRgb* boardRow = reinterpret_cast<const QRgb*>(boardPicture.constScanLine(i));
        const int y = r.top() + i;
        for (int j = 0; j < r.width(); ++j) {
            if (qAlpha(tileRow[j]) != 255)
                continue;
            const int x = r.left() + j;
            if (x < 0 || x > board.width() || y < 0 || y > board.height())
                return false;
            if (qAlpha(boardRow[j]) == 255)
                return false;
        }
    }
    return true;
}
