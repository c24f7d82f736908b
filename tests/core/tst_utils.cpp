/*
 * Runs KNUtils::fitRect() over a table of source and target rectangles and compares each result
 * with the rectangle its row expects.
 */
#include "knutils.h"

#include <QtTest>

class TestUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitRect_data()
    {
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QRect>("expected");
        // 200 by 100 shrinks by half to the target's width, giving 100 by 50. The 50 pixels left
        // over in height are split evenly, so y is 25.
        QTest::newRow("wide") << QRect(0, 0, 200, 100) << QRect(0, 0, 100, 100) << QRect(0, 25, 100, 50);
        QTest::newRow("tall target") << QRect(0, 0, 50, 50) << QRect(0, 0, 100, 200) << QRect(0, 50, 100, 100);
        QTest::newRow("target position ignored") << QRect(5, 5, 200, 100) << QRect(40, 40, 100, 100)
                                                 << QRect(0, 25, 100, 50);
        QTest::newRow("empty source") << QRect() << QRect(0, 0, 100, 100) << QRect();
        QTest::newRow("empty target") << QRect(0, 0, 10, 10) << QRect(0, 0, 0, 100) << QRect();
    }

    void fitRect()
    {
        QFETCH(QRect, source);
        QFETCH(QRect, target);
        QFETCH(QRect, expected);
        QCOMPARE(KNUtils::fitRect(source, target), expected);
    }
};

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
