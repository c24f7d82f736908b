/*
 * Checks how placed tiles are booked against limited stocks: a tile's own count, a plain chain
 * shared by two tiles, and component chains that several tiles draw on. A test fills the current
 * package with tiles and chains, lets KNTilePackageCount build its entries from them, then takes
 * and releases tiles and compares the remaining stock. A listener set up before each test records
 * the tiles named by every count message, so the tests also pin down which tiles are announced, in
 * what order and in how many messages. Tiles and chains have to be in the package before build()
 * is called.
 */
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackagechain.h"
#include "kntilepackagecount.h"
#include "kntilepackagetile.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QtTest>

using Tile = KNTilePackageTile;
using Chain = KNTilePackageChain;

namespace {

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// What available() gives for a tile with count -1; it stays at this value however many copies are
// taken.
const int kUnlimited = 99999999;

} // namespace

class TestTileCounts : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Every MSG_TILE_COUNTS_CHANGED, as the tiles it names.
    QList<QList<Tile*>> announced;
    // Refresh messages since init(). Unlike announced, no test clears it midway, so an expected 1
    // also says that the earlier steps sent none.
    int refreshes = 0;
    // Kept so that cleanup() can cut the connection: its receiver is the test object, which
    // outlives the single test.
    QMetaObject::Connection listener;

    // A tile of the current package, owned by it.
    Tile* addTile(const QString& guid, int count)
    {
        auto* tile = new Tile(currentPackage());
        tile->setParent(currentPackage());
        tile->setGuid(guid);
        tile->setCount(count);
        // The member is named through PackageUnderTest but declared in KNTilePackage, so the
        // pointer has the base's type and works on the current package, whatever its real class.
        // Inserting a guid twice would replace the first tile in the map, so each test uses
        // distinct ones.
        QMap<QString, Tile*> KNTilePackage::*tiles = &PackageUnderTest::tileMap;
        (currentPackage()->*tiles).insert(guid, tile);
        return tile;
    }

    // A chain of the current package, listed on both of its tiles.
    Chain* addChain(Tile* defining, Tile* chained, int value, int type = 1)
    {
        // Type 1, the default, makes a plain chain whose two tiles are placed as partners. With
        // type 2 the defining tile is a component and the chained tile is the one that needs it,
        // so the order of the arguments matters.
        auto* chain = new Chain(currentPackage(), defining, chained, value);
        chain->setType(type);
        chain->setDefiningTile(defining);
        QList<Chain*> KNTilePackage::*chains = &PackageUnderTest::chainList;
        (currentPackage()->*chains) << chain;
        defining->addChain(chain);
        chained->addChain(chain);
        return chain;
    }

    // The cast checks nothing at run time, so this is only for values of messages known to carry
    // tiles.
    static Tile* tileOf(const QVariant& value)
    {
        return static_cast<Tile*>(KNMessageManager::pointerFromValue(value));
    }

private Q_SLOTS:
    // Runs before each test function and each data row. The environment comes first, because the
    // message manager and the current package are asked for after it.
    void init()
    {
        env.emplace();
        announced.clear();
        refreshes = 0;
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message id, const QVariant& value) {
                               if (id == KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS)
                                   ++refreshes;
                               if (id != KNMessageManager::MSG_TILE_COUNTS_CHANGED)
                                   return;
                               QList<Tile*> tiles;
                               // A message carries either a list of tiles or a single tile. Both
                               // become one inner list, so {{tail}, {head}} stands for two
                               // messages and {{gate, tower}} for one that names two tiles.
                               if (value.userType() == QMetaType::QVariantList) {
                                   for (const QVariant& item : value.toList())
                                       tiles << tileOf(item);
                               } else {
                                   tiles << tileOf(value);
                               }
                               announced << tiles;
                           });
    }

    // The order matters: the listener goes first, so nothing sent during the reset is recorded,
    // and the package is reset while its environment still exists.
    void cleanup()
    {
        disconnect(listener);
        currentPackage()->reset();
        env.reset();
    }

    // Copies placed and given back, by the tile's count and the units one placement takes.
    void countsWithoutChains_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("takes");
        QTest::addColumn<int>("releases");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("used");
        QTest::newRow("unlimited") << -1 << 1 << 7 << 0 << kUnlimited << 7;
        QTest::newRow("two taken of five") << 5 << 1 << 2 << 0 << 3 << 2;
        QTest::newRow("one given back") << 5 << 1 << 2 << 1 << 4 << 1;
        // Each placement takes two units: 2 x 2 = 4 used, 5 - 4 = 1 left.
        QTest::newRow("two units a placement") << 5 << 2 << 2 << 0 << 1 << 4;
        // Without a chain nothing stops at zero: the third copy of two is still booked and the
        // rest becomes 2 - 3 = -1.
        QTest::newRow("past the stock") << 2 << 1 << 3 << 0 << -1 << 3;
    }

    void countsWithoutChains()
    {
        QFETCH(int, count);
        QFETCH(int, units);
        QFETCH(int, takes);
        QFETCH(int, releases);
        QFETCH(int, remaining);
        QFETCH(int, used);
        Tile* tile = addTile(QStringLiteral("road"), count);
        tile->setTileCountValue(units);
        KNTilePackageCount counts;
        counts.build();
        for (int i = 0; i < takes; ++i) {
            bool booked = false;
            // take() returns the partner tile of the chain it booked on. Without a chain that is
            // null even on success, so only the flag tells whether the placement was booked.
            QCOMPARE(counts.take(tile, nullptr, &booked), nullptr);
            QVERIFY(booked);
        }
        for (int i = 0; i < releases; ++i)
            counts.release(tile, nullptr);
        QCOMPARE(counts.entry(tile, false)->available(), remaining);
        QCOMPARE(counts.entry(tile, false)->used(false), used);
        // Each take and each release sends exactly one message when no chain is involved.
        QCOMPARE(announced.size(), takes + releases);
        QCOMPARE(announced.last(), QList<Tile*>{tile});
    }

    // Two tiles share a chain of value 3: each placement of either books on it, the fourth
    // finds no chain and is refused without touching any count.
    void plainChainSharesItsStock()
    {
        Tile* head = addTile(QStringLiteral("head"), 10);
        Tile* tail = addTile(QStringLiteral("tail"), 10);
        Chain* chain = addChain(head, tail, 3);
        KNTilePackageCount counts;
        counts.build();
        KNTilePackageCountEntry* heads = counts.entry(head, false);
        QCOMPARE(heads->currentChain(), chain);

        // With no partner given, the entry finds the chain itself and returns the tile at its
        // other end, from whichever side it is asked.
        QCOMPARE(counts.take(head, nullptr), tail);
        QCOMPARE(counts.take(tail, nullptr), head);
        QCOMPARE(counts.take(head, tail), tail);
        QCOMPARE(counts.chainUsed(chain), 3);
        QCOMPARE(counts.chainAvailable(chain), 0);
        // Placements on a chain are not added to the tile's own count. used(true) leaves them out
        // too, while used(false) includes them, which gives 10 - 3 = 7 available.
        QCOMPARE(heads->usedCount(), 0);
        QCOMPARE(heads->used(true), 0);
        QCOMPARE(heads->used(false), 3);
        QCOMPARE(heads->available(), 7);
        // The tile still has 7 left, but its only chain is full, so there is none to pick.
        QCOMPARE(heads->pickChain(), nullptr);

        announced.clear();
        // Starts as true, so the check passes only if the refusal really writes false.
        bool booked = true;
        QCOMPARE(counts.take(head, nullptr, &booked), nullptr);
        QVERIFY(!booked);
        QCOMPARE(counts.take(head, tail, &booked), nullptr);
        QVERIFY(!booked);
        QCOMPARE(counts.chainUsed(chain), 3);
        QVERIFY(announced.isEmpty());

        counts.release(tail, head);
        QCOMPARE(counts.chainUsed(chain), 2);
        // The released tile is announced first and its partner second, each in its own message.
        QCOMPARE(announced, (QList<QList<Tile*>>{{tail}, {head}}));
        QCOMPARE(heads->pickChain(), chain);
    }

    // An option tile books on its original tile, and the messages name the original.
    void optionTileBooksOnItsOriginal()
    {
        Tile* original = addTile(QStringLiteral("castle"), 4);
        // Made by hand instead of with addTile(), so the option tile is not in the package's tile
        // map and is reached only through its original.
        auto* option = new Tile(currentPackage());
        option->setParent(currentPackage());
        option->setOriginalTile(original);
        option->setCount(9);
        KNTilePackageCount counts;
        counts.build();
        counts.take(option, nullptr);
        // The original's count of 4 applies, not the option's 9: 4 - 1 = 3.
        QCOMPARE(counts.entry(original, false)->available(), 3);
        QCOMPARE(counts.entry(option, true), counts.entry(original, false));
        QCOMPARE(announced, QList<QList<Tile*>>{{original}});
        counts.release(option, nullptr);
        QCOMPARE(counts.entry(original, false)->available(), 4);
    }

    // A component's stock is shared by every tile that needs it; a tile that needs two
    // components has the smaller of what they have left, and never more than its own rest.
    void componentMinima()
    {
        Tile* wall = addTile(QStringLiteral("wall"), 3);
        Tile* tower = addTile(QStringLiteral("tower"), 2);
        Tile* gate = addTile(QStringLiteral("gate"), 10);
        Tile* keep = addTile(QStringLiteral("keep"), 1);
        Chain* gateWall = addChain(wall, gate, 3, 2);
        Chain* keepWall = addChain(wall, keep, 3, 2);
        Chain* gateTower = addChain(tower, gate, 2, 2);
        KNTilePackageCount counts;
        counts.build();
        // The gate has the smallest of its own 10, the wall's 3 and the tower's 2. The keep has
        // the smaller of its own 1 and the wall's 3.
        QCOMPARE(counts.entry(gate, false)->available(), 2);
        QCOMPARE(counts.entry(keep, false)->available(), 1);

        QCOMPARE(counts.take(gate, nullptr), nullptr);
        QCOMPARE(counts.chainUsed(gateWall), 1);
        // No keep was placed, yet its chain shows one used, because both wall chains draw on the
        // same stock of walls.
        QCOMPARE(counts.chainUsed(keepWall), 1);
        QCOMPARE(counts.chainUsed(gateTower), 1);
        // The component bookings name the users of the component and then the component; the
        // placed tile follows.
        QCOMPARE(announced, (QList<QList<Tile*>>{{gate, keep, wall}, {gate, tower}, {gate}}));
        // Walls are down to 2 and towers to 1, so the gate has 1; the keep is still held at 1 by
        // its own count.
        QCOMPARE(counts.entry(gate, false)->available(), 1);
        QCOMPARE(counts.entry(keep, false)->available(), 1);

        counts.take(gate, nullptr);
        // The last tower is gone, which stops the gate although one wall is left; that wall still
        // allows the keep.
        QCOMPARE(counts.entry(gate, false)->available(), 0);
        QCOMPARE(counts.entry(keep, false)->available(), 1);
        QCOMPARE(counts.chainAvailable(keepWall), 1);
        counts.take(keep, nullptr);
        QCOMPARE(counts.entry(keep, false)->available(), 0);
        QCOMPARE(counts.entry(gate, false)->available(), 0);
    }

    // A placement refused by its chain leaves the components' stock as it was.
    void refusedPlacementBooksNoComponent()
    {
        Tile* bridge = addTile(QStringLiteral("bridge"), 10);
        Tile* river = addTile(QStringLiteral("river"), 10);
        Tile* plank = addTile(QStringLiteral("plank"), 5);
        Chain* link = addChain(bridge, river, 1);
        // The plank is the component here, so it is the defining tile and the bridge is its user.
        Chain* planks = addChain(plank, bridge, 5, 2);
        KNTilePackageCount counts;
        counts.build();

        QCOMPARE(counts.take(bridge, nullptr), river);
        QCOMPARE(counts.chainUsed(planks), 1);
        QCOMPARE(counts.chainUsed(link), 1);

        // Both ways of asking are refused: letting take() look for a chain, and naming the partner
        // whose chain is full. The cast gives both list items the same type.
        for (Tile* partner : {static_cast<Tile*>(nullptr), river}) {
            announced.clear();
            bool booked = true;
            QCOMPARE(counts.take(bridge, partner, &booked), nullptr);
            QVERIFY(!booked);
            QCOMPARE(counts.chainUsed(planks), 1);
            QCOMPARE(counts.chainUsed(link), 1);
            QCOMPARE(counts.entry(plank, false)->available(), 4);
            QVERIFY(announced.isEmpty());
        }

        // Giving back what the chain does not hold is refused too.
        counts.release(bridge, river);
        // The first release brought the link and the planks back to 0. This one must not push
        // either below that.
        counts.release(bridge, river);
        QCOMPARE(counts.chainUsed(link), 0);
        QCOMPARE(counts.chainUsed(planks), 0);
        // The same refusal seen on the entry itself: the link holds nothing to give back, so
        // book() returns false and the planks stay untouched.
        QVERIFY(!counts.entry(bridge, false)->book(link, false, 1));
        QCOMPARE(counts.chainUsed(planks), 0);
    }

    // While a batch lives nothing is announced; the end of the outer batch names every tile
    // whose stock changed once, in the order first announced, a component's users included.
    // A stock cleared meanwhile forgets what it noted, and without a batch each change is a
    // message of its own again.
    void batchAnnouncesEachTileOnce()
    {
        Tile* wall = addTile(QStringLiteral("wall"), 30);
        Tile* gate = addTile(QStringLiteral("gate"), 30);
        Tile* head = addTile(QStringLiteral("head"), 30);
        Tile* tail = addTile(QStringLiteral("tail"), 30);
        Chain* component = addChain(wall, gate, 30, 2);
        Chain* plain = addChain(head, tail, 30);
        KNTilePackageCount counts;
        counts.build();
        {
            const KNTilePackageCount::Batch outer(&counts);
            {
                // The end of a nested batch must stay silent, which is why the check for no
                // messages stands between the two closing braces.
                const KNTilePackageCount::Batch inner(&counts);
                counts.take(gate, nullptr);
                counts.take(head, nullptr);
                counts.take(gate, nullptr);
                counts.release(head, tail);
                counts.entry(head, false)->setCurrentChain(plain);
            }
            QVERIFY(announced.isEmpty());
        }
        // One message for the whole batch. The gate's component booking names gate and wall first,
        // then the head and its partner follow. Head and tail are named although their chain ends
        // at 0 used, as it began.
        QCOMPARE(announced, (QList<QList<Tile*>>{{gate, wall, head, tail}}));
        QCOMPARE(counts.chainUsed(component), 2);
        QCOMPARE(counts.chainUsed(plain), 0);
        QCOMPARE(counts.entry(gate, false)->available(), 28);

        announced.clear();
        {
            const KNTilePackageCount::Batch batch(&counts);
            counts.take(head, nullptr);
            // With its notes forgotten, the batch ends without sending even an empty message.
            counts.clear();
        }
        QVERIFY(announced.isEmpty());
        // clear() dropped the entries, so they are built again before anything can be booked.
        counts.build();
        counts.take(head, nullptr);
        QCOMPARE(announced, (QList<QList<Tile*>>{{head}, {tail}}));
    }

    void initialAndCurrentChain()
    {
        Tile* hub = addTile(QStringLiteral("hub"), 20);
        Tile* a = addTile(QStringLiteral("a"), 20);
        Tile* b = addTile(QStringLiteral("b"), 20);
        Tile* c = addTile(QStringLiteral("c"), 20);
        addChain(hub, a, 2);
        Chain* second = addChain(hub, b, 5);
        Chain* third = addChain(hub, c, 5);
        KNTilePackageCount counts;
        counts.build();
        KNTilePackageCountEntry* entry = counts.entry(hub, false);
        // Of the values 2, 5 and 5, the first 5 is current at the start: a larger value goes
        // before an earlier chain, and between equals the earlier one stays.
        QCOMPARE(entry->currentChain(), second);

        announced.clear();
        // Null does not unset the current chain; the call changes nothing and sends nothing.
        entry->setCurrentChain(nullptr);
        QCOMPARE(entry->currentChain(), second);
        QVERIFY(announced.isEmpty());
        entry->setCurrentChain(third);
        QCOMPARE(entry->currentChain(), third);
        // Changing the current chain announces the partners of all the hub's chains, one message
        // each, and not the hub itself.
        QCOMPARE(announced, (QList<QList<Tile*>>{{a}, {b}, {c}}));
        // Second has room as well, so it is the current chain that decides the partner.
        QCOMPARE(counts.take(hub, nullptr), c);
    }

    void unknownTilesAndReset()
    {
        Tile* listed = addTile(QStringLiteral("listed"), 2);
        // Not in the package's tile map, so build() makes no entry for it. It is declared before
        // the counts and so outlives them.
        Tile stranger(currentPackage());
        stranger.setCount(3);
        KNTilePackageCount counts;
        counts.build();
        // An unknown tile still gets an entry to read from, showing its own count as available,
        // but take() and release() book and announce nothing for it.
        KNTilePackageCountEntry* fallback = counts.entry(&stranger, true);
        QCOMPARE(fallback->tile(), &stranger);
        QCOMPARE(fallback->available(), 3);
        QCOMPARE(fallback->used(false), 0);
        bool booked = true;
        QCOMPARE(counts.take(&stranger, nullptr, &booked), nullptr);
        QVERIFY(!booked);
        counts.release(&stranger, nullptr);
        QVERIFY(announced.isEmpty());

        // The fallback keeps nothing from one hand-out to the next.
        KNTilePackageChain chain(currentPackage(), &stranger, listed, 1);
        fallback->setCurrentChain(&chain);
        QCOMPARE(fallback->currentChain(), &chain);
        QCOMPARE(counts.entry(&stranger, true)->currentChain(), nullptr);

        counts.take(listed, nullptr);
        QCOMPARE(counts.entry(listed, false)->available(), 1);
        // reset() gives back what was booked and keeps the entries, with a single refresh message
        // for the views.
        counts.reset();
        QCOMPARE(refreshes, 1);
        QCOMPARE(counts.entry(listed, false)->available(), 2);
        counts.clear();
        // After clear() a listed tile is treated like an unknown one: there is still an entry that
        // stands for it, but no partner comes from take().
        QCOMPARE(counts.entry(listed, false)->tile(), listed);
        QCOMPARE(counts.take(listed, nullptr), nullptr);
    }
};

// The test class with its Q_OBJECT is defined in this source, so the generated moc code is
// included at the end, where the class is complete.
QTEST_MAIN(TestTileCounts)
#include "tst_tilecounts.moc"
