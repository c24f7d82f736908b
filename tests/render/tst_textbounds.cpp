#include "hangguard.h"
#include "hugenumbers.h"
#include "kndocumenttext.h"
#include "knmarkupcost.h"
#include "knqtextdocument.h"
#include "knsloppedtext.h"
#include "kntextbounds.h"
#include "kntextmishmasheffect.h"
#include "ordinarytexts.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

namespace {

void addShapes()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("bounded");
    for (const HugeNumber& shape : hugeNumbers())
        QTest::newRow(qPrintable(shape.name)) << shape.html << shape.bounded;
}

int occurrences(const QString& text, const QString& part)
{
    return int(text.count(part));
}

// The owner each test names its text by, from the row's tag.
QString ownerOfRow(const char* path)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(path), QString::fromLatin1(QTest::currentDataTag()));
}

} // namespace

class TestTextBounds : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        useBundledFont(12);
    }

    void cleanup() { env.reset(); }

    void boundedBeforeAnyLayout_data() { addShapes(); }

    // Each number is brought within a page while the text is read, nothing being laid out on
    // the way; the text keeps its words, lays out, and one line of the log names the owner
    // and the number.
    void boundedBeforeAnyLayout()
    {
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        const QString owner = ownerOfRow("Text");
        QTextDocument unbounded;
        unbounded.setHtml(html);
        KNQTextDocument document;
        KNTextBounds::read(&document, html, owner);
        QVERIFY2(!document.findChild<QAbstractTextDocumentLayout*>(), "the bounds laid the text out");
        QCOMPARE(document.toPlainText(), unbounded.toPlainText());
        const QString log = env->mainLogText();
        QCOMPARE(occurrences(log, owner + QStringLiteral(": the text's markup holds numbers past what a page can hold")), 1);
        QVERIFY2(log.contains(bounded), qPrintable(log));

        const HangGuard guard(QStringLiteral("laying out the bounded text"));
        document.setTextWidth(300);
        const QSizeF size = document.size();
        QVERIFY2(size.height() > 0 && size.height() < 2 * KNTextBounds::maximumExtent, qPrintable(QString::number(size.height())));
        // Read again, the text is bounded alike and not reported again.
        KNQTextDocument again;
        KNTextBounds::read(&again, html, owner);
        QCOMPARE(again.toHtml(), document.toHtml());
        QCOMPARE(occurrences(env->mainLogText(), owner), 1);
    }

    void textsAsAuthorsWriteThemStayAsTheyAre_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("text %1").arg(seed))) << seed;
    }

    // Generated texts of ordinary numbers come out of the bounds exactly as Qt reads them, so
    // they draw as they did; nothing is logged.
    void textsAsAuthorsWriteThemStayAsTheyAre()
    {
        QFETCH(quint32, seed);
        const QString html = ordinaryText(seed);
        QCOMPARE(KNTextBounds::markup(html, QStringLiteral("Ordinary")), html);
        QTextDocument plain;
        plain.setHtml(html);
        QTextDocument bounded;
        KNTextBounds::read(&bounded, html, QStringLiteral("Ordinary"));
        QCOMPARE(bounded.toHtml(), plain.toHtml());
        QCOMPARE(env->mainLogText(), QString());
    }

    void numbersAtTheBoundsStay_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bounded"); // what the log says, empty when the text stays
        QTest::newRow("a margin at the bound") << "<p style=\"margin-left:16384px\">x</p>" << QString();
        QTest::newRow("a margin past it") << "<p style=\"margin-left:16385px\">x</p>"
                                          << "margin of 16385 px drawn as 16384 px";
        QTest::newRow("a negative indent past it") << "<p style=\"text-indent:-16385px\">x</p>"
                                                   << "indent of -16385 px drawn as -16384 px";
        QTest::newRow("a picture at the bound") << "<img src=\"p\" width=16384 height=200>" << QString();
        // Its proportions kept.
        QTest::newRow("a picture past it") << "<img src=\"p\" width=32768 height=200>"
                                           << "picture width of 32768 px drawn as 16384 px";
        QTest::newRow("a share of the page") << "<table width=100%><tr><td>x</td></tr></table>" << QString();
        QTest::newRow("a share past the page") << "<table width=150%><tr><td>x</td></tr></table>"
                                               << "width of 150% drawn as 100%";
        QTest::newRow("a hundred tall lines") << "<p style=\"line-height:16384px\">" + QStringLiteral("x<br>").repeated(99) + "y</p>"
                                              << QString();
        QTest::newRow("a span of the cells allowed") << "<table><tr><td colspan=4097>x</td></tr></table>" << QString();
        QTest::newRow("a span past them") << "<table><tr><td colspan=4098>x</td></tr></table>"
                                          << "column span of 4098 drawn as 4097";
    }

    // A number at its bound is read as written; one past it is brought to the bound.
    void numbersAtTheBoundsStay()
    {
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        QTextDocument plain;
        plain.setHtml(html);
        QTextDocument document;
        KNTextBounds::read(&document, html, QStringLiteral("Edge"));
        QCOMPARE(document.toHtml() == plain.toHtml(), bounded.isEmpty());
        if (bounded.isEmpty())
            QCOMPARE(env->mainLogText(), QString());
        else
            QVERIFY2(env->mainLogText().contains(bounded), qPrintable(env->mainLogText()));
        if (html.contains(QLatin1String("32768"))) {
            const QTextImageFormat picture = document.begin().begin().fragment().charFormat().toImageFormat();
            QCOMPARE(QSizeF(picture.width(), picture.height()), QSizeF(16384, 100));
        }
    }

    void spansAreBoundedAsTheMarkupIsRead_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<double>("written"); // the cells the spans add, as written
        QTest::addColumn<QString>("columns"); // the grids Qt builds of the bounded text
        const QString row = QStringLiteral("<tr><td>y</td></tr>");
        QTest::newRow("one cell") << "<table><tr><td colspan=100000>x</td></tr></table>" << 99999.0 << "1x4097";
        QTest::newRow("over nine rows") << "<table><tr><td colspan=100000>x</td></tr>" + row.repeated(8) + "</table>"
                                        << 899991.0 << "9x456";
        QTest::newRow("written as Qt reads it")
            << "<table><tr><td colspan=2 colspan=\" +1&#48;0000 \">a</td><TD COLSPAN='100000'>b</td></tr></table>"
            << 199998.0 << "1x4098";
        QTest::newRow("rows pushed by spans from above")
            << "<table>" + QStringLiteral("<tr><td rowspan=100000 colspan=1000>x</td></tr>").repeated(20) + "</table>"
            << 20.0 * 20000 - 20 << "20x196";
        QTest::newRow("cells without a table") << "<td colspan=100000>x<td colspan=100000>y" << 199998.0 << "1x4098";
        QTest::newRow("two tables share the cells")
            << "<table><tr><td colspan=100000>x</td></tr></table><table><tr><td colspan=100000>y</td></tr></table>"
            << 199998.0 << "1x2049 1x2049";
        // Qt takes a span of no number, or of too large a number, as 1.
        QTest::newRow("spans Qt does not read") << "<table><tr><td colspan=1e9>x</td><td colspan=5000000000>y</td></tr></table>"
                                                << 0.0 << "1x2";
        QTest::newRow("an ordinary header") << "<table><tr><th colspan=3>h</th></tr><tr><td>a</td><td>b</td><td>c</td></tr></table>"
                                            << 0.0 << "2x3";
    }

    // Qt builds every cell of a table's grid while it reads the markup: the spans are bounded
    // before, so that together they add no more than the cells allowed, the largest first.
    void spansAreBoundedAsTheMarkupIsRead()
    {
        QFETCH(QString, html);
        QFETCH(double, written);
        QFETCH(QString, columns);
        QCOMPARE(KNTextBounds::spannedCells(html), written);
        const QString bounded = KNTextBounds::markup(html, QStringLiteral("Spans"));
        QVERIFY(KNTextBounds::spannedCells(bounded) <= KNTextBounds::maximumSpannedCells);
        QCOMPARE(bounded == html, written <= KNTextBounds::maximumSpannedCells);
        QTextDocument document;
        document.setHtml(bounded);
        QStringList grids;
        for (QTextTable* table : KNQTextDocument::tablesOf(document))
            grids << QStringLiteral("%1x%2").arg(table->rows()).arg(table->columns());
        QCOMPARE(grids.join(QLatin1Char(' ')), columns);
        QTextDocument unbounded;
        unbounded.setHtml(html.size() < 200 ? html : QString());
        if (!unbounded.isEmpty())
            QCOMPARE(document.toPlainText().simplified(), unbounded.toPlainText().simplified());
        QCOMPARE(occurrences(env->mainLogText(), QStringLiteral("column span of ")), written > KNTextBounds::maximumSpannedCells ? 1 : 0);
    }

    // The paste estimate weighs the cells that spans add as the bounds leave them in HTML, and
    // as written in markdown, whose HTML is read as it stands.
    void thePasteEstimateWeighsSpannedCells()
    {
        const QString wide = QStringLiteral("<table><tr><td colspan=100000>x</td></tr>")
                             + QStringLiteral("<tr><td>y</td></tr>").repeated(8) + QStringLiteral("</table>");
        const QString bounded = KNTextBounds::markup(wide, QStringLiteral("Paste"));
        QVERIFY(qAbs(KNMarkupCost::estimate(wide, Qt::RichText) - KNMarkupCost::estimate(bounded, Qt::RichText)) < 0.1);
        QVERIFY(KNMarkupCost::readable(wide, Qt::RichText));
        QVERIFY(KNMarkupCost::estimate(wide, Qt::MarkdownText) > KNMarkupCost::estimate(bounded, Qt::MarkdownText));
        QVERIFY(!KNMarkupCost::readable(wide, Qt::MarkdownText));
    }

    void enginesShowEachShape_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("bounded");
        for (const char* engine : {"columns", "fixed columns", "slanted", "mishmash"}) {
            for (const HugeNumber& shape : hugeNumbers())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(engine), shape.name)))
                    << QString::fromLatin1(engine) << shape.html << shape.bounded;
        }
    }

    // The text engines of layers and report blocs show each text at once and say which numbers
    // they bounded.
    void enginesShowEachShape()
    {
        QFETCH(QString, engine);
        QFETCH(QString, html);
        QFETCH(QString, bounded);
        QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            const HangGuard guard(QStringLiteral("the %1 engine").arg(engine));
            QPainter painter(&canvas);
            if (engine.contains(QLatin1String("columns"))) {
                KNDocumentText text;
                text.setOwner(ownerOfRow("Layer"));
                text.setHtml(html);
                text.setColumns(2);
                text.setWidth(400);
                if (engine.startsWith(QLatin1String("fixed")))
                    text.setFixedHeight(300);
                text.layout();
                QVERIFY(text.columnSize().height() > 0);
                text.paint(&painter, Qt::white, false);
            } else if (engine == QLatin1String("slanted")) {
                KNCorneredText text;
                text.setSize(QSize(400, 400));
                text.setSlope(1, 40);
                text.setText(html);
                text.render(&painter);
            } else {
                KNTextMishmashEffect effect;
                effect.setText(html);
                effect.makeTextPicture();
            }
        }
        QVERIFY2(env->mainLogText().contains(bounded), qPrintable(env->mainLogText()));
    }
};

QTEST_MAIN(TestTextBounds)
#include "tst_textbounds.moc"
