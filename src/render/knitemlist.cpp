/*
 * Builds a catalogue of tiles as rows of captioned pictures and paints it. setItems makes one cell
 * per usage record; layout gives the cells their pictures and captions, merges tiles that belong
 * to a group into an extra cell, sorts, and breaks the cells into rows; size and paint then read
 * the result. Cells own their records, pictures and captions, while rows only point at cells.
 * During the building of a cell, the shared layout state and the reserved bitmap hold that cell's
 * data, so cells are built strictly one after the other.
 */
#include "knitemlist.h"

#include "knbundledfont.h"
#include "kncomplexborder.h"
#include "knfitrectcentered.h"
#include "knglobalmanager.h"
#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntileitemlistsettings.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagetile.h"
#include "kntilepackagetileimage.h"
#include "kntextbounds.h"
#include "kntileusage.h"
#include "knvalueresolver.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char kCurrentTileBitmap[] = "{VLM}current_tile_in_list";
const char kHelpPicture[] = ":/Korvane/help_faq";

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// The reserved bitmap through which compositions draw the cell's tile.
void showInCurrentTileBitmap(QPixmap* picture)
{
    KNTilePackage* package = currentPackage();
    KNTilePackageBitmap* bitmap = package ? package->resolveBitmap(QLatin1String(kCurrentTileBitmap), false, nullptr) : nullptr;
    if (bitmap)
        bitmap->setPixmap(picture);
}

int roundedHeight(const QTextDocument* document)
{
    return int(std::lround(document->size().height()));
}

// Pads to six digits so that text order matches number order: 42 becomes 000042 and sorts before
// 000100. This holds for values from 0 to 999999.
QString zeroFilled(int value)
{
    return QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0'));
}

// The cell's caption as errors about its text name it.
QString captionOwner(const KNItemListCell* cell)
{
    return QCoreApplication::translate("KNItemList", "The item list caption of the tile \"%1\"")
        .arg(cell->tile() ? cell->tile()->name() : QString());
}

} // namespace

void KNItemListLayoutState::reset()
{
    m_cellSize = QSize(-1, -1);
    m_count = -1;
    m_position = -1;
    m_pass = -1;
    m_tile = nullptr;
}

KNItemListCell::KNItemListCell()
    : caption(new QTextDocument)
{
}

KNItemListCell::~KNItemListCell()
{
    delete usage;
    delete picture;
    delete caption;
    qDeleteAll(furtherPictures);
}

// Keeps the usage, row, span, width and listed flag. The caption gets a new document, so no text
// width or style of an earlier build carries over.
void KNItemListCell::reset()
{
    height = 0;
    qDeleteAll(furtherPictures);
    furtherPictures.clear();
    delete caption;
    caption = new QTextDocument;
    delete picture;
    picture = new QPixmap;
}

KNTilePackageTile* KNItemListCell::tile() const
{
    return usage ? usage->tile() : nullptr;
}

// The search starts from the minimum: with the default of 70, pictures 40 and 55 high give 70,
// while 40 and 90 give 90.
int KNItemListRow::pictureHeight() const
{
    int tallest = list->options()->minimumPictureHeight();
    for (const KNItemListCell* cell : cells)
        tallest = std::max(tallest, cell->picture ? cell->picture->height() : 0);
    return tallest;
}

int KNItemListRow::height() const
{
    int tallestCaption = 0;
    for (const KNItemListCell* cell : cells)
        tallestCaption = std::max(tallestCaption, roundedHeight(cell->caption));
    return pictureHeight() + tallestCaption;
}

// Counts columns, not cells: a group cell of span 2 beside a single tile gives 3. arrangeRows uses
// it to tell when a row is full.
int KNItemListRow::spans() const
{
    int total = 0;
    for (const KNItemListCell* cell : cells)
        total += cell->span;
    return total;
}

KNItemList::KNItemList()
    : m_options(new KNItemListOptions)
    , m_caption(new KNItemListCaption)
    , m_layoutState(new KNItemListLayoutState)
{
    KNBundledFont::substituteMissingFamilies();
}

KNItemList::~KNItemList()
{
    clear();
    delete m_options;
    delete m_caption;
    delete m_layoutState;
}

// Each cell deletes its record in the end, so the caller must not delete one or pass the same
// pointer twice. A further call deletes the earlier records with their cells.
void KNItemList::setItems(const QList<KNTileUsage*>& items)
{
    clear();
    for (KNTileUsage* usage : items) {
        auto* cell = new KNItemListCell;
        cell->usage = usage;
        m_cells << cell;
    }
}

void KNItemList::clear()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    qDeleteAll(m_rows);
    m_rows.clear();
}

int KNItemList::perRow() const
{
    return std::max(1, m_options->perRow());
}

// Meant to run once for each setItems, since buildGroupCells appends its cells to m_cells.
void KNItemList::layout()
{
    computeCellSize();
    // This sort needs only values of the tiles, and doing it before the loop makes the positions
    // follow the sorted order. The sort by size has to wait until pictures and spans are known.
    if (m_options->sortMode() == KNItemListOptions::SORT_PREDEFINED_VALUE)
        sortCells(KNItemListOptions::SORT_PREDEFINED_VALUE);
    for (int i = 0; i < m_cells.size(); ++i) {
        m_layoutState->reset();
        m_layoutState->setCellSize(m_cellSize);
        m_layoutState->setPosition(i + 1);
        m_layoutState->setTile(m_cells.at(i)->tile());
        buildCell(m_cells.at(i));
    }
    m_layoutState->reset();
    // Remembers where the single cells end, so that the loop after buildGroupCells finishes just
    // the group cells it appended.
    const int singles = int(m_cells.size());
    buildGroupCells();
    for (int i = singles; i < m_cells.size(); ++i)
        finishGroupCell(m_cells.at(i));
    if (m_options->sortMode() == KNItemListOptions::SORT_SIZE)
        sortCells(KNItemListOptions::SORT_SIZE);
    arrangeRows();

    const QMargins margins = m_options->margins();
    const QSize spacing = m_options->spacing();
    if (m_rows.isEmpty()) {
        m_size = QSize(0, 0);
    } else if (m_options->placement() == KNItemListOptions::PLACEMENT_ADJUSTED_GRID) {
        m_size = m_options->size();
    } else {
        int height = margins.top() + margins.bottom() + (int(m_rows.size()) - 1) * spacing.height();
        for (const KNItemListRow* row : std::as_const(m_rows))
            height += row->height();
        // The width covers all columns even if no row fills them: the defaults, 2 columns of 150
        // with a spacing of 5 and no margins, give 305.
        const int n = perRow();
        m_size = QSize(m_caption->cellWidth() * n + (n - 1) * spacing.width() + margins.left() + margins.right(), height);
    }
}

// Divides the list's size among the cells after taking off margins and gaps. For 800 x 600 with
// margins of 10, a spacing of 5, 3 per row and 7 cells, the width is 770 / 3 = 256 and the height,
// over 3 rows, 570 / 3 = 190.
void KNItemList::computeCellSize()
{
    const QMargins margins = m_options->margins();
    const QSize spacing = m_options->spacing();
    const QSize size = m_options->size();
    const int n = perRow();
    const int width = (size.width() - margins.left() - margins.right() - (n - 1) * spacing.width()) / n;
    // Divided as floats so that a part-filled last row counts: 7 cells at 3 per row need 3 rows,
    // where whole-number division would give 2.
    const int rows = int(std::ceil(float(m_cells.size()) / float(n)));
    int height = rows == 0 ? 0 : (size.height() - margins.top() - margins.bottom() - (rows - 1) * spacing.height()) / rows;
    // -1 means no cap: a cap of -1 would make the grid rows overlap.
    if (m_caption->itemMaximumHeight() >= 0)
        height = std::min(height, m_caption->itemMaximumHeight());
    m_cellSize = QSize(width, height);
}

QString KNItemList::captionText(const KNItemListCell* cell) const
{
    KNTilePackageTile* tile = cell->tile();
    if (!tile)
        return m_caption->prefix();
    QString text = m_caption->prefix() + tile->name();
    if (tile->itemListSettings()->displayCount())
        text += QStringLiteral(" x%1").arg(cell->usage->count());
    return text;
}

void KNItemList::buildCell(KNItemListCell* cell)
{
    cell->reset();
    KNTilePackageTile* tile = cell->tile();
    if (!tile)
        return;
    m_layoutState->setCount(cell->usage->count());

    const KNTileItemListSettings* listSettings = tile->itemListSettings();
    int angle = listSettings->defaultRotation();
    if (!tile->availableAngleList().contains(angle))
        angle = 1;
    KNTilePackageTileImage* image = tile->image(angle);
    QPixmap* tilePicture = image ? image->picture() : nullptr;

    const QStringList compositions = m_caption->compositions();
    if (!compositions.isEmpty()) {
        KNTilePackageBitmap* miniature = listSettings->miniature();
        // Compositions draw the tile through the reserved bitmap, so it has to be filled before
        // the first one renders. A miniature takes precedence over the tile's own picture.
        showInCurrentTileBitmap(miniature && miniature->pixmap() ? miniature->pixmap() : tilePicture);
        KNTilePackage* package = currentPackage();
        for (int i = 0; i < compositions.size(); ++i) {
            // Pass 0 fills the cell's main picture; later passes go to furtherPictures, which
            // paintCell does not draw.
            m_layoutState->setPass(i);
            const QString name = KNValueResolver(package).resolveString(compositions.at(i), QVariant());
            KNTilePackageComposition* composition = package ? package->composition(name) : nullptr;
            if (!composition) {
                KNRessourceManager::instance()->logger()->report(
                    KNLogger::RC_INVALID_ARGUMENT_WARNING,
                    QStringLiteral("Warning : in [Item List], composition ") + compositions.at(i) + QStringLiteral(" is not found!"),
                    nullptr, false);
                *cell->picture = QPixmap(QLatin1String(kHelpPicture));
                continue;
            }
            if (i == 0) {
                composition->render(cell->picture);
            } else {
                auto* further = new QPixmap;
                composition->render(further);
                cell->furtherPictures << further;
            }
        }
    } else if (tilePicture) {
        *cell->picture = *tilePicture;
        const float pictureWidth = float(tilePicture->width());
        const float scale = float(listSettings->scale()) / 100.0f;
        const float ratio = float(m_caption->tileRatio());
        // A ratio, scale or width of 0 would divide by zero: the picture keeps its width.
        if (pictureWidth > 0.0f && scale > 0.0f && ratio > 0.0f) {
            // The picture's own width cancels out, leaving cell width / scale / ratio * tile
            // height. A cell width of 150, a scale of 100, a ratio of 7 and a tile height of 3
            // give 64 pixels. A larger scale setting therefore makes the picture smaller.
            float k = float(m_caption->cellWidth()) / (pictureWidth * scale);
            k = k / ratio * float(tile->tileSize(1).height());
            const int width = int(pictureWidth * k);
            if (width > 0)
                *cell->picture = tilePicture->scaledToWidth(width, Qt::SmoothTransformation);
        }
    }

    cell->height = cell->picture->height();
    if (m_caption->display() & KNItemListCaption::DISPLAY_CAPTION) {
        KNTextBounds::read(cell->caption, captionText(cell), captionOwner(cell));
        // The width has to be set before the height is read, because line wrapping decides the
        // height.
        cell->caption->setTextWidth(m_caption->cellWidth());
        cell->height += roundedHeight(cell->caption) + m_caption->textSpacing();
    }
    cell->width = m_caption->cellWidth();
    // Puts the default picture back, so that whatever draws the reserved bitmap next does not get
    // this cell's tile.
    showInCurrentTileBitmap(KNGlobalManager::instance()->defaultPicture());
}

// For each tile of the package that names group members, draws the members' pictures into one
// picture and appends a cell for it whose count is the sum of theirs. Members are matched by guid
// among the cells present; a group with none gets no cell. Cells of groups handled earlier are in
// m_cells too and can be matched.
void KNItemList::buildGroupCells()
{
    KNTilePackage* package = currentPackage();
    if (!package)
        return;
    for (KNTilePackageTile* group : package->tiles()) {
        const QList<KNTilePackageTile*> named = group->itemListSettings()->groupTiles();
        if (named.isEmpty())
            continue;
        QList<KNItemListCell*> found;
        for (const KNTilePackageTile* member : named) {
            const auto match = std::find_if(m_cells.cbegin(), m_cells.cend(), [member](const KNItemListCell* cell) {
                return cell->tile() && cell->tile()->guid() == member->guid();
            });
            if (match != m_cells.cend())
                found << *match;
        }
        if (found.isEmpty())
            continue;

        const int perGroupRow = std::max(1, group->itemListSettings()->perRow());
        const QSize spacing = group->itemListSettings()->spacing();
        int total = 0;
        QList<QList<KNItemListCell*>> rows;
        // What does not fill a row goes into the first one, not the last: 7 members at 3 per row
        // make rows of 1, 3 and 3. With no remainder, as for 6, all rows are full.
        const int first = int(found.size()) % perGroupRow;
        for (int i = 0; i < found.size(); ++i) {
            if (i == 0 || (i - first) % perGroupRow == 0)
                rows << QList<KNItemListCell*>();
            rows.last() << found.at(i);
            // The member stays in m_cells, which owns it, but arrangeRows passes over it, as the
            // group cell shows it instead.
            found.at(i)->listed = false;
            total += found.at(i)->usage->count();
        }

        int widestPicture = 0;
        for (const KNItemListCell* cell : std::as_const(found))
            widestPicture = std::max(widestPicture, cell->picture->width());
        QList<int> rowHeights;
        QList<int> rowWidths;
        int widestRow = 0;
        int height = (int(rows.size()) - 1) * spacing.height();
        for (const QList<KNItemListCell*>& row : std::as_const(rows)) {
            int rowHeight = 0;
            int rowWidth = (int(row.size()) - 1) * spacing.width();
            for (const KNItemListCell* cell : row) {
                rowHeight = std::max(rowHeight, cell->picture->height());
                rowWidth += cell->picture->width();
            }
            rowHeights << rowHeight;
            rowWidths << rowWidth;
            widestRow = std::max(widestRow, rowWidth);
            height += rowHeight;
        }
        const int width = widestRow + (int(rows.size()) - 1) * spacing.width();

        auto* picture = new QPixmap(std::max(width, 0), std::max(height, 0));
        picture->fill(Qt::transparent);
        if (!picture->isNull()) {
            QPainter painter(picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            int y = 0;
            for (int r = 0; r < rows.size(); ++r) {
                QRect box(0, y, widestPicture, rowHeights.at(r));
                if (rows.at(r).size() < perGroupRow)
                    box.moveLeft((width - rowWidths.at(r)) / 2);
                for (const KNItemListCell* cell : rows.at(r)) {
                    const QRect fitted = fitRectCentered(cell->picture->rect(), box);
                    painter.drawPixmap(fitted.translated(box.topLeft()), *cell->picture);
                    box.translate(box.width() + spacing.width(), 0);
                }
                y += rowHeights.at(r) + spacing.height();
            }
        }

        // The new cell owns this record, like those that came through setItems.
        auto* usage = new KNTileUsage;
        usage->addCount(total);
        usage->setTile(group);
        auto* cell = new KNItemListCell;
        cell->usage = usage;
        delete cell->picture;
        cell->picture = picture;
        m_cells << cell;
    }
}

void KNItemList::finishGroupCell(KNItemListCell* cell)
{
    const int cellWidth = m_caption->cellWidth();
    const int spacing = m_options->spacing().width();
    const int n = perRow();
    int k = 1;
    // Finds the fewest columns that hold the picture, gaps included, up to a full row. With cells
    // of 150 and a spacing of 5, a picture 400 wide tries 150, 305 and 460 and takes 3 columns. At
    // 2 per row it stops at 305 and is scaled down to that. The span never exceeds the row, which
    // arrangeRows depends on.
    while ((k - 1) * spacing + k * cellWidth < cell->picture->width() && k + 1 <= n)
        ++k;
    const int width = (k - 1) * spacing + k * cellWidth;
    cell->span = k;
    if (cell->picture->width() > width && width > 0)
        *cell->picture = cell->picture->scaledToWidth(width, Qt::SmoothTransformation);
    KNTextBounds::read(cell->caption, captionText(cell), captionOwner(cell));
    cell->caption->setTextWidth(width);
    cell->height = cell->picture->height() + m_caption->textSpacing() + roundedHeight(cell->caption);
    cell->width = width;
}

void KNItemList::sortCells(int mode)
{
    const int n = perRow();
    auto key = [mode, n](const KNItemListCell* cell) {
        KNTilePackageTile* tile = cell->tile();
        const QString guid = tile ? tile->guid() : QString();
        if (mode == KNItemListOptions::SORT_PREDEFINED_VALUE)
            return zeroFilled(tile ? tile->itemListSettings()->sortValue() : 0) + QLatin1Char('_') + guid;
        // Widest cells come first, then lower pictures before taller ones, then the guid.
        // Subtracting the span turns its order round: at 4 per row, span 3 gives 000002 and span 1
        // gives 000004.
        return zeroFilled(n + 1 - cell->span) + QLatin1Char('_') + zeroFilled(cell->picture ? cell->picture->height() : 0)
               + QLatin1Char('_') + guid;
    };
    // Every cell stays, even when two share a key: equal keys keep their order.
    QList<std::pair<QString, KNItemListCell*>> keyed;
    for (KNItemListCell* cell : std::as_const(m_cells))
        keyed << std::make_pair(key(cell), cell);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_cells.clear();
    for (const auto& entry : std::as_const(keyed))
        m_cells << entry.second;
}

void KNItemList::arrangeRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    const int n = perRow();
    KNItemListRow* row = nullptr;
    for (KNItemListCell* cell : std::as_const(m_cells)) {
        if (!cell->listed)
            continue;
        // Cells keep their order and are not moved up to fill gaps: at 2 per row, spans of 1, 2
        // and 1 make three rows. A row that is exactly full is closed at once below.
        if (!row || row->spans() + cell->span > n) {
            row = new KNItemListRow(this);
            m_rows << row;
        }
        row->cells << cell;
        cell->row = row;
        if (row->spans() >= n)
            row = nullptr;
    }
}

QSize KNItemList::size(bool withFrame) const
{
    KNComplexBorder* border = m_options->border();
    if (withFrame && border && !m_rows.isEmpty())
        return border->frameRect(m_size).size();
    return m_size.isValid() ? m_size : QSize(0, 0);
}

void KNItemList::paint(QPainter* painter)
{
    if (m_rows.isEmpty())
        return;
    if (KNComplexBorder* border = m_options->border()) {
        border->paint(m_size, painter);
        painter->translate(border->contentOffset());
    }
    painter->fillRect(QRect(QPoint(0, 0), m_size), m_options->background());
    const QMargins margins = m_options->margins();
    const QSize spacing = m_options->spacing();
    const bool grid = m_options->placement() == KNItemListOptions::PLACEMENT_ADJUSTED_GRID;
    painter->translate(margins.left(), margins.top());
    for (const KNItemListRow* row : std::as_const(m_rows)) {
        const int pictureHeight = row->pictureHeight();
        // The restore after the row undoes its steps to the right, so that the step down starts
        // from the left edge again.
        painter->save();
        for (KNItemListCell* cell : row->cells) {
            paintCell(painter, cell, pictureHeight);
            // A group cell's width includes the gaps it spans, so the next cell still meets its
            // column: 305 + 5 equals two steps of 155.
            painter->translate((grid ? m_cellSize.width() : cell->width) + spacing.width(), 0);
        }
        painter->restore();
        painter->translate(0, (grid ? m_cellSize.height() : row->height()) + spacing.height());
    }
}

// The grid placement centres the picture at its own size and draws no caption. Otherwise the
// picture is fitted into the cell's width and the row's picture height.
void KNItemList::paintCell(QPainter* painter, KNItemListCell* cell, int rowPictureHeight) const
{
    if (!cell->picture)
        return;
    const QPixmap& picture = *cell->picture;
    if (m_options->placement() == KNItemListOptions::PLACEMENT_ADJUSTED_GRID) {
        painter->drawPixmap(m_cellSize.width() / 2 - picture.width() / 2, m_cellSize.height() / 2 - picture.height() / 2, picture);
        return;
    }
    const QRect fitted = fitRectCentered(picture.rect(), QRect(0, 0, cell->width, rowPictureHeight));
    // Only the horizontal centring is kept; pictures stand on a common lower edge just above the
    // captions. One fitted to a height of 60 in a row of 100 starts at 40.
    painter->drawPixmap(QRect(fitted.x(), rowPictureHeight - fitted.height(), fitted.width(), fitted.height()), picture);
    if (m_caption->display() & KNItemListCaption::DISPLAY_CAPTION) {
        painter->save();
        painter->translate(0, rowPictureHeight + m_caption->textSpacing());
        cell->caption->drawContents(painter);
        painter->restore();
    }
}
