#include "knsloppedtext.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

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
