/*
 * Checks how KNServerPackageList turns an ini package list into sorted game entries with their
 * add-ons, what it drops or caps, and what a second load() or clear() leaves behind. Tests load
 * either the catalogue fixture or text that writeList() puts into packages.ini, then compare
 * tableRows(), rowCount() and entries(). Refused input is checked through logged(), which searches
 * the report lines of the ReaderFixture that init() makes anew for each test. load() returns true
 * even for a list it takes nothing from, so its result alone proves little.
 */
#include "readerfixture.h"

#include "knserverpackagelist.h"
#include "kntilepackageinformation.h"

#include <QFile>

namespace {

// The table as the download dialog shows it: each entry's game name, then its add-ons
// indented, named by guid.
QStringList tableRows(const KNServerPackageList& list)
{
    QList<KNServerPackageEntry*> entries;
    list.entriesByName(entries);
    QStringList rows;
    for (const KNServerPackageEntry* entry : entries) {
        rows << entry->information->gameName();
        for (const KNTilePackageInformation* addOn : entry->addOns)
            rows << QStringLiteral("  ") + addOn->guid();
    }
    return rows;
}

// Builds count games numbered from 0. The name is padded to five digits so that text order equals
// number order: 12 gives [12], guid=g12 and game_name=G00012.
QByteArray gameGroups(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("[%1]\nguid=g%1\ngame_name=G%2\n").arg(i).arg(i, 5, 10, QLatin1Char('0')).toUtf8();
    return text;
}

} // namespace

class TestServerPackageList : public QObject
{
    Q_OBJECT

    ReaderFixture* fixture = nullptr;

    // Uses the same packages.ini on each call, so a list has to be loaded before the next call
    // replaces the text. An empty path stands for a failed write.
    QString writeList(const QByteArray& content)
    {
        const QString path = fixture->path(QStringLiteral("packages.ini"));
        return VelmoraTestEnvironment::writeFile(path, content) ? path : QString();
    }

    // Matches part of a line, so callers can leave out the severity and other text around the
    // message.
    bool logged(const QString& text) const
    {
        for (const QString& line : fixture->reportLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void init() { fixture = new ReaderFixture; }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test too, so the fixture is freed even when a
        // QVERIFY returns early.
        delete fixture;
        fixture = nullptr;
    }

    void readsTheServerList()
    {
        KNServerPackageList list;
        QVERIFY(list.load(VelmoraTestEnvironment::fixturePath(QStringLiteral("catalogue/packages.ini"))));
        QCOMPARE(list.release(), 12);
        QCOMPARE(list.entries().keys(), (QList<int>{5, 9, 12}));
        // Beta has two games and shows under both; Master stands alone and is an add-on too;
        // Orphan's game is not on the server.
        QCOMPARE(tableRows(list), (QStringList{"Caverns", "  shared.beta", "  caverns.master", "Dungeon",
                                               "  dungeon.alpha", "  shared.beta", "Master"}));
        // Three entries plus four add-on rows; shared.beta counts twice because it shows under two
        // games.
        QCOMPARE(list.rowCount(), 7);

        const KNServerPackageEntry* dungeon = list.entries().value(5);
        QCOMPARE(dungeon->number, 5);
        // The package number 5 is padded to ten digits inside the server name.
        QCOMPARE(dungeon->information->serverPackageName(), QStringLiteral("[0000000005_004]Dungeon"));
        QCOMPARE(dungeon->information->description(QStringLiteral("en")), QStringLiteral("Rooms, corridors and doors."));
        QVERIFY(dungeon->information->isOfficial());
        QVERIFY(dungeon->addOns.at(0)->isOfficial());
        QVERIFY(fixture->reportLines().isEmpty());
    }

    void ordersRows_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows");
        // Both Ann add-ons tie on the game name, and group 10 then comes before group 2 although
        // it stands later in the file. So neither file order nor ascending number settles the tie.
        QTest::newRow("add-ons by game name, then by place")
            << QByteArray("[5]\nguid=g\ngame_name=Game\n"
                          "[1]\nguid=zed\nparent_guid=g\ngame_name=Zed\n"
                          "[2]\nguid=ann.second\nparent_guid=g\ngame_name=Ann\n"
                          "[10]\nguid=ann.first\nparent_guid=g\ngame_name=Ann\n")
            << QStringList{"Game", "  ann.first", "  ann.second", "  zed"};
        // 10 beats 9 as a number, though as text it would sort first. Add-on a belongs to the
        // dropped game and loses its row with it.
        QTest::newRow("same game name keeps the higher number")
            << QByteArray("[9]\nguid=old\ngame_name=Same\n[10]\nguid=new\ngame_name=Same\n"
                          "[3]\nguid=a\nparent_guid=old\n[4]\nguid=b\nparent_guid=new\n")
            << QStringList{"Same", "  b"};
        // Capitals sort before small letters, and Beta and beta count as two different games, so
        // neither replaces the other.
        QTest::newRow("names compared with case")
            << QByteArray("[1]\nguid=x\ngame_name=beta\n[2]\nguid=y\ngame_name=Beta\n[3]\nguid=z\ngame_name=Alpha\n")
            << QStringList{"Alpha", "Beta", "beta"};
        QTest::newRow("game named twice by an add-on")
            << QByteArray("[1]\nguid=g\ngame_name=G\n[2]\nguid=a\nparent_guid=g,g\n") << QStringList{"G", "  a"};
        // Both 05 and 5 read as 5 and compete for one entry. The later group wins, and add-on a,
        // which names the replaced guid, is not shown.
        QTest::newRow("groups sharing a number")
            << QByteArray("[05]\nguid=first\ngame_name=First\n[5]\nguid=second\ngame_name=Second\n"
                          "[7]\nguid=a\nparent_guid=first\n[8]\nguid=b\nparent_guid=second\n")
            << QStringList{"Second", "  b"};
        QTest::newRow("names that are no numbers share 0")
            << QByteArray("[abc]\nguid=one\ngame_name=One\n[xyz]\nguid=two\ngame_name=Two\n") << QStringList{"Two"};
    }

    void ordersRows()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);
        KNServerPackageList list;
        QVERIFY(list.load(writeList(content)));
        QCOMPARE(tableRows(list), rows);
        QCOMPARE(list.rowCount(), int(rows.size()));
    }

    // Text in the form QSettings uses to store a QVariant, such as @Variant(...), must come back
    // as plain text and not as a decoded object. Numbers that do not fit, paths that climb out of
    // their folder and a line break in a group name are covered too.
    void keepsServerValuesAsData()
    {
        KNServerPackageList list;
        QVERIFY(list.load(writeList("[config]\nversion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint)\n"
                                    "[1]\nguid=@Variant(\\0\\0\\0\\n\\0\\0\\0\\0)\ngame_name=Hostile\n"
                                    "[2]\ngame_name=No guid\n"
                                    "[3]\nguid=a\nparent_guid=../../etc\n"
                                    "[4]\nguid=plain\ngame_name=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPixmap)\n"
                                    "maximum_instance=99999999999999\nthumbnail=../../../etc/passwd\n"
                                    "[%0AError : forged]\nguid=forged\n"
                                    "[99999999999]\nguid=huge\ngame_name=Huge\n")));
        QCOMPARE(list.release(), 0);
        QVERIFY(logged("[W0002] version - Invalid Argument."));
        QVERIFY(logged("GUID is empty!"));
        QVERIFY(logged("Package \"1\" left out: its information is invalid."));
        QVERIFY(logged("Package \"2\" left out: its information is invalid."));
        QVERIFY(logged("Package \"3\" left out: its information is invalid."));
        QVERIFY(logged("Package \"99999999999\" has no number; it is listed as package 0."));
        // %0A in the group name decodes to a line break. The log shows U+FFFD in its place, so the
        // name cannot begin a log line of its own.
        QVERIFY(logged(QStringLiteral("Package \"\uFFFDError : forged\" has no number")));

        // Groups 1 to 3 are left out. 99999999999 exceeds the int limit of 2147483647 and falls to
        // 0 like the forged group; the two share one entry, which ends up holding huge.
        QCOMPARE(list.entries().keys(), (QList<int>{0, 4}));
        const KNTilePackageInformation* plain = list.entries().value(4)->information;
        QVERIFY(plain->gameName().startsWith(QStringLiteral("@Variant(")));
        QVERIFY(plain->gameName().endsWith(QStringLiteral("QPixmap)")));
        QCOMPARE(plain->maximumInstance(), 0);
        // A path that climbs out with ../ yields a null pixmap; the pointer itself is still valid
        // to use.
        QVERIFY(plain->thumbnailPixmap()->isNull());
        QCOMPARE(list.entries().value(0)->information->guid(), QStringLiteral("huge"));
    }

    void capsWhatTheListCanAsk()
    {
        KNServerPackageList list;
        QVERIFY(list.load(writeList(gameGroups(5001))));
        QCOMPARE(list.entries().size(), 5000);
        QVERIFY(logged("More than 5000 packages in the list; the others are left out."));

        QByteArray parents;
        // Gives g0,g1 and so on up to g69, with a comma before each guid except the first.
        for (int i = 0; i < 70; ++i)
            parents += (i ? "," : "") + QByteArray::number(i).prepend("g");
        KNServerPackageList addOnList;
        QVERIFY(addOnList.load(writeList(gameGroups(70) + "[100]\nguid=wide\nparent_guid=" + parents + "\n")));
        int attached = 0;
        for (const KNServerPackageEntry* entry : addOnList.entries())
            attached += int(entry->addOns.size());
        QCOMPARE(attached, 64);
        // The add-on names 70 games but is attached to 64 of them, which makes 134 rows.
        QCOMPARE(addOnList.rowCount(), 70 + 64);
        QVERIFY(logged("Add-on \"wide\" names more than 64 games; the others are left out."));

        const QString path = writeList(QByteArray());
        QFile big(path);
        // 17 * 1024 * 1024 is the 17825792 quoted in the message. Refusing the file still counts
        // as a successful load, just one without entries.
        QVERIFY(big.resize(17 * 1024 * 1024));
        KNServerPackageList bigList;
        QVERIFY(bigList.load(path));
        QVERIFY(bigList.entries().isEmpty());
        QVERIFY(logged("Package list too large (17825792 bytes); nothing read."));
    }

    void loadAddsToWhatIsHeld()
    {
        KNServerPackageList list;
        QVERIFY(list.load(VelmoraTestEnvironment::fixturePath(QStringLiteral("catalogue/packages.ini"))));
        // Held across the replacement and clear() below: the package information must outlive its
        // entry for the last check to read it.
        const KNTilePackageInformation* shown = list.entries().value(12)->information;

        // A missing file and an empty one both load successfully and change nothing.
        QVERIFY(list.load(fixture->path(QStringLiteral("missing.ini"))));
        QVERIFY(list.load(writeList(QByteArray())));
        QCOMPARE(list.release(), 12);
        QCOMPARE(list.rowCount(), 7);

        QVERIFY(list.load(writeList("[12]\nguid=caverns.game\ngame_name=Caverns Deluxe\n")));
        QCOMPARE(list.release(), 12);
        // The new package 12 does not take over the add-ons of the one it replaces, while Dungeon
        // keeps its own. The release stays 12 because the second list has no [config] group.
        QCOMPARE(tableRows(list), (QStringList{"Caverns Deluxe", "Dungeon", "  dungeon.alpha", "  shared.beta", "Master"}));

        // The table may still show a replaced package until it is rebuilt.
        list.clear();
        QVERIFY(list.entries().isEmpty());
        QCOMPARE(list.rowCount(), 0);
        // clear() drops the entries but not the release number.
        QCOMPARE(list.release(), 12);
        QCOMPARE(shown->gameName(), QStringLiteral("Caverns"));
    }
};

QTEST_MAIN(TestServerPackageList)
#include "tst_serverpackagelist.moc"
