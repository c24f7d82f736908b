#include "knlonglinewrap.h"
#include "knplainpaste.h"
#include "textboxes.h"
#include "velmoratest.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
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
