/*
 * Checks how an ini-based package reader turns file text into plain, typed and looped values, and
 * how the loop and condition objects behind it behave. A test writes its ini text to a file in a
 * temporary environment, opens a reader on it, enters a group and compares what comes back. Where
 * the answer depends on more than the file, a package object supplies defines, options, datasets
 * or preset keys, and is declared before the reader or loop that points to it. The environment is
 * the one state the tests share, rebuilt between runs.
 */
#include "knlogmanager.h"
#include "kntilepackagecondition.h"
#include "kntilepackagedataset.h"
#include "kntilepackageinformation.h"
#include "kntilepackageloop.h"
#include "kntilepackageoption.h"
#include "kntilepackagesettings.h"
#include "packageundertest.h"
#include "velmoratest.h"

#include <QFile>
#include <QtTest>

class TestTilePackageSettings : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // Each reader gets a file of its own: Qt shares the parsed content of one path.
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = env->path(QStringLiteral("sources/") + name);
        VelmoraTestEnvironment::writeFile(path, content);
        return path;
    }

    // Copies the fixture's bytes under a new name, so a reader works on the copy and not on the
    // fixture file itself.
    QString fixtureCopy(const QString& fixture, const QString& name)
    {
        return source(name, VelmoraTestEnvironment::readFile(
                                VelmoraTestEnvironment::fixturePath(QStringLiteral("packagesource/") + fixture)));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so rows don't see
    // each other's files. emplace() destroys an environment still held before it builds the new
    // one.
    void init()
    {
        env.emplace().useMainLog();
    }

    // Runs after a failed test too, so the environment goes away before the next row begins.
    void cleanup()
    {
        env.reset();
    }

    // Ordinary ini syntax reads exactly as Qt's own ini format reads it.
    void readsLikeTheIniFormat()
    {
        // The same fixture is copied under two names, because two readers on one path would share
        // Qt's parsed content and the comparison would prove nothing.
        QSettings ini(fixtureCopy(QStringLiteral("plain.ini"), QStringLiteral("qt.ini")), QSettings::IniFormat);
        KNTilePackageSettings reader(nullptr, fixtureCopy(QStringLiteral("plain.ini"), QStringLiteral("ours.ini")));
        QCOMPARE(reader.status(), QSettings::NoError);
        QCOMPARE(reader.allKeys(), ini.allKeys());
        QCOMPARE(reader.childGroups(), ini.childGroups());
        const QStringList keys = ini.allKeys();
        for (const QString& key : keys) {
            const QVariant expected = ini.value(key);
            const QVariant actual = reader.value(key);
            // A differing type is accepted if the text is equal, as with a plain string against a
            // list of one item. The list comparison below then has to match in either case.
            QVERIFY2(actual.userType() == expected.userType() || expected.toString() == actual.toString(), qPrintable(key));
            QCOMPARE(actual.toStringList(), expected.toStringList());
        }
        // Fixed values back up the comparison with Qt: they would catch a fixture that both
        // readers understand in the same unexpected way.
        QCOMPARE(reader.value(QStringLiteral("000000001@tile/escapes")).toString(), QStringLiteral("a\tbAA\\c\"d"));
        QCOMPARE(reader.value(QStringLiteral("000000001@tile/comment")).toString(), QStringLiteral("value"));
        QCOMPARE(reader.value(QStringLiteral("000000001@tile/file_location")).toStringList(),
                 (QStringList{"content_1.ini", "2"}));
    }

    void tagsStayPlainText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("value");
        // Escapes are the ini syntax's own and still apply.
        const QString zeros(3, QChar(0));
        // Qt's own ini format would deserialise such text into an object; here the characters
        // themselves must come back. The nulls come from a QString built by count, since a literal
        // would end at the first one.
        QTest::newRow("variant") << "variant"
                                 << QStringList{"@Variant(" + zeros + QChar(0x7f) + zeros + QChar(6) + "KNFoo)"};
        QTest::newRow("byte array") << "bytes" << QStringList{"@ByteArray(abc)"};
        // Qt's own format reads a doubled at sign as an escaped single one, so "@@x" would become
        // "@x" there. This reader must keep both.
        QTest::newRow("doubled at sign") << "doubled" << QStringList{"@@x"};
        QTest::newRow("string") << "string" << QStringList{"@String(q)"};
        QTest::newRow("rectangle") << "rect" << QStringList{"@Rect(1 2 3 4)"};
        QTest::newRow("invalid") << "invalid" << QStringList{"@Invalid()"};
        // Tags inside a list are left alone as well, item by item.
        QTest::newRow("list") << "list" << QStringList{"@a.png", "@Size(1 2)"};
    }

    void tagsStayPlainText()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, value);
        KNTilePackageSettings reader(nullptr, fixtureCopy(QStringLiteral("tags.ini"), QStringLiteral("tags.ini")));
        reader.beginGroup(QStringLiteral("000000001@tile"));
        const QVariant raw = reader.value(key);
        // The type is checked before the text, because a decoded byte array or rectangle could
        // otherwise slip through a conversion to strings.
        QVERIFY(raw.userType() == QMetaType::QString || raw.userType() == QMetaType::QStringList);
        QCOMPARE(raw.toStringList(), value);
        QCOMPARE(reader.listValue(key), value);
    }

    void keysInAnyCase()
    {
        KNTilePackageSettings reader(nullptr, source("case.ini", "[g]\r\nMixed_Case=1\r\nlower=2\r\n"));
        reader.beginGroup(QStringLiteral("g"));
        // Lookup ignores case, but the listed keys keep the spelling of the file.
        QCOMPARE(reader.childKeys(), (QStringList{"Mixed_Case", "lower"}));
        QCOMPARE(reader.value(QStringLiteral("mixed_case")).toString(), QStringLiteral("1"));
        QCOMPARE(reader.stringValue(QStringLiteral("LOWER")), QStringLiteral("2"));
        QCOMPARE(reader.value(QStringLiteral("absent"), 7).toInt(), 7);
        reader.endGroup();
        // Outside the group the same key is looked up at the top level, where it doesn't exist, so
        // the result is invalid.
        QVERIFY(!reader.value(QStringLiteral("lower")).isValid());
    }

    void typedReaders()
    {
        PackageUnderTest package;
        package.defines.insert(QStringLiteral("colors"), QStringList{"red", "green"});
        KNTilePackageSettings reader(&package, source("typed.ini", "[g]\r\nsize={2*3}\r\nunits=12px\r\n"
                                                                   "colors=&colors,blue\r\ncell=#cell_width\r\n"));
        reader.beginGroup(QStringLiteral("g"));
        QCOMPARE(reader.intValue(QStringLiteral("size")), 6);
        // Text that isn't wholly a number gives 0, not the leading 12.
        QCOMPARE(reader.intValue(QStringLiteral("units")), 0);
        QCOMPARE(reader.intValue(QStringLiteral("missing"), 5), 5);
        QCOMPARE(reader.stringValue(QStringLiteral("cell")), QStringLiteral("50"));
        // The reference expands in place: "&colors,blue" becomes the two defined items followed by
        // "blue", three in all.
        QCOMPARE(reader.listValue(QStringLiteral("colors")), (QStringList{"red", "green", "blue"}));
        // The cache answers the other reader too: the first item of the list.
        QCOMPARE(reader.stringValue(QStringLiteral("colors")), QStringLiteral("red"));
        // value() returns the text as written, even after intValue() has worked out 6 for the same
        // key.
        QCOMPARE(reader.value(QStringLiteral("size")).toString(), QStringLiteral("{2*3}"));
    }

    void optionStandsIn()
    {
        PackageUnderTest package;
        auto* option = new KNTilePackageOption;
        option->setGuid(QStringLiteral("big"));
        option->setValue(QStringLiteral("name"), QStringLiteral("Big oak"));
        package.options.insert(QStringLiteral("big"), option);
        KNTilePackageSettings reader(&package, source("option.ini", "[g]\r\nname=Oak\r\nalpha=50\r\n"));
        reader.beginGroup(QStringLiteral("g"));
        QCOMPARE(reader.stringValue(QStringLiteral("name")), QStringLiteral("Oak"));
        reader.setCurrentOption(QStringLiteral("big"));
        QCOMPARE(reader.stringValue(QStringLiteral("name")), QStringLiteral("Big oak"));
        // A chosen option replaces the group rather than overlaying it: alpha is 50 in the file
        // but missing from the option, so it reads as empty.
        QCOMPARE(reader.stringValue(QStringLiteral("alpha")), QString());
        // The caller's default of 3 isn't used either while an option is set.
        QVERIFY(!reader.value(QStringLiteral("alpha"), 3).isValid());
        // An empty guid drops the option, and the file's values show again without reopening the
        // group.
        reader.setCurrentOption(QString());
        QCOMPARE(reader.intValue(QStringLiteral("alpha")), 50);
    }

    // The cached value of a key must follow the loop and the group, not outlive them.
    void cacheFollowsLoopAndGroup()
    {
        PackageUnderTest package;
        KNTilePackageSettings reader(&package, source("loop.ini", "[t]\r\nguid=\"tile_<i,2>\"\r\nsize={<i> * 10}\r\n"
                                                                  "name=&label\r\n"));
        auto* loop = new KNTilePackageLoop(&package, 3);
        // The iterator starts at 1 and grows by 2 a pass, so the three passes see 1, 3 and 5. That
        // gives tile_01 and tile_03 for the guid, and 10, 30 and 50 for the size.
        loop->addIterator(QStringLiteral("i"), 1, 2);
        reader.setLoop(loop);
        QCOMPARE(package.currentLoopObject(), loop);
        reader.beginGroup(QStringLiteral("t"));
        QCOMPARE(reader.stringValue(QStringLiteral("guid")), QStringLiteral("tile_01"));
        // The repeated read within one pass must give the same answer as the first.
        QCOMPARE(reader.stringValue(QStringLiteral("guid")), QStringLiteral("tile_01"));
        loop->next();
        QCOMPARE(reader.stringValue(QStringLiteral("guid")), QStringLiteral("tile_03"));
        QCOMPARE(reader.intValue(QStringLiteral("size")), 30);
        loop->next();
        QCOMPARE(reader.intValue(QStringLiteral("size")), 50);
        // Going back to the first pass must also drop the cached 50.
        loop->restart();
        QCOMPARE(reader.intValue(QStringLiteral("size")), 10);
        reader.endGroup();

        // The loop pointer isn't used after this call; the package must no longer report a current
        // loop.
        reader.clearLoop();
        QVERIFY(!package.currentLoopObject());
        package.defines.insert(QStringLiteral("label"), QStringList{"first"});
        reader.beginGroup(QStringLiteral("t"));
        QCOMPARE(reader.stringValue(QStringLiteral("name")), QStringLiteral("first"));
        reader.endGroup();
        package.defines.insert(QStringLiteral("label"), QStringList{"second"});
        // The define changed between the two visits, so entering the group again has to resolve
        // "&label" afresh.
        reader.beginGroup(QStringLiteral("t"));
        QCOMPARE(reader.stringValue(QStringLiteral("name")), QStringLiteral("second"));
    }

    void readerReleasesItsLoop()
    {
        PackageUnderTest package;
        {
            KNTilePackageSettings reader(&package, source("empty.ini", ""));
            reader.setLoop(new KNTilePackageLoop(&package, 2));
            // The second loop takes the place of the first, and the package must see the new one,
            // with its limit of 4.
            reader.setLoop(new KNTilePackageLoop(&package, 4));
            QCOMPARE(package.currentLoopObject()->maxLoop(), 4);
        }
        // The inner scope has destroyed the reader, which must leave the package without a pointer
        // to its loop.
        QVERIFY(!package.currentLoopObject());
    }

    void loopPasses()
    {
        KNTilePackageLoop loop(nullptr, 3);
        loop.addIterator(QStringLiteral("i"), 1, 2);
        QCOMPARE(loop.page(), 1);
        QCOMPARE(loop.next(), 1);
        QCOMPARE(loop.next(), 2);
        QVERIFY(!loop.atEnd());
        QCOMPARE(loop.next(), 3);
        QVERIFY(loop.atEnd());
        // At the end next() stays at 3 and the iterator doesn't move: 1 + 3 * 2 = 7, not 9.
        QCOMPARE(loop.next(), 3);
        QCOMPARE(loop.currentValue(QStringLiteral("i")), 7);
        QCOMPARE(loop.advance(QStringLiteral("i"), -2), 5);
        // An unknown iterator yields 0 and isn't created by being advanced.
        QCOMPARE(loop.advance(QStringLiteral("j"), 1), 0);
        QCOMPARE(loop.currentValue(QStringLiteral("j")), 0);
        loop.restart();
        QCOMPARE(loop.pass(), 0);
        QCOMPARE(loop.currentValue(QStringLiteral("i")), 1);
    }

    void substitute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("valueAfter");
        QTest::newRow("value") << "<n>" << "7" << 7;
        QTest::newRow("padded") << "<n,3>" << "007" << 7;
        QTest::newRow("step up after the value") << "<n++>" << "7" << 8;
        // The sign before the name doesn't step first: 7 is written and 6 remains afterwards.
        QTest::newRow("step down") << "<--n>" << "7" << 6;
        QTest::newRow("unknown iterator") << "a<m>b" << "ab" << 7;
        QTest::newRow("empty tag") << "<>" << "" << 7;
        // Tags are replaced from left to right, so the step in the second one shows first in the
        // third.
        QTest::newRow("leftmost first") << "<n>-<n++>-<n>" << "7-7-8" << 8;
        // The dataset key is found in spite of its capital, and the width of 9 doesn't pad its
        // value.
        QTest::newRow("dataset key") << "<%Price,9>" << "10" << 7;
        // Padding stops at 64 characters, 63 zeros and the 7, so a huge width in a file can't
        // demand a huge string.
        QTest::newRow("width capped") << "<n,100000000>" << QString(63, QLatin1Char('0')) + "7" << 7;
    }

    void substitute()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(int, valueAfter);
        PackageUnderTest package;
        auto* dataset = new KNTilePackageDataset;
        dataset->setValue(-1, QStringLiteral("price"), QStringLiteral("10"));
        package.datasets.insert(QStringLiteral("shop"), dataset);
        KNTilePackageLoop loop(&package, 3);
        loop.setDataset(QStringLiteral("shop"));
        loop.addIterator(QStringLiteral("n"), 7, 1);
        QCOMPARE(loop.substitute(text), result);
        QCOMPARE(loop.currentValue(QStringLiteral("n")), valueAfter);
    }

    void conditions_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("holds");
        QTest::newRow("preset key and absent package") << QByteArray("000000002@condition=winter,!@frost\r\n") << true;
        QTest::newRow("absent preset key") << QByteArray("000000002@condition=summer\r\n") << false;
        QTest::newRow("present package") << QByteArray("000000002@condition=@snow\r\n") << true;
        QTest::newRow("negated present package") << QByteArray("000000002@condition=!@snow\r\n") << false;
        QTest::newRow("package guid is not a preset key") << QByteArray("000000002@condition=snow\r\n") << false;
        QTest::newRow("case-sensitive") << QByteArray("000000002@condition=Winter\r\n") << false;
        // Items within one key must all hold, while of several condition keys one that holds is
        // enough.
        QTest::newRow("one key of several") << QByteArray("000000002@condition=summer\r\n000000003@condition=winter\r\n")
                                           << true;
        QTest::newRow("every item of a key") << QByteArray("000000002@condition=winter,summer\r\n") << false;
        // A group without a condition key evaluates to false; the similar name "conditions"
        // doesn't count.
        QTest::newRow("no condition key") << QByteArray("000000002@conditions=winter\r\n") << false;
    }

    void conditions()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, holds);
        PackageUnderTest package;
        package.information()->setPresetKeys({QStringLiteral("winter"), QStringLiteral("night")});
        // This object lives on the stack and the package is given its address, so the list is
        // emptied again before the function ends.
        KNTilePackageInformation snow(nullptr);
        snow.setGuid(QStringLiteral("snow"));
        package.information()->setProjectPackages({&snow});

        KNTilePackageSettings reader(&package, source("conditions.ini", "[000000001@conditions]\r\nfile=content_1.ini\r\n"
                                                                        "file_location=\"content_1.ini\",4\r\n"
                                                                        + keys));
        // Before an evaluation the condition holds, and reset() must return it to that state even
        // after a row that evaluated to false.
        QVERIFY(reader.condition()->holds());
        reader.beginGroup(QStringLiteral("000000001@conditions"));
        QCOMPARE(reader.condition()->evaluate(&reader), holds);
        QCOMPARE(reader.condition()->skips(), !holds);
        reader.condition()->reset();
        QVERIFY(reader.condition()->holds());
        package.information()->setProjectPackages({});
    }
};

// The class with Q_OBJECT sits in a source file, so the generated moc code has to be included
// below it.
QTEST_MAIN(TestTilePackageSettings)
#include "tst_tilepackagesettings.moc"
