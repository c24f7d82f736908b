#include "heavytexts.h"
#include "kndocumenttext.h"
#include "knqtextdocument.h"
#include "knsloppedtext.h"
#include "kntabledepthguard.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

// Far above what the guarded texts take, even in a sanitizer build; far below what the
// deepest texts took without the guard (minutes).
const qint64 kGenerousMs = 8000;

// The words of a text in sorted order, wherever its layout puts them.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    words.removeAll(QString(QChar::ObjectReplacementCharacter));
    std::sort(words.begin(), words.end());
    return words;
}

// Texts of a known depth, with the same text cut to the bound where it has one.
void addDepths()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("cut");
    const QString cut = tablesNested(KNTableDepthGuard::maximumDepth);
    QTest::newRow("1 level") << tablesNested(1) << 1 << QString();
    QTest::newRow("8 levels") << tablesNested(8) << 8 << QString();
    QTest::newRow("9 levels") << tablesNested(9) << 9 << cut;
    QTest::newRow("12 levels") << tablesNested(12) << 12 << cut;
    QTest::newRow("30 levels") << tablesNested(30) << 30 << cut;
    QTest::newRow("misspelt closings") << misspeltTableClosings() << 17 << QString();
    QTest::newRow("tables side by side") << nestedTables().html << 2 << QString();
    // A picture comes with a frame that holds no text: it adds no level.
    QTest::newRow("pictures in the deepest cells")
        << tablesNested(8).replace(QStringLiteral("core"), QStringLiteral("core <img src=\"a\"><img src=\"b\">")) << 8
        << QString();
    // The words before and after a flattened table in its cell stay apart.
    QTest::newRow("text around the deep tables")
        << tablesNested(11)
               .replace(QStringLiteral("</td><td><table"), QStringLiteral("</td><td>before<table"))
               .replace(QStringLiteral("</td></tr></table>"), QStringLiteral("</td></tr></table>after"))
        << 11 << QString();
}

// The pixels a block of fixed height paints on white that are not white, and how long
// laying it out and painting it took.
int inkOf(const QString& html, const QString& owner, qint64* ms)
{
    QElapsedTimer timer;
    timer.start();
    KNDocumentText block;
    block.setOwner(owner);
    block.setHtml(html);
    block.setWidth(500);
    block.setFixedHeight(700);
    block.layout();
    QImage image(500, 700, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        block.paint(&painter, Qt::white, false);
    }
    *ms = timer.elapsed();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        ink += int(std::count_if(row, row + image.width(), [](QRgb pixel) { return pixel != qRgb(255, 255, 255); }));
    }
    return ink;
}

int occurrences(const QString& text, const QString& part)
{
    return int(text.count(part));
}

} // namespace

class TestTableDepthGuard : public QObject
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

    void flattensOnlyBeyondTheBound_data() { addDepths(); }

    // Within the bound a text is left exactly as read; beyond it, the deeper tables become
    // paragraphs holding every word of their cells, the error names the owner, and nothing
    // is laid out on the way.
    void flattensOnlyBeyondTheBound()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        const QString owner = QStringLiteral("Bloc \"%1\"").arg(QString::fromLatin1(QTest::currentDataTag()));
        KNQTextDocument document;
        document.setHtml(html);
        const QString read = document.toHtml();
        const QStringList words = wordsOf(document.toPlainText());
        const bool modified = document.isModified();
        QCOMPARE(KNTableDepthGuard::depth(&document), depth);

        const bool beyond = depth > KNTableDepthGuard::maximumDepth;
        QCOMPARE(KNTableDepthGuard::limit(&document, owner), beyond);
        QVERIFY2(!document.findChild<QAbstractTextDocumentLayout*>(), "the guard laid the text out");
        QCOMPARE(KNTableDepthGuard::depth(&document), qMin(depth, KNTableDepthGuard::maximumDepth));
        QCOMPARE(wordsOf(document.toPlainText()), words);
        QCOMPARE(document.isUndoAvailable(), false);
        QCOMPARE(document.isModified(), modified);
        const QString log = env->mainLogText();
        if (beyond) {
            QCOMPARE(occurrences(log, owner + QStringLiteral(": the text has tables nested %1 deep").arg(depth)), 1);
        } else {
            QCOMPARE(document.toHtml(), read);
            QVERIFY2(!log.contains(owner), qPrintable(log));
        }
    }

    void documentTextIsBounded_data() { addDepths(); }

    // A block lays out and paints a text of any depth in time, says once which text it
    // flattened, and paints the flattened cells' text besides the tables that remain.
    void documentTextIsBounded()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QFETCH(QString, cut);
        const QString owner = QStringLiteral("Layer \"%1\"").arg(QString::fromLatin1(QTest::currentDataTag()));
        qint64 ms = 0;
        const int ink = inkOf(html, owner, &ms);
        QVERIFY2(ms < kGenerousMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(occurrences(env->mainLogText(), owner), depth > KNTableDepthGuard::maximumDepth ? 1 : 0);
        if (!cut.isEmpty()) {
            qint64 cutMs = 0;
            QVERIFY(ink > inkOf(cut, QString(), &cutMs));
        }
    }

    void slantedTextIsBounded_data() { addDepths(); }

    // The slanted text lays out word by word and never lays out a table: it needs no guard.
    void slantedTextIsBounded()
    {
        QFETCH(QString, html);
        QElapsedTimer timer;
        timer.start();
        KNCorneredText text;
        text.setCorner(2, QSize(80, 40));
        text.setSize(QSize(300, 300));
        text.setText(html);
        QImage image(300, 300, QImage::Format_ARGB32);
        QPainter painter(&image);
        text.render(&painter);
        QVERIFY2(timer.elapsed() < kGenerousMs, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(text.height() > 0);
        if (html.contains(QStringLiteral("core")))
            QVERIFY(text.tokenize(html).join(QLatin1Char(' ')).contains(QStringLiteral("core")));
    }
};

QTEST_MAIN(TestTableDepthGuard)
#include "tst_tabledepthguard.moc"
