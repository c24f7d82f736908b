/*
 * Tests the package object: what a new one holds, what a reset forgets or keeps, and how it checks
 * guids, sizes its grid, stores bitmaps and describes its add-ons. Many tests fill the maps of
 * PackageUnderTest directly instead of loading a package, then read back through the public
 * functions; where the public interface is enough, a plain KNTilePackage is used. Ownership runs
 * through most of it: records made for the package are released by it, whereas records made for
 * another owner, or for none, only leave its lists and are deleted by the test.
 */
#include "kncomplexborder.h"
#include "kncurrenttiletarget.h"
#include "kneffect.h"
#include "knglobalmanager.h"
#include "knhexagon.h"
#include "knlogmanager.h"
#include "knscript.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagechain.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageconfig.h"
#include "kntilepackagedataset.h"
#include "kntilepackagedefaultproject.h"
#include "kntilepackagedrawing.h"
#include "kntilepackageinformation.h"
#include "kntilepackagelayername.h"
#include "kntilepackagenode.h"
#include "kntilepackageoption.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"
#include "knvaluestore.h"
#include "knxoverpackage.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QPixmap>
#include <QPointer>
#include <QtTest>

namespace {

// The package type that the tests below expect to be left out of game add-on lists and of the
// add-on text.
const int kReportGenerator = 3;

// Returns a block on the heap. The owner given here decides who deletes it: a package frees its
// own blocks, while a block made with nullptr or for another package has to be deleted by the
// test. The default type 1 is an ordinary game package.
KNTilePackageInformation* block(KNTilePackage* owner, const QString& guid, const QString& name, int type = 1)
{
    auto* information = new KNTilePackageInformation(owner);
    information->setGuid(guid);
    information->setGameName(name);
    information->setPackageType(type);
    return information;
}

} // namespace

// Each test, and each data row, runs in an environment of its own, since Qt Test calls init() and
// cleanup() around every one of them.
class TestTilePackage : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        // The guid test reads the main log and expects it empty for accepted guids, so a log of
        // its own is needed for each row.
        env.emplace().useMainLog();
    }

    void cleanup()
    {
        env.reset();
    }

    void newPackageIsEmpty()
    {
        PackageUnderTest package;
        QCOMPARE(package.gridType(), 1);
        QCOMPARE(package.gridElementSize(), QSize(50, 50));
        QVERIFY(package.config());
        QVERIFY(!package.config()->isPlaceholder());
        QVERIFY(package.information());
        QCOMPARE(package.information()->ownerPackage(), &package);
        QCOMPARE(package.rootNode()->name(), QStringLiteral("All items"));
        QCOMPARE(package.rootNode()->package(), &package);
        QVERIFY(package.projectDefaults());
        QVERIFY(package.currentTileTarget());
        QVERIFY(package.variables());
        QVERIFY(package.ressourceProvider());
        QVERIFY(package.packagesCountMap()->isEmpty());
        QVERIFY(!package.reportEditor());
        QVERIFY(!package.currentLoopObject());
        QVERIFY(!package.hasReportData());
        // Layers are numbered from 1 to 12, and the numbers just outside give null instead of the
        // nearest layer. The per-pixel levels checked below are numbered differently, from 0 to 9.
        for (int level = 1; level <= 12; ++level)
            QCOMPARE(package.layerName(level)->name(), QStringLiteral("Layer %1").arg(level));
        QVERIFY(!package.layerName(0));
        QVERIFY(!package.layerName(13));
        QCOMPARE(package.perPixelLevels.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // Both 0 and 3 give "unknown", so any use of the name has to allow for that text beside the
    // two real grid names.
    void gridTypeName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("square") << 1 << "square";
        QTest::newRow("hexagonal") << 2 << "hex1";
        QTest::newRow("other") << 3 << "unknown";
        QTest::newRow("none") << 0 << "unknown";
    }

    void gridTypeName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(KNTilePackage::gridTypeName(type), name);
    }

    // Layer 3 returns to its numbered name and to sort 1, while layer 10 keeps the name it was
    // given. Code that changes the upper layer's name therefore cannot rely on a reset to undo it.
    void resetRestoresPackageLayersOnly()
    {
        PackageUnderTest package;
        package.layerName(3)->setName(QStringLiteral("Roads"));
        package.layerName(3)->setSort(QStringLiteral("downup_rightleft"));
        package.layerName(10)->setName(QStringLiteral("Notes"));
        package.reset();
        QCOMPARE(package.layerName(3)->name(), QStringLiteral("Layer 3"));
        QCOMPARE(package.layerName(3)->sort(), 1);
        QCOMPARE(package.layerName(10)->name(), QStringLiteral("Notes"));
    }

    // A reset package answers nothing from what an earlier (possibly failed) load read, and
    // releases what it owns; records of other packages only leave its maps.
    void resetForgetsEveryLoadedSource()
    {
        PackageUnderTest package;
        // This second package stands for the other owner. Records made for it are placed in the
        // maps of the first one to see that a reset tells the two apart.
        KNTilePackage other;
        // These addresses are remembered because the reset must keep the very same objects; equal
        // contents in new objects would leave other holders with dead pointers.
        KNTilePackageDefaultProject* defaults = package.projectDefaults();
        KNCurrentTileTarget* target = package.currentTileTarget();

        // Each source a load could fill gets one entry here, so that the checks after the reset
        // fail for any map that was forgotten.
        auto* option = new KNTilePackageOption;
        package.options.insert(QStringLiteral("opt"), option);
        auto* dataset = new KNTilePackageDataset;
        dataset->setValue(-1, QStringLiteral("key"), QStringLiteral("value"));
        package.datasets.insert(QStringLiteral("set"), dataset);
        auto* composition = new KNTilePackageComposition(&package);
        composition->setName(QStringLiteral("cmp"));
        package.compositionMap.insert(QStringLiteral("cmp"), composition);
        package.setDefine(QStringLiteral("colours"), QStringLiteral("red"));
        package.drawings.insert(QStringLiteral("frame"), new KNTilePackageDrawing);
        package.effectMap.insert(QStringLiteral("glow"), new KNEffect(&package, 1));
        package.complexBorders.insert(QStringLiteral("border"), new KNComplexBorder);
        package.palette.insert(QStringLiteral("red"), Qt::red);
        package.reportEditorObject = new KNTilePackageReportEditor(&package);
        QVERIFY(package.hasReportData());
        package.packagesCountMap()->insert(QStringLiteral("base"), 2);
        package.variables()->insert(QStringLiteral("extra"), 3);
        package.setGridElementSize(QSize(64, 64));
        package.addXOver(KNXOverPackage());

        // A QPointer turns null when its object is destroyed. It shows whether a tile survived the
        // reset without reading memory that may have been freed.
        QPointer<KNTilePackageTile> ownTile = new KNTilePackageTile(&package);
        ownTile->setParent(&package);
        ownTile->setGuid(QStringLiteral("own"));
        QPointer<KNTilePackageTile> foreignTile = new KNTilePackageTile(&other);
        foreignTile->setParent(&other);
        foreignTile->setGuid(QStringLiteral("foreign"));
        package.tileMap.insert(QStringLiteral("own"), ownTile);
        package.tileMap.insert(QStringLiteral("foreign"), foreignTile);
        package.chainList << new KNTilePackageChain(&package, ownTile, foreignTile, 1);
        // The package passed to the constructor, not the list the chain is put in, decides who
        // releases it. This chain belongs to the other package and must only be taken off the
        // list.
        auto* foreignChain = new KNTilePackageChain(&other, foreignTile, ownTile, 1);
        package.chainList << foreignChain;
        package.nodes.insert(QStringLiteral("mine"), new KNTilePackageNode(&package));
        auto* foreignNode = new KNTilePackageNode(&other);
        package.nodes.insert(QStringLiteral("theirs"), foreignNode);
        package.addAddOnInformation(block(&package, QStringLiteral("own-addon"), QStringLiteral("Own")));
        KNTilePackageInformation* foreignBlock = block(&other, QStringLiteral("their-addon"), QStringLiteral("Theirs"));
        package.addAddOnInformation(foreignBlock);

        package.reset();

        QVERIFY(!package.option(QStringLiteral("opt")));
        // A dataset that is gone answers with an empty list, so the lookup can be made after a
        // reset without first checking that the set exists.
        QCOMPARE(package.datasetValue(QStringLiteral("set"), QStringLiteral("key"), 1), QStringList());
        QVERIFY(!package.composition(QStringLiteral("cmp")));
        QVERIFY(!package.defineValue(QStringLiteral("colours")).isValid());
        QVERIFY(package.compositions().isEmpty());
        QVERIFY(!package.drawing(QStringLiteral("frame")));
        QVERIFY(package.effects().isEmpty());
        QVERIFY(!package.complexBorder(QStringLiteral("border")));
        QVERIFY(package.paletteColors().isEmpty());
        QVERIFY(!package.reportEditor());
        QVERIFY(package.packagesCountMap()->isEmpty());
        QVERIFY(package.variables()->isEmpty());
        QVERIFY(package.crossOvers().isEmpty());
        QVERIFY(package.tiles().isEmpty());
        QVERIFY(package.chains().isEmpty());
        QVERIFY(package.addOns(false).isEmpty());
        QCOMPARE(package.gridElementSize(), QSize(50, 50));
        QVERIFY(package.nodes.isEmpty());
        // The two tiles sat in the same map. The one whose parent is this package is destroyed,
        // and the one whose parent is the other package lives on.
        QVERIFY(ownTile.isNull());
        QVERIFY(!foreignTile.isNull());
        // The package is not left without information or configuration: after the reset both are
        // there again, and the information block is its own.
        QCOMPARE(package.information()->ownerPackage(), &package);
        QVERIFY(package.config());

        // What the reset keeps.
        QCOMPARE(package.projectDefaults(), defaults);
        QCOMPARE(package.currentTileTarget(), target);

        // Records of the other package are still alive and still its own.
        QCOMPARE(foreignChain->package(), &other);
        QCOMPARE(foreignNode->package(), &other);
        QCOMPARE(foreignBlock->guid(), QStringLiteral("their-addon"));
        // These three were made for the other package but never handed to it, so nothing else in
        // this test deletes them. The foreign tile is different: it is a child of that package and
        // goes with it.
        delete foreignChain;
        delete foreignNode;
        delete foreignBlock;
    }

    // A block made without an owner is used by the package but not released by it. The reset puts
    // another block in its place, and the test still reads and finally deletes the first one.
    void resetKeepsAForeignInformationBlock()
    {
        KNTilePackage package;
        KNTilePackageInformation* header = block(nullptr, QStringLiteral("header"), QStringLiteral("Header"));
        package.setInformation(header);
        QCOMPARE(package.information(), header);
        package.reset();
        QVERIFY(package.information() != header);
        QCOMPARE(header->guid(), QStringLiteral("header"));
        // Setting the block it already holds keeps it alive.
        KNTilePackageInformation* own = package.information();
        package.setInformation(own);
        QCOMPARE(package.information()->ownerPackage(), &package);
        delete header;
    }

    // Outside generated content a guid may have up to 64 characters, made of letters, digits, '-',
    // '_' and '.'. In generated content the prefix "{VLM}" lifts both limits: 5 + 70 = 75
    // characters with braces are accepted. The prefix must match in case, and an empty guid
    // passes.
    void checkGuid_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<bool>("generatedContent");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("logged");

        const QString tooLong = QStringLiteral("\" - size is limited to 64 characters.");
        const QString badCharacter =
            QStringLiteral("\" - can contains ONLY letter, numbers or special characters : '-', '_' or '.'.");
        QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << false << true << QString();
        QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false << false << tooLong;
        QTest::newRow("letters, digits, _ . -") << "Tile_01.a-b" << false << true << QString();
        // Letters are not limited to ASCII, so accented ones pass without a message.
        QTest::newRow("accented letters") << QStringLiteral("caf\u00e9_\u00c9t\u00e9") << false << true << QString();
        QTest::newRow("empty") << QString() << false << true << QString();
        QTest::newRow("space") << "a b" << false << false << badCharacter;
        QTest::newRow("slash") << "a/b" << false << false << badCharacter;
        QTest::newRow("reserved outside generated content") << "{VLM}back" << false << false << badCharacter;
        QTest::newRow("reserved in generated content") << "{VLM}back" << true << true << QString();
        QTest::newRow("reserved prefix is case-sensitive") << "{vlm}back" << true << false << badCharacter;
        QTest::newRow("long reserved guid in generated content")
            << QStringLiteral("{VLM}") + QString(70, QLatin1Char('x')) << true << true << QString();
    }

    void checkGuid()
    {
        QFETCH(QString, guid);
        QFETCH(bool, generatedContent);
        QFETCH(bool, accepted);
        QFETCH(QString, logged);

        // The same guid can be accepted or refused depending on the flag set next, so it has to be
        // in place before checkGuid() is called.
        PackageUnderTest package;
        package.loadingGeneratedContent = generatedContent;
        QCOMPARE(package.checkGuid(guid), accepted);
        // An accepted guid must leave the log completely empty. For a refused one the expected
        // message is put together from a fixed start, the guid itself and the ending given in the
        // row.
        if (logged.isEmpty())
            QCOMPARE(env->mainLogText(), QString());
        else
            QVERIFY2(env->mainLogText().contains(QStringLiteral("\tError : Invalid GUID \"") + guid + logged), qPrintable(env->mainLogText()));
    }

    // On a square grid the size is stored as given. On a hexagonal one the width is taken as the
    // side length and the height is ignored: side 32 gives a height of 2 * 32 = 64 and a width of
    // 56, from 32 * 1.732 = 55.4.
    void gridElementSize_data()
    {
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("stored");
        KNHexagon side32;
        side32.setCellSize(32);
        QTest::newRow("square") << 1 << QSize(40, 30) << QSize(40, 30);
        QTest::newRow("hexagonal") << 2 << QSize(32, 10) << side32.size();
        QTest::newRow("hexagonal ignores the height") << 2 << QSize(32, 99) << side32.size();
        // The two rows above take their expected size from KNHexagon. This one states it in
        // numbers, so a change in KNHexagon itself is noticed as well.
        QTest::newRow("hexagonal side 32") << 2 << QSize(32, 32) << QSize(56, 64);
    }

    void gridElementSize()
    {
        QFETCH(int, gridType);
        QFETCH(QSize, requested);
        QFETCH(QSize, stored);
        // The grid type is set before the size, because the size is converted by the grid type at
        // the time it is set.
        PackageUnderTest package;
        package.m_gridType = gridType;
        package.setGridElementSize(requested);
        QCOMPARE(package.gridElementSize(), stored);
    }

    // Tiles may still point to a record replaced under its guid: it lives until the reset.
    void replacedBitmapStaysAliveUntilReset()
    {
        // Setting the same record twice under one guid must not count as a replacement. Only the
        // second bitmap replaces the first, which then drops out of bitmaps() but can still be
        // read through its old pointer.
        PackageUnderTest package;
        auto* first = new KNTilePackageBitmap;
        first->setGuid(QStringLiteral("first"));
        first->setPixmap(new QPixmap(4, 4));
        auto* second = new KNTilePackageBitmap;
        package.setBitmap(QStringLiteral("grass"), first);
        package.setBitmap(QStringLiteral("grass"), first);
        package.setBitmap(QStringLiteral("grass"), second);
        // A lookup by guid gives the new record at once; only pointers taken earlier still lead to
        // the old one.
        QCOMPARE(package.resolveBitmap(QStringLiteral("grass"), false, nullptr), second);
        QCOMPARE(package.bitmaps(), QList<KNTilePackageBitmap*>{second});
        QCOMPARE(first->guid(), QStringLiteral("first"));
        QCOMPARE(first->pixmap()->size(), QSize(4, 4));

        // Stored again under another guid, it is still released only once.
        package.setBitmap(QStringLiteral("meadow"), first);
        package.reset();
        QVERIFY(package.bitmaps().isEmpty());
    }

    void builtInBitmapsShareTheDefaultPicture()
    {
        PackageUnderTest package;
        package.addBuiltInBitmaps();
        // The map returns its keys in sorted order, so the expected list is written that way and
        // says nothing about the order of insertion.
        QCOMPARE(package.bitmapMap.keys(), (QStringList{QStringLiteral("{VLM}current_tile_in_list"),
                                                        QStringLiteral("{VLM}selected_tile_bitmap")}));
        KNTilePackageBitmap* selected = package.bitmapMap.value(QStringLiteral("{VLM}selected_tile_bitmap"));
        // The record is marked as shared and points to the global default picture itself, not to a
        // copy. Deleting that picture along with the record would take it from all its other
        // users.
        QCOMPARE(selected->shared(), 1);
        QCOMPARE(selected->pixmap(), KNGlobalManager::instance()->defaultPicture());
        package.addBuiltInBitmaps();
        // A second call finds the guid taken and keeps the record, so pointers already handed out
        // stay valid.
        QCOMPARE(package.bitmapMap.value(QStringLiteral("{VLM}selected_tile_bitmap")), selected);

        // A reset releases the records, never the shared picture.
        const QSize pictureSize = KNGlobalManager::instance()->defaultPicture()->size();
        package.reset();
        QVERIFY(package.bitmaps().isEmpty());
        QCOMPARE(KNGlobalManager::instance()->defaultPicture()->size(), pictureSize);
    }

    void internalAndGeneratedBitmaps()
    {
        PackageUnderTest package;
        KNTilePackageBitmap* record = package.setInternalBitmap(QStringLiteral("render"), new QPixmap(3, 3));
        QCOMPARE(record->guid(), QStringLiteral("render"));
        // Setting another pixmap under the same guid changes the existing record and does not make
        // a new one. Whoever holds the record sees the new 5 by 5 picture.
        QCOMPARE(package.setInternalBitmap(QStringLiteral("render"), new QPixmap(5, 5)), record);
        QCOMPARE(record->pixmap()->size(), QSize(5, 5));

        QPixmap picture(6, 2);
        picture.fill(Qt::white);
        KNTilePackageBitmap* generated = package.addGeneratedBitmap(picture);
        // A generated bitmap carries no guid. Its name exists only as the key in the map, so the
        // test has to search the map by value to find it.
        QVERIFY(generated->guid().isEmpty());
        const QString key = package.bitmapMap.key(generated);
        // The key is the reserved prefix followed by nine digits, which keeps it apart from guids
        // that checkGuid() accepts in ordinary content.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{VLM\\}\\d{6}\\d{3}$")).match(key).hasMatch(), qPrintable(key));
        QCOMPARE(generated->pixmap()->size(), QSize(6, 2));
        // Only the size of the picture is taken over. It went in white and the stored pixmap is
        // black at its first pixel.
        QCOMPARE(generated->pixmap()->toImage().pixelColor(0, 0), QColor(Qt::black));
    }

    void addOnBookkeeping()
    {
        KNTilePackage package;
        KNTilePackageInformation* forest = block(&package, QStringLiteral("forest"), QStringLiteral("Forest"));
        KNTilePackageInformation* sheets = block(&package, QStringLiteral("sheets"), QStringLiteral("Sheets"), kReportGenerator);
        QVERIFY(package.addAddOnInformation(forest));
        QVERIFY(package.addAddOnInformation(sheets));
        // An add-on already listed is refused, so it appears once in each of the lists below.
        QVERIFY(!package.addAddOnInformation(forest));
        QCOMPARE(package.addOns(false), (QList<KNTilePackageInformation*>{forest, sheets}));
        // With true the report generators are left out, so only the forest block of type 1
        // remains.
        QCOMPARE(package.addOns(true), QList<KNTilePackageInformation*>{forest});
        QCOMPARE(package.addOnGuids(), (QStringList{QStringLiteral("forest"), QStringLiteral("sheets")}));

        KNScript script;
        package.exportInformation(&script);
        // The script receives the package's own blocks by pointer, not copies, so it must not use
        // them after the package has released them.
        QCOMPARE(script.packageInformation(), package.information());
        QCOMPARE(script.addOnPackages(), (QList<KNTilePackageInformation*>{forest, sheets}));
    }

    // The answer is true only if the main package is a report generator and no add-on is a game.
    // Add-ons of types 4 and 2 do not change it, while a single one of type 1 does.
    void reportGeneratorOnly_data()
    {
        QTest::addColumn<int>("mainType");
        QTest::addColumn<QList<int>>("addOnTypes");
        QTest::addColumn<bool>("reportOnly");
        QTest::newRow("report main, no add-on") << kReportGenerator << QList<int>() << true;
        QTest::newRow("report main and add-ons") << kReportGenerator << QList<int>{4, 2} << true;
        QTest::newRow("one game add-on") << kReportGenerator << QList<int>{4, 1} << false;
        QTest::newRow("game main") << 1 << QList<int>{kReportGenerator} << false;
    }

    void reportGeneratorOnly()
    {
        QFETCH(int, mainType);
        QFETCH(QList<int>, addOnTypes);
        QFETCH(bool, reportOnly);
        KNTilePackage package;
        package.information()->setPackageType(mainType);
        // Counting up gives each add-on a guid of its own, so a row can hold several blocks
        // without two of them looking alike.
        int number = 0;
        for (int type : addOnTypes)
            package.addAddOnInformation(block(&package, QString::number(++number), QString(), type));
        QCOMPARE(package.isReportGeneratorOnly(), reportOnly);
    }

    // The main package comes first, followed by the add-ons in sorted order, with commas between
    // the names and "&" before the last. A count above 1 is added as "(x 2)". Sorting is by
    // character code, which puts upper case before lower case: alpha, Zeta, Beta becomes Beta,
    // Zeta, alpha.
    void addOnText_data()
    {
        QTest::addColumn<QStringList>("addOns");
        QTest::addColumn<QString>("text");
        QTest::newRow("main only") << QStringList() << "Base";
        QTest::newRow("one add-on") << QStringList{"Zeta"} << "Base & Zeta (x 2)";
        QTest::newRow("sorted, counted, report generator left out")
            << QStringList{"Zeta", "Alpha", "Sheets"} << "Base, Alpha & Zeta (x 2)";
        QTest::newRow("case-sensitive sort") << QStringList{"alpha", "Zeta", "Beta"} << "Base, Beta, Zeta (x 2) & alpha";
    }

    // "Zeta" is in the project twice; "Sheets" is a report generator.
    void addOnText()
    {
        QFETCH(QStringList, addOns);
        QFETCH(QString, text);
        KNTilePackage package;
        package.information()->setGuid(QStringLiteral("base"));
        package.information()->setGameName(QStringLiteral("Base"));
        package.packagesCountMap()->insert(QStringLiteral("zeta"), 2);
        package.packagesCountMap()->insert(QStringLiteral("base"), 1);
        // The guid is the name in lower case because the counts are stored by guid: "Zeta" finds
        // its count of 2 under "zeta". The count of 1 for "base" adds nothing to the text.
        for (const QString& name : addOns) {
            package.addAddOnInformation(
                block(&package, name.toLower(), name, name == QLatin1String("Sheets") ? kReportGenerator : 1));
        }
        QCOMPARE(package.addOnText(), text);
    }

    void addOnTextListsCrossOversAfterTheProject()
    {
        KNTilePackage package;
        package.information()->setGameName(QStringLiteral("Base"));
        KNTilePackageInformation* game = block(nullptr, QStringLiteral("other"), QStringLiteral("Other"));
        KNTilePackageInformation* late = block(nullptr, QStringLiteral("late"), QStringLiteral("Late"));
        KNTilePackageInformation* early = block(nullptr, QStringLiteral("early"), QStringLiteral("Early"));
        KNXOverPackage record;
        record.setPackage(game);
        // The add-ons are given in the wrong order on purpose. The text sorts them after their
        // game, and "&" stands only before the last name of the whole text.
        record.setAddOnPackages({late, early});
        QVERIFY(package.addXOver(record));
        QCOMPARE(package.addOnText(), QStringLiteral("Base, Other, Early & Late"));

        KNTilePackage empty;
        // Without an information block there is no main name to begin with, and the text is empty.
        empty.setInformation(nullptr);
        QCOMPARE(empty.addOnText(), QString());
        // The blocks have no owner, and neither the record nor the package's copy of it releases
        // them.
        delete game;
        delete late;
        delete early;
    }

    void crossOversAreCopiedForTheScript()
    {
        KNTilePackage package;
        KNXOverPackage first;
        first.setPreGuid(QStringLiteral("one"));
        KNTilePackageInformation* addOn = block(nullptr, QStringLiteral("addon"), QStringLiteral("AddOn"));
        first.setAddOnPackages({addOn});
        package.addXOver(first);
        // The record is changed after it was added. The package must still answer "one", which
        // shows that it keeps a copy of its own.
        first.setPreGuid(QStringLiteral("changed"));
        QCOMPARE(package.crossOvers().size(), 1);
        QCOMPARE(package.crossOvers().first()->preGuid(), QStringLiteral("one"));

        KNScript script;
        package.exportXOvers(&script);
        QCOMPARE(script.crossOvers().size(), 1);
        // The script gets a further copy and not the package's record, so either side can release
        // its own.
        QVERIFY(script.crossOvers().first() != package.crossOvers().first());
        QCOMPARE(script.crossOvers().first()->preGuid(), QStringLiteral("one"));

        // The project file numbers the groups from the caller's count.
        QSettings project(env->path("project.knv"), QSettings::IniFormat);
        // The second argument becomes the number of the group, here XOverPackages_2. The add-ons
        // inside a group are numbered from 1.
        script.crossOvers().first()->saveGroup(&project, 2);
        QCOMPARE(project.value(QStringLiteral("XOverPackages_2/add_package_guid_1")).toString(), QStringLiteral("addon"));
        delete addOn;
    }

    void chainedTilesOfThePackagesTile()
    {
        PackageUnderTest package;
        auto* road = new KNTilePackageTile(&package);
        // Making the package the parent leaves the tile to be destroyed with it, so the test does
        // not delete it.
        road->setParent(&package);
        road->setGuid(QStringLiteral("road"));
        auto* bridge = new KNTilePackageTile(&package);
        bridge->setParent(&package);
        bridge->setGuid(QStringLiteral("bridge"));
        package.tileMap.insert(QStringLiteral("road"), road);
        package.tileMap.insert(QStringLiteral("bridge"), bridge);
        auto* chain = new KNTilePackageChain(&package, road, bridge, 2);
        package.chainList << chain;
        // The chain is listed with the package and also added to both of its tiles. The question
        // is asked from either end below, and each tile answers from its own chains.
        road->addChain(chain);
        bridge->addChain(chain);

        // Asked with a copy of the guid, the package answers for its own tile.
        KNTilePackageTile lookalike(&package);
        lookalike.setGuid(QStringLiteral("road"));
        // The lookalike has no chains itself. The answer can only come from the package's tile
        // with the same guid, which is found through the tile map.
        QCOMPARE(package.chainedTiles(&lookalike), QList<KNTilePackageTile*>{bridge});
        QCOMPARE(package.chainedTiles(bridge), QList<KNTilePackageTile*>{road});
        lookalike.setGuid(QStringLiteral("unknown"));
        QVERIFY(package.chainedTiles(&lookalike).isEmpty());
        QCOMPARE(package.tile(QStringLiteral("road")), road);
        QVERIFY(!package.tile(QStringLiteral("unknown")));
    }

    // The caller's store can change or go away after the call: the package still answers 3 when
    // the original has been set to 5.
    void variablesAreCopied()
    {
        KNTilePackage package;
        KNValueStore values;
        values.insert(QStringLiteral("forest"), 3);
        package.setVariables(values);
        values.insert(QStringLiteral("forest"), 5);
        QCOMPARE(package.variables()->value(QStringLiteral("forest")).toInt(), 3);
    }
};

// The macro creates the application object that the pixmaps need and runs the private slots as
// tests. The .moc include below it must stay after the class definition.
QTEST_MAIN(TestTilePackage)
#include "tst_tilepackage.moc"
