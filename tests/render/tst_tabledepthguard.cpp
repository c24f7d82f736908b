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

// Texts of a known depth, with the depth left once the guard is through and whether it let
// them through for their depth or cost.
void addDepths()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("depthAfter");
    QTest::addColumn<bool>("tooCostly");
    QTest::newRow("1 level") << tablesNested(1) << 1 << 1 << false;
    QTest::newRow("8 levels") << tablesNested(8) << 8 << 8 << false;
    QTest::newRow("9 levels") << tablesNested(9) << 9 << 0 << false;
    QTest::newRow("12 levels") << tablesNested(12) << 12 << 0 << false;
    QTest::newRow("30 levels") << tablesNested(30) << 30 << 0 << false;
    QTest::newRow("misspelt closings") << misspeltTableClosings() << 17 << 0 << false;
    QTest::newRow("tables side by side") << nestedTables().html << 2 << 2 << false;
    QTest::newRow("an ordinary sheet") << tableReport().html << 2 << 2 << false;
    QTest::newRow("a long table of rows, 3 levels down") << rowsInNestedTables(3, 15000) << 3 << 3 << false;
    // A picture comes with a frame that holds no text: it adds no level.
    QTest::newRow("pictures in the deepest cells")
        << tablesNested(8).replace(QStringLiteral("core"), QStringLiteral("core <img src=\"a\"><img src=\"b\">")) << 8
        << 8 << false;
    // The words before and after a flattened table in its cell stay apart.
    QTest::newRow("text around the deep tables")
        << tablesNested(11)
               .replace(QStringLiteral("</td><td><table"), QStringLiteral("</td><td>before<table"))
               .replace(QStringLiteral("</td></tr></table>"), QStringLiteral("</td></tr></table>after"))
        << 11 << 0 << false;
    // Only the table that holds the deep ones goes.
    QTest::newRow("an ordinary table beside deep ones")
        << tablesNested(2) + QStringLiteral("<p>between</p>") + tablesNested(12) << 12 << 2 << false;
    // Within the depth, much text a few levels down costs seconds.
    QTest::newRow("words 6 levels down") << wordsInNestedTables(6, 15000) << 6 << 0 << true;
    QTest::newRow("rows 6 levels down") << rowsInNestedTables(6, 5000) << 6 << 0 << true;
    // The costly table goes, the cheap one stays.
    QTest::newRow("a costly table after a cheap one")
        << tablesNested(3) + QStringLiteral("<p>between</p>") + rowsInNestedTables(7, 3000) << 7 << 3 << true;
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

// The column height a block 500 pixels wide finds for the text.
int searchedHeight(const QString& html, const QString& owner)
{
    KNDocumentText block;
    block.setOwner(owner);
    block.setHtml(html);
    block.setWidth(500);
    block.layout();
    return block.columnSize().height();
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

    void flattensWhatCostsTooMuch_data() { addDepths(); }

    // A text within its bounds is left exactly as read; a table of the top level that holds
    // too deep tables, or costs too much, becomes paragraphs holding every word of its cells,
    // the error says why and names the owner, and nothing is laid out on the way.
    void flattensWhatCostsTooMuch()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QFETCH(int, depthAfter);
        QFETCH(bool, tooCostly);
        const QString owner = QStringLiteral("Bloc \"%1\"").arg(QString::fromLatin1(QTest::currentDataTag()));
        KNQTextDocument document;
        document.setHtml(html);
        const QString read = document.toHtml();
        const QStringList words = wordsOf(document.toPlainText());
        const bool modified = document.isModified();
        QCOMPARE(KNTableDepthGuard::depth(&document), depth);

        const bool tooDeep = depth > KNTableDepthGuard::maximumDepth;
        const bool changed = tooDeep || tooCostly;
        QCOMPARE(KNTableDepthGuard::limit(&document, owner), changed);
        QVERIFY2(!document.findChild<QAbstractTextDocumentLayout*>(), "the guard laid the text out");
        QCOMPARE(KNTableDepthGuard::depth(&document), depthAfter);
        QVERIFY(KNTableDepthGuard::cost(&document)
                <= KNTableDepthGuard::costFactor * document.characterCount() + KNTableDepthGuard::costAllowance);
        QCOMPARE(wordsOf(document.toPlainText()), words);
        QCOMPARE(document.isUndoAvailable(), false);
        QCOMPARE(document.isModified(), modified);
        const QString log = env->mainLogText();
        QCOMPARE(occurrences(log, owner + QStringLiteral(": the text has tables nested %1 deep").arg(depth)),
                 tooDeep ? 1 : 0);
        QCOMPARE(occurrences(log, owner + QStringLiteral(": the text holds too much text in tables within tables")),
                 tooCostly ? 1 : 0);
        if (!changed)
            QCOMPARE(document.toHtml(), read);
    }

    void documentTextIsBounded_data() { addDepths(); }

    // A block lays out and paints a text of any depth in time, says once which text it
    // flattened, and lays the flattened cells' text out across the width of the block.
    void documentTextIsBounded()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QFETCH(int, depthAfter);
        QFETCH(bool, tooCostly);
        const QString owner = QStringLiteral("Layer \"%1\"").arg(QString::fromLatin1(QTest::currentDataTag()));
        qint64 ms = 0;
        const int ink = inkOf(html, owner, &ms);
        QVERIFY2(ms < kGenerousMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QVERIFY(ink > 0);
        QCOMPARE(occurrences(env->mainLogText(), owner), tooCostly || depth > KNTableDepthGuard::maximumDepth ? 1 : 0);
        if (depthAfter == 0) {
            // No higher than its words on lines of their own: none is squeezed into a narrow cell.
            KNQTextDocument words;
            words.setHtml(html);
            const QString lines = words.toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            const int height = searchedHeight(html, owner);
            const int linesHeight = searchedHeight(lines, QString());
            QVERIFY2(height <= linesHeight, qPrintable(QStringLiteral("%1 against %2").arg(height).arg(linesHeight)));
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
