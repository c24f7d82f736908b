/*
 * Loads tile packages from folders and compares both the resulting PackageUnderTest and the lines
 * written to the main log. A test takes a ready-made fixture folder or writes its own
 * description.ini and content files, calls loadFromDirectory or loadInstalled with flags that
 * choose the stages to run, then inspects fields and log. Before each test or data row, init makes
 * a new environment and log path, and cleanup drops them afterwards, so line counts refer to one
 * row. Slots ending in _data feed the slot of the same name. Many expected log lines quote a file
 * name and a line number, so moving a line in an inline package text means changing the expected
 * text too.
 */
#include "knhexagon.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "knutils.h"
#include "velmoratest.h"

#include "../package/packageundertest.h"

#include <QImageReader>
#include <QPixmap>
#include <QtTest>

namespace {

QString fixture(const QString& name)
{
    return VelmoraTestEnvironment::fixturePath(QStringLiteral("packages/") + name);
}

} // namespace

class TestPackageLoader : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by init for the current row; logLines and countLines read from this path, so they work
    // only after init has run.
    QString logPath;

    // The log lines without their time stamps.
    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    // Counts the lines that contain the text, not its occurrences: a line holding it twice counts
    // once. The match is a case-sensitive substring, so a message fragment or a bare code such as
    // [W0008] is enough.
    int countLines(const QString& text) const { return logLines().filter(text).size(); }

    // A package folder written by the test: description.ini and content files.
    QString writePackage(const QString& name, const QByteArray& description, const QList<QByteArray>& contents)
    {
        // The folder lies under the environment's own work directory, so two rows can reuse the
        // same package name. The name may hold a slash, as games/plain does, when a test cares
        // about the parent folder.
        const QString folder = env->path(QStringLiteral("work/") + name);
        // QVERIFY leaves the enclosing function with a plain return, which would not compile in a
        // method returning QString, hence the lambda. A failed write is recorded as a test failure
        // but does not stop this method, which still returns the folder.
        [&] { QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/description.ini", description)); }();
        for (int i = 0; i < contents.size(); ++i)
            [&] {
                // File numbers start at 1 while the list starts at 0: contents.at(0) becomes
                // content_1.ini, the name the expected log messages quote. An empty list writes
                // description.ini alone.
                QVERIFY(VelmoraTestEnvironment::writeFile(folder + QStringLiteral("/content_%1.ini").arg(i + 1),
                                                          contents.at(i)));
            }();
        return folder;
    }

    // States what a refused load must leave behind: no guid, no content, and the grid back at type
    // 1 with 50 x 50 elements. A failing check returns from this helper only, so the caller
    // carries on with its own checks.
    static void verifyEmpty(PackageUnderTest& package)
    {
        // Gives the default layer name to compare with, so the test does not have to spell that
        // name out.
        const PackageUnderTest fresh;
        QVERIFY(package.information()->guid().isEmpty());
        QVERIFY(package.palette.isEmpty());
        QVERIFY(package.defines.isEmpty());
        QVERIFY(package.tileMap.isEmpty());
        QVERIFY(package.nodes.isEmpty());
        QVERIFY(package.packagesCountMap()->isEmpty());
        QCOMPARE(package.gridType(), 1);
        QCOMPARE(package.gridElementSize(), QSize(50, 50));
        QCOMPARE(package.layerName(1)->name(), fresh.layerName(1)->name());
        // The flag must not stay raised after a failure, or the object would still count as being
        // inside the generated stage.
        QVERIFY(!package.loadingGeneratedContent);
    }

private Q_SLOTS:
    // QtTest calls this before every test function and again before each data row.
    void init()
    {
        // emplace destroys an environment still held and builds a new one in its place; the path
        // of its main log is kept for logLines.
        logPath = env.emplace().useMainLog();
        // The logger is reached through a singleton that outlives a single test, so its current
        // block is set to empty names before the test logs anything.
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
    }

    void cleanup()
    {
        // Dropped here rather than at the next init, so that nothing of a row's environment
        // outlives the row, the last one included.
        env.reset();
    }

    // Follows one complete load, with flags 0, through header, content and generated stage: first
    // the values read from the files, then the order of the log.
    void loadsSquareGame()
    {
        const QString folder = fixture("square_game");
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, 0, nullptr));

        KNTilePackageInformation* block = package.information();
        QCOMPARE(block->guid(), QStringLiteral("square_game"));
        QCOMPARE(block->gameName(), QStringLiteral("Square Game"));
        QCOMPARE(block->author(), QStringLiteral("Velmora tests"));
        QCOMPARE(block->version(), QStringLiteral("1.2"));
        QCOMPARE(block->maximumInstance(), 4);
        QCOMPARE(block->descriptionLanguage(), QStringLiteral("en"));
        QCOMPARE(block->descriptions().value("en"), QStringLiteral("A small square game"));
        QCOMPARE(block->descriptions().value("fr"), QStringLiteral("Un petit jeu carré"));
        QCOMPARE(block->wwwLinks().size(), 1);
        QCOMPARE(block->wwwLinks().first()->url(), QStringLiteral("https://example.org/square"));
        QVERIFY(!block->isAddOn());
        // The package path stays exactly as it was passed in, while the depot path on the next
        // line is its absolute form.
        QCOMPARE(block->packagePath(), folder);
        QCOMPARE(block->depotPath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(block->thumbnailPixmap() && !block->thumbnailPixmap()->isNull());
        QCOMPARE(package.rootNode()->name(), QStringLiteral("square_game"));

        QCOMPARE(package.gridType(), 1);
        QCOMPARE(package.gridElementSize(), QSize(64, 48));
        QCOMPARE(package.palette.value("red"), QColor(255, 0, 0));
        QCOMPARE(package.palette.value("sky"), QColor(0, 128, 255));
        QCOMPARE(package.palette.size(), 2);
        QCOMPARE(package.layerName(1)->name(), QStringLiteral("Ground"));
        QCOMPARE(package.layerName(2)->name(), QStringLiteral("Walls"));
        QCOMPARE(package.defines.value("size").toString(), QStringLiteral("3"));
        // A plain string in a QVariant would convert to a list of one item, so getting two items
        // shows that the define was stored as a list.
        QCOMPARE(package.defines.value("names").toStringList(), QStringList({"oak", "elm"}));
        QCOMPARE(package.packagesCountMap()->value("square_game"), 2);
        QCOMPARE(package.projectDefaults()->boardSize(), QSize(20, 12));
        QCOMPARE(package.projectDefaults()->templates().size(), 1);
        const KNTilePackageTemplate* projectTemplate = package.projectDefaults()->templates().first();
        QCOMPARE(projectTemplate->name(), QStringLiteral("Empty"));
        QCOMPARE(projectTemplate->file(), QStringLiteral("empty.knv"));
        QCOMPARE(projectTemplate->description(), QStringLiteral("An empty board"));
        QCOMPARE(projectTemplate->path(), QFileInfo(folder).absoluteFilePath() + "/");
        // The flag is raised only for the generated stage and has to be down again once the load
        // returns.
        QVERIFY(!package.loadingGeneratedContent);
        // The tile of the sources, then the nine back tiles of the generated stage.
        QCOMPARE(package.tileMap.size(), 10);
        QVERIFY(package.tileMap.contains("oak"));
        for (int level = 1; level <= 9; ++level)
            QVERIFY(package.tileMap.contains(QStringLiteral("{VLM}back_cards_level_%1").arg(level)));

        const QStringList lines = logLines();
        // absoluteFilePath keeps the last folder and absolutePath drops it: for
        // /x/packages/square_game they give /x/packages/square_game and /x/packages. The log names
        // the parent as directory and depot path and the full folder as the package being
        // converted, so the two calls below are not interchangeable.
        const QString absolute = QFileInfo(folder).absoluteFilePath();
        // A subsequence, not the whole log: other lines may stand between these. The counts of
        // bitmaps, tiles and nodes belong to the source files, before the generated stage adds its
        // back tiles.
        const QStringList expectedInOrder = {
            "In block [GLOBAL] -  location : Load package from directory",
            "\tInformation : directory : \"" + QFileInfo(folder).absolutePath() + "\"",
            "\tInformation : Depot path : \"" + QFileInfo(folder).absolutePath() + "\"",
            "\tInformation : Converting package : \"" + absolute + "\"",
            "\tInformation : Package conversion ok.",
            "\tInformation : Loading header ini file.",
            "\tInformation : Loading complete ini file.",
            "\tInformation : Package loaded",
            "\tInformation : Tiles and Bitmaps",
            "\t\t* 2 bitmap(s)",
            "\t\t* 1 tile(s)",
            "\t\t* 1 node(s)",
            "\t\t* 0 chain(s)",
            "\tInformation : Report editor : no",
            "\t\t* 0 Layouts",
            "\t\t* 0 Editors",
            "\t\t* 0 Models",
            "\t\t* 0 Databases",
            "\t\t* 0 Asset creator",
            "\tInformation : Template editor : no",
            "\t\t* 0 Template entries",
            "\t\t* 0 Template rules",
            "\t\t* 0 Template sections",
            "\tInformation : Auto-generated ini file.",
            "\tInformation : Converting",
            "\tInformation : Converting from multiples files.",
            "\tInformation : Load",
            "\tInformation : Finalize and check the compositions.",
            "\tInformation : Package ready.",
        };
        int at = 0;
        for (const QString& expected : expectedInOrder) {
            // The search starts after the previous match, so a line that turns up only earlier in
            // the log counts as missing. With a match at index 7, the next line has to be at 8 or
            // later.
            const int found = lines.indexOf(expected, at);
            QVERIFY2(found >= 0, qPrintable("missing in order: " + expected + "\n" + lines.join('\n')));
            at = found + 1;
        }
        // Both content stages log their statistics.
        QCOMPARE(lines.count("\tInformation : Package loaded"), 2);
        // Unlike the statistics, the closing line appears once for the whole load, after the
        // generated stage.
        QCOMPARE(lines.count("\tInformation : Package ready."), 1);
        QCOMPARE(lines.filter("Error :").size(), 0);
        // The game's only tile has no footprint.
        QCOMPARE(lines.filter("Warning :"), QStringList{"\tWarning : Tile \"oak\" (\"content_1.ini\", line 25) has no "
                                                        "footprint, neither tile_size nor tile_ln: it draws nothing."});
    }

    // Loads two packages one after the other into the same object, the second with
    // LOAD_KEEP_CONTENT.
    void loadsHexagonalGameAndAddOn()
    {
        PackageUnderTest game;
        QVERIFY(game.loadFromDirectory(fixture("hex_game"), 0, nullptr));
        QCOMPARE(game.gridType(), 2);
        KNHexagon hexagon;
        // The hexagon works out the element size from the cell size, so the expected value follows
        // KNHexagon's geometry instead of a number copied into the test.
        hexagon.setCellSize(32);
        QCOMPARE(game.gridElementSize(), hexagon.size());
        QCOMPARE(game.layerName(1)->name(), QStringLiteral("Sea"));

        // An add-on merged into its game keeps the game's grid and adds its own content.
        QVERIFY(game.loadFromDirectory(fixture("square_addon"), PackageUnderTest::LOAD_KEEP_CONTENT, nullptr));
        QVERIFY(game.information()->isAddOn());
        // The add-on names square_game as its parent, yet it is merged into hex_game here and the
        // load succeeds: loadFromDirectory does not refuse a parent that differs from the content
        // already held.
        QCOMPARE(game.information()->parentGuids(), QStringList({"square_game"}));
        QCOMPARE(game.gridType(), 2);
        QCOMPARE(game.layerName(1)->name(), QStringLiteral("Sea"));
        QCOMPARE(game.defines.value("bonus").toString(), QStringLiteral("1"));
        // The information block and the root node follow the package loaded last, while grid and
        // layer names stay those of the first one.
        QCOMPARE(game.rootNode()->name(), QStringLiteral("square_addon"));
    }

    void headerOnlyLoadReadsNoContent()
    {
        PackageUnderTest package;
        // LOAD_HEADER_ONLY stops before the content: guid and board size are available, while
        // palette, defines and report editor stay unset. The log then ends with its own wording
        // for a header-only load.
        QVERIFY(package.loadFromDirectory(fixture("square_game"), PackageUnderTest::LOAD_HEADER_ONLY, nullptr));
        QCOMPARE(package.information()->guid(), QStringLiteral("square_game"));
        QCOMPARE(package.projectDefaults()->boardSize(), QSize(20, 12));
        QVERIFY(package.palette.isEmpty());
        QVERIFY(package.defines.isEmpty());
        QVERIFY(!package.reportEditor());
        QVERIFY(logLines().contains("\tInformation : Package ready (header only)."));

        // Without the header nothing is read at all.
        PackageUnderTest bare;
        // The two flags together switch off both stages. The call still reports success, so a true
        // result alone does not prove that a guid was read.
        QVERIFY(bare.loadFromDirectory(fixture("square_game"),
                                       PackageUnderTest::LOAD_HEADER_ONLY | PackageUnderTest::LOAD_SKIP_HEADER, nullptr));
        QVERIFY(bare.information()->guid().isEmpty());
    }

    void loadsInstalledPackageThroughItsBlock()
    {
        // Declared before the package that uses its block, and so destroyed after it. The order
        // matters because both objects point at the same information block.
        PackageUnderTest installed;
        QVERIFY(installed.loadFromDirectory(fixture("square_game"), PackageUnderTest::LOAD_HEADER_ONLY, nullptr));
        PackageUnderTest package;
        QVERIFY(package.loadInstalled(&installed, 0));
        // This compares pointers, not contents: loadInstalled takes over the block of the
        // installed package instead of reading the header into a new one. The palette on the next
        // line shows that the content was read all the same.
        QCOMPARE(package.information(), installed.information());
        QCOMPARE(package.palette.size(), 2);
    }

    void reportGeneratorGetsReportEditor()
    {
        // No content files are written, so the report editor can only come from the package type
        // in the header, and a package made of description.ini alone loads successfully.
        const QString folder = writePackage("report", "[package]\nguid=report\npackage_type=REPORT_GENERATOR\n", {});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, 0, nullptr));
        QCOMPARE(package.information()->packageType(), 2);
        QVERIFY(package.reportEditor());
        QVERIFY(logLines().contains("\tInformation : Report editor : yes"));
    }

    // Both rows describe the same package and share one set of expectations. Group names, keys and
    // the grid type value differ in case; the name of the define, limit, and text values such as
    // Hills are spelled alike in both.
    void mixedCaseKeysLoadTheSame_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("lower case") << QByteArray("[package]\nguid=cased\nparent_guid=base\ngame_name=Cased\n")
                                    << QByteArray("[config]\ngrid_type=hex1\ngrid_element_size=40,40\n"
                                                  "[layers_name]\nlayer_3=Hills\n[defines]\nlimit=7\n"
                                                  "[packages_count]\nbase=3\n[default_project]\nwidth=9\nheight=8\n");
        QTest::newRow("mixed case") << QByteArray("[PACKAGE]\nGUID=cased\nParent_Guid=base\nGame_Name=Cased\n")
                                    << QByteArray("[Config]\nGrid_Type=HEX1\nGRID_ELEMENT_SIZE=40,40\n"
                                                  "[Layers_Name]\nLayer_3=Hills\n[DEFINES]\nlimit=7\n"
                                                  "[Packages_Count]\nbase=3\n[Default_Project]\nWIDTH=9\nHeight=8\n");
    }

    void mixedCaseKeysLoadTheSame()
    {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, content);
        // The row's tag serves as folder name, which gives each spelling a folder of its own.
        const QString folder = writePackage(QTest::currentDataTag(), description, {content});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, 0, nullptr));
        QCOMPARE(package.information()->guid(), QStringLiteral("cased"));
        QCOMPARE(package.information()->parentGuids(), QStringList({"base"}));
        QCOMPARE(package.information()->gameName(), QStringLiteral("Cased"));
        QCOMPARE(package.gridType(), 2);
        KNHexagon hexagon;
        // With a hexagonal grid, the element size 40,40 in the file ends up as the size of a
        // hexagon with cell size 40, not as 40 x 40.
        hexagon.setCellSize(40);
        QCOMPARE(package.gridElementSize(), hexagon.size());
        QCOMPARE(package.layerName(3)->name(), QStringLiteral("Hills"));
        QCOMPARE(package.defines.value("limit").toString(), QStringLiteral("7"));
        QCOMPARE(package.packagesCountMap()->value("base"), 3);
        QCOMPARE(package.projectDefaults()->boardSize(), QSize(9, 8));
        // A key that was not recognised could be passed over with a mere warning, so the log must
        // hold none.
        QCOMPARE(countLines("Warning :"), 0);
    }

    void brokenPackageIsReset_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("quote");

        const QString information = "In block [GLOBAL] -  location : Load Information Block";
        QTest::newRow("invalid guid") << "broken_guid" << information
                                      << "\tError : Invalid GUID \"bad guid\" - can contains ONLY letter or numbers."
                                      << "\tdescription.ini, ln 2: \"guid=bad guid\"";
        // A guid that is absent has no source line to show, so the quote is empty and the test
        // skips that comparison.
        QTest::newRow("missing guid") << "broken_no_guid" << information << "\tError : GUID is empty!" << QString();
        QTest::newRow("invalid parent guid")
            << "broken_parent_guid" << information
            << "\tError : Invalid parent GUID \"bad parent\" - can contains ONLY letter or numbers."
            << "\tdescription.ini, ln 3: \"parent_guid=base,bad parent\"";
        QTest::newRow("duplicate palette guid")
            << "broken_palette_duplicate" << "In block [PALETTE] -  location : content_1.ini, ln : 4"
            << "\tError : GUID (\"red\") is already used. The GUID MUST BE unique."
            << "\tcontent_1.ini, ln 6: \"<red>=250,0,0\"";
        QTest::newRow("invalid palette guid")
            << "broken_palette_guid" << "In block [PALETTE] -  location : content_1.ini, ln : 4"
            << "\tError : Invalid GUID \"dark red\" - can contains ONLY letter, numbers or special characters : "
               "'-', '_' or '.'."
            << "\tcontent_1.ini, ln 5: \"(dark red)=128,0,0\"";
        QTest::newRow("invalid define name")
            << "broken_define_name" << "In block [DEFINES] -  location : content_1.ini, ln : 1"
            << "\tError : Invalid GUID \"bad name\" - can contains ONLY letter, numbers or special characters : "
               "'-', '_' or '.'."
            << "\tcontent_1.ini, ln 3: \"bad name=2\"";
        const QString loop = "In block [INITLOOP] -  location : content_1.ini, ln : 4";
        QTest::newRow("iterator without step")
            << "broken_loop_iterator" << loop
            << "\tError : iterator : parameters list size is invalid, size must be 2 (start, step)"
            << "\tcontent_1.ini, ln 6: \"i=1\"";
        QTest::newRow("auto_dataset without dataset")
            << "broken_loop_dataset" << loop
            << "\tError : max_loop : set to auto_dataset, but no valid dataset is found."
            << "\tcontent_1.ini, ln 5: \"max_loop=auto_dataset\"";
        // 100000 passes are over the limit of a single loop, while loopReadsAreCappedInAll_data
        // uses 10000 and is accepted.
        QTest::newRow("max_loop past the cap") << "broken_max_loop" << loop << "\tError : [E0033] max_loop - Out of range."
                                               << "\tcontent_1.ini, ln 5: \"max_loop=100000\"";
        // The iterator starts at 0 and grows by 2000000000: the second pass still fits a 32-bit
        // int, but the third would need 4000000000, above the maximum of 2147483647.
        QTest::newRow("iterator leaving int") << "broken_loop_step" << loop << "\tError : [E0033] i - Out of range."
                                              << "\tcontent_1.ini, ln 6: \"i=0,2000000000\"";
    }

    void brokenPackageIsReset()
    {
        QFETCH(QString, folder);
        QFETCH(QString, block);
        QFETCH(QString, message);
        QFETCH(QString, quote);

        PackageUnderTest package;
        QVERIFY(!package.loadFromDirectory(fixture(folder), 0, nullptr));
        // Checked after the false result because part of the content may already have been read
        // when the error came up; none of it may remain.
        verifyEmpty(package);

        const QStringList lines = logLines();
        // indexOf on a string list compares whole lines, so block and message have to match to the
        // last character, leading tab included.
        const int blockAt = lines.indexOf(block);
        QVERIFY2(blockAt >= 0, qPrintable(lines.join('\n')));
        // Searching from the block line onwards ties the message to its block: the same text
        // logged earlier would not count.
        const int messageAt = lines.indexOf(message, blockAt);
        QVERIFY2(messageAt >= 0, qPrintable(lines.join('\n')));
        if (!quote.isEmpty())
            QCOMPARE(lines.value(messageAt + 1), quote);
        // A refused load closes with one of two summary errors, and the test accepts either, since
        // its rows cover both header and content faults.
        QVERIFY(lines.contains("\tError : Error preloading the package.")
                || lines.contains("\tError : [ERROR] There is at least one error loading the file. Package not loaded."));
    }

    // The flag decides whether the folder is created at all. When it is true the folder receives
    // content_1.ini only, so description.ini is absent in that row too.
    void folderErrors_data()
    {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<QString>("message");
        // Only the end of the message is given, because the path before it depends on the test
        // environment.
        QTest::newRow("missing folder") << false << "\"doesn't exists!";
        QTest::newRow("missing description") << true << "\tError : Base ini file \"description.ini\" not found!";
    }

    void folderErrors()
    {
        QFETCH(bool, withDescription);
        QFETCH(QString, message);
        QString folder = env->path("work/nothing");
        if (withDescription) {
            QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini", "[defines]\nx=1\n"));
        }
        PackageUnderTest package;
        QVERIFY(!package.loadFromDirectory(folder, 0, nullptr));
        QCOMPARE(countLines(message), 1);
    }

    // Puts many invalid entries into one package and expects the load to succeed, with each bad
    // value ignored or replaced by its default and most of them quoted in the log.
    void warningsKeepLoading()
    {
        const QString folder =
            writePackage("warnings", "[package]\nguid=warn\nismasterslave=maybe\ndescription=en,a,b\n",
                         {"[config]\ngrid_type=hex2\ngrid_element_size=19,40\n[layers_name]\nlayer_10=Sky\n"
                          "[palette]\n(blue)=0,0\n[packages_count]\nwarn=999999\nok=999998\n"
                          "[defines]\nd=1\n[defines]\nd=2\n"});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, 0, nullptr));
        QCOMPARE(package.gridType(), 1);
        // Only the width, 19, is below the minimum of 20, yet both sides go back to 50: the pair
        // is taken or refused as a whole.
        QCOMPARE(package.gridElementSize(), QSize(50, 50));
        QCOMPARE(package.layerName(10)->name(), PackageUnderTest().layerName(10)->name());
        QVERIFY(package.palette.isEmpty());
        // The two counts sit on either side of the limit: 999998 is kept, 999999 is dropped with a
        // warning and leaves no entry.
        QCOMPARE(package.packagesCountMap()->keys(), QStringList({"ok"}));
        // A repeated define draws a warning, but the later value replaces the earlier one.
        QCOMPARE(package.defines.value("d").toString(), QStringLiteral("2"));
        QVERIFY(!package.information()->isMasterSlave());
        QVERIFY(package.information()->descriptions().isEmpty());

        const QStringList lines = logLines();
        auto followedBy = [&](const QString& message, const QString& quote) {
            const int at = lines.indexOf(message);
            // value() gives an empty string past the end of the list, so a message on the last log
            // line makes this false instead of reading out of bounds.
            return at >= 0 && lines.value(at + 1) == quote;
        };
        QVERIFY(followedBy("\tWarning : [W0002] ismasterslave - Invalid Argument.",
                           "\tdescription.ini, ln 3: \"ismasterslave=maybe\""));
        QVERIFY(followedBy("\tWarning : [W0005] description - Parameters count mismatch.",
                           "\tdescription.ini, ln 4: \"description=en,a,b\""));
        QVERIFY(followedBy("\tWarning : grid_type is invalid, value is \"hex2, must be \"hex1\" or \"square\", "
                           "switching to default (\"square\") and ignoring!",
                           "\tcontent_1.ini, ln 2: \"grid_type=hex2\""));
        QVERIFY(followedBy("\tWarning : grid_element_size is invalid, switching to default (50 x 50) and ignoring!",
                           "\tcontent_1.ini, ln 3: \"grid_element_size=19,40\""));
        QVERIFY(followedBy("\tWarning : layers_name, value = \"10\") is invalid, must be between 1 and 9. Ignoring!",
                           "\tcontent_1.ini, ln 5: \"layer_10=Sky\""));
        // The two-item colour is reported as information, not as a warning, so it is looked up
        // without a quoted source line.
        QVERIFY(lines.contains("\tInformation : Invalid entry, values must be R,G,B. Ignoring."));
        QVERIFY(followedBy("\tWarning : [W0003] Chain : Values - Value out of range.",
                           "\tcontent_1.ini, ln 9: \"warn=999999\""));
        QVERIFY(followedBy("\tWarning : [W0008] d - Duplicate value.", "\tcontent_1.ini, ln 14: \"d=2\""));
    }

    // The pictures a load decodes ahead on other threads are those the files give, and the
    // load reports the same as if each reader opened its file: a picture past the size caps
    // and a file that is no picture are refused with their messages, a file named twice
    // serves both, and a header alone reads no picture.
    void picturesDecodedAheadAreTheFilesPictures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("refusal");
        // Two bitmaps share plain.png, so a picture decoded once must still be there for the
        // second reader.
        QTest::newRow("opaque and clear pictures, one file named twice")
            << QByteArray("[bitmap]\nguid=plain\nfilename=plain.png\n[bitmap]\nguid=again\nfilename=plain.png\n"
                          "[bitmap]\nguid=alpha\nfilename=alpha.png\n")
            << QStringList({"plain", "again", "alpha"}) << QString();
        // The valid picture comes first, yet no loaded name is expected: one refused picture
        // refuses the package as a whole.
        QTest::newRow("past the caps") << QByteArray("[bitmap]\nguid=plain\nfilename=plain.png\n"
                                                     "[bitmap]\nguid=huge\nfilename=huge.png\n")
                                       << QStringList() << "Picture \"<folder>/huge.png\" is too large (16385 x 1 pixels";
        QTest::newRow("not a picture") << QByteArray("[bitmap]\nguid=broken\nfilename=broken.png\n") << QStringList()
                                       << "[E0036] filename - Cannot load ressource.";
    }

    void picturesDecodedAheadAreTheFilesPictures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, loaded);
        QFETCH(QString, refusal);
        // The folder has to exist before the pictures are saved into it, and the pictures before
        // the first load.
        const QString folder = writePackage("ahead", "[package]\nguid=ahead\n", {content});
        QImage plain(23, 11, QImage::Format_RGB32);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                plain.setPixel(x, y, qRgb(x * 11, y * 23, (x * y) % 256));
        QVERIFY(plain.save(folder + "/plain.png"));
        QImage alpha(7, 5, QImage::Format_ARGB32);
        alpha.fill(qRgba(10, 200, 30, 90));
        QVERIFY(alpha.save(folder + "/alpha.png"));
        // One pixel beyond the permitted side, which gives the 16385 x 1 of the expected message.
        // A height of 1 keeps the picture small in memory although its width is refused.
        QImage huge(KNUtils::maximumPictureSide + 1, 1, QImage::Format_RGB32);
        huge.fill(Qt::red);
        QVERIFY(huge.save(folder + "/huge.png"));
        // The data begins with the PNG signature and goes on with plain text, so it looks like a
        // PNG at first and fails only when it is decoded.
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/broken.png", "\x89PNG\r\n\x1a\nnot a picture"));

        PackageUnderTest header;
        QVERIFY(header.loadFromDirectory(folder, PackageUnderTest::LOAD_HEADER_ONLY, nullptr));
        QVERIFY(!header.bitmapMap.contains("plain"));

        PackageUnderTest package;
        // A row without a refusal text expects success, and a row with one expects the load to
        // fail.
        QCOMPARE(package.loadFromDirectory(folder, 0, nullptr), refusal.isEmpty());
        for (const QString& name : loaded) {
            const KNTilePackageBitmap* bitmap = package.bitmapMap.value(name);
            QVERIFY2(bitmap && bitmap->pixmap(), qPrintable(name));
            const QString file = folder + (name == QLatin1String("alpha") ? "/alpha.png" : "/plain.png");
            // The expected picture takes the same way through QPixmap, because that conversion may
            // change the pixel format. Comparing with the image straight from the reader could
            // fail on format alone.
            const QImage expected = QPixmap::fromImage(QImageReader(file).read()).toImage();
            const QImage made = bitmap->pixmap()->toImage();
            QCOMPARE(made.format(), expected.format());
            QVERIFY2(pixelsOf(made) == pixelsOf(expected), qPrintable(name));
        }
        if (!refusal.isEmpty()) {
            // The rows are built without knowing the folder, so the placeholder is filled in here.
            refusal.replace("<folder>", folder);
            // Exactly one line: decoding ahead and the later read of the same file must not both
            // report the refusal.
            QVERIFY2(countLines(refusal) == 1, qPrintable(logLines().join('\n')));
        }
    }

    // Both limits are inclusive: 20 and 1024 are kept, 19 and 100000 are not. One bad side, or a
    // missing second item, brings the default 50 x 50 for both.
    void gridElementSizeBounds_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest") << QByteArray("20,20") << QSize(20, 20);
        QTest::newRow("largest") << QByteArray("1024,1024") << QSize(1024, 1024);
        QTest::newRow("too small") << QByteArray("19,40") << QSize(50, 50);
        QTest::newRow("too large") << QByteArray("64,100000") << QSize(50, 50);
        QTest::newRow("single item") << QByteArray("64") << QSize(50, 50);
    }

    void gridElementSizeBounds()
    {
        QFETCH(QByteArray, value);
        QFETCH(QSize, size);
        const QString folder = writePackage("grid", "[package]\nguid=grid\n", {"[config]\ngrid_element_size=" + value + "\n"});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, 0, nullptr));
        QCOMPARE(package.gridElementSize(), size);
    }

    void loopsAndConditions_data()
    {
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<QStringList>("defines");

        // A define read again logs a duplicate warning, which counts the reads.
        QTest::newRow("max_loop 3 reads each group three times")
            << QList<QByteArray>{"[loop]\nmax_loop=3\ni=1,2\n[defines]\na=1\n[defines]\nb=1\n[end_loop]\n[defines]\nc=1\n"}
            << 4 << QStringList({"a", "b", "c"});
        // Ten passes read the define ten times; the first read is no duplicate, which leaves 9.
        QTest::newRow("a loop without max_loop repeats ten times")
            << QList<QByteArray>{"[loop]\ni=0,1\n[defines]\na=1\n[end_loop]\n"} << 9 << QStringList({"a"});
        // The hidden part also opens a loop that is never closed. It must not start either, since
        // shown would then be read more than once and the count would not be 0.
        QTest::newRow("failed condition hides up to end_conditions")
            << QList<QByteArray>{"[conditions]\ncondition=@missing\n[defines]\nhidden=1\n[loop]\nmax_loop=5\n"
                                 "[end_conditions]\n[defines]\nshown=1\n"}
            << 0 << QStringList({"shown"});
        // The failed condition is never closed in the first file, yet the define in the second
        // file is read: the state does not carry over from one content file to the next.
        QTest::newRow("a condition block ends with its file")
            << QList<QByteArray>{"[conditions]\ncondition=@missing\n[defines]\nhidden=1\n", "[defines]\nnext=1\n"}
            << 0 << QStringList({"next"});
        QTest::newRow("a negated condition holds")
            << QList<QByteArray>{"[conditions]\ncondition=!@missing\n[defines]\nshown=1\n"} << 0
            << QStringList({"shown"});
    }

    void loopsAndConditions()
    {
        QFETCH(QList<QByteArray>, contents);
        QFETCH(int, duplicates);
        QFETCH(QStringList, defines);
        const QString folder = writePackage("loops", "[package]\nguid=loops\n", contents);
        PackageUnderTest package;
        // The generated stage is left out, so each define is read by the source stage alone and
        // the duplicate count stays predictable.
        QVERIFY(package.loadFromDirectory(folder, PackageUnderTest::LOAD_SKIP_GENERATED, nullptr));
        QCOMPARE(package.defines.keys(), defines);
        // Each content stage runs the dispatcher; the generated stage is empty here.
        QCOMPARE(countLines("[W0008]"), duplicates);
    }

    // Each loop stays within its own cap, yet loops may not read more groups in all than a
    // load can go through quickly: past that the package is refused, naming the loop.
    void loopReadsAreCappedInAll_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("refusedLine");
        const QByteArray loop = "[loop]\nmax_loop=10000\ni=1,1\n";
        const QByteArray end = "[end_loop]\n";
        // Builds one node group of three lines per letter. With i starting at 1, the letter a
        // gives the guids a1, a2 and so on up to a10000, so no two passes make the same node.
        auto groups = [](const QByteArray& names) {
            QByteArray text;
            for (char name : names)
                text += QByteArray("[node]\nguid=") + name + "<i>\nname=N\n";
            return text;
        };
        // Two groups times 10000 passes make 20000 reads, exactly the total allowed, so the limit
        // itself is still accepted. A third group would bring 30000, and the next row is refused.
        QTest::newRow("two groups at the cap of a loop") << loop + groups("ab") + end << 20000 << 0;
        QTest::newRow("three groups") << loop + groups("abc") + end << 0 << 1;
        // Lines 1 to 3 hold the first loop, 4 to 9 its two groups, 10 its end.
        QTest::newRow("a second loop past the total") << loop + groups("ab") + end + loop + groups("c") + end << 0 << 11;
    }

    void loopReadsAreCappedInAll()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, nodes);
        QFETCH(int, refusedLine);
        const QString folder = writePackage("loops", "[package]\nguid=loops\n", {content});
        PackageUnderTest package;
        // Log lines are numbered from 1, so 0 is free to mean that no loop is refused.
        QCOMPARE(package.loadFromDirectory(folder, PackageUnderTest::LOAD_SKIP_GENERATED, nullptr), refusedLine == 0);
        QCOMPARE(package.nodes.size(), nodes);
        const QStringList lines = logLines();
        if (refusedLine == 0) {
            QVERIFY(lines.filter("Error").isEmpty());
            return;
        }
        const QString refusal = QStringLiteral("\tError : The loop at \"content_1.ini\", line %1, repeats its groups past the "
                                               "20000 reads all loops may make: the package is refused.")
                                    .arg(refusedLine);
        const int at = int(lines.indexOf(refusal));
        QVERIFY2(at > 0, qPrintable(lines.join('\n')));
        const QString block = QStringLiteral("In block [INITLOOP] -  location : content_1.ini, ln : %1").arg(refusedLine);
        // Searches backwards from the refusal, so the block line must come before it and name the
        // same loop.
        QVERIFY2(lines.lastIndexOf(block, at) >= 0, qPrintable(lines.join('\n')));
        // The nodes made before the limit was reached, such as those of the first loop in the last
        // row, must be gone as well.
        verifyEmpty(package);
    }

    void loopOverNodesMakesNodes()
    {
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(fixture("node_loop"), 0, nullptr));
        QCOMPARE(package.nodes.keys(), QStringList({"node_1", "node_2", "node_3"}));
        // The iterator is replaced in the value of the name as well as in the guid.
        QCOMPARE(package.nodes.value("node_2")->name(), QStringLiteral("Node 2"));
    }

    // Tiles that a loop makes without a footprint are told of once for their group, with
    // their number, whatever the number of passes; a single one as a lone tile is.
    void loopWarnsOnceForTilesWithoutFootprint_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("warnings");
        const QString many = "Warning : The loop made %1 tiles without a footprint, neither tile_size nor tile_ln, "
                             "from \"%2\" to \"%3\" (\"content_1.ini\", line %4): they draw nothing.";
        const QString one = "Warning : Tile \"%1\" (\"content_1.ini\", line %2) has no footprint, neither tile_size "
                            "nor tile_ln: it draws nothing.";
        QTest::newRow("a thousand passes")
            << QByteArray("[loop]\nmax_loop=1000\nn=1,1\n\n[tile]\nguid=t_<n>\n\n[end_loop]\n")
            << QStringList{many.arg(1000).arg("t_1", "t_1000").arg(5)};
        QTest::newRow("two groups, each told")
            << QByteArray("[loop]\nmax_loop=3\nn=1,1\n\n[tile]\nguid=a_<n>\n\n[tile]\nguid=b_<n>\n\n[end_loop]\n")
            << QStringList{many.arg(3).arg("a_1", "a_3").arg(5), many.arg(3).arg("b_1", "b_3").arg(8)};
        QTest::newRow("a sized group between") << QByteArray("[loop]\nmax_loop=4\nn=1,1\n\n[tile]\nguid=a_<n>\n\n[tile]\n"
                                                             "guid=s_<n>\ntile_size=1,1\n\n[tile]\nguid=b_<n>\n\n[end_loop]\n")
                                               << QStringList{many.arg(4).arg("a_1", "a_4").arg(5),
                                                              many.arg(4).arg("b_1", "b_4").arg(12)};
        QTest::newRow("one pass") << QByteArray("[loop]\nmax_loop=1\nn=1,1\n\n[tile]\nguid=t_<n>\n\n[end_loop]\n")
                                  << QStringList{one.arg("t_1").arg(5)};
        QTest::newRow("a lone tile after the loop")
            << QByteArray("[loop]\nmax_loop=2\nn=1,1\n\n[tile]\nguid=t_<n>\n\n[end_loop]\n\n[tile]\nguid=lone\n")
            << QStringList{many.arg(2).arg("t_1", "t_2").arg(5), one.arg("lone").arg(10)};
        QTest::newRow("sized tiles") << QByteArray("[loop]\nmax_loop=5\nn=1,1\n\n[tile]\nguid=t_<n>\ntile_size=1,1\n\n"
                                                   "[end_loop]\n")
                                     << QStringList();
    }

    void loopWarnsOnceForTilesWithoutFootprint()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, warnings);
        const QString folder = writePackage("loops", "[package]\nguid=loops\n", {content});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, PackageUnderTest::LOAD_SKIP_GENERATED, nullptr));
        QStringList logged = logLines().filter("footprint");
        for (QString& line : logged)
            line = line.mid(line.indexOf("Warning :"));
        // Compares the complete list, so an extra warning, a missing one or a different order
        // fails as well.
        QCOMPARE(logged, warnings);
    }

    void informationDefaults()
    {
        // The header leaves out some keys and gives others values that cannot be used, to show
        // what the information block falls back to.
        const QString folder = writePackage("games/plain", "[package]\nGUID=plain\nmaximum_instance=many\n"
                                                           "www_link=Forum\nthumbnail=missing.png\n",
                                            {});
        PackageUnderTest package;
        QVERIFY(package.loadFromDirectory(folder, PackageUnderTest::LOAD_HEADER_ONLY, nullptr));
        const KNTilePackageInformation* block = package.information();
        QCOMPARE(block->author(), QStringLiteral("Unknown"));
        QCOMPARE(block->version(), QStringLiteral("1.0"));
        QCOMPARE(block->addonPriority(), 2000000000);
        QCOMPARE(block->softwareVersion(), 0);
        // The value many is not a number and is read as 0.
        QCOMPARE(block->maximumInstance(), 0);
        // Without a game name, the name of the parent folder is used: the package lies in
        // games/plain, so the game is called games.
        QCOMPARE(block->gameName(), QStringLiteral("games"));
        QCOMPARE(block->wwwLinks().size(), 1);
        // A link with a single item keeps that item as its label and leaves the address empty; the
        // link itself is not dropped.
        QCOMPARE(block->wwwLinks().first()->label(), QStringLiteral("Forum"));
        QVERIFY(block->wwwLinks().first()->url().isEmpty());
        // A thumbnail that cannot be read leaves an empty picture, not the default one.
        QVERIFY(block->thumbnailPixmap() && block->thumbnailPixmap()->isNull());
    }

    void findChainWithoutChains()
    {
        PackageUnderTest package;
        // With no chains loaded, the search must come back empty-handed even when both arguments
        // are null.
        QVERIFY(!package.findChain(nullptr, nullptr));
    }
};

// Supplies main() with an application object, which the QPixmap work above needs. The moc file is
// included after it because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestPackageLoader)
#include "tst_packageloader.moc"
