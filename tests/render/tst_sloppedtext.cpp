/*
 * Lays out rich text in slanted and cornered areas with KNSloppedText and KNCorneredText and
 * checks the tokens, line rectangles, line breaks and painted pixels. The engine cuts the html
 * into tokens, asks lineRect() for the room of each line and fills it; RecordingText listens in on
 * that call. Where no fixed result can be written down, SlantedCase paints a text twice, with the
 * engine and with oneAtATime(), and compares pictures and heights. Measurements hang on the fonts:
 * init() sets the default one before each test, and rendered() gives the painter one 20 pixels
 * high for the line rectangles.
 */
#include "knsloppedtext.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>
#include <QRandomGenerator>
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

    // Mutable because lineRect() is const. Nothing clears the list, so a test reads it after a
    // single rendering.
    mutable QList<QRect> candidates;
};

// The tag expected before each word, carrying the whole font so that a token can be measured
// without the ones before it. It fits only normal, black text; the bold and red case in
// tokenize_data() writes its own.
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
        // Taken from a laid out document and not from the font's metrics, because lines may
        // advance by another distance than the font's height; slopeOffsets() needs both numbers.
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
    // Read after render(), which does the layout: emptyText() shows that the height is 0 before
    // it.
    if (height)
        *height = text.height();
    return image;
}


// The slanted and cornered text laid out by adding its tokens to a line one at a time, each
// line ending at the first that makes it wider than the line's rectangle; the engine must
// make the same lines. Fills and paints as the engine does, with its tokens and rectangles.
int oneAtATime(KNCorneredText& text, const QString& html, const QSize& area, int slopeMode, int slopeAmount,
               KNQRessourceProvider* provider, QPainter* painter)
{
    // Pixels of slant per row: an amount of 50 over a height of 200 gives 0.25. Mode 0 and an area
    // without height yield 0, which also keeps the division from running on zero.
    const float slope = slopeMode == 0 || area.height() == 0 ? 0.0f : float(slopeAmount) / float(area.height());
    const int lineHeight = painter->fontMetrics().height();
    QStringList tokens = text.tokenize(html);
    int top = 0;
    // Runs at least once, so a text without tokens still makes one empty line and has a height.
    // Each pass takes at least one token when there are some, which is what ends the loop.
    do {
        int left = 0;
        if (slope != 0.0f) {
            int x1 = int(float(top) * slope);
            int x2 = int(float(top + lineHeight) * slope);
            if (slopeMode == 1) {
                x1 = slopeAmount - x1;
                x2 = slopeAmount - x2;
            }
            // The line must clear the slant at its top and at its bottom edge, so the larger
            // offset counts. In mode 2 at top 100 with a slope of 0.25 that is max(25, 30) = 30.
            left = qMax(x1, x2);
        }
        const QRect line = text.lineRect(QRect(left, top, area.width() - left, lineHeight));
        QString lineText;
        QString accepted;
        bool first = true;
        bool centred = false;
        KNSloppedTextDocument measure(provider);
        while (!tokens.isEmpty()) {
            const QString token = tokens.first();
            if (token == QLatin1String("<br>")) {
                lineText = accepted;
                tokens.removeFirst();
                break;
            }
            // Set before the mark is measured, so a mark that no longer fits centres this line
            // and, still being the first token, the next one too.
            if (token == QLatin1String("<center>"))
                centred = true;
            if (!lineText.isEmpty())
                lineText += QLatin1Char(' ');
            lineText += token;
            measure.setHtml(lineText);
            if (measure.size().width() > line.width()) {
                // A token too wide for its whole line is placed alone and runs past the end.
                // Without this it would stay first in the list and the outer loop would not end.
                if (first) {
                    accepted = lineText;
                    tokens.removeFirst();
                }
                // When earlier tokens were accepted, lineText now holds the one that did not fit
                // while accepted does not; accepted is painted, and lineText is kept for the
                // advance below.
                break;
            }
            first = false;
            accepted = lineText;
            tokens.removeFirst();
        }
        measure.setHtml(accepted);
        int shift = 0;
        // Only a line with room left is moved, so the shift cannot be negative: 60 pixels of text
        // in a line of 100 start at 20.
        if (centred && measure.size().width() < line.width())
            shift = int((line.width() - measure.size().width()) / 2);
        painter->save();
        painter->translate(line.topLeft() + QPoint(shift, 0));
        measure.drawContents(painter);
        painter->restore();
        // The added second line turns the distance between two tops into the advance of this line.
        // lineText includes the token that was turned away, so a tall word that moves to the next
        // line still raises the advance of this one.
        measure.setHtml(lineText + QStringLiteral("<br>a"));
        const QList<QRect> rects = KNTextLineRects(&measure).rects();
        if (rects.size() >= 2)
            top += rects.at(1).top() - rects.at(0).top();
    } while (!tokens.isEmpty());
    return top;
}

// A slanted or cornered text as a layer or a report bloc sets it up.
struct SlantedCase
{
    QString html;
    QSize area;
    int slopeMode = 0;
    int slopeAmount = 0;
    // A default QSize is invalid, -1 x -1, and stands for no corner box here.
    QSize corner;
    // Without pictures the provider is null and the engine leaves the img tags out of its tokens.
    bool pictures = false;

    void setUp(KNCorneredText& text, KNQRessourceProvider* provider) const
    {
        text.setRessourceProvider(pictures ? provider : nullptr);
        text.setSize(area);
        text.setSlope(slopeMode, slopeAmount);
        text.setCorner(2, corner);
        text.setText(html);
    }

    // The engine's and the one-at-a-time pictures and heights; empty when they are the same,
    // else what differs.
    QString difference(KNQRessourceProvider* provider) const
    {
        // A first word wider than its line is painted past the area, so the canvas is 200 pixels
        // wider. It is 400 high whatever the text needs; what lies below goes unseen in the
        // pictures, and the heights are compared on their own.
        const QSize canvas(area.width() + 200, 400);
        KNCorneredText text;
        setUp(text, provider);
        int height = 0;
        const QImage engine = rendered(text, canvas, &height);
        // A fresh object, so that nothing the engine worked out for its own rendering reaches the
        // reference, which only borrows tokenize() and lineRect().
        KNCorneredText reference;
        setUp(reference, provider);
        QImage expected(canvas, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setFont(bundledFont(pixelsForHeight(20)));
        const int expectedHeight = oneAtATime(reference, html, area, slopeMode, slopeAmount,
                                              pictures ? provider : nullptr, &painter);
        painter.end();
        if (height == expectedHeight && engine == expected)
            return QString();
        return QStringLiteral("height %1, one at a time %2, pictures %3; area %4 x %5, slope %6 %7, corner %8 x %9: "
                              "%10")
            .arg(height)
            .arg(expectedHeight)
            .arg(engine == expected ? QStringLiteral("the same") : QStringLiteral("differ"))
            .arg(area.width())
            .arg(area.height())
            .arg(slopeMode)
            .arg(slopeAmount)
            .arg(corner.width())
            .arg(corner.height())
            .arg(html);
    }
};

// A family whose letters lean past their advance, italic or at 1 pixel.
const QString kLeaningFamily = QStringLiteral("DejaVu Sans");

QString leaning(const QString& word, int pixels, bool italic, bool bold = false)
{
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px;%3%4\">%5</span>")
        .arg(kLeaningFamily)
        .arg(pixels)
        .arg(italic ? QStringLiteral(" font-style:italic;") : QString())
        .arg(bold ? QStringLiteral(" font-weight:bold;") : QString())
        .arg(word);
}

// The widths of the lines made of the first tokens of the text, one more each time, up to the
// first break.
QList<qreal> prefixWidths(const QStringList& tokens, KNQRessourceProvider* provider)
{
    // Entry i is the width of the first i + 1 tokens joined by single spaces, just as oneAtATime()
    // joins them. The widths need not grow, and generatedTextsMatchOneAtATime() looks for the
    // places where they shrink.
    QList<qreal> widths;
    QString line;
    for (const QString& token : tokens) {
        if (token == QLatin1String("<br>"))
            break;
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += token;
        KNSloppedTextDocument document(provider);
        document.setHtml(line);
        widths << document.size().width();
    }
    return widths;
}

} // namespace

class TestSloppedText : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        // A new environment and a font size of 16 for each test and data row; slopeOffsets()
        // changes the default font, and this undoes it for the next one.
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
        // Only the lower case tag becomes a token of its own. The capital one reaches the word as
        // U+2028, the line separator.
        QTest::newRow("a break in capitals is no break") << span + "a<BR>b</span>" << QStringList{word + "a\u2028b"};
        QTest::newRow("centre mark set apart") << span + "<center> word</span>" << QStringList{"<center>", word + "word"};
        // The mark counts only as a word by itself; glued to text it shows up in the token as
        // {{[CENTER]}}.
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
        // Read once, the html holds an entity as plain characters; its ampersand is escaped again
        // for the token, so that measuring the token does not decode it a second time.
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
        // The name matches the one in the picture row: if the escaped tag were read as a tag, a
        // red square would show up in the comparison.
        provider.add(QStringLiteral("p"), QSize(30, 30), Qt::red);
        KNSloppedText text;
        text.setRessourceProvider(&provider);
        text.setSize(QSize(400, 100));
        text.setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:10px\">").arg(bundledFamily()) + html
                     + QStringLiteral("</span>"));
        const QImage image = rendered(text, QSize(400, 100));

        // No width is set on the plain document, so it keeps the text on one line; the engine has
        // to fit it into its 400 pixels as well for the pictures to agree.
        KNQTextDocument plain;
        plain.setDefaultFont(bundledFont(10));
        plain.setPlainText(characters);
        QImage expected(400, 100, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        plain.drawContents(&painter);
        painter.end();
        // Two blank pictures would be equal too, so the expected one must have ink first.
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
        // The shortest of three runs is the yardstick, as a busy machine can only slow a run down.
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
        // With a floor of 3 ms the limit is 160 ms. The constant 100 keeps the limit usable when
        // the floor is 0, since elapsed() counts whole milliseconds.
        QVERIFY2(taken < 20 * floor + 100,
                 qPrintable(QStringLiteral("%1 ms, one layout of all the words %2 ms").arg(taken).arg(floor)));
    }

    void slopeOffsets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("areaHeight");
        QTest::addColumn<int>("atTop");
        QTest::addColumn<int>("atHundred");
        // The slope is 0.25. At the top the offsets are 50 - 0 and 50 - 5, the larger being 50; at
        // y 100 they are 50 - 25 and 50 - 30, giving 25.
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
        // Both advances divide 100: with 20 the sixth line starts there, with 25 the fifth. Six
        // lines of text are therefore enough for either.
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
        // The rectangle's height is that of the painter's font, even when the text's own lines
        // advance by 25.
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
        // Only the top of the candidate is compared with the box's height of 40: at 39 the line
        // loses 80 of its 300 pixels although most of it lies below the box, at 40 it loses none.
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
        // A box of 0 x 0 takes the corner away again, also for the rows that were narrowed above.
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
        // The lines are aaa bbb, ccc, the long word and eee. The ccc stands alone since the long
        // word no longer fits beside it.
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
        // The middle of the 400 pixel line is 200, and two letters fit well within 50 pixels on
        // either side of it.
        QVERIFY2(centred.first > 150 && centred.second < 250, qPrintable(QString::number(centred.first)));
        QVERIFY2(plain.first >= 0 && plain.first < 20, qPrintable(QString::number(plain.first)));
    }

    void matchesOneAtATime_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("slopeMode");
        QTest::addColumn<int>("slopeAmount");
        QTest::addColumn<QSize>("corner");
        const QString centre = QStringLiteral(" <center> ");
        const QString space = QStringLiteral(" ");
        const QString tinyPicture = QStringLiteral(" <img src=\"q\"> ");
        QTest::newRow("a centre mark after a word of 2 px letters")
            << leaning("wave", 2, false) + centre + leaning("ff", 2, false) + " <img src=\"p\">" << 14 << 0 << 0
            << QSize();
        QTest::newRow("a centre mark after a bold italic 1 px word, slanted")
            << leaning("j", 9, false) + space + leaning("if", 1, true, true) + centre << 21 << 2 << 61 << QSize();
        QTest::newRow("a 1 px word and a centre mark after a leaning y, slanted")
            << leaning("y", 40, true) + space + leaning("of", 1, false) + centre + leaning("f", 9, false) << 48 << 2
            << 26 << QSize();
        QTest::newRow("1 px words and pictures after an italic letter, slanted the other way")
            << tinyPicture + leaning("word", 40, false) + space + leaning("y", 1, false) + space
                   + leaning("word", 13, false) + tinyPicture + leaning("f", 1, true) + space + leaning("y", 1, true) + tinyPicture
                   + leaning("A", 24, true) + space + leaning("y", 31, false)
            << 235 << 1 << 62 << QSize();
        // Slope 25 / 200 = 0.125 puts the first line at int(20 * 0.125) = 2. Its width is 118 - 2
        // = 116, less the 54 of the corner box, so 62 pixels.
        QTest::newRow("1 px words after an italic j, cornered and slanted")
            << leaning("j", 40, true) + space + leaning("if", 24, false, true) + space + leaning("y", 2, false, true)
                   + space + leaning("j", 1, false) + space + leaning("\u00e9", 1, true)
            << 118 << 2 << 25 << QSize(54, 30);
        QTest::newRow("1 px words and a centre mark after a leaning ff, cornered")
            << leaning("\u00e9", 2, false) + space + leaning("ff", 17, false) + space + leaning("if", 1, true) + space
                   + leaning("ff", 13, false) + space + leaning("j", 1, true) + centre + leaning("if", 24, true)
                   + "<br>"
            << 96 << 0 << 23 << QSize(54, 30);
    }

    // Lines where a word's leaning letter reaches past the line, and what follows it adds less
    // than that lean, break where adding one token at a time breaks them.
    void matchesOneAtATime()
    {
        // The widths in the table fit the letter shapes of this one family; a substitute font
        // would break the lines elsewhere and the rows would lose their point.
        if (!QFontDatabase::families().contains(kLeaningFamily))
            QSKIP("The leaning family is not installed");
        QFETCH(QString, html);
        QFETCH(int, width);
        QFETCH(int, slopeMode);
        QFETCH(int, slopeAmount);
        QFETCH(QSize, corner);
        PictureProvider provider;
        provider.add(QStringLiteral("p"), QSize(7, 12), Qt::blue);
        provider.add(QStringLiteral("q"), QSize(1, 5), Qt::red);
        const SlantedCase one{html, QSize(width, 200), slopeMode, slopeAmount, corner, true};
        const QString difference = one.difference(&provider);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Generated texts of leaning and 1 pixel words, centre marks, breaks and pictures, in areas
    // whose first line ends within a pixel of a line's width where the width dips as a token
    // is added, or at a chosen token: slanted both ways, cornered and plain.
    void generatedTextsMatchOneAtATime()
    {
        if (!QFontDatabase::families().contains(kLeaningFamily))
            QSKIP("The leaning family is not installed");
        PictureProvider provider;
        provider.add(QStringLiteral("p"), QSize(7, 12), Qt::blue);
        provider.add(QStringLiteral("q"), QSize(1, 5), Qt::red);
        // Right-to-left words place their letters in another order than they are added.
        const QStringList words{"f", "ff", "fly", "y", "A", "V", "of", "if", "word", "j", "\u00e9", "wave", "e\u0301",
                                "\u05e9\u05dc\u05d5\u05dd", "\u0633\u0644\u0627\u0645"};
        const int sizes[] = {1, 1, 2, 9, 13, 17, 24, 31, 40};
        // A fixed seed gives the same texts in each run, so a reported difference can be produced
        // again.
        QRandomGenerator random(20261216);
        QStringList failures;
        int dips = 0;
        for (int n = 0; n < 80; ++n) {
            QStringList parts;
            for (int count = 6 + random.bounded(30); count > 0; --count) {
                // Of 100 values 7 make a centre mark, 3 a break and 5 a picture; the other 85 make
                // a word.
                const int kind = random.bounded(100);
                if (kind < 7)
                    parts << QStringLiteral("<center>");
                else if (kind < 10)
                    parts << QStringLiteral("<br>");
                else if (kind < 15)
                    parts << (kind % 2 ? QStringLiteral("<img src=\"p\">") : QStringLiteral("<img src=\"q\">"));
                else
                    parts << leaning(words.at(random.bounded(words.size())), sizes[random.bounded(9)],
                                     random.bounded(2), random.bounded(5) == 0);
            }
            SlantedCase base;
            base.html = parts.join(QLatin1Char(' '));
            base.area = QSize(300, 200);
            // The slant repeats every 3 texts, the corner every 4 and the missing provider every
            // 5, so each combination turns up within 60 of the 80 texts.
            base.slopeMode = n % 3;
            base.slopeAmount = 20 + random.bounded(60);
            base.corner = n % 4 == 3 ? QSize(20 + random.bounded(40), 30) : QSize();
            base.pictures = n % 5 != 0;
            KNCorneredText text;
            base.setUp(text, &provider);
            const QList<qreal> widths = prefixWidths(text.tokenize(base.html), base.pictures ? &provider : nullptr);
            QList<int> aims;
            for (int i = 0; i + 1 < widths.size(); ++i) {
                // The next token makes the line narrower. With widths of 50.6 and then 49.8 the
                // aim is 50: adding one at a time stops at 50.6, though the longer line would fit
                // again. An engine that took widths as ever growing could break the line later.
                if (widths.at(i + 1) < widths.at(i)) {
                    aims << int(widths.at(i));
                    ++dips;
                }
            }
            if (!widths.isEmpty())
                aims << int(widths.at(random.bounded(widths.size())));
            // The first line's left end and corner box, with lines 20 pixels high.
            int offset = base.corner.isValid() ? base.corner.width() : 0;
            if (base.slopeMode == 1)
                offset += base.slopeAmount;
            else if (base.slopeMode == 2)
                offset += int(20.0f * (float(base.slopeAmount) / float(base.area.height())));
            for (int aim : aims) {
                SlantedCase one = base;
                one.area.setWidth(aim + offset);
                const QString difference = one.difference(&provider);
                if (!difference.isEmpty())
                    failures << difference;
            }
        }
        // The texts must have put dipping lines to the test.
        QVERIFY(dips > 0);
        // The differences are collected before the check, so the message can tell how many there
        // are. value(0) gives an empty string for an empty list, where at(0) would not be allowed.
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 differences, the first: %2")
                                                    .arg(failures.size())
                                                    .arg(failures.value(0))));
    }

    void emptyText()
    {
        KNSloppedText text;
        // Nothing is laid out before the first render(); after it the empty text is one line high,
        // without ink.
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
        // A shift and an opacity that are not the defaults, so a painter reset to its initial
        // state would be noticed.
        painter.translate(3, 4);
        painter.setOpacity(0.5);
        text.render(&painter);
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 4));
        QCOMPARE(painter.opacity(), 0.5);
    }
};

QTEST_MAIN(TestSloppedText)
#include "tst_sloppedtext.moc"
