/*
 * Drives a KNStatsWidget through message codes or its own refresh() and compares its tree with
 * expected text. The package, board and text database sit behind the KNRessourceManager singleton,
 * so tests share them and the project is reset before and after each one. A typical test loads a
 * package or places tiles, sends a code, then reads single values by row key or flattens the tree
 * into lines. Without the code or a refresh(), the rows keep their old values, and one test relies
 * on exactly that.
 */
#include "boardfixture.h"
#include "knboard.h"
#include "knmessagemanager.h"
#include "knressourcemanager.h"
#include "knstatswidget.h"
#include "kntilepackage.h"
#include "kntilepackageinformation.h"
#include "kntextitemdatabase.h"
#include "kntreewidgetoption.h"
#include "velmoratest.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

void send(KNMessageManager::_Message code)
{
    // Static, so the sender's address stays valid after the call returns; it is neither the widget
    // nor any object that the tests change.
    static QObject sender;
    KNMessageManager::instance()->sendMessage(code, &sender);
}

// Every row of the tree as "key: label = value", children indented under their parent.
void describe(QTreeWidget* tree, QTreeWidgetItem* item, const QString& indent, QStringList& lines)
{
    // Null for rows that are not KNtreeOptionWidgetItem, such as the palette colours; those are
    // written without a key, as in "leaf = swatch #14a028".
    const auto* option = dynamic_cast<KNtreeOptionWidgetItem*>(item);
    // The value may sit in a QLabel placed over column 1 instead of in the item; without such a
    // label the cast gives null and the item's own text is used.
    const auto* label = qobject_cast<QLabel*>(tree->itemWidget(item, 1));
    QString value = label ? label->text() : item->text(1);
    // A colour swatch has no text to compare, so one pixel stands for it. Pixel (8, 8) must lie
    // inside the picture, which therefore needs at least 9 pixels each way. The palette entry
    // 20,160,40 comes out as "swatch #14a028".
    if (label && !label->pixmap().isNull())
        value = QStringLiteral("swatch %1").arg(label->pixmap().toImage().pixelColor(8, 8).name());
    lines << indent + (option ? option->option()->key() + ": " : QString()) + item->text(0) + " = " + value;
    for (int i = 0; i < item->childCount(); ++i)
        describe(tree, item->child(i), indent + "  ", lines);
}

} // namespace

class tst_StatsWidget : public QObject
{
    Q_OBJECT

private:
    // Optional so that init() can build a new environment for each test and cleanup() can end it
    // at a chosen moment.
    std::optional<VelmoraTestEnvironment> env;
    std::unique_ptr<KNStatsWidget> widget;
    // Owned by the test: the blocks are created without a parent and handed to the package as raw
    // pointers, so they may be deleted only after the project reset has dropped that package's
    // content.
    QList<KNTilePackageInformation*> addOnBlocks;

    // Looked up by object name at each call. The callers use the result unchecked, so the widget
    // must exist and have a child of that name.
    KNTreeWidgetOption* tree() const
    {
        return widget->findChild<KNTreeWidgetOption*>(QStringLiteral("treeWidget"));
    }

    QString value(const QString& key) const
    {
        QLabel* label = tree()->label(key);
        // A missing row gives a marker naming its key, which tells it apart from a row that exists
        // with an empty value.
        return label ? label->text() : QStringLiteral("<no row %1>").arg(key);
    }

    QStringList rows() const
    {
        QStringList lines;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            describe(tree(), tree()->topLevelItem(i), QString(), lines);
        return lines;
    }

    // Rows under the given row, with their own children.
    QStringList rowsUnder(const QString& key) const
    {
        QStringList lines;
        QTreeWidgetItem* item = tree()->findOption(key);
        // An unknown key ends the loop at once, so an empty list means either no children or no
        // such row.
        for (int i = 0; item && i < item->childCount(); ++i)
            describe(tree(), item->child(i), QString(), lines);
        return lines;
    }

    // Writes a package folder into the test environment and loads it. A QVERIFY that fails here
    // marks the test as failed but returns only from this helper, so the calling test goes on.
    void loadPackage(const QByteArray& content)
    {
        const QString folder = env->path(QStringLiteral("data/packages/stats_game"));
        QVERIFY(VelmoraTestEnvironment::writeFile(
            folder + "/description.ini",
            "[package]\nguid=stats_game\ngame_name=Stats Game\nauthor=Velmora tests\nversion=2.5\n"));
        // The given content follows the [Config] keys directly, so it must open with its own
        // section header or its keys would land in [Config].
        QVERIFY(VelmoraTestEnvironment::writeFile(folder + "/content_1.ini",
                                                  "[Config]\nGrid_Type=Square\ngrid_element_size=32,32\n\n" + content));
        QVERIFY(package()->loadFromDirectory(folder, 0, nullptr));
    }

    void addAddOn(const QString& guid, const QString& name)
    {
        auto* block = new KNTilePackageInformation(nullptr);
        block->setGuid(guid);
        block->setGameName(name);
        block->setAuthor(QStringLiteral("Author of ") + name);
        // The size is read before the block is appended, so the first add-on gets version 1.0 and
        // the second 1.1.
        block->setVersion(QStringLiteral("1.") + QString::number(addOnBlocks.size()));
        block->setPackagePath(QStringLiteral("/packages/") + guid);
        // Listed before the check below, so cleanup() deletes the block even if the package
        // refuses it.
        addOnBlocks << block;
        QVERIFY(package()->addAddOnInformation(block));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, and again for each data row. The environment
    // comes first so that the reset and the widget already work inside it.
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
        KNRessourceManager::instance()->resetProject();
        widget = std::make_unique<KNStatsWidget>();
        widget->show();
    }

    // The order matters. The widget goes first because a project reset changes its rows; the reset
    // then comes before the deletion of the blocks the package was given; the environment goes
    // last, after everything that used it.
    void cleanup()
    {
        widget.reset();
        KNRessourceManager::instance()->resetProject();
        qDeleteAll(addOnBlocks);
        addOnBlocks.clear();
        env.reset();
    }

    void showsEmptyRowsUntilFirstMessage()
    {
        QCOMPARE(widget->windowTitle(), QStringLiteral("KNStatsWidget"));
        QVERIFY(tree()->isHeaderHidden());
        QCOMPARE(tree()->columnCount(), 2);
        QCOMPARE(tree()->columnWidth(0), 150);
        // Before any message the values are empty, not "0" or "NONE", which appear only once a
        // block has been filled.
        QCOMPARE(rows(), QStringList({"PACKAGE: Package = ",
                                      "  PCKNAME: Name = ",
                                      "  PCKAUTHOR: Author = ",
                                      "  PCKVERSION: version = ",
                                      "  PCKGAMENAME: Game name = ",
                                      "  PCKGUID: GUID = ",
                                      "  PCKBITMAPS: Bitmaps = ",
                                      "  PCKMASKS: Masks = ",
                                      "  PCKTILES: Tiles = ",
                                      "  PCKCHAINS: Chains = ",
                                      "  PCKPALETTE: Palette size = ",
                                      "  ADDONS: Extensions = ",
                                      "TEXTDATABASE: Text Database = ",
                                      "  CURRENTTILE: Current tile = ",
                                      "  STOREDTILES: Stored (count) = ",
                                      "GLOBALREPORT: Global report = ",
                                      "  LVL1TILES: Lvl 1 tiles = ",
                                      "  LVL2TILES: Lvl 2 tiles = ",
                                      "  LVL3TILES: Lvl 3 tiles = ",
                                      "  LVL4TILES: Lvl 4 tiles = ",
                                      "  LVL5TILES: Lvl 5 tiles = ",
                                      "  LVL6TILES: Lvl 6 tiles = ",
                                      "  LVL7TILES: Lvl 7 tiles = ",
                                      "  LVL8TILES: Lvl 8 tiles = ",
                                      "  LVL9TILES: Lvl 9 tiles = ",
                                      "  LVL10TILES: Texts = ",
                                      "  TOTTILES: Total = "}));
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            QVERIFY(tree()->topLevelItem(i)->isExpanded());
    }

    void packageBlockShowsPackageAndAddOns()
    {
        loadPackage("[Palette]\n(red)=255,0,0\n(sky)=0,128,255\n(leaf)=20,160,40\n\n"
                    "[Tile]\nguid=oak\nlevel=1\ncount=2\ntile_size=1,1\n");
        addAddOn(QStringLiteral("alpha"), QStringLiteral("Alpha"));
        addAddOn(QStringLiteral("beta"), QStringLiteral("Beta"));

        send(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS);

        QCOMPARE(value("PCKNAME"), QStringLiteral("stats_game"));
        QCOMPARE(value("PCKAUTHOR"), QStringLiteral("Velmora tests"));
        QCOMPARE(value("PCKVERSION"), QStringLiteral("2.5"));
        QCOMPARE(value("PCKGAMENAME"), QStringLiteral("Stats Game"));
        QCOMPARE(value("PCKGUID"), QStringLiteral("stats_game"));
        // The counts are compared with the package's own lists, so the test does not depend on how
        // many entries loading creates.
        QCOMPARE(value("PCKTILES"), QString::number(package()->tiles().size()));
        QCOMPARE(value("PCKBITMAPS"), QString::number(package()->bitmaps().size()));
        QCOMPARE(value("PCKCHAINS"), QString::number(package()->chains().size()));
        // The masks row exists but stays empty even after the message; a missing row would give
        // the marker text instead.
        QCOMPARE(value("PCKMASKS"), QString());
        QCOMPARE(value("PCKPALETTE"), QStringLiteral("3"));
        QCOMPARE(value("ADDONS"), QStringLiteral("2"));
        // The package keeps its palette in guid order.
        const QStringList palette{"leaf = swatch #14a028", "red = swatch #ff0000", "sky = swatch #0080ff"};
        // Child keys end in the add-on's guid, which keeps the rows of two add-ons distinct for
        // lookups by key.
        const QStringList addOns{"PACKAGEalpha: alpha = ",
                                 "  PCKGAMENAMEalpha: Name = Alpha",
                                 "  PCKAUTHORalpha: Author = Author of Alpha",
                                 "  PCKVERSIONalpha: Version = 1.0",
                                 "  PCKGUIDalpha: GUID = alpha",
                                 "PACKAGEbeta: beta = ",
                                 "  PCKGAMENAMEbeta: Name = Beta",
                                 "  PCKAUTHORbeta: Author = Author of Beta",
                                 "  PCKVERSIONbeta: Version = 1.1",
                                 "  PCKGUIDbeta: GUID = beta"};
        QCOMPARE(rowsUnder("PCKPALETTE"), palette);
        QCOMPARE(rowsUnder("ADDONS"), addOns);

        // The rows of the previous message go: the same package still shows each once.
        send(KNMessageManager::MSG_REFRESH_PACKAGE_VIEWS);
        QCOMPARE(rowsUnder("PCKPALETTE"), palette);
        QCOMPARE(rowsUnder("ADDONS"), addOns);

        // No code is sent here: the reset alone must bring the rows up to date. Zero add-ons read
        // "NONE", while an empty palette reads "0".
        KNRessourceManager::instance()->resetProject();
        QCOMPARE(value("ADDONS"), QStringLiteral("NONE"));
        QCOMPARE(value("PCKPALETTE"), QStringLiteral("0"));
        QCOMPARE(rowsUnder("ADDONS"), QStringList());
        QCOMPARE(rowsUnder("PCKPALETTE"), QStringList());
    }

    void boardBlockOfEmptyBoard()
    {
        send(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);

        QCOMPARE(value("CURRENTTILE"), QStringLiteral("NULL"));
        QCOMPARE(value("STOREDTILES"), QStringLiteral("0"));
        for (int level = 1; level <= 10; ++level)
            QCOMPARE(value(QStringLiteral("LVL%1TILES").arg(level)), QStringLiteral("0"));
        QCOMPARE(value("TOTTILES"), QStringLiteral("0"));
        // Only the total is meant to stand out, so a level row is checked for the plain font as
        // well.
        QVERIFY(tree()->findOption(QStringLiteral("TOTTILES"))->font(0).bold());
        QVERIFY(!tree()->findOption(QStringLiteral("LVL1TILES"))->font(0).bold());
    }

    // Tiles and texts placed on the board are counted by level; the reporting-tools level is
    // counted nowhere, and a text in preparation shows as an address.
    void boardBlockCountsPlacedItems()
    {
        BoardFixture::resetCurrentProject();
        BoardFixture::setCurrentGrid(BoardFixture::kSquare, QSize(32, 32));
        BoardFixture::TileSpec ground;
        ground.guid = QStringLiteral("ground");
        KNTilePackageTile* tile = BoardFixture::addTile(ground);
        BoardFixture::TileSpec tool;
        tool.guid = QStringLiteral("tool");
        tool.level = KNBoard::LEVEL_REPORTING_TOOLS;
        KNTilePackageTile* toolTile = BoardFixture::addTile(tool);
        KNBoard* board = KNRessourceManager::instance()->board();
        QVERIFY(board->setSize(QSize(10, 10)));
        // Positions are centres of 32-pixel cells: x runs 16, 48, 80, 112 in the top row. The tool
        // goes to row 3 (y 112) and the texts to row 2 (y 80), so no two items share a cell.
        for (int i = 0; i < 4; ++i)
            QVERIFY(board->placeTile(tile, QPoint(16 + 32 * i, 16), KNTilePackageTile::ANGLE_0));
        QVERIFY(board->placeTile(toolTile, QPoint(16, 112), KNTilePackageTile::ANGLE_0));
        KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
        // The database hands out the same text tile until it is placed, so each one must go on the
        // board before the next is asked for.
        for (int i = 0; i < 2; ++i)
            QVERIFY(board->placeTile(texts->prepareTextTile(nullptr, true), QPoint(16 + 32 * i, 80),
                                     KNTilePackageTile::ANGLE_0));
        // This third text is left unplaced: it fills CURRENTTILE but adds nothing to the stored or
        // level counts.
        QVERIFY(texts->prepareTextTile(nullptr, true));

        send(KNMessageManager::MSG_BOARD_ITEMS_CHANGED);
        QCOMPARE(value("LVL1TILES"), QStringLiteral("4"));
        QCOMPARE(value("LVL10TILES"), QStringLiteral("2"));
        QCOMPARE(value("STOREDTILES"), QStringLiteral("2"));
        // 4 ground tiles plus 2 texts; the tool is the seventh item on the board and is left out.
        QCOMPARE(value("TOTTILES"), QStringLiteral("6"));
        // The first digit may not be 0, so a null address printed as "0x0" would fail.
        QVERIFY2(QRegularExpression(QStringLiteral("^0x[1-9a-f][0-9a-f]*$")).match(value("CURRENTTILE")).hasMatch(),
                 qPrintable(value("CURRENTTILE")));
    }

    void refreshFillsBothBlocks()
    {
        loadPackage("[Palette]\n(red)=255,0,0\n");
        widget->refresh();
        QCOMPARE(value("PCKGUID"), QStringLiteral("stats_game"));
        QCOMPARE(value("PCKPALETTE"), QStringLiteral("1"));
        QCOMPARE(value("ADDONS"), QStringLiteral("NONE"));
        QCOMPARE(value("CURRENTTILE"), QStringLiteral("NULL"));
        QCOMPARE(value("TOTTILES"), QStringLiteral("0"));
    }

    void otherMessagesLeaveRowsAlone_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("board resized") << int(KNMessageManager::MSG_BOARD_RESIZED);
        QTest::newRow("tile counts changed") << int(KNMessageManager::MSG_TILE_COUNTS_CHANGED);
        QTest::newRow("board changed") << int(KNMessageManager::MSG_BOARD_CHANGED);
        QTest::newRow("package loaded") << int(KNMessageManager::MSG_PACKAGE_LOADED);
        QTest::newRow("project opened") << int(KNMessageManager::MSG_PROJECT_OPENED);
    }

    // The rows are filled first and the package is changed afterwards. A widget that reacted to
    // the code would then show 2 colours and 1 add-on, so unchanged rows prove that it did not.
    void otherMessagesLeaveRowsAlone()
    {
        QFETCH(int, code);
        widget->refresh();
        const QStringList before = rows();
        loadPackage("[Palette]\n(red)=255,0,0\n(sky)=0,128,255\n");
        addAddOn(QStringLiteral("alpha"), QStringLiteral("Alpha"));

        send(KNMessageManager::_Message(code));

        QCOMPARE(rows(), before);
    }

    // Writes a picture of the panel over a package with a palette and two add-ons;
    // tools/screenshot-panels runs this under a real X server.
    void screenshot()
    {
        QTemporaryDir dir;
        // Without the variable the picture goes into the temporary folder and is removed with it
        // when the test ends.
        const QString path = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path()) + "/statistics.png";
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        loadPackage("[Palette]\n(red)=255,0,0\n(sky)=0,128,255\n(leaf)=20,160,40\n\n"
                    "[Tile]\nguid=oak\nlevel=1\ncount=2\ntile_size=1,1\n");
        addAddOn(QStringLiteral("alpha"), QStringLiteral("Alpha"));
        addAddOn(QStringLiteral("beta"), QStringLiteral("Beta"));
        widget->refresh();
        // Opens the nested palette and add-on rows too, so that they appear in the picture.
        tree()->expandAll();
        widget->resize(420, 860);
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        // qWait keeps processing events, giving the resize and the expanded rows time to be laid
        // out before the grab.
        QTest::qWait(50);
        QVERIFY(widget->grab().save(path));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_StatsWidget)
#include "tst_statswidget.moc"
