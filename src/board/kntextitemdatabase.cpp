#include "kntextitemdatabase.h"

#include "knboard.h"
#include "knressourcemanager.h"
#include "kntabledepthguard.h"
#include "kntextitem.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagetile.h"
#include "knutils.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

namespace {

// What a text whose picture would be too large shows instead.
const QSize kRefusedPictureSize(16, 16);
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
    QString body = item->text();
    body.replace(QLatin1String("\n"), QLatin1String("<br>"));
    document.setHtml(QStringLiteral("<!DOCTYPE html><html><head><style>p{ color:") + item->fontColor().name()
                     + QStringLiteral("}</style></head><body><p>") + body + QStringLiteral("</p></body></html>"));
    KNTableDepthGuard::limit(&document, tr("A text item of the board"));
    const QSizeF layoutSize = document.size();
    const QSize size(static_cast<int>(layoutSize.width()), static_cast<int>(layoutSize.height()));
    if (!KNUtils::checkPictureSize(size, KNUtils::tr("Text item picture"))) {
        auto* refused = new QPixmap(kRefusedPictureSize);
        refused->fill(Qt::transparent);
        return refused;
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
