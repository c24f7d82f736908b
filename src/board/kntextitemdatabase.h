#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "knmessagemanager.h"

class KNTilePackageTile;

// The text tiles of the board: the one being prepared for placement and those placed.
// It owns them. Making, styling and drawing text tiles come with the board's text items.
class KNTextItemDatabase : public QObject
{
    Q_OBJECT

public:
    // Connects to the bus; made by the resource manager first, it hears every message first.
    KNTextItemDatabase();
    ~KNTextItemDatabase() override;

    // Deletes the current and the placed text tiles; sends nothing.
    void clear();
    KNTilePackageTile* currentTextTile() const;
    QList<KNTilePackageTile*> placedTextTiles() const;

public Q_SLOTS:
    // Taking another tile in hand discards the text tile in preparation; taking a placed
    // text tile makes it the current one again.
    void message(KNMessageManager::_Message code, const QVariant& value);

private:
    void removeTextTile();

    KNTilePackageTile* current = nullptr;
    QList<KNTilePackageTile*> placed;
};
