#include "../board/boardfixture.h"
#include "knboard.h"
#include "knboarditem.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "knmessagemanager.h"
#include "knscript.h"
#include "kntextitem.h"
#include "kntextitemdatabase.h"
#include "velmoratest.h"

#include <QtTest>

using namespace BoardFixture;
using Tile = KNTilePackageTile;

namespace {

KNBoard* board()
{
    return KNRessourceManager::instance()->board();
}

// The board's items of a level, in placement order.
QList<KNBoardItem*> itemsOf(int level)
{
    return board()->sortedLevelItems(level);
}

// The board's signature; a text tile made again gets the next guid of the text database.
QStringList signatureOf(KNBoard* board)
{
    return board->signature().replaceInStrings(QRegularExpression("TEXT_TILE\\{\\d+\\}"), "TEXT_TILE");
}

KNScript* scriptOf(const QList<QStringList>& lines, KNScript* script)
{
    for (const QStringList& line : lines)
        script->addLineFromScript(line);
    return script;
}

} // namespace

class TestBoardScript : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString logPath;

    QStringList logLines() const { return VelmoraTestEnvironment::logLines(logPath); }

    QStringList warnings() const
    {
        QStringList found;
        for (const QString& line : logLines()) {
            if (line.startsWith(QLatin1String("\tWarning : ")))
                found << line.mid(11);
        }
        return found;
    }

    // A square board of 10 x 8 cells of 64 x 48 pixels with a snapping tile "oak" on level 1
    // and a point-placed tile "stone" on level 2 that may be moved by 10 pixels each way.
    void squareBoard()
    {
        setCurrentGrid(kSquare, QSize(64, 48));
        addTile({"oak"});
        TileSpec stone{"stone"};
        stone.level = 2;
        stone.snap = false;
        addTile(stone)->setAdjustmentValues({10, 10, 10, 10});
        QVERIFY(board()->setSize(QSize(10, 8)));
    }

    void runLines(const QList<QStringList>& lines, const QPoint& translation = QPoint())
    {
        KNScript script;
        scriptOf(lines, &script);
        QCOMPARE(script.commandCount(), lines.size());
        script.setTranslation(translation);
        KNLogManager::instance()->clear();
        QVERIFY(script.runScript());
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        logPath = env->useMainLog();
        KNRessourceManager::instance()->logger()->setBlock(QString(), QStringList(), true);
        resetCurrentProject();
        board()->clear();
    }

    void cleanup()
    {
        board()->clear();
        resetCurrentProject();
        env.reset();
    }

    void readsLines_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("logged");
        const QString none;
        QTest::newRow("place") << QStringList{"place", "oak", "", "1", "2", "90", "0"} << true << 1 << none;
        QTest::newRow("place, six tokens") << QStringList{"place", "oak", "", "1", "2", "90"} << false << 0
                                           << "\tError : place_item_case - Parameters mismatch";
        QTest::newRow("place_px, eight tokens") << QStringList{"place_px", "a", "", "1", "2", "0", "0", "9"} << false
                                                << 0 << "\tError : place_px - Parameters mismatch";
        QTest::newRow("place_text, six tokens") << QStringList{"place_text", "TEXT_TILE", "", "1", "2", "0"} << false
                                                << 0 << "\tError : place_item_text - Parameters mismatch";
        QTest::newRow("lock_level, three tokens")
            << QStringList{"lock_level", "1", "2"} << false << 0 << "\tError : lock_level - Parameters mismatch";
        QTest::newRow("hide_level alone")
            << QStringList{"hide_level"} << false << 0 << "\tError : hide_level - Parameters mismatch";
        QTest::newRow("hide_shadows") << QStringList{"hide_shadows", "true"} << true << 7 << none;
        QTest::newRow("hide_shadows, three tokens") << QStringList{"hide_shadows", "true", ""} << false << 0
                                                    << "\tError : hide_shadows - Parameters mismatch";
        QTest::newRow("adjustment, four tokens") << QStringList{"option_adjustment_value", "1", "2", ""} << true << 8
                                                 << none;
        QTest::newRow("adjustment, two tokens")
            << QStringList{"option_adjustment_value", "1"} << false << 0
            << "\tError : command_option_adjustment_values - Parameters mismatch";
        QTest::newRow("prepare_text alone")
            << QStringList{"prepare_text"} << false << 0 << "\tError : prepare_text - Parameters mismatch";
        QTest::newRow("prepare_text font, short") << QStringList{"prepare_text", "font", "Sans", "12"} << false << 0
                                                  << "\tError : prepare_text (font) - Parameters mismatch";
        QTest::newRow("prepare_text text, long") << QStringList{"prepare_text", "text", "/0041", ""} << false << 0
                                                 << "\tError : prepare_text (text) - Parameters mismatch";
        QTest::newRow("prepare_text of another kind") << QStringList{"prepare_text", "Text"} << true << 6 << none;
        QTest::newRow("unknown word") << QStringList{"foo", "1"} << true << 0
                                      << "\tWarning : foo - Unknown command, ignoring";
        QTest::newRow("words are case-sensitive") << QStringList{"Place", "oak", "", "1", "2", "0", "0"} << true << 0
                                                  << "\tWarning : Place - Unknown command, ignoring";
        QTest::newRow("empty line") << QStringList{} << false << 0 << none;
    }

    void readsLines()
    {
        QFETCH(QStringList, line);
        QFETCH(bool, accepted);
        QFETCH(int, type);
        QFETCH(QString, logged);
        KNScript script;
        QCOMPARE(script.addLineFromScript(line), accepted);
        QCOMPARE(script.commandCount(), type ? 1 : 0);
        if (type) {
            QVariantList expected{type};
            for (const QString& token : line.mid(1))
                expected << token;
            QCOMPARE(script.command(0), expected);
        }
        if (logged.isEmpty()) {
            QVERIFY(logLines().filter("\tError : ").isEmpty());
            QVERIFY(warnings().isEmpty());
        } else {
            QCOMPARE(logLines(), (QStringList{"In block [KNSCRIPT] -  location : addLineFromScript", logged}));
        }
    }

    void decodesText_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("empty pieces dropped") << "/0041//0042" << "AB";
        QTest::newRow("unreadable piece") << "/zz/0043" << QString(QChar(0)) + "C";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("round trip") << encodeScriptText("a, \"b\"\n\u00e9") << "a, \"b\"\n\u00e9";
    }

    void decodesText()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, decoded);
        QCOMPARE(KNScript::decodeText(encoded), decoded);
    }

    void locksAndHidesLevels_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<int>("settingId");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("warning");
        QTest::newRow("lock the text level") << QStringList{"lock_level", "10"} << 480 << true << QString();
        QTest::newRow("lock level 0") << QStringList{"lock_level", "0"} << 470 << false
                                      << "command_lock_level : level is invalid : 0. Line is skipped.";
        QTest::newRow("lock level 11") << QStringList{"lock_level", "11"} << 481 << false
                                       << "command_lock_level : level is invalid : 11. Line is skipped.";
        QTest::newRow("hide the grid") << QStringList{"hide_level", "0"} << 450 << false << QString();
        QTest::newRow("hide level 11") << QStringList{"hide_level", "11"} << 461 << true
                                       << "command_hide_level : level is invalid : 11. Line is skipped.";
        QTest::newRow("hide the shadows") << QStringList{"hide_shadows", "false"} << 461 << false << QString();
    }

    void locksAndHidesLevels()
    {
        QFETCH(QStringList, line);
        QFETCH(int, settingId);
        QFETCH(bool, value);
        QFETCH(QString, warning);
        squareBoard();
        QSignalSpy sent(KNMessageManager::instance(), &KNMessageManager::messageSent);
        runLines({line});
        QCOMPARE(setting(settingId).toBool(), value);
        QCOMPARE(warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(sent.size(), warning.isEmpty() ? 1 : 0);
    }

    // The board's listeners hear of a script's placements once, after its last line, and
    // not at all when no line placed anything.
    void placementsAnnouncedOnce_data()
    {
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<int>("announced");
        QTest::newRow("four placed, one skipped")
            << QList<QStringList>{{"place", "oak", "", "1", "1", "0", "0"},
                                  {"place", "oak", "", "2", "1", "0", "0"},
                                  {"place", "elm", "", "3", "1", "0", "0"},
                                  {"place_px", "stone", "", "100", "60", "0", "0"},
                                  {"place", "oak", "", "4", "1", "0", "0"}}
            << 1;
        QTest::newRow("nothing placed") << QList<QStringList>{{"place", "elm", "", "3", "1", "0", "0"}} << 0;
    }

    void placementsAnnouncedOnce()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(int, announced);
        squareBoard();
        QSignalSpy sent(KNMessageManager::instance(), &KNMessageManager::messageSent);
        runLines(lines);
        int heard = 0;
        for (const QList<QVariant>& message : qAsConst(sent))
            heard += message.at(0).value<KNMessageManager::_Message>() == KNMessageManager::MSG_BOARD_ITEMS_CHANGED;
        QCOMPARE(heard, announced);
        QCOMPARE(itemsOf(1).size() + itemsOf(2).size(), announced ? 4 : 0);
    }

    // Lines move by whole cells: a cell line by columns and rows, a point line by the cell
    // size, and a warning quotes what the file said.
    void translatesLines_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QPoint>("translation");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("warning");
        QTest::newRow("cell") << QStringList{"place", "oak", "", "1", "2", "0", "0"} << QPoint(2, 1) << QPoint(3, 3)
                              << QPoint(192, 144) << QString();
        QTest::newRow("point") << QStringList{"place_px", "stone", "", "100", "60", "0", "0"} << QPoint(2, 1)
                               << QPoint(3, 2) << QPoint(228, 108) << QString();
        QTest::newRow("cell moved off the board")
            << QStringList{"place", "oak", "", "8", "2", "0", "0"} << QPoint(2, 1) << QPoint() << QPoint()
            << "tile position (8,2) is invalid for tile with GUID \"oak\" and name \"oak\". Line is skipped.";
        QTest::newRow("point moved off the board")
            << QStringList{"place_px", "stone", "", "600", "60", "0", "0"} << QPoint(2, 0) << QPoint() << QPoint()
            << "Cannot place tile in position (x,y : 728,60). GUID is \"stone\" and name \"stone\". Line is skipped.";
        QTest::newRow("unknown tile") << QStringList{"place", "elm", "", "1", "2", "0", "0"} << QPoint() << QPoint()
                                      << QPoint() << "cannot find tile : elm. Line is skipped.";
    }

    void translatesLines()
    {
        QFETCH(QStringList, line);
        QFETCH(QPoint, translation);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, position);
        QFETCH(QString, warning);
        squareBoard();
        runLines({line}, translation);
        const QList<KNBoardItem*> placed = itemsOf(1) + itemsOf(2);
        if (!warning.isEmpty()) {
            QVERIFY(placed.isEmpty());
            QCOMPARE(warnings(), QStringList{warning});
            return;
        }
        QVERIFY(warnings().isEmpty());
        QCOMPARE(placed.size(), 1);
        QCOMPARE(placed.first()->cell()->cellPosition(), cell);
        QCOMPARE(placed.first()->position(), position);
    }

    // On hexagons rows are 3/4 of a cell apart and odd rows are shifted by half a cell: a
    // point keeps its place inside the cell it moves with.
    void translatesPointsOnHexagons_data()
    {
        QTest::addColumn<QPoint>("translation");
        QTest::newRow("one row down") << QPoint(0, 1);
        QTest::newRow("one column, one row") << QPoint(1, 1);
        QTest::newRow("two rows") << QPoint(0, 2);
        QTest::newRow("three rows, two columns") << QPoint(2, 3);
    }

    void translatesPointsOnHexagons()
    {
        QFETCH(QPoint, translation);
        setCurrentGrid(kHex, QSize(56, 64));
        TileSpec cairn{"cairn"};
        cairn.snap = false;
        addTile(cairn);
        QVERIFY(board()->setSize(QSize(8, 8)));
        const QPoint start(130, 100);
        const KNBoardItem* from = board()->cellAtPoint(start, false);
        QVERIFY(from);
        const QPoint inside = start - from->zoomedRect().topLeft();

        runLines({{"place_px", "cairn", "", "130", "100", "0", "0"}}, translation);
        QCOMPARE(itemsOf(1).size(), 1);
        const KNBoardItem* item = itemsOf(1).first();
        QCOMPARE(item->cell()->cellPosition(), from->cellPosition() + translation);
        QCOMPARE(item->position() - item->cell()->zoomedRect().topLeft(), inside);
    }

    void placesWithFreeAngle()
    {
        squareBoard();
        runLines({{"place_px", "stone", "", "100", "60", "-45", "7"}, {"place", "oak", "", "1", "1", "-45", "0"}});
        QCOMPARE(itemsOf(2).size(), 1);
        const KNBoardItem* stone = itemsOf(2).first();
        QCOMPARE(stone->angleFlag(), int(Tile::ANGLE_CUSTOM));
        QCOMPARE(stone->freeAngle(), 45);
        QCOMPARE(stone->zOrder(), 7);
        // A cell line has no free angle: -45 is no grid angle.
        QCOMPARE(itemsOf(1).size(), 1);
        QCOMPARE(itemsOf(1).first()->angleFlag(), 0);
    }

    // Points are board pixels at zoom 1 whatever zoom the editor shows.
    void placesAtAnyZoom()
    {
        squareBoard();
        setSetting(KNSettingsManager::SET_ZOOM, 2.0f);
        runLines({{"place_px", "stone", "", "100", "60", "0", "0"}, {"place", "oak", "", "2", "3", "0", "0"}});
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM).toFloat(), 2.0f);
        QCOMPARE(itemsOf(2).first()->position(), QPoint(100, 60));
        QCOMPARE(itemsOf(1).first()->cell()->cellPosition(), QPoint(2, 3));
    }

    // An offset belongs to the item placed by the line before it.
    void adjustsOnlyItsOwnItem()
    {
        squareBoard();
        runLines({{"place_px", "stone", "", "100", "60", "0", "0"},
                  {"option_adjustment_value", "3", "-2"},
                  {"place_px", "stone", "", "9999", "60", "0", "0"},
                  {"option_adjustment_value", "5", "5"}});
        QCOMPARE(itemsOf(2).size(), 1);
        QCOMPARE(itemsOf(2).first()->offset(true, false), QPoint(3, -2));
        const QStringList skipped = warnings();
        QCOMPARE(skipped.size(), 2);
        QVERIFY(skipped.at(1).startsWith("option_adjustment_value"));
        QVERIFY(skipped.at(1).endsWith("Line is skipped."));
    }

    // The board's own lines, with texts and level states, rebuild the same board.
    void rebuildsTheBoard()
    {
        squareBoard();
        runLines({{"place", "oak", "", "1", "2", "90", "4"},
                  {"place_px", "stone", "", "100", "60", "-30", "2"},
                  {"option_adjustment_value", "3", "-2"},
                  {"prepare_text", "text", encodeScriptText("Hi, there")},
                  {"place_text", "TEXT_TILE", "", "300", "200", "0", "1"}});
        QVERIFY(warnings().isEmpty());
        QCOMPARE(itemsOf(10).size(), 1);
        KNTextItemDatabase* texts = KNRessourceManager::instance()->textItemDatabase();
        QCOMPARE(texts->textItem(itemsOf(10).first()->tile())->text(), QStringLiteral("Hi, there"));
        KNSettingsManager::instance()->setValue(KNSettingsManager::levelLockedId(3), true);
        KNSettingsManager::instance()->setValue(KNSettingsManager::levelVisibleId(0), false);
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, false);
        const QStringList before = signatureOf(board());

        KNScript built;
        QVERIFY(built.buildFromBoard());
        const int count = built.commandCount();
        QCOMPARE(built.command(count - 3), (QVariantList{3, 3}));
        QCOMPARE(built.command(count - 2), (QVariantList{4, 0}));
        QCOMPARE(built.command(count - 1), (QVariantList{7, false}));

        board()->clear();
        texts->clear();
        KNSettingsManager::instance()->setAllLevelsLocked(false);
        KNSettingsManager::instance()->setAllLevelsVisible(true);
        setSetting(KNSettingsManager::SET_SHADOWSVISIBLE, true);
        QVERIFY(board()->setSize(QSize(10, 8)));
        KNLogManager::instance()->clear();
        QVERIFY(built.runScript());
        QVERIFY(warnings().isEmpty());
        QCOMPARE(signatureOf(board()), before);
        QVERIFY(setting(KNSettingsManager::levelLockedId(3)).toBool());
        QVERIFY(!setting(KNSettingsManager::levelVisibleId(0)).toBool());
        QVERIFY(!setting(KNSettingsManager::SET_SHADOWSVISIBLE).toBool());
    }

    void refusesToRunWithoutPackage()
    {
        KNTilePackage* before = currentPackage();
        KNScript script;
        QVERIFY(!script.fullScriptExecution(false));
        QCOMPARE(currentPackage(), before);
        QCOMPARE(logLines(), (QStringList{"In block [KNSCRIPT] -  location : fullScriptExecution",
                                          "\tError : cannot execute package, package is invalid or absent."}));
    }
};

QTEST_MAIN(TestBoardScript)
#include "tst_boardscript.moc"
