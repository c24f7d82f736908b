#pragma once

#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagecount.h"
#include "kntilepackagenode.h"
#include "kntilepackagetile.h"
#include "velmoratest.h"

#include <QObject>
#include <QTreeWidget>
#include <QtTest>

// Fixture packages and a record of the bus for the tile list, preview and count tests.
namespace TileListFixture {

inline KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

// Loads and finalizes one of tests/fixtures/packages as the current package, with a fresh stock.
inline bool loadPackage(const QString& name)
{
    if (!package()->loadFromDirectory(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/") + name), 0, nullptr)
        || !package()->finalize()) {
        qWarning("%s", VelmoraTestEnvironment::readFile(KNLogManager::instance()->fileName()).constData());
        return false;
    }
    KNRessourceManager::instance()->tileCount()->clear();
    KNRessourceManager::instance()->tileCount()->build();
    return true;
}

inline KNTilePackageTile* tile(const QString& guid)
{
    return package()->tile(guid);
}

// The tile list game with its road made unlimited, so that a chain ends on an unlimited tile.
inline bool loadGame()
{
    if (!loadPackage(QStringLiteral("tilelist_game")))
        return false;
    tile(QStringLiteral("road"))->setCount(-1);
    KNRessourceManager::instance()->tileCount()->clear();
    KNRessourceManager::instance()->tileCount()->build();
    return true;
}

inline KNTilePackageNode* node(const QString& guid, KNTilePackageNode* from = nullptr)
{
    for (KNTilePackageNode* child : (from ? from : package()->rootNode())->nodes()) {
        if (child->guid() == guid)
            return child;
        if (KNTilePackageNode* found = node(guid, child))
            return found;
    }
    return nullptr;
}

// Places the tile as often as asked, so that the stock shows uses.
inline void take(const QString& guid, int times)
{
    for (int i = 0; i < times; ++i)
        KNRessourceManager::instance()->tileCount()->take(tile(guid), nullptr);
}

inline void send(KNMessageManager::_Message code, const QVariant& value = QVariant())
{
    static QObject sender;
    KNMessageManager::instance()->sendMessage(code, &sender, value);
}

inline QVariant pointer(const void* p)
{
    return KNMessageManager::pointerValue(p);
}

// Every message heard while it lives, with pointer values read as tiles.
class BusRecord : public QObject
{
public:
    BusRecord()
    {
        connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                [this](KNMessageManager::_Message code, const QVariant& value) { messages << qMakePair(int(code), value); });
    }

    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& message : messages)
            out << message.first;
        return out;
    }

    // The tiles sent with MSG_SELECT_TILE, by guid ("null" for an empty hand).
    QStringList selections() const
    {
        QStringList out;
        for (const auto& message : messages) {
            if (message.first != KNMessageManager::MSG_SELECT_TILE)
                continue;
            auto* t = static_cast<KNTilePackageTile*>(KNMessageManager::pointerFromValue(message.second));
            out << (t ? t->guid() : QStringLiteral("null"));
        }
        return out;
    }

    QList<QPair<int, QVariant>> messages;
};

// Clicks a row of the tree, with the modifiers held.
inline void clickRow(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
}

// The row whose column 0 text (or thumbnail name) is the text, searched depth first.
inline QTreeWidgetItem* rowNamed(QTreeWidget* tree, const QString& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        QTreeWidgetItem* found = nullptr;
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
            if (child->text(0) == name)
                found = child;
        }
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

} // namespace TileListFixture
