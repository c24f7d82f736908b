#include "kntextitemdatabase.h"

#include "knboard.h"
#include "knlogger.h"
#include "knmarkupcost.h"
#include "knressourcemanager.h"
#include "kntextbounds.h"
#include "kntextitem.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "kntilepictureunits.h"
#include "knutils.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

namespace {

const QSize kMissingPictureSize(16, 16);

// A text comes from project files: its markup may name pictures, but only built-in ones are
// served, so that no text makes the program read a file of the user's disk. Anything else
// gets a placeholder: for a picture it cannot have, Qt would read the name from the disk.
class TextItemDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        QString path;
        if (name.scheme() == QLatin1String("qrc"))
            path = QLatin1Char(':') + name.path();
        else if (name.scheme().isEmpty() && name.path().startsWith(QLatin1String(":/")))
            path = name.path();
        QImage picture;
        if (!path.isEmpty())
            picture.load(path);
        if (picture.isNull()) {
            picture = QImage(kMissingPictureSize, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }
};

// The largest picture of a text that the board shows: it builds a tile's pictures at the
// tile picture scale, and those must keep within the picture caps too.
struct TextCaps
{
    int side;
    qint64 pixels;

    bool fit(const QSize& size) const
    {
        return size.width() <= side && size.height() <= side && qint64(size.width()) * size.height() <= pixels;
    }
};

TextCaps textCaps()
{
    const double scale = qMax(1.0, KNTilePictureUnits::pictureScale());
    return {int(KNUtils::maximumPictureSide / scale), qint64(double(KNUtils::maximumPicturePixels) / (scale * scale))};
}

// The part of a text's picture that the caps let it have, from its top left.
struct CutPicture
{
    QSize size;
    // The tallest the picture may be at its width.
    int room = 0;
    // The lines shown whole, when the text was cut below them; 0 when no whole line fits.
    int lines = 0;
};

// A picture past the caps is cut to them. Cut in height, it ends below its last whole line,
// with the text's margin, so that no line shows halved.
CutPicture cutToCaps(const QTextDocument& document, const QSize& size, const TextCaps& caps)
{
    const int width = qMin(size.width(), caps.side);
    const int room = int(qMin<qint64>(caps.side, caps.pixels / qMax(1, width)));
    CutPicture cut{QSize(width, qMin(size.height(), room)), room};
    if (size.height() <= room)
        return cut;
    // A line is shown with the margin below it; lines beside each other (in table cells) are
    // cut above the first that crosses the cap.
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const qreal limit = room - document.documentMargin();
    qreal below = limit;
    QList<qreal> bottoms;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const qreal top = layout->blockBoundingRect(block).top() - lines->boundingRect().top();
        if (top >= below)
            break;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineTop = top + line.y();
            if (lineTop + line.height() <= limit)
                bottoms << lineTop + line.height();
            else if (lineTop < below)
                below = lineTop;
        }
    }
    qreal last = 0;
    for (qreal bottom : bottoms) {
        if (bottom <= below) {
            ++cut.lines;
            last = qMax(last, bottom);
        }
    }
    if (cut.lines > 0)
        cut.size.setHeight(int(last + document.documentMargin()));
    return cut;
}

// Text tiles are told apart by a number of their own; the board script writes a plain word.
QString nextTextTileGuid()
{
    static quint64 counter = 0;
    return QStringLiteral("TEXT_TILE{%1}").arg(++counter);
}

} // namespace

KNTextItemDatabase::KNTextItemDatabase()
{
    connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this, &KNTextItemDatabase::message);
}

KNTextItemDatabase::~KNTextItemDatabase()
{
    clear();
}

KNTilePackageTile* KNTextItemDatabase::prepareTextTile(KNTilePackageTile* model, bool create)
{
    if (!create || (currentTextTileObject && !model))
        return currentTextTileObject;
    const KNTextItem* modelItem = textItem(model);
    if (!currentTextTileObject) {
        currentTextTileObject = createTextTile(modelItem);
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
    } else if (modelItem) {
        KNTextItem* item = textItem(currentTextTileObject);
        item->copyFrom(modelItem);
        refreshTextTile(currentTextTileObject);
    }
    return currentTextTileObject;
}

KNTextItem* KNTextItemDatabase::textItem(KNTilePackageTile* tile) const
{
    return textItemMap.value(tile, nullptr);
}

void KNTextItemDatabase::refreshTextTile(KNTilePackageTile* tile)
{
    KNTextItem* item = textItem(tile);
    if (!item)
        return;
    QPixmap* picture = renderTextItem(item);
    tile->clearImages();
    setTilePicture(tile, item, picture);
}

void KNTextItemDatabase::textTilePlaced()
{
    if (currentTextTileObject)
        placedTextTileList.append(currentTextTileObject);
    currentTextTileObject = nullptr;
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

void KNTextItemDatabase::takeBackTextTile(KNTilePackageTile* tile)
{
    if (!placedTextTileList.contains(tile))
        return;
    if (currentTextTileObject) {
        // The text tile in preparation may be in hand: its holders let go of it first.
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
        removeTextTile(currentTextTileObject);
    }
    currentTextTileObject = tile;
    placedTextTileList.removeOne(tile);
    KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

void KNTextItemDatabase::clear()
{
    // A tile never reaches its package when deleted: the new-document reset deletes the
    // package before it clears the database.
    delete currentTextTileObject;
    currentTextTileObject = nullptr;
    qDeleteAll(placedTextTileList);
    placedTextTileList.clear();
    qDeleteAll(textItemMap);
    textItemMap.clear();
}

KNTilePackageTile* KNTextItemDatabase::currentTextTile() const
{
    return currentTextTileObject;
}

QList<KNTilePackageTile*> KNTextItemDatabase::placedTextTiles() const
{
    return placedTextTileList;
}

KNTilePackageTile* KNTextItemDatabase::createTextTile(const KNTextItem* model)
{
    auto* tile = new KNTilePackageTile(KNRessourceManager::instance()->tilePackage());
    tile->setFreeForm(true);
    tile->setSnapGrid(false);
    tile->setName(QStringLiteral("Text tile"));
    tile->setGuid(nextTextTileGuid());
    tile->setFreeRotation(true);
    tile->setLevel(KNBoard::LEVEL_TEXT);

    auto* item = new KNTextItem;
    if (model)
        item->copyFrom(model);
    else
        item->setText(QStringLiteral("Hello World"));
    item->setBitmap(new KNTilePackageBitmap);

    // A copy keeps the model's picture as it is now rather than rendering it again.
    const QPixmap* modelPicture = model && model->bitmap() ? model->bitmap()->pixmap() : nullptr;
    QPixmap* picture = modelPicture ? new QPixmap(*modelPicture) : renderTextItem(item);
    textItemMap.insert(tile, item);
    tile->setKind(KNTilePackageTile::TILE_TEXT);
    setTilePicture(tile, item, picture);
    return tile;
}

QPixmap* KNTextItemDatabase::renderTextItem(const KNTextItem* item)
{
    TextItemDocument document;
    document.setDefaultFont(item->font());
    // Qt reads some markup for seconds (each item of a long list is added to the whole list),
    // and the text is read again at every change: past what it reads quickly, the text is
    // drawn as its characters, as it would be escaped. The page around it weighs nothing, but
    // its style sheet slows the reading of nested tags.
    const QString owner = tr("A text item of the board");
    const QString text = KNTextBounds::markup(item->text(), owner);
    if (KNMarkupCost::readable(text, Qt::RichText, KNMarkupCost::Styled)) {
        QString body = text;
        body.replace(QLatin1String("\n"), QLatin1String("<br>"));
        document.setHtml(QStringLiteral("<!DOCTYPE html><html><head><style>p{ color:") + item->fontColor().name()
                         + QStringLiteral("}</style></head><body><p>") + body + QStringLiteral("</p></body></html>"));
    } else {
        document.setPlainText(item->text());
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QTextCharFormat colour;
        colour.setForeground(QColor(item->fontColor().rgb()));
        all.mergeCharFormat(colour);
    }
    // The font's size comes from the project too.
    KNTextBounds::limit(&document, owner);
    const QSizeF layoutSize = document.size();
    QSize size(static_cast<int>(layoutSize.width()), static_cast<int>(layoutSize.height()));
    const TextCaps caps = textCaps();
    if (!caps.fit(size)) {
        const CutPicture cut = cutToCaps(document, size, caps);
        KNLogger().warning(tr("A text item of the board is too large to show whole (%1 x %2 pixels, at most %3 per "
                              "side and %4 in all): it is cut to %5 x %6 pixels.")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(caps.side)
                               .arg(caps.pixels)
                               .arg(cut.size.width())
                               .arg(cut.size.height()));
        // What the user sees of the text is told in lines where only its end is left out. The
        // status line shows the start of a long message: it says what and why.
        const QString status =
            cut.lines > 0 && cut.size.width() == size.width()
                ? tr("Text too long, cut after %n line(s): a text item is at most %1 pixels high. A smaller font or "
                     "a shorter text shows it whole.",
                     nullptr, cut.lines)
                      .arg(cut.room)
                : tr("Text too large, cut to %1 x %2 pixels, the largest a text item can be. A smaller font or a "
                     "shorter text shows it whole.")
                      .arg(cut.size.width())
                      .arg(cut.size.height());
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_STATUS_TEXT, this, status);
        size = cut.size;
    }

    auto* picture = new QPixmap(size);
    picture->fill(item->fill() ? item->backgroundColor() : QColor(Qt::transparent));
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    document.drawContents(&painter, QRectF(picture->rect()));
    painter.end();
    return picture;
}

void KNTextItemDatabase::removeTextTile(KNTilePackageTile* tile)
{
    if (!tile)
        return;
    KNTextItem* item = textItemMap.take(tile);
    if (placedTextTileList.removeOne(tile)) {
        delete tile;
    } else if (tile == currentTextTileObject) {
        delete tile;
        currentTextTileObject = nullptr;
    }
    // The tile is gone (or never pointed at it) before its picture record goes with the item.
    delete item;
}

void KNTextItemDatabase::message(KNMessageManager::_Message code, const QVariant& value)
{
    if (code != KNMessageManager::MSG_SELECT_TILE)
        return;
    auto* tile = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(value));
    if (!tile || tile == currentTextTileObject)
        return;
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_CLEAR_CURRENT_TILE, this);
    removeTextTile(currentTextTileObject);
    if (placedTextTileList.removeOne(tile))
        currentTextTileObject = tile;
    bus->sendMessage(KNMessageManager::MSG_BOARD_ITEMS_CHANGED, this);
}

void KNTextItemDatabase::setTilePicture(KNTilePackageTile* tile, KNTextItem* item, QPixmap* picture)
{
    const QRect area = picture->rect();
    item->bitmap()->setPixmap(picture);
    tile->setBitmap(item->bitmap());
    tile->setSourceRect(area);
    tile->finalize();
}
