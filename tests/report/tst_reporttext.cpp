/*
 * Checks the fitting of one rectangle into another and the joining of report text tokens. Both
 * tests are table driven: a _data slot fills the rows, and the slot of the same name runs once for
 * each row. Setup and teardown surround each row, so no row inherits another's environment.
 */
#include "../package/packageundertest.h"
#include "knfitrectcentered.h"
#include "kntilepackagereporteditor.h"
#include "velmoratest.h"

#include <QtTest>

class TestReportText : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init() { env.emplace().useMainLog(); }
    void cleanup() { env.reset(); }

    void fitRectCentered_data()
    {
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("smaller both ways, centred at its size") << QRect(0, 0, 50, 20) << QRect(0, 0, 100, 100)
                                                               << QRect(25, 40, 50, 20);
        QTest::newRow("wider, scaled down") << QRect(0, 0, 400, 200) << QRect(0, 0, 100, 100) << QRect(0, 25, 100, 50);
        QTest::newRow("equal width, kept") << QRect(0, 0, 100, 50) << QRect(0, 0, 100, 100) << QRect(0, 25, 100, 50);
        // The height of 200 must shrink to 100, so the width halves to 25; (100 - 25) / 2 is 37.5
        // and the left edge drops the fraction.
        QTest::newRow("taller, scaled down") << QRect(0, 0, 50, 200) << QRect(0, 0, 100, 100) << QRect(37, 0, 25, 100);
        // Neither rectangle's own position enters the result: the source's 9, 9 and the target's
        // 300, 300 both vanish.
        QTest::newRow("relative to the target's corner") << QRect(9, 9, 50, 20) << QRect(300, 300, 100, 100)
                                                          << QRect(25, 40, 50, 20);
        QTest::newRow("target of no size") << QRect(0, 0, 50, 20) << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0);
    }

    void fitRectCentered()
    {
        QFETCH(QRect, source);
        QFETCH(QRect, target);
        QFETCH(QRect, placed);
        // The leading :: is required, since the slot of the same name hides the free function
        // here.
        QCOMPARE(::fitRectCentered(source, target), placed);
    }

    void composeText_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("text");
        QTest::newRow("literal, expression and package value")
            << QStringList{"Cells of ", "{2+3}", " by ", "%board:cell.width"} << "Cells of 5 by 50";
        QTest::newRow("expression with a leading blank") << QStringList{"  {4*4} "} << "16";
        // Blanks are skipped before a brace but not before a percent sign, so this token is copied
        // unchanged.
        QTest::newRow("value with a leading blank is literal") << QStringList{" %board:cell.width"} << " %board:cell.width";
        QTest::newRow("content editor that does not exist") << QStringList{"a", "%nobody", "b"} << "ab";
        QTest::newRow("literal blanks kept") << QStringList{" a  b "} << " a  b ";
    }

    void composeText()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QString, text);
        PackageUnderTest package;
        KNTilePackageReportEditor editor(&package);
        QCOMPARE(editor.composeText(tokens, false, QVariant()), text);
        QCOMPARE(editor.composeText(tokens, true, QVariant()), text);
    }
};

QTEST_MAIN(TestReportText)
#include "tst_reporttext.moc"
