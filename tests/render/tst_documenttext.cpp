#include "kndocumenttext.h"
#include "kndropcapprocessor.h"
#include "knfontandcolor.h"
#include "knqtextdocument.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QTextCursor>
#include <QtTest>

namespace {

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);

// The columns of a block of the given settings after its layout.
QSize laidOut(const QString& html, int width, int columns, int fixedHeight)
{
    KNDocumentText text;
    text.setHtml(html);
    text.setColumns(columns);
    text.setWidth(width);
    text.setFixedHeight(fixedHeight);
    text.layout();
    return text.columnSize();
}

// A block drawing the provider's pictures, laid out at a fixed height.
void setUp(KNDocumentText& text, PictureProvider* provider, const QString& html, int width, int height)
{
    text.setRessourceProvider(provider);
    text.setHtml(html);
    text.setWidth(width);
    text.setFixedHeight(height);
}

QString lines(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("line %1").arg(i);
    return words.join(QStringLiteral("<br>"));
}

} // namespace

class TestDocumentText : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env.emplace().useMainLog();
        useBundledFont(16);
    }

    void cleanup() { env.reset(); }

    void columnSizes_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("fixedHeight");
        QTest::addColumn<QSize>("size");
        QTest::newRow("two columns, fixed height") << 2 << 300 << QSize(237, 300);
        QTest::newRow("three columns, fixed height") << 3 << 300 << QSize(150, 300);
        QTest::newRow("no columns are one") << 0 << 300 << QSize(500, 300);
        QTest::newRow("negative columns are one") << -4 << 300 << QSize(500, 300);
        QTest::newRow("fixed height of 0 lays out nothing") << 2 << 0 << QSize(237, 0);
        QTest::newRow("columns of no width lay out nothing") << 40 << -1 << QSize(0, 0);
    }

    void columnSizes()
    {
        QFETCH(int, columns);
        QFETCH(int, fixedHeight);
        QFETCH(QSize, size);
        QCOMPARE(laidOut(lines(30), 500, columns, fixedHeight), size);
    }

    // The searched height is the first step of 10 at which the text takes no more pages than
    // there are columns: one step less takes more.
    void heightSearch_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("one column") << 1 << 12;
        QTest::newRow("two columns") << 2 << 30;
        QTest::newRow("more columns than lines") << 6 << 2;
    }

    void heightSearch()
    {
        QFETCH(int, columns);
        QFETCH(int, lineCount);
        const QSize size = laidOut(lines(lineCount), 600, columns, -1);
        QVERIFY(size.height() >= 10 && size.height() % 10 == 0);
        KNQTextDocument document;
        document.setHtml(lines(lineCount));
        document.setPageSize(QSizeF(size));
        QVERIFY(document.pageCount() <= columns);
        if (size.height() > 10) {
            document.setPageSize(QSizeF(size.width(), size.height() - 10));
            QVERIFY(document.pageCount() > columns);
        }
    }

    // A text that never fits stops at the picture cap, with a logged error.
    void heightSearchStopsAtTheCap()
    {
        const QSize size = laidOut(QStringLiteral("<img src=\":/none\" height=\"20000\">"), 100, 1, -1);
        QVERIFY(size.height() <= 16384);
        QVERIFY2(env->mainLogText().contains(QStringLiteral("does not fit")), qPrintable(env->mainLogText()));
    }

    // Page 1 starts at the block's top, a column width and a gap right of page 0.
    void columnsSideBySide()
    {
        PictureProvider provider;
        provider.add(QStringLiteral("red"), QSize(30, 30), kRed);
        provider.add(QStringLiteral("blue"), QSize(30, 30), kBlue);
        KNDocumentText text;
        setUp(text, &provider,
              QStringLiteral("<p><img src=\"red\"></p><p style=\"page-break-before:always\"><img src=\"blue\"></p>"), 500,
              100);
        text.setColumns(2);
        text.layout();
        QImage image(600, 120, QImage::Format_ARGB32);
        for (bool throughPixmap : {false, true}) {
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                text.paint(&painter, Qt::transparent, throughPixmap);
            }
            int redLeft = -1;
            int blueLeft = -1;
            int redTop = -1;
            int blueTop = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c == kRed && redLeft < 0) {
                        redLeft = x;
                        redTop = y;
                    }
                    if (c == kBlue && blueLeft < 0) {
                        blueLeft = x;
                        blueTop = y;
                    }
                }
            }
            QVERIFY(redLeft >= 0 && blueLeft >= 0);
            QCOMPARE(blueLeft - redLeft, 262);
            // Both at the top of their column, page 1 not below page 0.
            QVERIFY2(redTop < 20 && blueTop < 30, qPrintable(QStringLiteral("%1 %2").arg(redTop).arg(blueTop)));
        }
    }

    // The column picture is scaled into the target size.
    void targetSize()
    {
        PictureProvider provider;
        provider.add(QStringLiteral("red"), QSize(100, 100), kRed);
        KNDocumentText text;
        setUp(text, &provider, QStringLiteral("<img src=\"red\">"), 120, 120);
        text.layout();
        text.setTargetSize(QSize(60, 60));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            text.paint(&painter, Qt::white, false);
        }
        const int red = countColor(image, kRed);
        QVERIFY2(red > 2000 && red < 3000, qPrintable(QString::number(red)));
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::white));
    }

    void dropCap_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << "DROPCAP:title" << true;
        QTest::newRow("unnamed") << "DROPCAP" << false;
    }

    void dropCap()
    {
        QFETCH(QString, mark);
        QFETCH(bool, named);
        KNQTextDocument document;
        document.setTextWidth(400);
        document.setHtml(QStringLiteral("<img src=\"%1\">once upon a time<br>there was<br>a king").arg(mark));
        KNDropCapProcessor processor(&document);
        processor.process();

        QVERIFY(!document.toHtml().contains(QStringLiteral("DROPCAP")));
        QVERIFY(document.toPlainText().contains(QStringLiteral("nce upon a time")));
        QVERIFY(!document.toPlainText().contains(QStringLiteral("once")));

        QString name = QStringLiteral("title");
        if (!named) {
            const QString html = document.toHtml();
            const int at = html.indexOf(QStringLiteral("<img src=\"")) + 10;
            name = html.mid(at, html.indexOf(QLatin1Char('"'), at) - at);
            bool number = false;
            QVERIFY(name.toInt(&number) >= 0 && number);
        }
        const KNDropCap* dropCap = processor.dropCap(name);
        QVERIFY(dropCap);
        QCOMPARE(dropCap->letter, QStringLiteral("o"));
        QCOMPARE(dropCap->lineIndex, 0);

        // The letter spans its two lines: upper case at their total height.
        QTextCursor cursor(&document);
        const int first = processor.cursorLineRect(cursor).height();
        cursor.movePosition(QTextCursor::Down);
        const int second = processor.cursorLineRect(cursor).height();
        QCOMPARE(dropCap->size.height(), first + second);
        QVERIFY(dropCap->html().endsWith(QStringLiteral("<font style='font-size:%1px'>O").arg(first + second)));
        QVERIFY(dropCap->size.width() > 0);
        QCOMPARE(dropCap->paintRect(), QRect(dropCap->rect.topLeft(), QSize(dropCap->rect.width(), first + second)));
    }

    // Two unnamed drop caps of one document never draw the same name.
    void unnamedDropCapsDiffer()
    {
        for (int round = 0; round < 20; ++round) {
            KNQTextDocument document;
            document.setHtml(QStringLiteral("<p><img src=\"DROPCAP\">abc</p><p>x</p><p>y</p><p><img src=\"DROPCAP\">def</p>"));
            KNDropCapProcessor processor(&document);
            processor.process();
            const QString html = document.toHtml();
            QSet<QString> names;
            for (int at = html.indexOf(QStringLiteral("<img src=\"")); at >= 0; at = html.indexOf(QStringLiteral("<img src=\""), at + 1)) {
                const int from = at + 10;
                names.insert(html.mid(from, html.indexOf(QLatin1Char('"'), from) - from));
            }
            QCOMPARE(names.size(), 2);
        }
    }

    void dropCapName_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << "<p><img src=\"DROPCAP:title\" />Once</p>" << "title";
        QTest::newRow("unnamed") << "<img src=\"DROPCAP\" />" << "";
        QTest::newRow("empty name") << "<img src=\"DROPCAP:\" />" << "";
        QTest::newRow("no picture") << "<p>Once</p>" << "";
    }

    void dropCapName()
    {
        QFETCH(QString, html);
        QFETCH(QString, name);
        QCOMPARE(KNDropCapProcessor::dropCapName(html), name);
    }

    // The letter is drawn beside its lines, which leave room for it.
    void dropCapPainted()
    {
        KNDocumentText text;
        text.setHtml(QStringLiteral("<img src=\"DROPCAP:title\">Once upon a time<br>there was<br>a king"));
        text.setWidth(400);
        text.layout();
        QImage image(400, text.columnSize().height(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            text.paint(&painter, Qt::white, false);
        }
        const QPair<int, int> letter = inkColumns(image, 0, image.height());
        QVERIFY(letter.first >= 0 && letter.first < 12);
        QVERIFY(letter.second > 100);
    }

    void fontAndColor_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("color");
        QTest::newRow("empty") << "" << QGuiApplication::font().family() << QGuiApplication::font().pixelSize()
                               << QColor(Qt::black);
        QTest::newRow("span") << QStringLiteral("<span style=\"font-family:'%1'; font-size:31px; color:#102030\">")
                                     .arg(bundledFamily())
                              << bundledFamily() << 31 << QColor(0x10, 0x20, 0x30);
        QTest::newRow("font tag") << "<font color=\"#00ff00\">" << QGuiApplication::font().family()
                                  << QGuiApplication::font().pixelSize() << QColor(0, 255, 0);
    }

    void fontAndColor()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(QColor, color);
        const KNFontAndColor result = fontAndColorFromHtml(wanted);
        QCOMPARE(result.font.family(), family);
        QCOMPARE(result.font.pixelSize(), pixels);
        QCOMPARE(result.color, color);
    }

    void plainText()
    {
        QCOMPARE(htmlToPlainText(QStringLiteral("<b>bold</b> &amp; <i>plain</i>")), QStringLiteral("bold & plain"));
    }
};

QTEST_MAIN(TestDocumentText)
#include "tst_documenttext.moc"
