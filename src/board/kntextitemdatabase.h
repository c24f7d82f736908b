#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include "knmessagemanager.h"

class KNTextItem;
class KNTilePackageTile;
class QPixmap;

// The text tiles of the board: the one being prepared for placement and those placed, each
// with its text item. It owns them; the package never lists them.
class KNTextItemDatabase : public QObject
{
    Q_OBJECT

public:
    // Connects to the bus; made by the resource manager first, it hears every message first.
    KNTextItemDatabase();
    ~KNTextItemDatabase() override;

    // The text tile in preparation. With create, one is made when there is none (styled and
    // worded like the model when given, else "Hello World"), or the current one is restyled
    // and reworded like the model.
    KNTilePackageTile* prepareTextTile(KNTilePackageTile* model, bool create);
    // Null when the tile is not a text tile of the database.
    KNTextItem* textItem(KNTilePackageTile* tile) const;
    // Renders the tile's picture again from its text item.
    void refreshTextTile(KNTilePackageTile* tile);
    // The current text tile was placed on the board.
    void textTilePlaced();
    // A placed text tile left the board: it becomes the one in preparation, with its text.
    void takeBackTextTile(KNTilePackageTile* tile);
    // Deletes every text tile and text item; sends nothing.
    void clear();

    KNTilePackageTile* currentTextTile() const;
    QList<KNTilePackageTile*> placedTextTiles() const;

    // A new text tile of the current package, not yet current or placed.
    KNTilePackageTile* createTextTile(const KNTextItem* model);
    // The text's picture, owned by the caller. The text's markup takes effect, but pictures
    // come only from the built-in resources. A picture past what the board can show (the
    // picture caps at the tile picture scale) is cut to it, as the log and the status bar say.
    QPixmap* renderTextItem(const KNTextItem* item);
    // Deletes a placed or current text tile and its text item.
    void removeTextTile(KNTilePackageTile* tile);

public Q_SLOTS:
    // Taking another tile in hand discards the text tile in preparation; taking a placed
    // text tile makes it the current one again.
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    void setTilePicture(KNTilePackageTile* tile, KNTextItem* item, QPixmap* picture);

    KNTilePackageTile* currentTextTileObject = nullptr;
    QList<KNTilePackageTile*> placedTextTileList;
    QHash<KNTilePackageTile*, KNTextItem*> textItemMap;
};
