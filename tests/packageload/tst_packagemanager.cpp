/*
 * Runs the package scan and the package loader against a small data tree on disk. Before each test
 * init makes a fresh environment, and most tests then fill it with buildTree, let InitPackages
 * scan it and query the manager. The loader test goes further and turns registered packages into
 * the current package, recording the messages sent on the way. The manager is shared by the whole
 * run, so cleanup empties it before the environment goes.
 */
#include "knlogdisplaydialog.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knpackageloader.h"
#include "knpackagemanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "packfixture.h"
#include "velmoratest.h"

#include <QLabel>
#include <QtTest>

using namespace PackFixture;

namespace {

// Keeps the order of the list and any repeats, so comparing the result checks order and duplicates
// as well as membership.
QStringList guidsOf(const QList<KNTilePackage*>& packages)
{
    QStringList guids;
    for (const KNTilePackage* package : packages)
        guids << package->information()->guid();
    return guids;
}

KNPackageManager* manager()
{
    return KNPackageManager::instance();
}

} // namespace

class TestPackageManager : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Filled by the listener that init connects. The pointer stays untyped and is only compared by
    // address with the current package.
    QList<QPair<KNMessageManager::_Message, void*>> messages;
    // The test object lives for the whole run while init connects anew for each test. Without the
    // disconnect in cleanup, the second test would record each message twice.
    QMetaObject::Connection listener;

    void addOnFolder(const QString& folder, const QString& guid, const QString& name, const QString& extra = QString())
    {
        // The three-argument form of arg() replaces all places in one pass, so a percent sign
        // inside a value is not taken for another place. An empty extra just leaves a blank line.
        // The parent is fixed to square_game, which makes it the package to ask for these add-ons.
        const QByteArray description = QStringLiteral("[package]\nguid=%1\nparent_guid=square_game\ngame_name=%2\n%3\n")
                                           .arg(guid, name, extra)
                                           .toUtf8();
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/packages/") + folder + "/description.ini",
                                                  description));
    }

    // Packs in the official and compressed folders, package folders and packs of the user,
    // with duplicates, a broken pack and files that are no packages.
    void buildTree()
    {
        const QString work = env->path("work");
        // The name carries data: the scan test expects the server name "[12_003]Castle", cut at
        // the first dot, and finds the package under the number 12, the part before the
        // underscore.
        QVERIFY(makePack("square_game", env->path("data/Packages_official/[12_003]Castle.second.pack"), work));
        // Shares its GUID with hex.pack below. The scan test expects the unofficial hex_game and
        // no mention of x.PACK in the log, so this upper-case suffix must not be picked up at all.
        QVERIFY(makePack("hex_game", env->path("data/Packages_official/x.PACK"), work));
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/Packages_official/notes.txt"), "not a package"));
        QVERIFY(makePack("hex_game", env->path("data/Packages_compressed/hex.pack"), work));
        QVERIFY(VelmoraTestEnvironment::writeFile(env->path("data/Packages_compressed/broken.pack"), "garbage"));
        // The compressed folder is scanned before this one, so hex.pack is registered first and
        // this copy is the one refused.
        QVERIFY(makePack("hex_game", env->path("data/packages/hex_again.pack"), work));
        // Two folders with one GUID: the one first by folder name wins, which the game name "Beta"
        // proves later.
        addOnFolder("a_dup", "dup_addon", "Beta");
        addOnFolder("b_dup", "dup_addon", "Other");
        // Names a parent like the other add-ons, yet this flag also makes it count as a main
        // package.
        addOnFolder("master", "master_addon", "Alpha", "ismasterslave=true");
        addOnFolder("report", "report_gen", "Reports", "package_type=report_generator");
        QVERIFY(copyPackage("square_addon", env->path("data/packages/square_addon")));
        QVERIFY(copyPackage("square_game", env->path("data/packages/square_game")));
        QVERIFY(copyPackage("broken_no_guid", env->path("data/packages/zz_broken")));
        // Only what the scan writes.
        KNLogManager::instance()->clear();
    }

private Q_SLOTS:
    void init()
    {
        // emplace() destroys any environment still held, builds a new one and returns a reference
        // to it, hence the chained call.
        env.emplace().useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
        messages.clear();
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message id, const QVariant& value) {
                               messages.append({id, KNMessageManager::pointerFromValue(value)});
                           });
    }

    void cleanup()
    {
        // Disconnecting first keeps messages sent during the teardown out of the list.
        disconnect(listener);
        manager()->clear();
        env.reset();
    }

    void scanRegistersEveryFolderInOrder()
    {
        buildTree();
        QVERIFY(manager()->InitPackages());

        QList<KNTilePackage*> all;
        manager()->games(all, false);
        // Official packs come first, then compressed ones, then the user's folder by entry name:
        // a_dup, master, report, square_addon. Refused entries leave no gap.
        QCOMPARE(guidsOf(all), QStringList({"square_game", "hex_game", "dup_addon", "master_addon", "report_gen",
                                            "square_addon"}));
        QList<KNTilePackage*> games;
        manager()->games(games, true);
        // dup_addon, report_gen and square_addon drop out. master_addon stays although it has a
        // parent.
        QCOMPARE(guidsOf(games), QStringList({"square_game", "hex_game", "master_addon"}));

        KNTilePackage* game = manager()->packageByGuid("square_game");
        QVERIFY(game);
        KNTilePackageInformation* block = game->information();
        QVERIFY(block->isPack());
        QVERIFY(block->isOfficial());
        QCOMPARE(block->serverPackageName(), QStringLiteral("[12_003]Castle"));
        QCOMPARE(block->packagePath(), env->path("data/Packages_official/[12_003]Castle.second.pack"));
        QCOMPARE(manager()->packageByNumber(12), game);
        QVERIFY(!manager()->packageByGuid("hex_game")->information()->isOfficial());
        // The lookup is case-sensitive, and an empty GUID finds nothing.
        QVERIFY(!manager()->packageByGuid("Square_Game"));
        QVERIFY(!manager()->packageByGuid(QString()));
        // Registered packages hold their header only.
        QVERIFY(game->tiles().isEmpty());
        QCOMPARE(manager()->packageByGuid("dup_addon")->information()->gameName(), QStringLiteral("Beta"));

        const QString log = env->mainLogText();
        QVERIFY(log.contains("Package \"broken.pack\" cannot be loaded. Ignoring."));
        QVERIFY(log.contains("Package \"zz_broken\" cannot be loaded. Ignoring."));
        QVERIFY(log.contains("Package \"hex_again.pack\", a package with the same GUID already exists. Ignoring."));
        QVERIFY(log.contains("Package \"b_dup\", a package with the same GUID already exists. Ignoring."));
        // A folder whose GUID is already held by a pack gets its own wording, unlike the two
        // duplicates above.
        QVERIFY(log.contains("Package \"square_game\" already exists as a package (.pack), ignoring."));
        QVERIFY(!log.contains("x.PACK"));

        // The log window counts the main packages.
        KNLogSummary summary;
        KNLogDisplayDialog dialog(nullptr, &summary);
        // The three are square_game, hex_game and master_addon, the same list as games() gives
        // with true.
        QCOMPARE(dialog.findChild<QLabel*>("packagesLabel")->text(), QStringLiteral("Packages : 3"));
    }

    // The board size a game gives new projects sits in one of its content files; a packed
    // game registers the same size as its folder.
    void packedGameKeepsItsProjectDefaults_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::newRow("folder") << false;
        QTest::newRow("pack") << true;
    }

    void packedGameKeepsItsProjectDefaults()
    {
        QFETCH(bool, packed);
        if (packed)
            QVERIFY(makePack("journey_sheet", env->path("data/packages/journey_sheet.pack"), env->path("work")));
        else
            QVERIFY(copyPackage("journey_sheet", env->path("data/packages/journey_sheet")));
        QVERIFY(manager()->InitPackages());
        KNTilePackage* game = manager()->packageByGuid("journey_sheet");
        QVERIFY(game);
        QCOMPARE(game->information()->isPack(), packed);
        // The size has to be known after the scan alone, although the tiles are not loaded, as the
        // last check shows.
        QCOMPARE(game->projectDefaults()->boardSize(), QSize(6, 4));
        // Still the header alone.
        QVERIFY(game->tiles().isEmpty());
    }

    void addOnsByTypeAndName_data()
    {
        QTest::addColumn<int>("typeFlags");
        QTest::addColumn<QStringList>("expected");
        // Sorted by game name and not by scan order: "Alpha", "Beta", "Square Add-on". With both
        // types asked for, "Reports" falls between the last two.
        QTest::newRow("tiles") << int(KNPackageManager::ADDON_GAME_DATA)
                               << QStringList({"master_addon", "dup_addon", "square_addon"});
        QTest::newRow("reports") << int(KNPackageManager::ADDON_REPORT_GENERATOR) << QStringList({"report_gen"});
        // 3 sets both type bits, so the two lists above are merged.
        QTest::newRow("both") << 3 << QStringList({"master_addon", "dup_addon", "report_gen", "square_addon"});
        QTest::newRow("none") << 0 << QStringList();
    }

    void addOnsByTypeAndName()
    {
        QFETCH(int, typeFlags);
        QFETCH(QStringList, expected);
        buildTree();
        manager()->InitPackages();

        KNTilePackage* game = manager()->packageByGuid("square_game");
        QList<KNTilePackage*> addOns;
        manager()->addOns(addOns, game, typeFlags);
        QCOMPARE(guidsOf(addOns), expected);

        QList<KNTilePackageInformation*> blocks;
        manager()->addOnInformations(blocks, game->information(), typeFlags);
        QCOMPARE(blocks.size(), addOns.size());
        // Compares pointers: both queries must lead to the same information objects in the same
        // order.
        for (int i = 0; i < blocks.size(); ++i)
            QCOMPARE(blocks.at(i), addOns.at(i)->information());

        // The list still holds the earlier result in the rows that found something, so this also
        // shows that a null game empties the output.
        manager()->addOns(addOns, nullptr, typeFlags);
        QVERIFY(addOns.isEmpty());
        manager()->addOnInformations(blocks, nullptr, typeFlags);
        QVERIFY(blocks.isEmpty());
    }

    void loaderBuildsTheCurrentPackage()
    {
        buildTree();
        manager()->InitPackages();
        KNRessourceManager* resources = KNRessourceManager::instance();
        KNPackageLoader loader;

        const KNTilePackage* previous = resources->tilePackage();
        QVERIFY(loader.clearPackage());
        // Fetched after the clearing, since clearPackage may either replace the object or empty
        // it; the check on previous below accepts both.
        KNTilePackage* current = resources->tilePackage();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first, KNMessageManager::MSG_PACKAGE_CLEARED);
        QCOMPARE(messages.first().second, static_cast<void*>(current));
        QVERIFY(current != previous || current->tiles().isEmpty());

        // A failed load must leave the current package without a GUID, not half filled.
        QVERIFY(!loader.loadMainPackage("not_installed", current));
        QVERIFY(current->information()->guid().isEmpty());

        QVERIFY(loader.loadMainPackage("square_game", current));
        // Unlike a registered package, the current one has its tiles.
        QVERIFY(current->tile("oak"));
        QVERIFY(current->information()->isPack());
        QCOMPARE(current->information()->guid(), QStringLiteral("square_game"));

        QVERIFY(!loader.addAddOn("not_installed", current));
        QVERIFY(loader.addAddOn("square_addon", current));
        // Adding the same add-on again succeeds but lists its GUID only once.
        QVERIFY(loader.addAddOn("square_addon", current));
        QCOMPARE(current->addOnGuids(), QStringList({"square_addon"}));
        QCOMPARE(current->information()->guid(), QStringLiteral("square_game"));
        QCOMPARE(current->defineValue("bonus").toString(), QStringLiteral("1"));
        QVERIFY(current->tile("oak"));

        // Drops the earlier messages, so the count of one below belongs to finishLoading alone.
        messages.clear();
        QVERIFY(loader.finishLoading());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first, KNMessageManager::MSG_PACKAGE_LOADED);
        QCOMPARE(messages.first().second, static_cast<void*>(current));

        // A rescan deletes the registered packages; the current package keeps its blocks.
        manager()->InitPackages();
        QCOMPARE(current->information()->guid(), QStringLiteral("square_game"));
        QCOMPARE(current->information()->gameName(), QStringLiteral("Square Game"));
        QCOMPARE(current->addOns(false).first()->gameName(), QStringLiteral("Square Add-on"));
        QCOMPARE(current->addOnText(), QStringLiteral("Square Game (x 2) & Square Add-on"));
        // Empties the shared current package, so that the next test does not start with this one.
        QVERIFY(loader.clearPackage());
    }

    void missingFoldersRegisterNothing()
    {
        QDir(env->path("data/packages")).removeRecursively();
        // A missing folder is no failure: the scan still returns true and registers nothing.
        QVERIFY(manager()->InitPackages());
        QList<KNTilePackage*> all;
        manager()->games(all, false);
        QVERIFY(all.isEmpty());
    }
};

// The dialog and its label are widgets, so the test needs the application object that this macro
// creates. The moc file comes last because it needs the full class declared above.
QTEST_MAIN(TestPackageManager)
#include "tst_packagemanager.moc"
