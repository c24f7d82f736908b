/*
 * Checks the sections KNContentWriter generates, byte for byte, along with its refusal of values
 * holding line breaks, its behaviour when a file cannot be opened or written, and the reading of
 * its output by the package converter. init() gives each test a fresh environment, log and output
 * path. A test opens the writer, writes, closes it and only then reads the file, because write
 * errors show up at close().
 */
#include "kncontentwriter.h"
#include "knlogmanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"
#include "kntilepackagesettings.h"
#include "velmoratest.h"

#include <QRegularExpression>
#include <QtTest>

class TestContentWriter : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QString outputPath;

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        // open() makes no missing folders, as openAndCloseFailures() shows, so data/temp must
        // already be there in the environment.
        outputPath = env->path("data/temp/generated.ini");
    }

    void cleanup()
    {
        env.reset();
    }

    void backTiles_data()
    {
        QTest::addColumn<bool>("displayable");
        QTest::newRow("hidden back tiles") << false;
        QTest::newRow("displayable back tiles") << true;
    }

    void backTiles()
    {
        QFETCH(bool, displayable);
        // The setting is made before writeBackTiles() runs, since it decides which lines are
        // written.
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_GLOBALRESETDISPLAYABLE, displayable);

        KNContentWriter writer;
        QVERIFY(writer.open(outputPath));
        QCOMPARE(writer.fileName(), outputPath);
        writer.writeBackTiles();
        QVERIFY(writer.close());

        QByteArray expected = VelmoraTestEnvironment::readFile(
            VelmoraTestEnvironment::fixturePath("generated/back_tiles.ini"));
        // One fixture serves both rows. It holds the hidden form, and displayable back tiles lack
        // these two lines, so they are taken out wherever they occur.
        if (displayable)
            expected.replace("displayable=false\nusable=true\n", "");
        QCOMPARE(VelmoraTestEnvironment::readFile(outputPath), expected);
    }

    void sectionsAndLines()
    {
        KNContentWriter writer;
        QVERIFY(writer.open(outputPath));
        // writeLine() puts a line break before and after its text, so "abc" gives an empty line
        // and then abc.
        writer.writeLine("abc");
        QVERIFY(writer.writeChain("oak", "elm,ash", "1,2"));
        QVERIFY(writer.writeComponentChain("oak", "root"));
        QVERIFY(writer.writeOptionTile("oak", "mossy"));
        // writeLine() lets line breaks in its text through, unlike the chain and tile methods, so
        // a whole section can be passed to it.
        writer.writeLine("[node]\nguid=\"x\"");
        QVERIFY(writer.close());
        // Writing after close() is ignored: the expected bytes below hold no trace of this text.
        writer.writeLine("after close");

        QCOMPARE(VelmoraTestEnvironment::readFile(outputPath),
                 QByteArray("\nabc\n"
                            "[chain]\ntile_guid=\"oak\"\nchained_tiles_guid=\"elm,ash\"\nvalues=1,2\n\n"
                            "[chain]\ntile_guid=\"oak\"\nchained_tiles_guid=\"root\"\nchain_type=component\n\n"
                            "[tile]\nguid_base=\"oak\"\noption_guid=\"oak\"\nfrom_guid=\"oak\"\nfrom_option=\"mossy\"\n\n"
                            "\n[node]\nguid=\"x\"\n"));
    }

    // A value from a package must not be able to start a section of its own.
    void refusesLineBreaks_data()
    {
        // Picks the call in refusesLineBreaks(): 0 is writeChain(), 1 writeComponentChain() and 2
        // writeOptionTile(). The third value is used by writeChain() alone.
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("logged");

        QTest::newRow("chain values") << 0 << "oak" << "elm" << "1\n[tile]\nguid=\"evil\""
                                      << "Generated chain refused: the value \"1\\n[tile]\\nguid=\"evil\"\" holds a line break.";
        // A lone carriage return counts as a line break too. The log shows it escaped as \r, so
        // the message itself stays on one line.
        QTest::newRow("chained guids with CR") << 0 << "oak" << "elm\r[tile]" << "1"
                                               << "Generated chain refused: the value \"elm\\r[tile]\" holds a line break.";
        QTest::newRow("component chain tile") << 1 << "oak\n[tile]" << "elm" << ""
                                              << "Generated chain refused: the value \"oak\\n[tile]\" holds a line break.";
        QTest::newRow("option tile option") << 2 << "oak" << "mossy\r\n[tile]" << ""
                                            << "Generated option tile refused: the value \"mossy\\r\\n[tile]\" holds a line break.";
    }

    void refusesLineBreaks()
    {
        QFETCH(int, method);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, third);
        QFETCH(QString, logged);

        KNContentWriter writer;
        QVERIFY(writer.open(outputPath));
        bool written = true;
        switch (method) {
        case 0: written = writer.writeChain(first, second, third); break;
        case 1: written = writer.writeComponentChain(first, second); break;
        default: written = writer.writeOptionTile(first, second); break;
        }
        QVERIFY(!written);
        QVERIFY(writer.close());
        // The file stays empty, so the values are checked before even the section's header is
        // written.
        QCOMPARE(VelmoraTestEnvironment::readFile(outputPath), QByteArray());
        QVERIFY2(env->mainLogText().contains("\tError : " + logged), qPrintable(env->mainLogText()));
    }

    void openAndCloseFailures()
    {
        // Without an open file, writing does nothing and still returns true. False from
        // writeChain() therefore speaks of a refused value, and true does not prove that anything
        // was written.
        KNContentWriter unopened;
        unopened.writeLine("nothing");
        QVERIFY(unopened.writeChain("a", "b", "c"));
        QVERIFY(unopened.close());

        KNContentWriter missingFolder;
        QVERIFY(!missingFolder.open(env->path("no/such/folder/generated.ini")));
        QVERIFY(!QFileInfo::exists(env->path("no/such/folder")));

        // A device that is always full shows a write failure at close, with the system's reason.
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/full here");
        // QSKIP leaves the function, so the checks that need no such device are made before this
        // point.
        KNContentWriter full;
        QVERIFY(full.open("/dev/full"));
        full.writeBackTiles();
        QVERIFY(!full.close());
        QVERIFY2(env->mainLogText().contains("\tError : cannot write the generated content file (\"/dev/full\"): "
                                                     "No space left on device."),
                 qPrintable(env->mainLogText()));
    }

    void generatedGuidFormat()
    {
        // The digits are grouped as two, two, two and three. {VLM}235959998 would pass, while
        // {VLM}240000000 would fail because its first pair must stay below 24.
        const QRegularExpression format("^\\{VLM\\}(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d\\d)$");
        for (int i = 0; i < 50; ++i) {
            const QRegularExpressionMatch match = format.match(generatedGuid());
            QVERIFY(match.hasMatch());
            QVERIFY(match.captured(1).toInt() < 24 && match.captured(2).toInt() < 60);
            QVERIFY(match.captured(4).toInt() <= 998);
        }
    }

    // The converter reads the generated content in the writer's encoding, one group per section.
    void generatedContentConverts()
    {
        KNSettingsManager::instance()->setValue(KNSettingsManager::SET_GLOBALRESETDISPLAYABLE, false);
        KNContentWriter writer;
        QVERIFY(writer.open(outputPath));
        writer.writeBackTiles();
        // The accented letter shows whether writer and converter agree on the encoding; plain
        // ASCII would pass even if they did not.
        QVERIFY(writer.writeOptionTile("chêne", "mossy"));
        QVERIFY(writer.close());

        KNTilePackage package;
        const QString converted = env->path("data/temp/converted.ini");
        QVERIFY(package.convertFiles({writer.fileName()}, converted));
        KNTilePackageSettings settings(&package, converted);
        QStringList tiles = settings.childGroups().filter(QRegularExpression("@tile$"));
        // One option tile follows the back tiles, so writeBackTiles() accounts for eleven of the
        // twelve. Groups are numbered in writing order, which makes the option tile 000000012.
        QCOMPARE(tiles.size(), 12);
        settings.beginGroup("000000008@tile");
        QCOMPARE(settings.value("guid").toString(), QStringLiteral("{VLM}back_cards_level_7"));
        QCOMPARE(settings.value("name").toString(), QStringLiteral("Back tiles, level 7"));
        settings.endGroup();
        settings.beginGroup("000000012@tile");
        QCOMPARE(settings.value("from_guid").toString(), QStringLiteral("chêne"));
    }
};

QTEST_MAIN(TestContentWriter)
#include "tst_contentwriter.moc"
