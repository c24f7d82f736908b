/*
 * Renders the board's used tiles into one small pixmap and keeps it for later calls. picture()
 * drives the work: it fetches records from the board, hands them to setItems, allocates a pixmap
 * of size() and runs paint over it. The records and the cached pixmap are owned here, and clear
 * drops both. A changed setting does not drop the cache, so invalidate has to follow it before the
 * next picture() shows the effect.
 */
#include "knboardminiature.h"

#include "knboard.h"
#include "knboarditem.h"
#include "knbundledfont.h"
#include "knfitrectcentered.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntextbounds.h"
#include "kntileitemlistsettings.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntileusage.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include <algorithm>

KNBoardMiniature::KNBoardMiniature()
    : m_settings(new KNBoardMiniatureSettings)
{
    KNBundledFont::substituteMissingFamilies();
}

KNBoardMiniature::~KNBoardMiniature()
{
    delete m_settings;
    clear();
}

void KNBoardMiniature::clear()
{
    invalidate();
    qDeleteAll(records);
    records.clear();
}

void KNBoardMiniature::invalidate()
{
    delete m_picture;
    m_picture = nullptr;
}

// The held records are deleted before the new list is stored, so the new list must not contain any
// of them.
void KNBoardMiniature::setItems(const QList<KNTileUsage*>& items)
{
    clear();
    records = items;
}

QSize KNBoardMiniature::size() const
{
    const QSize cells = KNRessourceManager::instance()->board()->size();
    const int scale = m_settings->scale();
    return QSize(std::max(0, cells.width()) * scale, std::max(0, cells.height()) * scale);
}

void KNBoardMiniature::paint(QPainter* painter)
{
    KNBoard* board = KNRessourceManager::instance()->board();
    const QColor keyColour = KNSettingsManager::instance()->color(KNSettingsManager::SET_KEYCOLOR);
    const int scale = m_settings->scale();
    const int offset = m_settings->offset();
    painter->save();
    for (const KNTileUsage* record : std::as_const(records)) {
        KNTilePackageTile* tile = record->tile();
        KNBoardItem* item = record->boardItem();
        KNTilePackageTileImage* image = tile ? tile->image(1, -1) : nullptr;
        const QPixmap* tilePicture = image ? image->picture() : nullptr;
        // Past this check tile and image are non-null too, since tilePicture can only come through
        // both.
        if (!item || !tilePicture || tilePicture->isNull())
            continue;
        // A record whose point lies on no cell has no place on the miniature.
        const KNBoardItem* cell = board->cellAtPoint(item->position(), true);
        if (!cell)
            continue;
        // Saved only after the last skip, so each save meets its restore and one tile's shift and
        // scaling do not reach the next.
        painter->save();

        QPixmap mask;
        tile->maskPixmap(&mask, image);
        const KNTileItemListSettings* listSettings = tile->itemListSettings();
        QPixmap silhouette(tilePicture->size());
        silhouette.fill(listSettings->hasMiniatureColour() ? listSettings->miniatureColour() : m_settings->colour());
        if (!mask.isNull()) {
            // setMask needs a mask of the pixmap's own size. The default scaling does not blend
            // pixels, so the key colour still matches exactly.
            if (mask.size() != silhouette.size())
                mask = mask.scaled(silhouette.size());
            silhouette.setMask(mask.createMaskFromColor(keyColour, Qt::MaskInColor));
        }

        painter->translate(cell->cellPosition().x() * scale, cell->cellPosition().y() * scale);
        const QSize cells = image->sizeInCells();
        // One pixel less than the cells leaves a gap between neighbours: 2 by 1 cells at scale 5
        // and offset 1 give 9 by 4 pixels from (1, 1), with column 0 and row 0 free.
        QRect area(0, 0, cells.width() * scale - 1, cells.height() * scale - 1);
        area.translate(offset, offset);
        painter->drawPixmap(area, silhouette);

        QTextDocument label;
        KNTextBounds::read(&label, m_settings->labelPrefix() + listSettings->miniatureText(),
                           QCoreApplication::translate("KNBoardMiniature", "The board miniature label of the tile \"%1\"")
                               .arg(tile->name()));
        const QSize labelSize = label.size().toSize();
        // An empty label would make the scale factors below divide by zero.
        if (!labelSize.isEmpty()) {
            const QRect fitted = fitRectCentered(QRect(QPoint(0, 0), labelSize), QRect(QPoint(0, 0), area.size()));
            painter->translate(fitted.topLeft());
            // At its own size a label far larger than its tile would cover the miniature.
            painter->scale(qreal(fitted.width()) / labelSize.width(), qreal(fitted.height()) / labelSize.height());
            label.drawContents(painter);
        }
        painter->restore();
    }
    painter->restore();
}

QPixmap* KNBoardMiniature::picture()
{
    if (m_picture)
        return m_picture;
    // setItems also drops the picture, so it has to run before the new one is stored.
    setItems(KNRessourceManager::instance()->board()->usedTiles(true));
    m_picture = new QPixmap(size());
    m_picture->fill(Qt::transparent);
    if (!m_picture->isNull()) {
        QPainter painter(m_picture);
        paint(&painter);
    }
    return m_picture;
}

void KNBoardMiniature::update()
{
}
