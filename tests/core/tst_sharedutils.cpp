/*
 * Covers small helpers that do not depend on each other: the name check, id building and file
 * listing, a key-value store, a temporary file and the visibility code with its text form, merging
 * and sharing rules. Each test creates its own objects, so the order of the tests does not matter.
 * Rule-like behaviour is laid out in data tables, while merging is followed step by step on one
 * object whose state carries on from check to check.
 */
#include "kntemporaryfiles.h"
#include "knutils.h"
#include "knvaluestore.h"
#include "knvisibilitycode.h"
#include "velmoratest.h"

#include <QRegularExpression>
#include <QtTest>

class TestSharedUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters digits marks") << "tile-01_a.b" << true;
        QTest::newRow("space") << "tile 01" << false;
        // An empty name passes, since it contains no forbidden character. A caller that needs a
        // name has to test for that separately.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("non-ASCII letters") << QString::fromUtf8("forêt_Ø") << true;
        QTest::newRow("brace") << "{VLM}tile" << false;
        QTest::newRow("slash") << "a/b" << false;
    }

    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(KNUtils::isValidName(name), valid);
    }

    void uniqueIds()
    {
        // The number is padded to four digits, but the parts of the time are not: 42 at 9:05:03
        // gives 0042, 9, 5 and 3. The length therefore varies, and the time cannot be split back
        // reliably.
        QCOMPARE(KNUtils::uniqueId(42, QTime(9, 5, 3)), QStringLiteral("0042953"));
        QCOMPARE(KNUtils::uniqueId(9998, QTime(23, 59, 10)), QStringLiteral("9998235910"));
        // Hour, minute and second have one or two digits each, which makes three to six after the
        // four of the number.
        const QRegularExpression form(QStringLiteral("^\\d{4}\\d{3,6}$"));
        // Called without arguments, the function chooses the number and time itself, so only the
        // form and the upper limit of 9998 can be checked, over several draws.
        for (int i = 0; i < 20; ++i) {
            const QString id = KNUtils::uniqueId();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            QVERIFY(id.left(4).toInt() <= 9998);
        }
    }

    void listingFiles()
    {
        VelmoraTestEnvironment env;
        const QString root = env.path("tree");
        QVERIFY(VelmoraTestEnvironment::writeFile(root + "/b.txt", "b"));
        QVERIFY(VelmoraTestEnvironment::writeFile(root + "/a/inner.ini", "i"));
        QVERIFY(VelmoraTestEnvironment::writeFile(root + "/a/deep/last.png", "l"));
        QVERIFY(VelmoraTestEnvironment::writeFile(root + "/c.txt", "c"));
        // A folder without files, to show that it is left out of the file lists and still appears
        // among the folders.
        QVERIFY(QDir().mkpath(root + "/d"));
        const QString r = QDir(root).absolutePath();

        // The second argument of listFiles() asks for subfolders as well, and the third lists
        // folders instead of files. Results come in path order, and folders end in a slash, which
        // tells them apart from files.
        QCOMPARE(listFiles(root, false, false), (QStringList{r + "/b.txt", r + "/c.txt"}));
        QCOMPARE(listFiles(root, true, false),
                 (QStringList{r + "/a/deep/last.png", r + "/a/inner.ini", r + "/b.txt", r + "/c.txt"}));
        QCOMPARE(listFiles(root, false, true), (QStringList{r + "/a/", r + "/d/"}));
        QCOMPARE(listFiles(root, true, true), (QStringList{r + "/a/", r + "/a/deep/", r + "/d/"}));
        QCOMPARE(listFiles(env.path("missing"), true, false), QStringList());

        // A link back to a parent folder is listed once, not followed forever.
        QVERIFY(QFile::link(r, r + "/a/loop"));
        QCOMPARE(listFiles(root, true, true), (QStringList{r + "/a/", r + "/a/deep/", r + "/a/loop/", r + "/d/"}));
    }

    void valueStore()
    {
        KNValueStore store;
        QVERIFY(store.isEmpty());
        store.insert("width", 12);
        store.insert("name", "forest");
        // Inserting under an existing key replaces the value, which is why two keys are counted
        // below after three inserts.
        store.insert("width", 14);
        QCOMPARE(store.value("width"), QVariant(14));
        QCOMPARE(store.value("height", 7), QVariant(7));
        QCOMPARE(store.value("height"), QVariant());
        QVERIFY(store.contains("name"));
        // The result tells whether there was something to remove; an unknown key is no error.
        QVERIFY(!store.remove("height"));
        QCOMPARE(store.keys().size(), 2);
        QVERIFY(store.remove("name"));
        QVERIFY(!store.contains("name"));

        KNValueStore other;
        other.insert("a", 1);
        other.insert("b", 2);
        // Copying replaces the old content: "width" is gone afterwards. The stores stay separate,
        // so clearing one leaves the two keys of the other.
        store.copyFrom(other);
        QStringList keys = store.keys();
        // Sorted here so that the comparison does not depend on the order in which keys() returns
        // them.
        keys.sort();
        QCOMPARE(keys, (QStringList{"a", "b"}));
        QCOMPARE(store.value("b"), QVariant(2));
        store.clear();
        QVERIFY(store.isEmpty());
        QCOMPARE(other.keys().size(), 2);
    }

    void temporaryFileExistsAtOnce()
    {
        QString name;
        {
            KNTemporaryFiles file;
            name = file.fileName();
            QVERIFY(!name.isEmpty());
            QVERIFY(QFileInfo(name).isFile());
            // The file exists but is not held open by the object, so other code can write to it by
            // its name. It is removed when the object goes out of scope, so the name must not be
            // used beyond that.
            QVERIFY(!file.isOpen());
            QVERIFY(VelmoraTestEnvironment::writeFile(name, "written by name"));
            QCOMPARE(VelmoraTestEnvironment::readFile(name), QByteArray("written by name"));
        }
        QVERIFY(!QFile::exists(name));
    }

    void visibilityCodeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("written");
        // The part before the first dot is the code, and the next part gives the letters, from
        // which the digit is dropped.
        QTest::newRow("code and letters") << "5.ab1c" << 5 << "abc" << "5.abc";
        QTest::newRow("code only") << "7" << 7 << "" << "7";
        // With nothing before the dot the letters are lost too, whereas an unreadable code, as in
        // the next row, counts as 0 and keeps them.
        QTest::newRow("letters only") << ".ab" << 0 << "" << "0";
        QTest::newRow("not a number") << "x.ab" << 0 << "ab" << "0.ab";
        QTest::newRow("further parts dropped") << "3.a.b" << 3 << "a" << "3.a";
        QTest::newRow("empty") << "" << 0 << "" << "0";
    }

    void visibilityCodeText()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, letters);
        QFETCH(QString, written);
        // Starts with a code and letters that appear in no row, so that anything fromString()
        // fails to overwrite shows up.
        KNVisibilityCode value(99, "zz");
        value.fromString(text);
        QCOMPARE(value.code(), code);
        QCOMPARE(value.letters(), letters);
        QCOMPARE(value.toString(), written);
    }

    void visibilityCodeMerge()
    {
        KNVisibilityCode cell;
        cell.fromString("0.b");
        KNVisibilityCode item;
        item.fromString("3.a");
        // Adding joins the bits of the codes, 0 and 3 giving 3, and appends the letters, "b" and
        // "a" giving "ba".
        cell.merge(item, true);
        QCOMPARE(cell.code(), 3);
        QCOMPARE(cell.letters(), QStringLiteral("ba"));
        cell.merge(item, false);
        // Taking 3 away from 3 would leave 0, but the letter "b" is still there, and remaining
        // letters keep bit 1 set.
        QCOMPARE(cell.code(), 1);
        QCOMPARE(cell.letters(), QStringLiteral("b"));

        // Removing the last letters leaves the centre bit to the code alone.
        KNVisibilityCode sides(6, "aa");
        sides.merge(KNVisibilityCode(2, "a"), false);
        // 6 without 2 is 4. The single "a" takes out both of them, and with no letters left bit 1
        // is not set.
        QCOMPARE(sides.code(), 4);
        QCOMPARE(sides.letters(), QString());
        sides.merge(KNVisibilityCode(8), true);
        // 4 and 8 join to 12. Without letters the text has no dot.
        QCOMPARE(sides.toString(), QStringLiteral("12"));
    }

    void visibilityCodeSharing_data()
    {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("share");
        // Two codes can share a place only if both have letters and no letter occurs in both.
        // Upper and lower case count as different letters, and a side without letters refuses to
        // share.
        QTest::newRow("different classes") << "1.ab" << "1.c" << true;
        QTest::newRow("common class") << "1.ab" << "1.cb" << false;
        QTest::newRow("case differs") << "1.a" << "1.A" << true;
        QTest::newRow("mine without letters") << "1" << "1.c" << false;
        QTest::newRow("theirs without letters") << "1.a" << "1" << false;
    }

    void visibilityCodeSharing()
    {
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(bool, share);
        KNVisibilityCode a;
        a.fromString(mine);
        KNVisibilityCode b;
        b.fromString(theirs);
        QCOMPARE(a.canShare(&b), share);
        QVERIFY(!a.canShare(nullptr));
    }
};

// Nothing here needs a window system, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(TestSharedUtils)
#include "tst_sharedutils.moc"
