/*
 * Holds KNIniText to the behaviour of QSettings in its ini format. The tests put values into a
 * KNIniText::Collector, either through its settings() object or past it with add(), take the
 * resulting text and compare it with what a real QSettings writes for the same values or reads
 * back from that text. Other tests alter a finished text to see that readsBackAs() names the
 * difference, and check that Collector::of() finds a living collector from its settings object.
 * Random rows widen the comparison with awkward characters in keys and values.
 */
#include "kninitext.h"
#include "velmoratest.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Values = QList<QPair<QString, QVariant>>;
using Fill = std::function<void(KNIniText::Collector&)>;
using Change = std::function<void(QByteArray&)>;

// Characters that QSettings treats specially somewhere: separators, quotes, escapes,
// controls, hex digits after an escape, non-ASCII in and beyond the basic plane.
const QString kPool = QStringLiteral("aZ09fF_-. ,;=\"\\@/%#[]\t\n\r\a\b\f\v") + QChar(0x01) + QChar(0x1F) + QChar(0x7F)
    + QChar(0xE9) + QChar(0xFF) + QChar(0x100) + QChar(0x4E2D) + QChar(0xFFFD) + QChar(0) + QStringLiteral("\U0001F600");

// Makes 0 to longest picks from kPool; a whole surrogate pair counts as one pick but adds two
// characters, so the text can be longer than longest.
QString randomText(QRandomGenerator& random, int longest)
{
    QString text;
    const int size = random.bounded(longest + 1);
    for (int i = 0; i < size; ++i) {
        // The index runs over UTF-16 units, so it can also hit the second half of the last
        // character, which is then added alone.
        const int at = random.bounded(int(kPool.size()));
        // Whole surrogate pairs, except now and then a lone half.
        if (kPool.at(at).isHighSurrogate() && random.bounded(8) != 0)
            text += kPool.mid(at, 2);
        else
            text += kPool.at(at);
    }
    return text;
}

QByteArray randomBytes(QRandomGenerator& random)
{
    QByteArray bytes;
    const int size = random.bounded(40);
    for (int i = 0; i < size; ++i)
        bytes += char(random.bounded(256));
    return bytes;
}

QVariant randomValue(QRandomGenerator& random)
{
    switch (random.bounded(9)) {
    case 0:
        return randomText(random, 12);
    case 1:
        // QSettings begins its own markers such as @ByteArray( with an at sign, so a plain text
        // that starts with one needs escaping, and random text alone would seldom hit that.
        return QStringLiteral("@") + randomText(random, 6);
    case 2:
        return randomBytes(random);
    case 3:
        return int(random.generate());
    case 4:
        return random.bounded(2) == 1;
    case 5:
        return random.bounded(100.0) - 50.0;
    case 6: {
        QStringList list;
        // Zero to three items, so that the empty list and the list of one come up too.
        for (int i = random.bounded(4); i > 0; --i)
            list += randomText(random, 6);
        return list;
    }
    case 7: {
        QVariantList list;
        for (int i = random.bounded(4); i > 0; --i)
            list += random.bounded(2) ? QVariant(randomText(random, 5)) : QVariant(random.bounded(1000));
        return list;
    }
    default:
        return QPoint(random.bounded(200) - 100, random.bounded(200));
    }
}

QByteArray iniFormatText(const QString& path, const Values& values)
{
    {
        // The inner block ends the life of the QSettings object, whose destructor writes the file;
        // reading before that could miss values still held in memory.
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
    QFile file(path);
    // An unreadable file yields a text that no ini output equals, so the comparison fails instead
    // of matching an empty collection.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// About half the keys go around the settings object, under the key QSettings would store;
// a key set twice goes the same way both times.
QByteArray collectedText(const Values& values)
{
    KNIniText::Collector collector;
    for (const auto& [key, value] : values) {
        // Spells the key as QSettings stores it: "/a//b/" becomes "a/b".
        const QString stored = key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        // The way is chosen by the stored spelling, so "a//b" and "a/b" land on the same side and
        // the later value replaces the earlier one, as in QSettings.
        if (qHash(stored) % 2 == 0)
            collector.settings().setValue(key, value);
        else
            collector.add(stored, value);
    }
    return collector.text();
}

// The keys of an ini file with their values as text, read by QSettings.
QMap<QString, QString> readBack(const QString& path, const QByteArray& text)
{
    // A QMap, so the keys come out sorted and the expected lists can be written in that order. It
    // stays empty when the file cannot be written.
    QMap<QString, QString> read;
    if (!VelmoraTestEnvironment::writeFile(path, text))
        return read;
    QSettings settings(path, QSettings::IniFormat);
    // toStringList() makes a list of one out of a single value, so both shapes become one text: 12
    // gives "12", and the stored list of place and 1 gives "place,1".
    for (const QString& key : settings.allKeys())
        read.insert(key, settings.value(key).toStringList().join(QLatin1Char(',')));
    return read;
}

QPixmap thumbnail(const QColor& colour)
{
    QPixmap picture(4, 3);
    picture.fill(colour);
    return picture;
}

// An ini text with this one key. The "picture changed" row searches for it inside the full text,
// where the Preview group has the same lines.
QByteArray thumbnailText(const QColor& colour)
{
    return KNIniText::text({{"Preview/thumbnail", thumbnail(colour)}});
}

} // namespace

Q_DECLARE_METATYPE(Fill)
Q_DECLARE_METATYPE(Change)

class TestIniText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kept text is byte for byte what QSettings writes in its ini format.
    void sameBytesAsQSettings_data()
    {
        QTest::addColumn<Values>("values");
        QTest::newRow("project groups") << Values{
            {"Global/guid", "guid-1"},
            {"Global/save_file_version", 6},
            {"Board/ln1", QVariantList{"place_px", QString(), 3, 4, 0, 0}},
            {"Board/ln10", QVariantList{"level", 2}},
            {"Board/ln2", QVariantList{"text", "Hello, world", true, 1.5}},
            {"Editor_Status/zoom", 1.25f},
            {"Editor_Status/scrollPosition", QPoint(-3, 70)},
            {"Preview/pixmap", QByteArray("\x00\x01\x7f\x80\xff()ab", 10)},
            {"Preview/compressed", true},
            {"packages_count/tile one", 3},
        };
        // A list in ini text shows by its commas, which a list of one or none lacks, so these
        // shapes are the easy ones to confuse with a plain text or no value.
        QTest::newRow("lists of one and none") << Values{
            {"a/one", QVariantList{"x"}},
            {"a/none", QVariantList{}},
            {"a/onestring", QStringList{"x"}},
            {"a/nostring", QStringList{}},
            {"a/emptytext", QString()},
        };
        // An ini file keeps keys without a group under [General], so "top" must stay apart from
        // the group named general. The A groups test the order: '-' sorts before '/', so full keys
        // put A-B/y before A/x, while group names alone put A before A-B.
        QTest::newRow("group names") << Values{
            {"top", 1},
            {"general/x", 2},
            {"A-B/y", 3},
            {"A/x", 4},
            {"A_B/z", 5},
            {"G/sub/key", 6},
            {"été/clé", 7},
            {QStringLiteral("中/\U0001F600"), 8},
        };
        QTest::newRow("other kinds") << Values{
            {"k/colour", QColor(10, 20, 30, 40)},
            {"k/rect", QRect(1, 2, 3, 4)},
            {"k/size", QSize(5, 6)},
            {"k/date", QDateTime(QDate(2026, 3, 14), QTime(9, 26), Qt::UTC)},
            {"k/long", qlonglong(1) << 40},
            {"k/invalid", QVariant()},
            {"k/nested", QVariantList{QVariantList{1, 2}, QStringList{"a", "b"}}},
        };
        // A fixed seed repeats the same rows in each run, so a failing "random" row can be run
        // again by its name.
        QRandomGenerator random(20261215);
        for (int row = 0; row < 40; ++row) {
            Values values;
            for (int i = 0; i < 12; ++i) {
                // Keys of separators only would be empty ones, which QSettings refuses.
                QString key = randomText(random, 8).remove(QChar(0)) + QLatin1Char('k');
                if (random.bounded(3) == 0)
                    key = randomText(random, 4).remove(QChar(0)) + QStringLiteral("g/") + key;
                values.append({key, randomValue(random)});
            }
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(row))) << values;
        }
    }

    void sameBytesAsQSettings()
    {
        QFETCH(Values, values);
        VelmoraTestEnvironment env;
        const QByteArray expected = iniFormatText(env.path("ini.ini"), values);
        QCOMPARE(collectedText(values), expected);
    }

    // Whatever a fill leaves open or however it spells a key, each value reads back under the
    // key setValue() stores it under, and nothing else does.
    void everyValueReadsBackUnderItsKey_data()
    {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QStringList>("expected");
        // The key given to add() is a full one: with Board still open it must be stored as
        // Board/ln1 and not as Board/Board/ln1, while setValue("size") does go into Board.
        QTest::newRow("group left open") << Fill([](KNIniText::Collector& collector) {
            collector.settings().setValue("Global/guid", "g");
            collector.settings().beginGroup("Board");
            collector.settings().setValue("size", 12);
            collector.add("Board/ln1", QVariantList{"place", 1});
        }) << QStringList{"Board/ln1=place,1", "Board/size=12", "Global/guid=g"};
        QTest::newRow("groups left open in groups") << Fill([](KNIniText::Collector& collector) {
            collector.settings().setValue("top", 1);
            collector.settings().beginGroup("Report");
            collector.settings().beginGroup("page");
            collector.settings().setValue("title", "t");
        }) << QStringList{"Report/page/title=t", "top=1"};
        QTest::newRow("doubled separator") << Fill([](KNIniText::Collector& collector) {
            collector.add("a//b", 1);
            collector.add("a/c", 2);
        }) << QStringList{"a/b=1", "a/c=2"};
        QTest::newRow("separators at both ends") << Fill([](KNIniText::Collector& collector) {
            collector.add("/c/d/", 3);
            collector.add("//e", 4);
        }) << QStringList{"c/d=3", "e=4"};
        // Both spellings mean f/g, so one entry remains and the later add() wins over the value in
        // the settings object.
        QTest::newRow("same key spelled twice") << Fill([](KNIniText::Collector& collector) {
            collector.settings().setValue("f/g", 5);
            collector.add("/f//g", 6);
        }) << QStringList{"f/g=6"};
        QTest::newRow("separators alone") << Fill([](KNIniText::Collector& collector) {
            // ignoreMessage() also fails the row if the warning does not come, so the refusal must
            // be reported and not just silent.
            QTest::ignoreMessage(QtWarningMsg, "KNIniText::Collector::add: a key of separators alone is refused");
            collector.add("//", 7);
            collector.add("h", 8);
        }) << QStringList{"h=8"};
    }

    void everyValueReadsBackUnderItsKey()
    {
        QFETCH(Fill, fill);
        QFETCH(QStringList, expected);
        VelmoraTestEnvironment env;
        KNIniText::Collector collector;
        fill(collector);
        QStringList read;
        const QMap<QString, QString> back = readBack(env.path("back.ini"), collector.text());
        for (auto it = back.cbegin(); it != back.cend(); ++it)
            read << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(read, expected);
        // Nothing is left for a collector that follows.
        QCOMPARE(collector.text(), QByteArray());
    }

    // A text that does not hold the values is found out, key by key, and leaves no copy.
    void readBackFindsTheDifference_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("difference");
        QTest::newRow("as made") << Change([](QByteArray&) {}) << QString();
        // These edits depend on the exact spelling of the text. If the pattern is not found,
        // replace() changes nothing and the row fails, as no difference turns up.
        QTest::newRow("value changed") << Change([](QByteArray& text) { text.replace("ln2=b, 2", "ln2=b, 3"); })
                                       << "the key \"Board/ln2\" reads back as \"b, 3\" instead of \"b, 2\"";
        QTest::newRow("line lost") << Change([](QByteArray& text) { text.replace("guid=g\n", ""); })
                                   << "the key \"Global/guid\" does not read back";
        QTest::newRow("key added") << Change([](QByteArray& text) { text += "[Extra]\nkey=1\n"; })
                                   << "the key \"Extra/key\" reads back but was not written";
        // Group names differ by case, so Global/guid is missing and global/guid is extra; the
        // missing key is the one to be reported.
        QTest::newRow("group renamed") << Change([](QByteArray& text) { text.replace("[Global]", "[global]"); })
                                       << "the key \"Global/guid\" does not read back";
        // Global and Preview come after Board in the text and are cut off as well, yet only the
        // first missing key is named.
        QTest::newRow("cut short") << Change([](QByteArray& text) { text.truncate(text.indexOf("ln2")); })
                                   << "the key \"Board/ln2\" does not read back";
        QTest::newRow("picture changed")
            << Change([](QByteArray& text) { text.replace(thumbnailText(Qt::darkCyan), thumbnailText(Qt::red)); })
            << "the key \"Preview/thumbnail\" reads back with other content than its QPixmap";
    }

    void readBackFindsTheDifference()
    {
        QFETCH(Change, change);
        QFETCH(QString, difference);
        VelmoraTestEnvironment env;
        QVERIFY(QDir().mkpath(env.path("projects")));
        KNIniText::Collector collector;
        collector.settings().setValue("Global/guid", "g");
        collector.settings().setValue("Preview/thumbnail", thumbnail(Qt::darkCyan));
        collector.add("Board/ln1", QVariantList{"a", 1});
        collector.add("Board/ln2", QVariantList{"b", 2});
        const KNIniText::Values values = collector.take();
        QByteArray text = KNIniText::text(values);
        change(text);
        QString found;
        QString reason;
        // The result is true only when nothing differs. A difference is told through found, while
        // reason has to stay empty in each row.
        QCOMPARE(KNIniText::readsBackAs(text, values, env.path("projects/project.knv"), &found, &reason),
                 difference.isEmpty());
        QCOMPARE(found, difference);
        QCOMPARE(reason, QString());
        // Lists hidden files too, so a copy under a dotted name would be noticed.
        QCOMPARE(QDir(env.path("projects")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Collectors may end in any order; each is found while it lives, and none after.
    void collectorsEndInAnyOrder()
    {
        VelmoraTestEnvironment env;
        QSettings other(env.path("d.ini"), QSettings::IniFormat);
        auto first = std::make_unique<KNIniText::Collector>();
        auto second = std::make_unique<KNIniText::Collector>();
        QSettings* secondSettings = &second->settings();
        first.reset();
        QCOMPARE(KNIniText::Collector::of(*secondSettings), second.get());
        second.reset();
        QCOMPARE(KNIniText::Collector::of(other), nullptr);
        KNIniText::Collector third;
        QCOMPARE(KNIniText::Collector::of(third.settings()), &third);
        QCOMPARE(KNIniText::Collector::of(other), nullptr);
        // One ended on another thread leaves this thread's collectors whole.
        std::unique_ptr<KNIniText::Collector> fourth = std::make_unique<KNIniText::Collector>();
        QSettings* fourthSettings = &fourth->settings();
        std::unique_ptr<QThread> ender(QThread::create([&fourth] { fourth.reset(); }));
        ender->start();
        QVERIFY(ender->wait(10000));
        QCOMPARE(KNIniText::Collector::of(*fourthSettings), nullptr);
        QCOMPARE(KNIniText::Collector::of(third.settings()), &third);
    }

    void collectedAroundTheSettings()
    {
        QCOMPARE(collectedText(Values{}), QByteArray());
        {
            KNIniText::Collector collector;
            collector.settings().setValue("Global/guid", "g");
            collector.add("Board/ln2", QVariantList{"b", 2});
            collector.add("Board/ln10", QVariantList{"c", 3});
            collector.add("Board/ln2", QVariantList{"a", 1});
            // The keys sort as text, so ln10 comes before ln2, and the second value added for
            // Board/ln2 replaces the first. A blank line parts the groups.
            QCOMPARE(collector.text(), QByteArray("[Board]\nln10=c, 3\nln2=a, 1\n\n[Global]\nguid=g\n"));
            // text() empties the collector, so a second call has nothing to give.
            QCOMPARE(collector.text(), QByteArray());
        }
        // Nothing of one collection reaches the next.
        QCOMPARE(collectedText(Values{{"a/b", 1}}), QByteArray("[a]\nb=1\n"));
        QCOMPARE(collectedText(Values{{"c/d", 2}}), QByteArray("[c]\nd=2\n"));
        // Only the settings object a collector made is its own.
        VelmoraTestEnvironment env;
        KNIniText::Collector outer;
        QSettings other(env.path("d.ini"), QSettings::IniFormat);
        QCOMPARE(KNIniText::Collector::of(outer.settings()), &outer);
        QCOMPARE(KNIniText::Collector::of(other), nullptr);
    }
};

// Makes an application object with GUI support, which the QPixmap values of these tests need.
QTEST_MAIN(TestIniText)
#include "tst_initext.moc"
