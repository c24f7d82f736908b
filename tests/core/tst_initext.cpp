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

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Characters that QSettings treats specially somewhere: separators, quotes, escapes,
// controls, hex digits after an escape, non-ASCII in and beyond the basic plane.
const QString kPool = QStringLiteral("aZ09fF_-. ,;=\"\\@/%#[]\t\n\r\a\b\f\v") + QChar(0x01) + QChar(0x1F) + QChar(0x7F)
    + QChar(0xE9) + QChar(0xFF) + QChar(0x100) + QChar(0x4E2D) + QChar(0xFFFD) + QChar(0) + QStringLiteral("\U0001F600");

QString randomText(QRandomGenerator& random, int longest)
{
    QString text;
    const int size = random.bounded(longest + 1);
    for (int i = 0; i < size; ++i) {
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
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// About half the keys go around the settings object, under the key QSettings would store;
// a key set twice goes the same way both times.
QByteArray collectedText(const Values& values)
{
    KNIniText::Collector collector;
    for (const auto& [key, value] : values) {
        const QString stored = key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        if (qHash(stored) % 2 == 0)
            collector.settings().setValue(key, value);
        else
            collector.add(stored, value);
    }
    return collector.text();
}

} // namespace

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
        QTest::newRow("lists of one and none") << Values{
            {"a/one", QVariantList{"x"}},
            {"a/none", QVariantList{}},
            {"a/onestring", QStringList{"x"}},
            {"a/nostring", QStringList{}},
            {"a/emptytext", QString()},
        };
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

    void collectedAroundTheSettings()
    {
        QCOMPARE(collectedText(Values{}), QByteArray());
        {
            KNIniText::Collector collector;
            collector.settings().setValue("Global/guid", "g");
            collector.add("Board/ln2", QVariantList{"b", 2});
            collector.add("Board/ln10", QVariantList{"c", 3});
            collector.add("Board/ln2", QVariantList{"a", 1});
            QCOMPARE(collector.text(), QByteArray("[Board]\nln10=c, 3\nln2=a, 1\n\n[Global]\nguid=g\n"));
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

QTEST_MAIN(TestIniText)
#include "tst_initext.moc"
