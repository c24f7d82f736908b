#include "knsloppedtext.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

#include <limits>

namespace {

// Records the candidate of every line the engine lays out.
class RecordingText : public KNSloppedText
{
public:
    QRect lineRect(const QRect& candidate) const override
    {
        candidates << candidate;
        return candidate;
    }

    mutable QList<QRect> candidates;
};

QString opening(const QString& family, int pixels)
{
    return QStringLiteral("<font style='font-family:%1;font-size:%2px;font-weight:normal;font-style:normal;"
                          "color:rgb(0,0,0);'>")
        .arg(family)
        .arg(pixels);
}

// The pixel size of the bundled font whose metrics are the given height; 0 when none.
int pixelsForHeight(int height)
{
    for (int pixels = 8; pixels < 40; ++pixels) {
        if (QFontMetrics(bundledFont(pixels)).height() == height)
            return pixels;
    }
    return 0;
}

// The pixel size of the documents' font at which their lines advance by the given
// distance; 0 when none.
int pixelsForAdvance(int advance)
{
    for (int pixels = 8; pixels < 40; ++pixels) {
        KNQTextDocument document;
        document.setDefaultFont(bundledFont(pixels));
        document.setHtml(QStringLiteral("a<br>a"));
        const QList<QRect> rects = KNTextLineRects(&document).rects();
        if (rects.size() == 2 && rects.at(1).top() - rects.at(0).top() == advance)
            return pixels;
    }
    return 0;
}

// The text painted on a white picture of the given size, with lines 20 pixels high.
QImage rendered(KNSloppedText& text, const QSize& size, int* height = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(bundledFont(pixelsForHeight(20)));
    text.render(&painter);
    if (height)
        *height = text.height();
    return image;
}

} // namespace

class TestSloppedText : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace();
        useBundledFont(16);
    }

    void cleanup() { env.reset(); }

    void tokenize_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("tokens");
        const QString word = opening(bundledFamily(), 20);
        const QString span = QStringLiteral("<span style=\"font-family:'%1'; font-size:20px\">").arg(bundledFamily());
        QTest::newRow("two words") << span + "Hello world</span>" << QStringList{word + "Hello", word + "world"};
        QTest::newRow("break between words")
            << span + "Hello<br>world</span>" << QStringList{word + "Hello", "<br>", word + "world"};
        QTest::newRow("two breaks make an empty line")
            << span + "a<br><br>b</span>" << QStringList{word + "a", "<br>", "<br>", word + "b"};
        QTest::newRow("a break in capitals is no break") << span + "a<BR>b</span>" << QStringList{word + "a\u2028b"};
        QTest::newRow("centre mark set apart") << span + "<center> word</span>" << QStringList{"<center>", word + "word"};
        QTest::newRow("centre mark glued to a word stays text")
            << span + "<center>word</span>" << QStringList{word + "{{[CENTER]}}word"};
        QTest::newRow("a new paragraph starts a line")
            << "<p>" + span + "a</span></p><p>" + span + "b</span></p>" << QStringList{word + "a", "<br>", word + "b"};
        const QString bold = QStringLiteral("<font style='font-family:%1;font-size:20px;font-weight:bold;"
                                            "font-style:italic;text-decoration:underline;color:rgb(255,0,0);'>")
                                 .arg(bundledFamily());
        // The document's characters go back into the measuring document as characters.
        QTest::newRow("escaped tags")
            << span + "&lt;b&gt;bold&lt;/b&gt;</span>" << QStringList{word + "&lt;b&gt;bold&lt;/b&gt;"};
        QTest::newRow("escaped ampersand") << span + "&amp;amp;</span>" << QStringList{word + "&amp;amp;"};
        QTest::newRow("escaped break is no break") << span + "a&lt;br&gt;b</span>" << QStringList{word + "a&lt;br&gt;b"};
        QTest::newRow("escaped centre is no centre mark")
            << span + "&lt;center&gt; x</span>" << QStringList{word + "&lt;center&gt;", word + "x"};
        QTest::newRow("quotes") << span + "\"q\" it's</span>" << QStringList{word + "&quot;q&quot;", word + "it's"};
        // A family is a value in the opening's quotes: a quote in it cannot end them.
        QTest::newRow("quote in a family")
            << "<span style=\"font-family:&quot;a'&gt;&lt;b&gt;&quot;; font-size:20px\">x</span>"
            << QStringList{"<font style='font-family:\"a\\000027><b>\";font-size:20px;font-weight:normal;"
                           "font-style:normal;color:rgb(0,0,0);'>x"};
        QTest::newRow("bold, italic, underlined and coloured")
            << span + "<b><i><u><font color=\"#ff0000\">x</font></u></i></b></span>" << QStringList{bold + "x"};
    }

    void tokenize()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, tokens);
        QCOMPARE(KNSloppedText().tokenize(html), tokens);
    }

    // Pictures become tokens only for an engine with a provider; sizes in short notation.
    void pictureTokens()
    {
        const QString html = QStringLiteral("<img src=\"tile\" width=\"64\" height=\"12.5\"><img src=\"plain\">");
        KNSloppedText text;
        QCOMPARE(text.tokenize(html), QStringList());
        PictureProvider provider;
        text.setRessourceProvider(&provider);
        QCOMPARE(text.tokenize(html),
                 (QStringList{"<img src=\"tile\" width=64 height=12.5>", "<img src=\"plain\">"}));
        // A name is an attribute's value: it cannot close the tag and open others.
        QCOMPARE(text.tokenize(QStringLiteral("<img src=\"a&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;\">")),
                 QStringList{"<img src=\"a&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;\">"});
    }

    void escapedTextDrawnAsCharacters_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("characters");
        QTest::newRow("tags") << "&lt;b&gt;bold&lt;/b&gt; &lt;i&gt;x" << "<b>bold</b> <i>x";
        QTest::newRow("entities") << "&amp;amp; &amp;lt;" << "&amp; &lt;";
        QTest::newRow("break") << "a&lt;br&gt;b" << "a<br>b";
        QTest::newRow("centre") << "&lt;center&gt;c" << "<center>c";
        QTest::newRow("tables") << "&lt;table&gt;&lt;tr&gt;&lt;td&gt;x &lt;table&gt;&lt;tr&gt;&lt;td&gt;y"
                                << "<table><tr><td>x <table><tr><td>y";
        QTest::newRow("picture") << "&lt;img src=&quot;p&quot;&gt;" << "<img src=\"p\">";
        QTest::newRow("quotes") << "\"a\" b's" << "\"a\" b's";
    }

    // A text's escaped characters are drawn as those characters, as a plain text of them is.
    void escapedTextDrawnAsCharacters()
    {
        QFETCH(QString, html);
        QFETCH(QString, characters);
        PictureProvider provider;
        provider.add(QStringLiteral("p"), QSize(30, 30), Qt::red);
        KNSloppedText text;
        text.setRessourceProvider(&provider);
        text.setSize(QSize(400, 100));
        text.setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:10px\">").arg(bundledFamily()) + html
                     + QStringLiteral("</span>"));
        const QImage image = rendered(text, QSize(400, 100));

        KNQTextDocument plain;
        plain.setDefaultFont(bundledFont(10));
        plain.setPlainText(characters);
        QImage expected(400, 100, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        plain.drawContents(&painter);
        painter.end();
        QVERIFY(inkColumns(expected, 0, 100).first >= 0);
        QCOMPARE(image, expected);
    }

    void longLinesQuick_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("2000 one-letter words at 1 px")
            << "<span style='font-size:1px'>" + QStringLiteral("a ").repeated(2000) + "</span>";
        QTest::newRow("16 words of escaped table tags") << QStringLiteral("&lt;table&gt;&lt;tr&gt;&lt;td&gt;x ").repeated(16);
    }

    // A long line costs a few layouts of its words, not one per word; beside a layout of all
    // the words in one document, with room for a slow machine.
    void longLinesQuick()
    {
        QFETCH(QString, html);
        KNCorneredText text;
        text.setCorner(2, QSize(100, 40));
        text.setSize(QSize(765, 500));
        text.setText(html);
        const QString all = text.tokenize(html).join(QLatin1Char(' '));
        qint64 floor = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            KNSloppedTextDocument document(nullptr);
            document.setHtml(all);
            QVERIFY(document.size().width() > 0);
            floor = qMin(floor, timer.elapsed());
        }
        QElapsedTimer timer;
        timer.start();
        int height = 0;
        rendered(text, QSize(765, 500), &height);
        const qint64 taken = timer.elapsed();
        QVERIFY(height > 0);
        QVERIFY2(taken < 20 * floor + 100,
                 qPrintable(QStringLiteral("%1 ms, one layout of all the words %2 ms").arg(taken).arg(floor)));
    }

    void slopeOffsets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("areaHeight");
        QTest::addColumn<int>("atTop");
        QTest::addColumn<int>("atHundred");
        QTest::newRow("top left") << 1 << 200 << 50 << 25;
        QTest::newRow("bottom left") << 2 << 200 << 5 << 30;
        QTest::newRow("any other mode is bottom left") << 7 << 200 << 5 << 30;
        QTest::newRow("no slant") << 0 << 200 << 0 << 0;
        QTest::newRow("slant over no height") << 1 << 0 << 0 << 0;
    }

    // Line height 20 (the painter's font), amount 50; the lines advance by 20 or 25 pixels,
    // so that one of them starts at y 100.
    void slopeOffsets()
    {
        QFETCH(int, mode);
        QFETCH(int, areaHeight);
        QFETCH(int, atTop);
        QFETCH(int, atHundred);
        QVERIFY(pixelsForHeight(20) > 0);
        const int pixels = pixelsForAdvance(20) ? pixelsForAdvance(20) : pixelsForAdvance(25);
        QVERIFY(pixels > 0);
        useBundledFont(pixels);
        RecordingText text;
        text.setSize(QSize(400, areaHeight));
        text.setSlope(mode, 50);
        text.setText(QStringLiteral("a<br>b<br>c<br>d<br>e<br>f"));
        rendered(text, QSize(400, 200));
        QCOMPARE(text.candidates.size(), 6);
        QCOMPARE(text.candidates.first().topLeft(), QPoint(atTop, 0));
        QCOMPARE(text.candidates.first().width(), 400 - atTop);
        QCOMPARE(text.candidates.first().height(), 20);
        const auto hundred = std::find_if(text.candidates.cbegin(), text.candidates.cend(),
                                          [](const QRect& rect) { return rect.top() == 100; });
        QVERIFY(hundred != text.candidates.cend());
        QCOMPARE(hundred->left(), atHundred);
    }

    void cornerBox_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::newRow("top of the area") << 0 << 220;
        QTest::newRow("last row inside the box") << 39 << 220;
        QTest::newRow("at the box's height") << 40 << 300;
        QTest::newRow("below") << 100 << 300;
    }

    void cornerBox()
    {
        QFETCH(int, top);
        QFETCH(int, width);
        KNCorneredText text;
        text.setCorner(2, QSize(80, 40));
        text.setCorner(1, QSize(500, 500));
        const QRect candidate(10, top, 300, 20);
        QCOMPARE(text.lineRect(candidate), QRect(10, top, width, 20));
        text.setCorner(2, QSize(0, 0));
        QCOMPARE(text.lineRect(candidate), candidate);
    }

    // Words fill a line while they fit; the next line takes its first word even when it
    // runs past the end.
    void lineFilling()
    {
        RecordingText text;
        text.setSize(QSize(100, 200));
        text.setText(QStringLiteral("aaa bbb ccc dddddddddddddddddddd eee"));
        int height = 0;
        const QImage image = rendered(text, QSize(400, 200), &height);
        QCOMPARE(text.candidates.size(), 4);
        const int advance = text.candidates.at(1).top();
        QVERIFY(advance > 0);
        QCOMPARE(height, 4 * advance);
        // "aaa bbb" together, "ccc" alone, the long word alone and past the line's end.
        const QPair<int, int> first = inkColumns(image, 0, advance);
        const QPair<int, int> second = inkColumns(image, advance, 2 * advance);
        const QPair<int, int> third = inkColumns(image, 2 * advance, 3 * advance);
        QVERIFY2(first.second > second.second, qPrintable(QStringLiteral("%1 %2").arg(first.second).arg(second.second)));
        QVERIFY(third.second > 100);
    }

    void centredLineOnly()
    {
        KNSloppedText text;
        text.setSize(QSize(400, 200));
        text.setText(QStringLiteral("<center> ab<br>cd"));
        int height = 0;
        const QImage image = rendered(text, QSize(400, 200), &height);
        const int advance = height / 2;
        const QPair<int, int> centred = inkColumns(image, 0, advance);
        const QPair<int, int> plain = inkColumns(image, advance, 2 * advance);
        QVERIFY2(centred.first > 150 && centred.second < 250, qPrintable(QString::number(centred.first)));
        QVERIFY2(plain.first >= 0 && plain.first < 20, qPrintable(QString::number(plain.first)));
    }

    void emptyText()
    {
        KNSloppedText text;
        QCOMPARE(text.height(), 0);
        int height = 0;
        const QImage image = rendered(text, QSize(100, 100), &height);
        QVERIFY(height > 0);
        QCOMPARE(inkColumns(image, 0, 100).first, -1);
    }

    // The painter comes back as it was given.
    void painterStateKept()
    {
        KNSloppedText text;
        text.setText(QStringLiteral("<center> ab<br>cd"));
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.translate(3, 4);
        painter.setOpacity(0.5);
        text.render(&painter);
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 4));
        QCOMPARE(painter.opacity(), 0.5);
    }
};

QTEST_MAIN(TestSloppedText)
#include "tst_sloppedtext.moc"
