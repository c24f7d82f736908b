#include "hangguard.h"
#include "knmarkupcost.h"
#include "kntabledepthguard.h"
#include "sanitizerslowdown.h"
#include "slowmarkup.h"
#include "textboxes.h"
#include "velmoratest.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString kMarkdown = QStringLiteral("text/markdown");
const QString kHtml = QStringLiteral("text/html");
const QString kPlain = QStringLiteral("text/plain");

// Qt lays out the cells of tables this deep for seconds.
QString nestedTables(const QString& text)
{
    return QStringLiteral("<table><tr><td>").repeated(16) + text + QStringLiteral("</td></tr></table>").repeated(16);
}

} // namespace

// The boxes that hold plain text take a paste or a drop as its characters, whatever formats
// it offers and in whatever order: no table reaches their documents, and the paste is quick.
class TestPlainPaste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        env.emplace();
        QVERIFY(env->isValid());
    }

    void cleanup()
    {
        env.reset();
    }

    void takenAsCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("formats"); // the mime types, in the clipboard's order
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("characters");

        const QString markdown = "Row **one**\n\n" + nestedTables("deep") + "\n\nend\n";
        const QString html = "<p>Row <b>one</b></p>" + nestedTables("deep") + "<p>end</p>";
        const QString shown = "Row one\ndeep\nend";
        const QString plain = "Row one, plain";
        // Past the bound markup is pasted as written, at once.
        const QString longMarkdown = QStringLiteral("* [\n").repeated(4000);
        const QString longHtml = QStringLiteral("<b>").repeated(4000) + "x";
        // Shorter, but as slow to read: runs of marks in one paragraph, tags nested deep.
        const QString struckMarkdown = QStringLiteral("~a").repeated(3000);
        const QString starredMarkdown = QStringLiteral("*a* ").repeated(1500);
        const QString deepHtml = QStringLiteral("<b>").repeated(2500) + "x";
        // Lists, a row of cells, line breaks and pictures that Qt reads slowly.
        const SlowMarkup slow;
        // An ordinary list and table of some kilobytes is still read.
        const QString ordinaryHtml = "<ul>" + QStringLiteral("<li>An item, <b>bold</b></li>\n").repeated(60)
                                     + "</ul><table>"
                                     + QStringLiteral("<tr><td>one</td><td>two</td><td>three</td></tr>\n").repeated(30)
                                     + "</table>";
        const QString ordinaryShown = QStringLiteral("An item, bold\n").repeated(60)
                                      + QStringLiteral("one\ntwo\nthree\n").repeated(30).chopped(1);
        // Markdown's pictures, a paragraph each, weigh with the square of their number.
        const QString manyPictures = QStringLiteral("![a](x)\n\n").repeated(450);
        // A closing tag closes the tags opened after its own, however many: Qt reads this at once.
        const QString closedFarDown = QStringLiteral("<div>%1x</div>").arg(QStringLiteral("<b>").repeated(100)).repeated(60);
        // A paragraph a line; a line break within one is a line as well.
        const QString paragraphsHtml = "<p>one</p><p>two<br>three</p><p>four</p>";
        const QString paragraphsMarkdown = "one\n\ntwo  \nthree\n\n- four\n- five\n";
        // Pictures are left out, their alternative texts too.
        const QString picturesHtml = "<p>a<img src=\"x.png\" alt=\"pic\">b</p><p><img src=\"y.png\"></p><p>c</p>";
        const QString picturesMarkdown = "a![pic](x.png)b\n\n![](y.png)\n\nc\n";
        struct Paste
        {
            const char* name;
            QStringList formats;
            QStringList contents;
            bool dropped;
            QString characters;
        };
        const QList<Paste> pastes{
            {"markdown first, plain text after", {kMarkdown, kPlain}, {markdown, plain}, false, plain},
            {"markdown only", {kMarkdown}, {markdown}, false, shown},
            {"markdown only, dropped", {kMarkdown}, {markdown}, true, shown},
            {"HTML only", {kHtml}, {html}, false, shown},
            {"plain text and HTML", {kPlain, kHtml}, {plain, html}, false, plain},
            {"long markdown", {kMarkdown}, {longMarkdown}, false, longMarkdown},
            {"long HTML", {kHtml}, {longHtml}, false, longHtml},
            {"markdown of struck runs", {kMarkdown}, {struckMarkdown}, false, struckMarkdown},
            {"markdown of starred words", {kMarkdown}, {starredMarkdown}, false, starredMarkdown},
            {"HTML nested 2500 deep", {kHtml}, {deepHtml}, false, deepHtml},
            {"HTML paragraphs", {kHtml}, {paragraphsHtml}, false, "one\ntwo\nthree\nfour"},
            {"markdown paragraphs", {kMarkdown}, {paragraphsMarkdown}, false, "one\ntwo\nthree\nfour\nfive"},
            {"HTML pictures", {kHtml}, {picturesHtml}, false, "ab\n\nc"},
            {"markdown pictures", {kMarkdown}, {picturesMarkdown}, false, "ab\nc"},
            {"HTML list of 5000 items", {kHtml}, {slow.list}, false, slow.list},
            {"HTML list of 6000 unclosed items", {kHtml}, {slow.unclosedList}, false, slow.unclosedList},
            {"HTML row of 6000 cells", {kHtml}, {slow.row}, false, slow.row},
            {"HTML of 10000 line breaks", {kHtml}, {slow.breaks}, false, slow.breaks},
            {"HTML of 2000 pictures", {kHtml}, {slow.pictures}, false, slow.pictures},
            {"markdown of 10000 lines", {kMarkdown}, {slow.markdownLines}, false, slow.markdownLines},
            {"ordinary HTML list and table", {kHtml}, {ordinaryHtml}, false, ordinaryShown},
            {"markdown of 450 pictures", {kMarkdown}, {manyPictures}, false, manyPictures},
            {"HTML of tags closed far down", {kHtml}, {closedFarDown}, false, QStringLiteral("x\n").repeated(60).chopped(1)},
            // What X11 gives when no program owns the clipboard: data of no format.
            {"an empty clipboard", {}, {}, false, QString()},
        };
        for (const char* box : {"text item", "debug pad", "tile machine source", "tile machine result", "option text"}) {
            for (const Paste& paste : pastes)
                QTest::addRow("%s: %s", box, paste.name)
                    << box << paste.formats << paste.contents << paste.dropped << paste.characters;
        }
    }

    void takenAsCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, formats);
        QFETCH(QStringList, contents);
        QFETCH(bool, dropped);
        QFETCH(QString, characters);
        const TextBox plainBox = textBoxNamed(box);
        QVERIFY(plainBox.edit);
        plainBox.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(plainBox.window.get()));

        // The same characters pasted as plain text first, in the same box, on the same machine:
        // taking markup as characters costs about as much, where Qt reading it costs several
        // times more.
        QElapsedTimer timer;
        QGuiApplication::clipboard()->setText(characters);
        timer.start();
        QVERIFY(QMetaObject::invokeMethod(plainBox.edit, "paste"));
        plainBox.window->grab();
        const qint64 plainPaste = timer.elapsed();
        QVERIFY(QMetaObject::invokeMethod(plainBox.edit, "clear"));
        QCOMPARE(plainBox.document()->toPlainText(), QString());

        auto* data = new QMimeData;
        for (qsizetype i = 0; i < formats.size(); ++i)
            data->setData(formats.at(i), contents.at(i).toUtf8());
        timer.start();
        if (dropped) {
            // A box takes a drop only where it took the drag in.
            auto* viewport = static_cast<QAbstractScrollArea*>(plainBox.edit)->viewport();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &drop);
            delete data;
        } else {
            QGuiApplication::clipboard()->setMimeData(data);
            QVERIFY(QMetaObject::invokeMethod(plainBox.edit, "paste"));
        }
        plainBox.window->grab();
        const qint64 elapsed = timer.elapsed();

        QCOMPARE(KNTableDepthGuard::depth(plainBox.document()), 0);
        QCOMPARE(plainBox.document()->toPlainText(), characters);
        QVERIFY2(elapsed < qMax<qint64>(100 * kSanitizerSlowdown, 2 * plainPaste),
                 qPrintable(QStringLiteral("%1 ms; as plain text: %2 ms").arg(elapsed).arg(plainPaste)));
    }

    // What the estimate weighs, each shape on both sides of the bound.
    void readingEstimate_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<bool>("readable");
        // Markdown's pictures weigh with the square of their number, here a paragraph each.
        QTest::newRow("markdown of 300 pictures") << QStringLiteral("![a](x)\n\n").repeated(300) << true << true;
        QTest::newRow("markdown of 450 pictures") << QStringLiteral("![a](x)\n\n").repeated(450) << true << false;
        // A closing tag closes its own and every tag opened after it, however far down its own
        // lies; one whose tag is not open closes nothing.
        const QString bold = QStringLiteral("<b>").repeated(100);
        QTest::newRow("tags closed far down") << QStringLiteral("<div>%1x</div>").arg(bold).repeated(60) << false << true;
        QTest::newRow("tags closed by a tag never opened") << QStringLiteral("<div>%1x</i>").arg(bold).repeated(60) << false
                                                           << false;
        QTest::newRow("tags closed by one of their own") << QStringLiteral("<div>%1x</b>").arg(bold).repeated(60) << false
                                                         << false;
    }

    void readingEstimate()
    {
        QFETCH(QString, markup);
        QFETCH(bool, markdown);
        QFETCH(bool, readable);
        QCOMPARE(KNMarkupCost::readable(markup, markdown ? Qt::MarkdownText : Qt::RichText), readable);
    }

    // Qt builds every cell of a table's grid as it reads the HTML: a span across 100000
    // columns over 300 rows made thirty million cells. Its spans are bounded first, and the
    // paste gives the words of its cells at once.
    void aWideSpanIsPastedAtOnce()
    {
        const QString html = QStringLiteral("<table><tr><td colspan=100000>x</td></tr>")
                             + QStringLiteral("<tr><td>y</td></tr>").repeated(299) + QStringLiteral("</table>");
        const TextBox plainBox = textBoxNamed("text item");
        auto* data = new QMimeData;
        data->setData(kHtml, html.toUtf8());
        QGuiApplication::clipboard()->setMimeData(data);
        {
            const HangGuard guard(QStringLiteral("pasting the table"));
            QVERIFY(QMetaObject::invokeMethod(plainBox.edit, "paste"));
        }
        const QString pasted = plainBox.document()->toPlainText();
        QVERIFY2(pasted.startsWith(QStringLiteral("x\ny")), qPrintable(pasted.left(40)));
        QCOMPARE(pasted.count(QLatin1Char('y')), 299);
    }

private:
    std::optional<VelmoraTestEnvironment> env;
};

QTEST_MAIN(TestPlainPaste)
#include "tst_plainpaste.moc"
