/*
 * Draws the board, the item list and the miniature into one picture and shows it through a bitmap
 * registered in the current package. The picture pointer is the shared state: null means that
 * pixmap has to build it first. Whenever the pointer changes after construction, publish hands the
 * new value to the bitmap, and an old picture is deleted only after that. A build first sets the
 * board to zoom 1 and fills the overlays, because the picture's size is taken from both.
 */
#include "knrenderedboardbuilder.h"

#include "knboard.h"
#include "knboarditem.h"
#include "knboardminiature.h"
#include "knitemlist.h"
#include "knlogger.h"
#include "knressourcemanager.h"
#include "knscopedsetting.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"

#include <QObject>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

const char kBitmapGuid[] = "{VLM}rendered_board";
const char kItemListTile[] = "{VLM}editor_internal_item_list";
const char kMiniatureTile[] = "{VLM}editor_internal_board_miniature";

// Looked up again at each call instead of being kept, so it follows the package that is current at
// that moment. Null without a package.
KNTilePackageBitmap* publishedBitmap()
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    return package ? package->resolveBitmap(QLatin1String(kBitmapGuid), false, nullptr) : nullptr;
}

// The first placed item of the reporting tile, null when there is none.
KNBoardItem* firstItemOf(const char* tileGuid)
{
    const QList<KNBoardItem*> items = KNRessourceManager::instance()->board()->itemsWithTile(QLatin1String(tileGuid));
    return items.isEmpty() ? nullptr : items.first();
}

// The board at the render zoom, or at the largest zoom that still fits in memory.
std::unique_ptr<QPixmap> boardPicture(KNBoard* board)
{
    // With nothing to render there is no board layer, and build leaves that part transparent.
    if (board->renderSize().isEmpty())
        return nullptr;
    const float renderZoom = KNSettingsManager::instance()->value(KNSettingsManager::SET_TILEPICTURESCALE).toFloat();
    const float zoom = board->fittingRenderZoom();
    if (zoom < renderZoom)
        KNLogger().warning(QObject::tr("The rendered board is too large at render zoom %1: it is drawn at zoom %2.")
                               .arg(double(renderZoom))
                               .arg(double(zoom)));
    return std::unique_ptr<QPixmap>(board->pictureAtZoom(Qt::transparent, zoom));
}

} // namespace

// Starts with a stand-by picture from the resources. As it is not null, pixmap returns it until
// invalidate or build is called.
KNRenderedBoardBuilder::KNRenderedBoardBuilder()
    : m_picture(new QPixmap(QStringLiteral(":/Korvane/help_faq")))
    , m_itemList(new KNItemList)
    , m_miniature(new KNBoardMiniature)
{
    KNTilePackage* package = KNRessourceManager::instance()->tilePackage();
    if (!package)
        return;
    // Shared: the bitmap shows the builder's picture and never deletes it.
    auto* bitmap = new KNTilePackageBitmap;
    bitmap->setShared(1);
    bitmap->setGuid(QLatin1String(kBitmapGuid));
    package->setBitmap(QLatin1String(kBitmapGuid), bitmap);
    publish();
}

KNRenderedBoardBuilder::~KNRenderedBoardBuilder()
{
    // The package keeps the bitmap: it must not show a deleted picture.
    KNTilePackageBitmap* bitmap = publishedBitmap();
    // The bitmap is found by its guid and may show another picture by now; only this builder's own
    // is withdrawn.
    if (bitmap && bitmap->pixmap() == m_picture)
        bitmap->setPixmap(nullptr);
    delete m_picture;
    delete m_itemList;
    delete m_miniature;
}

// The builder keeps ownership, and the next invalidate or build deletes the picture, so callers
// should ask again instead of holding the pointer.
QPixmap* KNRenderedBoardBuilder::pixmap()
{
    if (!m_picture)
        build();
    return m_picture;
}

void KNRenderedBoardBuilder::invalidate()
{
    // The bitmap lets go of the picture before it is deleted.
    m_miniature->invalidate();
    QPixmap* old = m_picture;
    // The null does two jobs: publish passes it on to the bitmap, and pixmap takes it as the sign
    // to build again.
    m_picture = nullptr;
    publish();
    delete old;
}

void KNRenderedBoardBuilder::build()
{
    invalidate();
    KNBoard* board = KNRessourceManager::instance()->board();
    {
        // Neither the grid nor the reporting tools show in a report; both settings and the
        // zoom come back however the build ends.
        const KNScopedSetting tools(KNSettingsManager::SET_TOOLSVISIBLE, false);
        const KNScopedSetting grid(KNSettingsManager::levelVisibleId(KNBoard::LEVEL_GRID), false);
        // At zoom 1 the tile rectangles and the board's pixel size share one scale, which
        // pictureSize and the painting below both count on.
        const KNScopedSetting zoom(KNSettingsManager::SET_ZOOM, 1.0f);

        const std::unique_ptr<QPixmap> boardLayer = boardPicture(board);
        // Both overlays get their items, and the list its layout, before pictureSize asks for
        // their sizes; otherwise the picture would be sized for the previous content.
        m_itemList->setItems(board->usedTiles(false));
        m_itemList->layout();
        m_miniature->setItems(board->usedTiles(true));

        auto* picture = new QPixmap(pictureSize());
        picture->fill(Qt::transparent);
        // A pixmap is null when its size is empty, and a painter cannot work on it. It is still
        // stored below, so pixmap does not try again at each call.
        if (!picture->isNull()) {
            QPainter painter(picture);
            painter.setRenderHints(QPainter::LosslessImageRendering | QPainter::VerticalSubpixelPositioning
                                   | QPainter::TextAntialiasing | QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.translate(m_margins.left(), m_margins.top());
            // The layer was drawn at the render zoom and is brought to the width at zoom 1: for a
            // board 1000 wide, a layer 2000 wide is halved. The finer drawing gives a smoother
            // result.
            if (boardLayer && !boardLayer->isNull())
                painter.drawPixmap(0, 0, boardLayer->scaledToWidth(board->pixelSize().width(), Qt::SmoothTransformation));
            if (KNBoardItem* item = firstItemOf(kItemListTile)) {
                // Saving and restoring undoes the move to the tile but keeps the shift by the
                // margins, which the miniature needs too.
                painter.save();
                painter.translate(item->zoomedRect().topLeft());
                m_itemList->paint(&painter);
                painter.restore();
            }
            if (KNBoardItem* item = firstItemOf(kMiniatureTile)) {
                painter.save();
                painter.translate(item->zoomedRect().topLeft());
                m_miniature->paint(&painter);
                painter.restore();
            }
        }
        m_picture = picture;
    }
    // Runs after the block, so the settings are already restored when the bitmap receives the new
    // picture.
    publish();
}

// Takes the smallest size that holds the board and both overlays, then adds the margins. With a
// board of 800x600, a list of 200x300 placed at (700, 100) and margins of 10, the width grows to
// 900, the height stays 600 and the result is 920x620.
QSize KNRenderedBoardBuilder::pictureSize() const
{
    QSize size = KNRessourceManager::instance()->board()->pixelSize().expandedTo(QSize(0, 0));
    const auto widen = [&size](const KNBoardItem* item, const QSize& overlay) {
        if (!item)
            return;
        const QRect r = item->zoomedRect();
        size = size.expandedTo(QSize(r.left() + overlay.width(), r.top() + overlay.height()));
    };
    widen(firstItemOf(kItemListTile), m_itemList->size(true));
    widen(firstItemOf(kMiniatureTile), m_miniature->size());
    return size.grownBy(m_margins);
}

QMargins KNRenderedBoardBuilder::margins() const
{
    return m_margins;
}

// Takes effect at the next build; a picture already made keeps its old margins until it is
// invalidated.
void KNRenderedBoardBuilder::setMargins(const QMargins& margins)
{
    m_margins = margins;
}

KNItemList* KNRenderedBoardBuilder::itemList() const
{
    return m_itemList;
}

KNBoardMiniature* KNRenderedBoardBuilder::miniature() const
{
    return m_miniature;
}

void KNRenderedBoardBuilder::publish()
{
    if (KNTilePackageBitmap* bitmap = publishedBitmap())
        bitmap->setPixmap(m_picture);
}
