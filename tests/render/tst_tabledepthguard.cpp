#include "heavytexts.h"
#include "kndocumenttext.h"
#include "knqtextdocument.h"
#include "knlogcapture.h"
#include "knsloppedtext.h"
#include "kntabledepthguard.h"
#include "sanitizerslowdown.h"
#include "sheetshapes.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QThread>
#include <QtTest>

#include <algorithm>

namespace {

// Far above what the guarded texts take, far below what the deepest texts took without the
// guard (minutes).
const qint64 kGenerousMs = 8000 * kSanitizerSlowdown;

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
    // Past the maximum, the tables nested deeper become paragraphs of the cells that hold them.
    QTest::newRow("9 levels") << tablesNested(9) << 9 << 8 << false;
    QTest::newRow("12 levels") << tablesNested(12) << 12 << 8 << false;
    QTest::newRow("30 levels") << tablesNested(30) << 30 << 8 << false;
    // Flattened past 8 levels, the rest of the text lies in the eighth, where its text and its
    // many paragraphs cost too much: the levels past the fifth go too.
    QTest::newRow("misspelt closings") << misspeltTableClosings() << 17 << 5 << true;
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
        << 11 << 8 << false;
    // Only the tables too deep go.
    QTest::newRow("an ordinary table beside deep ones")
        << tablesNested(2) + QStringLiteral("<p>between</p>") + tablesNested(12) << 12 << 8 << false;
    // Within the depth, much text a few levels down costs seconds: the deepest levels go until
    // the text left below the third weighs what it may.
    QTest::newRow("words 6 levels down") << wordsInNestedTables(6, 15000) << 6 << 4 << true;
    QTest::newRow("rows 6 levels down") << rowsInNestedTables(6, 5000) << 6 << 5 << true;
    QTest::newRow("a costly table after a cheap one")
        << tablesNested(3) + QStringLiteral("<p>between</p>") + rowsInNestedTables(7, 3000) << 7 << 5 << true;
    // However long the text around it, a deep table costs what it costs.
    QTest::newRow("a deep sheet before a long text")
        << sheet(SheetShape::Rows, 7, 4096) + plainParagraphs(100000) << 7 << 5 << true;
    QTest::newRow("a long text, then a table of paragraphs 8 deep")
        << plainParagraphs(100000) + sheet(SheetShape::Paragraphs, 8, 8192) << 8 << 4 << true;
    // Little text in many cells costs as much: Qt lays each cell, and each paragraph, out as a
    // text of its own. Made paragraphs of the cell around them, the letters still cost too much
    // there.
    QTest::newRow("one-letter cells 6 levels down") << lettersInNestedTables(6, 1000) << 6 << 4 << true;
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
        QVERIFY(KNTableDepthGuard::cost(&document) <= KNTableDepthGuard::costAllowance);
        QVERIFY(KNTableDepthGuard::paragraphCost(&document) <= KNTableDepthGuard::paragraphAllowance);
        QCOMPARE(wordsOf(document.toPlainText()), words);
        QCOMPARE(document.isUndoAvailable(), false);
        QCOMPARE(document.isModified(), modified);
        const QString log = env->mainLogText();
        QCOMPARE(occurrences(log, owner + QStringLiteral(": the text has tables nested %1 deep").arg(depth)),
                 tooDeep ? 1 : 0);
        QCOMPARE(occurrences(log, owner + QStringLiteral(": the text holds too much text, or too many cells and paragraphs, in tables within tables")),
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
        QCOMPARE(occurrences(env->mainLogText(), owner),
                 (tooCostly ? 1 : 0) + (depth > KNTableDepthGuard::maximumDepth ? 1 : 0));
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

    void sheetsStayWhole_data()
    {
        QTest::addColumn<QString>("html");
        for (SheetShape shape : {SheetShape::Rows, SheetShape::Boxes, SheetShape::Paragraphs}) {
            const QString name = sheetShapeName(shape);
            for (const auto& [depth, characters] : {std::pair{4, 8192}, {5, 4096}, {6, 2048}}) {
                QTest::addRow("%s, %d deep, %d characters", qPrintable(name), depth, characters)
                    << sheet(shape, depth, characters);
                QTest::addRow("sixteen sheets of %s, %d deep, %d characters in all", qPrintable(name), depth, characters)
                    << sheets(shape, depth, characters, 16);
                QTest::addRow("%s, %d deep, %d characters, in a long text", qPrintable(name), depth, characters)
                    << plainParagraphs(50000) + sheet(shape, depth, characters) + plainParagraphs(50000, 1);
            }
            QTest::addRow("%s, 3 deep, 100000 characters", qPrintable(name)) << sheet(shape, 3, 100000);
            QTest::addRow("fifty sheets of %s, 3 deep, 100000 characters in all", qPrintable(name))
                << sheets(shape, 3, 100000, 50);
        }
    }

    // The sheets authors make are read as they are: tables 3 deep at any length, 4 deep up
    // to 8 KB of text, 5 deep up to 4 KB and 6 deep up to 2 KB, alone, side by side or in a
    // long text.
    void sheetsStayWhole()
    {
        QFETCH(QString, html);
        KNQTextDocument document;
        document.setHtml(html);
        const QString read = document.toHtml();
        QVERIFY(!KNTableDepthGuard::limit(&document, QStringLiteral("Sheet")));
        QCOMPARE(document.toHtml(), read);
        QVERIFY(!env->mainLogText().contains(QStringLiteral("Sheet")));
    }

    void deepTablesGoAlike_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("sheetCount");
        QTest::addColumn<int>("depthAfter");
        QTest::newRow("sixteen sheets of rows, 4 deep, 1 KB each") << sheets(SheetShape::Rows, 4, 16384, 16) << 16 << 3;
        QTest::newRow("sixteen sheets of boxes, 7 deep, 1 KB each") << sheets(SheetShape::Boxes, 7, 16384, 16) << 16 << 4;
        QTest::newRow("sixteen tables of paragraphs, 5 deep, 1 KB each")
            << sheets(SheetShape::Paragraphs, 5, 16384, 16) << 16 << 3;
        QTest::newRow("a sheet of rows 7 deep, 4 KB") << sheet(SheetShape::Rows, 7, 4096) << 1 << 5;
        QTest::newRow("a sheet of rows 5 deep, 16 KB") << sheet(SheetShape::Rows, 5, 16384) << 1 << 3;
    }

    // Over the bound, only the deepest levels go, in every sheet alike: each sheet keeps its
    // outer tables, the same in all, and the text under more than 3 tables weighs what it may.
    void deepTablesGoAlike()
    {
        QFETCH(QString, html);
        QFETCH(int, sheetCount);
        QFETCH(int, depthAfter);
        KNQTextDocument document;
        document.setHtml(html);
        const QStringList words = wordsOf(document.toPlainText());
        QVERIFY(KNTableDepthGuard::limit(&document, QStringLiteral("Sheets")));
        QCOMPARE(KNTableDepthGuard::depth(&document), depthAfter);
        QVERIFY(KNTableDepthGuard::cost(&document) <= KNTableDepthGuard::costAllowance);
        QVERIFY(KNTableDepthGuard::paragraphCost(&document) <= KNTableDepthGuard::paragraphAllowance);
        QCOMPARE(wordsOf(document.toPlainText()), words);
        const QList<QTextFrame*> top = document.rootFrame()->childFrames();
        QCOMPARE(top.size(), sheetCount);
        QString first;
        for (QTextFrame* frame : top) {
            QTextCursor selection(&document);
            selection.setPosition(frame->firstPosition() - 1);
            selection.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
            KNQTextDocument one;
            QTextCursor(&one).insertFragment(selection.selection());
            QCOMPARE(KNTableDepthGuard::depth(&one), depthAfter);
            if (first.isEmpty())
                first = one.toHtml();
            QCOMPARE(one.toHtml(), first);
        }
    }

    // Threads that read texts at once each get their errors, once per text, and the record of
    // texts already reported forgets the oldest ones rather than growing with every text.
    void reportsFromManyThreads()
    {
        const QString html = tablesNested(KNTableDepthGuard::maximumDepth + 1);
        const int texts = 300;
        QList<int> reports(8, 0);
        QList<QThread*> threads;
        for (int t = 0; t < int(reports.size()); ++t) {
            threads << QThread::create([&html, &reports, t, texts] {
                KNLogCapture capture;
                for (int i = 0; i < texts; ++i) {
                    for (int again = 0; again < 2; ++again) {
                        QTextDocument document;
                        document.setHtml(html);
                        KNTableDepthGuard::limit(&document, QStringLiteral("Thread %1 text %2").arg(t).arg(i));
                    }
                }
                reports[t] = int(capture.lines().size());
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        for (int count : reports)
            QCOMPARE(count, texts);
    }

    void reportedTextsAreForgottenPastABound()
    {
        const QString html = tablesNested(KNTableDepthGuard::maximumDepth + 1);
        const auto read = [&html](const QString& owner) {
            QTextDocument document;
            document.setHtml(html);
            KNTableDepthGuard::limit(&document, owner);
        };
        read(QStringLiteral("First text"));
        read(QStringLiteral("First text"));
        for (int i = 0; i < 2000; ++i)
            read(QStringLiteral("Text %1").arg(i));
        read(QStringLiteral("First text"));
        QCOMPARE(occurrences(env->mainLogText(), QStringLiteral("First text:")), 2);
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
