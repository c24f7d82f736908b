#include "knplaintext.h"
#include "laidouttext.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

// Texts from packages and users as tips and labels show them: their characters, laid out at
// once, whatever markup they seem to hold.
class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain words") << QStringLiteral("Old tower");
        addNamesLikeMarkupRows();
        QTest::newRow("two lines") << QStringLiteral("<i>first</i>\nsecond");
        QTest::newRow("markdown") << QStringLiteral("**x** | y\n--- | ---");
    }

    void shownAsWritten()
    {
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();

        // A tip is read as rich text whatever it holds: what it shows is the text.
        const LaidOutText tip = laidOut(KNPlainText::tip(text), Qt::RichText);
        QCOMPARE(tip.characters, text);
        QCOMPARE(tip.tableDepth, 0);

        QLabel* made = KNPlainText::label(text);
        QLabel existing;
        KNPlainText::showAsWritten(&existing);
        existing.setText(text);
        for (QLabel* label : {made, &existing}) {
            label->adjustSize();
            label->grab();
            const LaidOutText shown = laidOut(label->text(), label->textFormat());
            QCOMPARE(shown.characters, text);
            QCOMPARE(shown.tableDepth, 0);
        }
        delete made;
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString("%1 ms").arg(timer.elapsed())));
    }

    // An empty tip is none: a widget without a name shows no empty box under the pointer.
    void emptyTextGivesNoTip()
    {
        QCOMPARE(KNPlainText::tip(QString()), QString());
        QVERIFY(!KNPlainText::tip(QStringLiteral(" ")).isEmpty());
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
