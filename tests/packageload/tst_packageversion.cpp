/*
 * Checks both directions of the "[number_version]name" text form: text split into number, version
 * and name, and the three joined again. Incomplete prefixes are accepted, with 0 for a part that
 * is absent or does not fit. The textForm rows tie the directions together, since the text they
 * expect is parsed back to the values it came from.
 */
#include "knpackageversion.h"

#include <QtTest>

class TestPackageVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("server name") << "[0000000042_007]Forest" << 42 << 7 << "Forest";
        QTest::newRow("four-digit version") << "[0000000001_1000]Big" << 1 << 1000 << "Big";
        // 3000000000 is above 2147483647, the largest int, so the number becomes 0 while version 2
        // and the name are still taken.
        QTest::newRow("number beyond int") << "[3000000000_002]Huge" << 0 << 2 << "Huge";
        QTest::newRow("no underscore") << "[17]Name" << 17 << 0 << "Name";
        QTest::newRow("no brackets") << "Name" << 0 << 0 << "Name";
        QTest::newRow("empty parts") << "[_]X" << 0 << 0 << "X";
        // The first "]" ends the prefix, so a later one stays in the name.
        QTest::newRow("name with bracket") << "[0000000002_003]A]B" << 2 << 3 << "A]B";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(int, version);
        QFETCH(QString, name);
        const KNPackageVersion value(text);
        QCOMPARE(value.number, number);
        QCOMPARE(value.version, version);
        QCOMPARE(value.name, name);
    }

    void emptyTextKeepsName()
    {
        // Starting at 5 and 9 makes the reset visible: a null text zeroes both numbers but leaves
        // the name.
        KNPackageVersion value(QStringLiteral("Kept"), 5, 9);
        value.parse(QString());
        QCOMPARE(value.number, 0);
        QCOMPARE(value.version, 0);
        QCOMPARE(value.name, QStringLiteral("Kept"));
    }

    void textForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << "Forest" << 42 << 7 << "[0000000042_007]Forest";
        QTest::newRow("padded") << "X" << 5 << 12 << "[0000000005_012]X";
        // Three digits are a minimum width: 7 becomes "007", but 1000 is not cut.
        QTest::newRow("wide version") << "Y" << 3 << 1000 << "[0000000003_1000]Y";
    }

    void textForm()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(KNPackageVersion(name, number, version).toString(), text);
        QCOMPARE(versionedPackageName(name, number, version), text);
        const KNPackageVersion back(text);
        QCOMPARE(back.number, number);
        QCOMPARE(back.version, version);
        QCOMPARE(back.name, name);
    }

    void displayText()
    {
        QCOMPARE(KNPackageVersion(QStringLiteral("[0000000042_007]Forest")).displayText(),
                 QStringLiteral("V7.") + QChar(0x00D8));
        QCOMPARE(KNPackageVersion(QStringLiteral("X"), 1, 3).displayText(), QStringLiteral("V3.") + QChar(0x00D8));
    }

    void numberText()
    {
        QCOMPARE(packageNumberText(42), QStringLiteral("0000000042"));
        // Ten digits fill the width exactly, while 42 gets eight leading zeros.
        QCOMPARE(packageNumberText(1234567890), QStringLiteral("1234567890"));
    }
};

QTEST_GUILESS_MAIN(TestPackageVersion)
#include "tst_packageversion.moc"
