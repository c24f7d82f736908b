#include "knlonglinewrap.h"
#include "knplainpaste.h"
#include "paintedblock.h"
#include "textboxes.h"
#include "velmoratest.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

#include <memory>

namespace {

// A text box of the program, in the window that holds it, shown.
TextBox boxNamed(const QString& name)
{
    TextBox box = textBoxNamed(name);
    if (box.window)
        box.window->show();
    return box;
}

const QStringList kBoxes{"text item", "report editor", "debug pad", "tile machine source", "tile machine result",
                         "option text"};

// Pastes at the end of the box's text; the characters it should then end with.
QString pasteAtEnd(const TextBox& box, const QString& text, bool html)
{
    box.moveToEnd();
    auto* data = new QMimeData;
    if (html)
        data->setHtml(text);
    else
        data->setText(text);
    const QString characters = KNPlainPaste::text(data);
    QGuiApplication::clipboard()->setMimeData(data);
    QMetaObject::invokeMethod(box.edit, "paste");
    box.document()->size();
    return characters;
}

// The first line of the document's layout that begins inside a word, or -1.
int lineCuttingAWord(QTextDocument* document)
{
    int line = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i, ++line) {
            const int start = layout->lineAt(i).textStart();
            if (start > 0 && !text.at(start - 1).isSpace())
                return line;
        }
    }
    return -1;
}

const QChar kBreakPoint(0x200b);

// The document's text, a paragraph a line, without the break points put into its runs.
QString withoutBreakPoints(const QTextDocument& document)
{
    return document.toPlainText().remove(kBreakPoint);
}

// The first line of the laid-out document that begins inside a word, other than after a break
// point or where the line breaking rules allow a break (between ideographs, say), or -1.
int lineCuttingAWordOutsideRuns(QTextDocument* document)
{
    document->documentLayout()->documentSize();
    int line = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        for (int i = 0; i < layout->lineCount(); ++i, ++line) {
            const int start = layout->lineAt(i).textStart();
            if (start == 0)
                continue;
            breaks.setPosition(start);
            if (!breaks.isAtBoundary() && !text.at(start - 1).isSpace() && text.at(start - 1) != kBreakPoint)
                return line;
        }
    }
    return -1;
}

// How far right the ink of the first line of text in the picture's first column reaches, in
// pixels.
int firstLineReach(const QImage& picture, int columnWidth)
{
    const auto inked = [&](int y) {
        for (int x = 0; x < columnWidth; ++x) {
            if (qGray(picture.pixel(x, y)) < 160)
                return true;
        }
        return false;
    };
    int y = 0;
    while (y < picture.height() && !inked(y))
        ++y;
    int reach = -1;
    for (; y < picture.height() && inked(y); ++y) {
        for (int x = columnWidth - 1; x > reach; --x) {
            if (qGray(picture.pixel(x, y)) < 160) {
                reach = x;
                break;
            }
        }
    }
    return reach;
}

} // namespace

// Qt lays out a run without a break point with the square of its length in its default wrap
// mode; the program's text boxes wrap such a run anywhere, and keep Qt's mode for all else.
class TestLongLineWrap : public QObject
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

    void longRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("longRun");
        const QString bound(KNLongLineWrap::kLongestRun, QLatin1Char('a'));
        QTest::newRow("ordinary words") << ordinaryWords(20000) << false;
        QTest::newRow("a run at the bound") << "x " + bound + " y" << false;
        QTest::newRow("a run past the bound") << "x " + bound + "a y" << true;
        QTest::newRow("runs at the bound, a space apart") << (bound + ' ').repeated(20) << false;
        QTest::newRow("<li>a characters") << QStringLiteral("<li>a").repeated(300) << true;
        QTest::newRow("base64-like") << base64Like(4000) << true;
        // A no-break space breaks no line; a hyphen does, as does each ideograph.
        QTest::newRow("words joined by no-break spaces") << QStringLiteral("word\u00a0").repeated(300) << true;
        QTest::newRow("hyphenated words") << QStringLiteral("word-").repeated(300) << false;
        QTest::newRow("ideographs") << QStringLiteral("\u6f22\u5b57").repeated(1000) << false;
    }

    void longRun()
    {
        QFETCH(QString, text);
        QFETCH(bool, longRun);
        QCOMPARE(KNLongLineWrap::holdsLongRun(text), longRun);
    }

    // A document laid out only to be drawn gets a break point between the letters of each long
    // run, so that Qt breaks it anywhere, and nothing else: its words still break at spaces, its
    // looks and its letters stay.
    void breakLongRuns_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("broken");
        const QString run = base64Like(3000);
        const QString words = ordinaryWords(3000).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTest::newRow("ordinary words") << words << false;
        // Laid out as it was, and so cut as Qt cuts a word wider than the line.
        QTest::newRow("a run at the bound") << "x " + QString(KNLongLineWrap::kLongestRun, QLatin1Char('a')) + " y"
                                            << false;
        QTest::newRow("a run alone") << run << true;
        QTest::newRow("words, a run and words in one paragraph") << words + run + " " + words << true;
        QTest::newRow("a run in its own paragraph") << "<p>" + words + "</p><p>" + run + "</p><p>" + words + "</p>"
                                                    << true;
        QTest::newRow("a run partly bold") << run.left(1500) + "<b>" + run.mid(1500, 500) + "</b>" + run.mid(2000)
                                           << true;
        QTest::newRow("a run in a table cell") << "<table><tr><td>" + words + "</td><td>" + run + "</td></tr></table>"
                                               << true;
        QTest::newRow("letters with their marks") << QStringLiteral("e\u0301").repeated(1500) << true;
        QTest::newRow("words joined by no-break spaces") << QStringLiteral("word&nbsp;").repeated(300) << true;
        QTest::newRow("ideographs") << QStringLiteral("\u6f22\u5b57").repeated(1000) << false;
    }

    void breakLongRuns()
    {
        QFETCH(QString, html);
        QFETCH(bool, broken);
        QTextDocument read;
        read.setHtml(html);
        QTextDocument document;
        document.setHtml(html);
        KNLongLineWrap::breakLongRuns(&document);
        QCOMPARE(withoutBreakPoints(document), read.toPlainText());
        QCOMPARE(document.toPlainText().contains(kBreakPoint), broken);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QVERIFY(!KNLongLineWrap::holdsLongRun(block.text()));
            const QString text = block.text();
            for (qsizetype i = 1; i < text.size(); ++i) {
                // No break point parts a letter from its mark.
                if (text.at(i).category() == QChar::Mark_NonSpacing)
                    QVERIFY(text.at(i - 1) != kBreakPoint);
            }
        }
        // Every letter keeps its look.
        QTextCursor original(&read);
        const QString raw = read.toRawText();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.text().remove(kBreakPoint).isEmpty())
                    continue;
                const int at = int(raw.indexOf(fragment.text().remove(kBreakPoint).left(20)));
                QVERIFY(at >= 0);
                original.setPosition(at + 1);
                QCOMPARE(fragment.charFormat().fontWeight(), original.charFormat().fontWeight());
            }
        }
        document.setPageSize(QSizeF(300, -1));
        if (!QTest::currentDataTag() || qstrcmp(QTest::currentDataTag(), "a run at the bound") != 0)
            QCOMPARE(lineCuttingAWordOutsideRuns(&document), -1);
        QCOMPARE(document.defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // A run with break points fills each of its lines as the same run wrapped anywhere does, up
    // to the column's edge and not past it, in about as many lines. (Wrapping anywhere, Qt now
    // and then leaves room for one more letter at a line's end.)
    void aBrokenRunFillsItsLines()
    {
        const auto laidOut = [](QTextDocument& document, bool broken) {
            document.setPlainText(base64Like(20000) + QStringLiteral("\n") + QStringLiteral("<li>a").repeated(2000));
            if (broken) {
                KNLongLineWrap::breakLongRuns(&document);
            } else {
                QTextOption option = document.defaultTextOption();
                option.setWrapMode(QTextOption::WrapAnywhere);
                document.setDefaultTextOption(option);
            }
            document.setPageSize(QSizeF(333, -1));
            document.documentLayout()->documentSize();
        };
        QTextDocument broken;
        laidOut(broken, true);
        QTextDocument anywhere;
        laidOut(anywhere, false);
        const qreal room = 333 - 2 * broken.documentMargin();
        const qreal letter = QFontMetricsF(broken.defaultFont()).horizontalAdvance(QLatin1Char('W'));
        for (QTextBlock block = broken.begin(), other = anywhere.begin(); block.isValid();
             block = block.next(), other = other.next()) {
            const QTextLayout* lines = block.layout();
            QVERIFY(lines->lineCount() > 50);
            // The letter more that some lines take makes a line fewer now and then.
            QVERIFY(qAbs(lines->lineCount() - other.layout()->lineCount()) <= 1 + lines->lineCount() / 100);
            for (int i = 0; i + 1 < lines->lineCount(); ++i) {
                const qreal width = lines->lineAt(i).naturalTextWidth();
                QVERIFY2(width <= room && width > room - letter, qPrintable(QStringLiteral("line %1: %2").arg(i).arg(width)));
            }
        }
    }

    // In a report bloc a run breaks anywhere, so that it goes on right after the words before it
    // on their line, where a run laid out word by word starts on a line of its own; the words of
    // its paragraph and of the others still move whole to the next line.
    void aBlocsRunGoesOnAfterItsWords_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("fixedHeight");
        QTest::newRow("one column, searched height") << 1 << -1;
        QTest::newRow("two columns, searched height") << 2 << -1;
        QTest::newRow("one column of a fixed height") << 1 << 300;
    }

    void aBlocsRunGoesOnAfterItsWords()
    {
        QFETCH(int, columns);
        QFETCH(int, fixedHeight);
        const QString html = "<p>Some words before " + base64Like(6000) + " and after</p><p>"
                             + ordinaryWords(2000).replace(QLatin1Char('\n'), QLatin1Char(' ')) + "</p>";
        const int width = 420 * columns + 25 * (columns - 1);
        const QImage picture = paintedBlock(html, width, columns, fixedHeight);
        // The first line reaches the column's right edge.
        QVERIFY2(firstLineReach(picture, 420) > 420 - 20, qPrintable(QString::number(firstLineReach(picture, 420))));
    }

    void pastedLongRunWrapsAnywhere_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("anywhere");
        struct Paste
        {
            const char* name;
            QString text;
            bool html;
            bool anywhere;
        };
        const QList<Paste> pastes{
            {"ordinary words, 60 KB", ordinaryWords(60 * 1024), false, false},
            {"<li>a characters, 60 KB", QStringLiteral("<li>a").repeated(12288), false, true},
            {"<li>a characters, 240 KB", QStringLiteral("<li>a").repeated(49152), false, true},
            {"one letter, 60 KB", QString(60 * 1024, QLatin1Char('a')), false, true},
            {"base64-like line, 60 KB", base64Like(60 * 1024), false, true},
            {"unclosed <ol> list as HTML", "<ol>" + QStringLiteral("<li>a").repeated(12000), true, true},
            {"a<br> x 12000 as HTML", QStringLiteral("a<br>").repeated(12000), true, true},
        };
        for (const QString& box : kBoxes) {
            for (const Paste& paste : pastes)
                QTest::addRow("%s: %s", qPrintable(box), paste.name)
                    << box << paste.text << paste.html << paste.anywhere;
        }
    }

    // Laid out in the mode that costs as much as its characters, kept as they are.
    void pastedLongRunWrapsAnywhere()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, html);
        QFETCH(bool, anywhere);
        const TextBox shown = boxNamed(box);
        QVERIFY(shown.edit);
        const QString before = shown.document()->toPlainText();
        const QString characters = pasteAtEnd(shown, text, html);
        QCOMPARE(shown.document()->toPlainText(), before + characters);
        QCOMPARE(shown.document()->defaultTextOption().wrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (anywhere) {
            // The run fills its lines up to the box's edge.
            const QTextLayout* layout = shown.document()->lastBlock().layout();
            QVERIFY(layout->lineCount() > 10);
            QVERIFY(layout->lineAt(1).naturalTextWidth() > 0.8 * layout->lineAt(1).width());
        }
    }

    void ordinaryWordsMoveWhole_data()
    {
        QTest::addColumn<QString>("box");
        for (const QString& box : kBoxes)
            QTest::newRow(qPrintable(box)) << box;
    }

    // Ordinary words move whole to the next line; so they do again once the long run is gone,
    // as they do in a box that opens with it and loses it.
    void ordinaryWordsMoveWhole()
    {
        QFETCH(QString, box);
        const TextBox shown = boxNamed(box);
        QVERIFY(shown.edit);
        const QString words = ordinaryWords(8000);
        pasteAtEnd(shown, words, false);
        QCOMPARE(shown.document()->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(shown.document()->lastBlock().layout()->lineCount() > 1);
        QCOMPARE(lineCuttingAWord(shown.document()), -1);

        pasteAtEnd(shown, "\n" + QString(5000, QLatin1Char('a')), false);
        QCOMPARE(shown.document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
        QTextCursor cursor(shown.document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        shown.document()->size();
        QCOMPARE(shown.document()->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(shown.document()->toPlainText().endsWith(words));
        QCOMPARE(lineCuttingAWord(shown.document()), -1);
    }

    // The wrap reads the paragraphs a change touched, from the first to the last, and the whole
    // text while it wraps anywhere: a change beside a run keeps the mode the run needs.
    void wrapFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at"); // -1 for the end
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("anywhere");
        const QString run(1500, QLatin1Char('a'));
        QTest::newRow("a key typed in a paragraph after the run") << run + "\nwords" << -1 << 0 << "x" << true;
        QTest::newRow("a key typed in a paragraph before the run") << "words\n" + run << 0 << 0 << "x" << true;
        QTest::newRow("a paragraph begun after the run") << run << -1 << 0 << "\nx" << true;
        QTest::newRow("a paste whose last paragraph holds a run") << "words" << -1 << 0 << "\nmore\nwords\n" + run
                                                                 << true;
        QTest::newRow("a paste whose first paragraph holds a run") << "words" << 0 << 0 << run + "\nmore\nwords\n"
                                                                  << true;
        QTest::newRow("a run's paragraph taken, another left") << run + "\nx" + run << 0 << 1501 << "" << true;
        QTest::newRow("the only run taken") << "words\n" + run << 6 << 1500 << "" << false;
        QTest::newRow("two paragraphs joined into a run") << run.left(600) + "\n" + run.left(600) << 600 << 1 << ""
                                                          << true;
        QTest::newRow("a run grown past the bound") << "x " + run.left(KNLongLineWrap::kLongestRun) << -1 << 0 << "a"
                                                    << true;
        QTest::newRow("a space parting the run") << "x " + run << 800 << 0 << " " << false;
    }

    void wrapFollowsEveryChange()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(bool, anywhere);
        // Laid out, as a box's document is: Qt tells of changes to a document that has a layout.
        QTextDocument document;
        document.documentLayout();
        KNLongLineWrap::keep(&document);
        document.setPlainText(text);
        QTextCursor cursor(&document);
        cursor.setPosition(at < 0 ? document.characterCount() - 1 : at);
        cursor.setPosition(cursor.position() + removed, QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
        QCOMPARE(document.defaultTextOption().wrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // The document takes the mode from its first text on, and one set to another mode keeps it.
    void documentsOwnMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shown");
        QTest::newRow("default") << int(QTextOption::WrapAtWordBoundaryOrAnywhere) << int(QTextOption::WrapAnywhere);
        QTest::newRow("word wrap") << int(QTextOption::WordWrap) << int(QTextOption::WordWrap);
        QTest::newRow("no wrap") << int(QTextOption::NoWrap) << int(QTextOption::NoWrap);
    }

    void documentsOwnMode()
    {
        QFETCH(int, mode);
        QFETCH(int, shown);
        QTextDocument document;
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapMode(mode));
        document.setDefaultTextOption(option);
        document.setPlainText("words\n" + QString(2000, QLatin1Char('a')));
        KNLongLineWrap::keep(&document);
        KNLongLineWrap::keep(&document);
        QCOMPARE(int(document.defaultTextOption().wrapMode()), shown);
        document.setPlainText(QStringLiteral("words"));
        QCOMPARE(int(document.defaultTextOption().wrapMode()), mode);
    }

private:
    std::optional<VelmoraTestEnvironment> env;
};

QTEST_MAIN(TestLongLineWrap)
#include "tst_longlinewrap.moc"
