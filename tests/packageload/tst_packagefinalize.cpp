/*
 * Checks the last stage of loading a package: changed tile counts, cross-over packages, the tree,
 * chain completion and the preparation of pictures. A test puts packages on disk, loads them into
 * the one package held by the resource manager, empties the log, finalises, and then compares log
 * lines, nodes, tiles, chains and the tile stock. The resource manager, the package manager and
 * the main log are shared by the whole process, so they are reset around each test. Packages must
 * be on disk before the scan, and cross-overs and counts must be set before finalising.
 */
#include "knlogger.h"
#include "knlogmanager.h"
#include "knpackageloader.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagechain.h"
#include "kntilepackagecount.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackagetile.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"
#include "velmoratest.h"

#include <QDir>
#include <QtTest>

namespace {

KNTilePackage* currentPackage()
{
    return KNRessourceManager::instance()->tilePackage();
}

// Searches depth first and includes the start node itself, so a call on the root also finds the
// root. Gives null when no node has the guid.
KNTilePackageNode* findNode(KNTilePackageNode* from, const QString& guid)
{
    if (from->guid() == guid)
        return from;
    for (KNTilePackageNode* child : from->nodes()) {
        if (KNTilePackageNode* found = findNode(child, guid))
            return found;
    }
    return nullptr;
}

// Keeps the order of the list, so a comparison with a fixed list also checks how the tiles are
// sorted.
QStringList tileGuids(const QList<KNTilePackageTile*>& tiles)
{
    QStringList guids;
    for (const KNTilePackageTile* tile : tiles)
        guids << tile->guid();
    return guids;
}

QStringList nodeGuids(const QList<KNTilePackageNode*>& nodes)
{
    QStringList guids;
    for (const KNTilePackageNode* node : nodes)
        guids << node->guid();
    return guids;
}

// The chain's value from tile to other, -1 without such a chain.
int chainValue(KNTilePackageTile* tile, KNTilePackageTile* other)
{
    // A null tile is treated like a missing chain, so a tile that was never made shows up as a
    // wrong number and does not crash the test.
    const KNTilePackageChain* chain = tile ? tile->chainTo(other) : nullptr;
    return chain ? chain->value() : -1;
}

} // namespace

// The environment is optional so that it can be built anew for each test and taken down at a
// chosen moment in cleanup, not only when the class is destroyed.
class TestPackageFinalize : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set in init from the environment's main log. The lines are read through this path at each
    // call, so a check sees what was logged up to then.
    QString logPath;

    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    // True when the lines appear in the log in this order, other lines between them.
    bool logHoldsInOrder(const QStringList& expected) const
    {
        const QStringList lines = logLines();
        // The search resumes after the last match, so a line expected twice, such as the block
        // line "Load package from directory", needs two separate entries in the log. Whole lines
        // are compared, with their tabs.
        int at = 0;
        for (const QString& line : expected) {
            at = lines.indexOf(line, at);
            if (at < 0) {
                qWarning() << "missing in order:" << line;
                return false;
            }
            ++at;
        }
        return true;
    }

    // Empties the log; the next block line is printed again.
    static void clearLog()
    {
        // Called right before finalising, so that the lines checked afterwards come from that
        // stage and not from loading. Resetting the block matters because the expected lists begin
        // with a block line.
        KNLogManager::instance()->clear();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
    }

    // A package folder written by the test into the installed packages folder.
    QString writePackage(const QString& name, const QByteArray& description, const QByteArray& content)
    {
        // Returns the folder for loadFromDirectory, or an empty string when either file could not
        // be written.
        const QString folder = env->path(QStringLiteral("data/packages/") + name);
        if (!VelmoraTestEnvironment::writeFile(folder + "/description.ini", description)
            || !VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", content))
            return QString();
        return folder;
    }

    // Copies fixture packages into the installed packages folder.
    bool copyFixtures(const QStringList& names)
    {
        for (const QString& name : names) {
            const QDir source(VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/") + name));
            const QString target = env->path(QStringLiteral("data/packages/") + name);
            if (!QDir().mkpath(target))
                return false;
            // Only the files directly in the fixture folder are copied, not its sub-folders.
            // QFile::copy refuses to overwrite, so naming the same fixture twice in one test makes
            // this return false.
            for (const QString& file : source.entryList(QDir::Files)) {
                if (!QFile::copy(source.filePath(file), target + QLatin1Char('/') + file))
                    return false;
            }
        }
        return true;
    }

    // Registers every installed package, header only.
    static bool scanInstalled()
    {
        // Must run after the packages are on disk; the tests then ask for them by guid.
        return KNPackageManager::instance()->InitPackages();
    }

    static KNTilePackageInformation* installedBlock(const QString& guid)
    {
        // Null when no package of that guid was registered. The block belongs to the registered
        // package, so callers must not delete it.
        KNTilePackage* package = KNPackageManager::instance()->packageByGuid(guid);
        return package ? package->information() : nullptr;
    }

    // Empties the project's package and its tile stock, as a project load does first.
    static KNTilePackage* clearedPackage()
    {
        // The stock goes first because its entries refer to tiles and chains of the package that
        // is about to be emptied.
        KNRessourceManager::instance()->tileCount()->clear();
        KNRessourceManager::instance()->resetPackage();
        // Asked for again after the reset, so the caller does not depend on a pointer taken
        // earlier.
        return currentPackage();
    }

    // Finalises the project's package and rebuilds the tile stock from it.
    static bool finishLoading()
    {
        // The result is kept while the stock is rebuilt, so the stock matches the package after a
        // failure too, when the package has been emptied.
        const bool finalized = currentPackage()->finalize();
        KNRessourceManager::instance()->tileCount()->build();
        return finalized;
    }

    // A failing QVERIFY leaves only this helper, not the test that called it, so it belongs at the
    // end of a test.
    static void verifyEmpty(KNTilePackage* package)
    {
        QVERIFY(package->tiles().isEmpty());
        QVERIFY(package->chains().isEmpty());
        QVERIFY(package->crossOvers().isEmpty());
        QVERIFY(package->rootNode()->nodes().isEmpty());
        QVERIFY(package->rootNode()->tiles().isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        // The environment must exist before the log and the managers are touched, since it
        // supplies the log's path and the data folder used by the test.
        logPath = env.emplace().useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
        clearedPackage();
    }

    void cleanup()
    {
        clearedPackage();
        // The package and the registered packages are let go before the environment is removed,
        // while the folders they were read from still exist.
        KNPackageManager::instance()->clear();
        env.reset();
    }

    // Runs the whole stage once on a game with an add-on and a cross-over, then checks each result
    // in turn: log, counts, tree, cross-over, chains, stock and pictures.
    void finalizesGameWithAddOnAndCrossOver()
    {
        QVERIFY(copyFixtures({"finalize_game", "finalize_addon", "xover_game", "xover_addon"}));
        QVERIFY(scanInstalled());
        // The order is fixed: the main package fills the emptied package, the add-on builds on it,
        // and the cross-over record is only linked later, when the package is finalised.
        KNTilePackage* package = clearedPackage();
        QVERIFY(KNPackageLoader().loadMainPackage("finalize_game", package));
        QVERIFY(KNPackageLoader().addAddOn("finalize_addon", package));

        KNXOverPackage record;
        record.setPreGuid("x7");
        // The short name becomes the prefix "{XOVER:x7}_" on guids taken from the cross-over,
        // which keeps them apart from the game's own.
        record.setGroupTiles(false);
        // With grouping off the cross-over keeps its own categories as nodes, and the list set
        // next decides which of them stay visible. Only "trees" is listed, so "rocks" must be
        // hidden.
        record.setAvailableCategories({"trees"});
        record.setCategoryColour(QColor(10, 20, 30));
        record.setPackage(installedBlock("xover_game"));
        record.setAddOnPackages({installedBlock("xover_addon")});
        QVERIFY(package->addXOver(record));

        // One value for each outcome: oak is raised from 5 to 7, pond stays at its own 2 and is
        // ignored, and path goes from unlimited to 0. That is why the log reports two modified
        // counts.
        KNValueStore counts;
        counts.insert("oak", 7);
        counts.insert("pond", 2);
        counts.insert("path", 0);
        package->setVariables(counts);
        clearLog();

        QVERIFY(finishLoading());

        // The order shows the stages: counts first, then cross-overs, then the tree, chains and
        // pictures. Counts have to come before chains because the remainder to be chained depends
        // on them.
        QVERIFY(logHoldsInOrder({
            "In block [GLOBAL] -  location : Load package from directory",
            "\tInformation : Finalizing package.",
            "\tInformation : Modifying tile count.",
            "\tWarning : \t\t* New value for pond is equal or smaller than the original. Ignored.",
            "\tInformation : \t* 2 tile(s) count modified.",
            "\tInformation : Linking XOver packages.",
            "\tInformation : Package ready.",
            "\tInformation : Linking tiles and tree.",
            "In block [GLOBAL] -  location : Check chains integrity",
            "\tInformation : Virtual chain created on tile \"lily\" with value 1",
            "\tInformation : Virtual chain created on tile \"oak\" with value 3",
            "\tWarning : Tile \"rune\" : no back tile \"{VLM}back_cards_level_0\", no virtual chain created.",
            "\tInformation : Virtual chain created on tile \"{XOVER:x7}_boulder\" with value 2",
            "\tInformation : 10 chain(s) checked on 32 tile(s)",
            "In block [GLOBAL] -  location : Load package from directory",
            "\tInformation : Precaching.",
            "In block [GLOBAL] -  location : Precache (tiles)",
            "\tInformation : Maximum tile count = 7",
            "\tInformation : Tile size = 50 x 50",
        }));
        // The filter matches part of a line, so a line with "Error" anywhere in it fails the test.
        QVERIFY(logLines().filter("Error").isEmpty());

        // Project counts: a raised count keeps the old one, an unlimited tile takes any count.
        QCOMPARE(package->tile("oak")->count(), 7);
        // The count from before the change is kept under the guid with "[ORI]" in front.
        QCOMPARE(package->variables()->value("[ORI]oak").toInt(), 5);
        QCOMPARE(package->tile("pond")->count(), 2);
        // The ignored value leaves no "[ORI]" entry, so such an entry marks a tile whose count
        // really changed.
        QVERIFY(!package->variables()->contains("[ORI]pond"));
        QCOMPARE(package->tile("path")->count(), 0);
        // The old value -1 means unlimited, which is why 0 is accepted here although it looks like
        // a smaller count.
        QCOMPARE(package->variables()->value("[ORI]path").toInt(), -1);

        // Tree: own nodes, tiles without category under the root, the cross-over's node.
        KNTilePackageNode* root = package->rootNode();
        const QString prefix = QStringLiteral("{XOVER:x7}_");
        QCOMPARE(nodeGuids(root->nodes()), QStringList({prefix, "forest", "water"}));
        QCOMPARE(tileGuids(findNode(root, "forest")->tiles()), QStringList({"oak", "path"}));
        QCOMPARE(tileGuids(findNode(root, "water")->tiles()), QStringList({"lily", "pond", "reed"}));
        // Only membership is checked, because the root holds generated tiles beside the package's
        // own uncategorised ones.
        QVERIFY(tileGuids(root->tiles()).contains("stone"));
        QVERIFY(tileGuids(root->tiles()).contains("{VLM}back_cards_level_1"));

        // Cross-over: prefixed guids, categories and nodes; other categories hidden.
        KNTilePackageNode* crossOver = findNode(root, prefix);
        // Kind 2 is the value the node of a cross-over carries.
        QCOMPARE(crossOver->kind(), 2);
        QCOMPARE(crossOver->name(), QStringLiteral("Cross Game"));
        QCOMPARE(crossOver->colour(), QColor(10, 20, 30));
        QVERIFY(crossOver->isVisible());
        QCOMPARE(nodeGuids(crossOver->nodes()), QStringList({prefix + "rocks", prefix + "trees"}));
        // A category that is not offered keeps its node and tiles and is only hidden, so guids
        // that refer to them can still be resolved.
        QVERIFY(!findNode(root, prefix + "rocks")->isVisible());
        KNTilePackageNode* trees = findNode(root, prefix + "trees");
        QVERIFY(trees->isVisible());
        QCOMPARE(tileGuids(trees->tiles()), QStringList({prefix + "forest_1", prefix + "moss"}));
        QCOMPARE(tileGuids(findNode(root, prefix + "rocks")->tiles()), QStringList({prefix + "boulder", prefix + "pebble"}));
        KNTilePackageTile* forest = package->tile(prefix + "forest_1");
        QCOMPARE(forest->category(), prefix + "trees");
        QVERIFY(forest->isUsable() && forest->displayable());
        // Boulder and pebble are in the hidden category. Loose has no category and is filed under
        // the prefix itself; with grouping off it is hidden as well.
        for (const QString& guid : {"boulder", "pebble", "loose"}) {
            KNTilePackageTile* hidden = package->tile(prefix + guid);
            QVERIFY2(hidden && !hidden->isUsable() && !hidden->displayable(), qPrintable(guid));
        }
        QCOMPARE(package->tile(prefix + "loose")->category(), prefix);
        // The generated back tiles of the cross-over stay usable although they belong to none of
        // the offered categories.
        KNTilePackageTile* crossOverBack = package->tile(prefix + "{VLM}back_cards_level_2");
        QVERIFY(crossOverBack && crossOverBack->isUsable());
        // Without the prefix the tile must not exist, or it could clash with a tile of the game.
        QVERIFY(!package->tile("forest_1"));
        QCOMPARE(package->layerName(3)->name(), QStringLiteral("Reactivated because the XOver"));
        QVERIFY(package->layerName(3)->isUsed());

        // Chains: the loaded ones, the cross-over's, and virtual ones to the back tile.
        KNTilePackageTile* back = package->tile("{VLM}back_cards_level_1");
        // The back tile's count is the sum of the three virtual chains checked next: 3 + 1 + 2 =
        // 6.
        QCOMPARE(back->count(), 6);
        QCOMPARE(chainValue(package->tile("oak"), back), 3);
        QCOMPARE(chainValue(package->tile("lily"), back), 1);
        QCOMPARE(chainValue(package->tile(prefix + "boulder"), back), 2);
        // Oak's three chains of 3, 2 and 1 come to 6, one less than its count of 7, and
        // unchainedCount is 0: the tile that starts the chain accounts for the one left.
        QCOMPARE(chainValue(package->tile("oak"), package->tile("pond")), 2);
        QCOMPARE(chainValue(package->tile("oak"), package->tile("lily")), 1);
        // The cross-over's own chain joins the list; its hidden end drops it from the tile.
        bool crossOverChain = false;
        // The search goes through the package's list because the chain can no longer be found from
        // the boulder tile. Both ends and the value have to match.
        for (const KNTilePackageChain* chain : package->chains())
            crossOverChain |= chain->tile() == package->tile(prefix + "boulder")
                && chain->chainedTile() == package->tile(prefix + "pebble") && chain->value() == 1;
        QVERIFY(crossOverChain);
        QCOMPARE(package->tile("oak")->unchainedCount(), 0);
        // Rune's remainder has no back tile to go to on level 0, so it keeps the one chain it was
        // loaded with.
        QCOMPARE(package->tile("rune")->chains().size(), 1);
        QVERIFY(!package->tile("{VLM}back_cards_level_0"));
        QCOMPARE(package->chains().size(), 8);
        // The rebuilt stock sees the virtual chain, the largest of oak's.
        KNTilePackageCountEntry* oakStock = KNRessourceManager::instance()->tileCount()->entry(package->tile("oak"), true);
        // Of oak's values 3, 2 and 1 the largest is the virtual one, so the stock must have been
        // built after finalising to know it.
        QCOMPARE(oakStock->currentChain(), package->tile("oak")->chainTo(back));

        // Per-pixel level 2: every tile there takes the per-pixel test unless it asked for none.
        QCOMPARE(package->tile("stone")->validationType(), int(KNTilePackageTile::VALIDATION_PER_PIXEL));
        QCOMPARE(package->tile("path")->validationType(), int(KNTilePackageTile::VALIDATION_PER_PIXEL));
        QCOMPARE(package->tile("marker")->validationType(), int(KNTilePackageTile::VALIDATION_NONE));
        // Oak keeps the board map test, which shows that the per-pixel setting reaches only the
        // tiles of its own level.
        QCOMPARE(package->tile("oak")->validationType(), int(KNTilePackageTile::VALIDATION_BOARD_MAP));

        // Every tile is prepared, the cross-over's too.
        for (KNTilePackageTile* tile : package->tiles())
            QVERIFY2(tile->finalized() && tile->pixmap(KNTilePackageTile::ANGLE_0), qPrintable(tile->guid()));
    }

    // The counterpart to keeping categories: with grouping on, the cross-over's tiles are placed
    // directly under its node and its categories are left empty and hidden.
    void crossOverGroupsTiles()
    {
        QVERIFY(copyFixtures({"finalize_game", "xover_game"}));
        QVERIFY(scanInstalled());
        KNTilePackage* package = clearedPackage();
        QVERIFY(KNPackageLoader().loadMainPackage("finalize_game", package));
        KNXOverPackage record;
        record.setPreGuid("g");
        record.setPackage(installedBlock("xover_game"));
        // Grouping is never set in this test, so the line confirms that it is the default on which
        // the rest relies.
        QVERIFY(record.groupTiles());
        QVERIFY(package->addXOver(record));

        QVERIFY(finishLoading());

        const QString prefix = QStringLiteral("{XOVER:g}_");
        KNTilePackageNode* crossOver = findNode(package->rootNode(), prefix);
        QVERIFY(crossOver && crossOver->isVisible());
        // The generated tiles are gathered under the same node as the cross-over's own ones.
        QCOMPARE(tileGuids(crossOver->tiles()).filter("{VLM}").size(), 9);
        // These include the tiles that are hidden when categories are kept; grouped, they are all
        // usable and displayable.
        for (const QString& guid : {"forest_1", "boulder", "pebble", "loose"}) {
            KNTilePackageTile* tile = package->tile(prefix + guid);
            QVERIFY2(tile && tile->category() == prefix, qPrintable(guid));
            QVERIFY(tile->isUsable() && tile->displayable());
            QVERIFY(crossOver->tiles().contains(tile));
        }
        for (const QString& guid : {"trees", "rocks"}) {
            KNTilePackageNode* node = findNode(crossOver, prefix + guid);
            QVERIFY2(node && !node->isVisible() && node->tiles().isEmpty(), qPrintable(guid));
        }
    }

    void crossOverOfMissingGame()
    {
        QVERIFY(copyFixtures({"finalize_game", "xover_addon"}));
        QVERIFY(scanInstalled());
        KNTilePackage* package = clearedPackage();
        QVERIFY(KNPackageLoader().loadMainPackage("finalize_game", package));
        // An information block without a package behind it, holding a guid that was never
        // registered, stands for a game that is not installed.
        KNTilePackageInformation missing(nullptr);
        missing.setGuid("not_installed");
        KNXOverPackage record;
        record.setPreGuid("m");
        record.setPackage(&missing);
        record.setAddOnPackages({installedBlock("xover_addon")});
        QVERIFY(package->addXOver(record));
        clearLog();

        // A cross-over that cannot be built is logged as an error but does not fail the package
        // that uses it.
        QVERIFY(finishLoading());

        QVERIFY(logHoldsInOrder({"In block [GLOBAL] -  location : Linking Cross-Over packages.",
                                 "\tError : Error when creating Cross-Over package.",
                                 "\tInformation : Linking tiles and tree."}));
        // The two messages differ: creating the cross-over failed, so linking it must not be
        // reported as a second error.
        QVERIFY(!logLines().contains("\tError : Error when linking Cross-Over package."));
        KNTilePackageNode* crossOver = findNode(package->rootNode(), "{XOVER:m}_");
        // The node is still made, with no name and no content, and the add-on adds nothing even
        // though it is installed.
        QVERIFY(crossOver);
        QVERIFY(crossOver->name().isEmpty());
        QVERIFY(crossOver->nodes().isEmpty() && crossOver->tiles().isEmpty());
        QVERIFY(!package->tile("{XOVER:m}_moss"));
    }

    void failureEmptiesPackage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        // Each content can be read without error, and its fault appears only when the package is
        // finalised. Here the tile names a category for which there is no node.
        QTest::newRow("unknown category")
            << QByteArray("[Node]\nguid=known\nname=Known\n\n"
                          "[Tile]\nguid=lost\ncategory=nowhere\ntile_size=1,1\n")
            << QStringList({"In block [GLOBAL] -  location : Link tiles with tree",
                            "\tError : Invalid tree node : \"nowhere\".",
                            "In block [GLOBAL] -  location : Load package from directory",
                            "\tError : Error when linkng tile and tree."});
        // The chains of few add up to 2 + 1 = 3, more than its count of 2, so no remainder is left
        // that a virtual chain could take.
        QTest::newRow("negative chain total")
            << QByteArray("[Tile]\nguid=few\nlevel=1\ncount=2\ntile_size=1,1\n\n"
                          "[Tile]\nguid=many\nlevel=1\ncount=9\ntile_size=1,1\n\n"
                          "[Tile]\nguid=more\nlevel=1\ncount=9\ntile_size=1,1\n\n"
                          "[Chain]\ntile_guid=few\nchained_tiles_guid=many,more\nvalues=2,1\n")
            << QStringList({"In block [GLOBAL] -  location : Check chains integrity",
                            "\tError : Tile \"few\" : the chain total is negative!",
                            "\tInformation : Tile count = 2, chain count = 3",
                            "In block [GLOBAL] -  location : Load package from directory",
                            "\tError : Error when checking chains."});
        // 64 elements of 400 pixels make 25600 per side, already above the limit of 16384 that the
        // log names.
        QTest::newRow("picture too large")
            << QByteArray("[config]\ngrid_element_size=400,400\n\n[Tile]\nguid=huge\ntile_size=64,64\n")
            << QStringList({"In block [GLOBAL] -  location : Precache (tiles)",
                            "\tError : Tile \"huge\" : precache failed!",
                            "In block [GLOBAL] -  location : Load package from directory",
                            "\tError : Error when precaching."});
        // The tiles are prepared together, but the log reads tile after tile and stops at
        // the first failure.
        QTest::newRow("picture too large among others")
            << QByteArray("[config]\ngrid_element_size=400,400\n\n[Tile]\nguid=alpha\ntile_size=1,1\n\n"
                          "[Tile]\nguid=huge\ntile_size=64,64\n\n[Tile]\nguid=omega\ntile_size=1,1\n")
            << QStringList({"In block [GLOBAL] -  location : Precache (tiles)",
                            "\tWarning : [W0013] Tile (GUID = alpha), finalize : BITMAP was NULL, replaced by a "
                            "transparent one! - ",
                            "\tWarning : [W0013] Tile (GUID = huge), finalize : BITMAP was NULL, replaced by a "
                            "transparent one! - ",
                            "\tError : Picture of tile huge is too large (76800 x 76800 pixels, at most 16384 per "
                            "side and 67108864 in all).",
                            "\tError : Tile \"huge\" : precache failed!",
                            "In block [GLOBAL] -  location : Load package from directory",
                            "\tError : Error when precaching."});
    }

    void failureEmptiesPackage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        const QString folder = writePackage("broken", "[package]\nguid=broken\n", content);
        KNTilePackage* package = clearedPackage();
        QVERIFY(package->loadFromDirectory(folder, 0, nullptr));
        // Shows that there was content before, so the emptiness checked at the end is the result
        // of the failure.
        QVERIFY(!package->tiles().isEmpty());
        clearLog();

        QVERIFY(!finishLoading());

        QVERIFY(logHoldsInOrder(lines));
        // The maximum count is logged only after the pictures are prepared, so its absence shows
        // that the work stopped before that point.
        QVERIFY(!logLines().filter("Maximum tile count").size());
        // Tiles after the one that failed are left alone.
        QVERIFY(!logLines().filter("omega").size());
        verifyEmpty(package);
    }

    // A remainder with no back tile to take it stays unchained, and no back tile is invented.
    void noBackTileMakesNoChain_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("flags");
        QTest::newRow("level 0") << 0 << 0;
        // Level 1 has a back tile as part of the generated content, and these levels lie outside
        // the range that gets one. The last row takes level 1 but loads without generated content,
        // with the same outcome.
        QTest::newRow("level 10") << 10 << 0;
        QTest::newRow("level 12") << 12 << 0;
        QTest::newRow("no generated content") << 1 << int(KNTilePackage::LOAD_SKIP_GENERATED);
    }

    void noBackTileMakesNoChain()
    {
        QFETCH(int, level);
        QFETCH(int, flags);
        // Lone has count 3 and a chain of 1, so something is left to chain even after the tile
        // itself is counted. QString::arg replaces each %1, which puts both tiles on the same
        // level, as a chain requires.
        const QByteArray content = QStringLiteral("[Tile]\nguid=lone\nlevel=%1\ncount=3\ntile_size=1,1\n\n"
                                                  "[Tile]\nguid=mate\nlevel=%1\ncount=1\ntile_size=1,1\n\n"
                                                  "[Chain]\ntile_guid=lone\nchained_tiles_guid=mate\nvalues=1\n")
                                       .arg(level)
                                       .toUtf8();
        const QString folder = writePackage("levels", "[package]\nguid=levels\n", content);
        KNTilePackage* package = clearedPackage();
        QVERIFY(package->loadFromDirectory(folder, flags, nullptr));
        // Counted after loading and before finalising, so it includes generated tiles and shows
        // whether finalising adds one.
        const int tiles = package->tiles().size();
        clearLog();

        QVERIFY(finishLoading());

        const QString back = QStringLiteral("{VLM}back_cards_level_%1").arg(level);
        QVERIFY(logLines().contains(QStringLiteral("\tWarning : Tile \"lone\" : no back tile \"%1\", no virtual chain created.").arg(back)));
        QVERIFY(!logLines().filter("Virtual chain created").size());
        QVERIFY(!package->tile(back));
        QCOMPARE(package->tiles().size(), tiles);
        QCOMPARE(package->tile("lone")->chains().size(), 1);
        // The loaded chain to mate remains the only one, both on the tile and in the package.
        QCOMPARE(package->chains().size(), 1);
    }

    void maximumCountIgnoresUnlimitedTiles()
    {
        const QString folder = writePackage("unlimited", "[package]\nguid=unlimited\n",
                                            "[Tile]\nguid=endless\ncount=inf\ntile_size=1,1\n");
        KNTilePackage* package = clearedPackage();
        // Leaving out generated content makes endless the only tile, so the numbers in the log
        // depend on it alone.
        QVERIFY(package->loadFromDirectory(folder, KNTilePackage::LOAD_SKIP_GENERATED, nullptr));
        clearLog();

        QVERIFY(finishLoading());

        // An unlimited tile has no number to compare, so the maximum stays at 0 and does not
        // become negative.
        QVERIFY(logLines().contains("\tInformation : Maximum tile count = 0"));
        QVERIFY(logLines().contains("\tInformation : 0 chain(s) checked on 1 tile(s)"));
        QVERIFY(logLines().contains("\tInformation : \t* 0 tile(s) count modified."));
    }
};

// The pictures need a GUI application, which the macro sets up before the tests run.
QTEST_MAIN(TestPackageFinalize)
#include "tst_packagefinalize.moc"
