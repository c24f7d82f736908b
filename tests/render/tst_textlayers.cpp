/*
 * Builds small compositions from definition lines, renders them and checks the text layers by the
 * rectangle they report and by the pixels they leave. The tests go through compose(), which parses
 * the lines, and then render(), which flattens the result onto white and hands back layer 1. The
 * layer's properties are read after rendering. One package and one test environment serve the
 * whole class, so its tests share the log.
 */
#include "../package/packageundertest.h"
#include "definitionline.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagecompositionlayer.h"
#include "textfixture.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

namespace {

const QColor kRed(255, 0, 0);

// The span is left open here, since the text itself comes on a line of its own. The size is in
// pixels, so basicTextRect() can measure the same text with a font of the same size.
QString fontLine(int layer, int pixels)
{
    return QStringLiteral("layer, %1, font, <span style='font-family:%2; font-size:%3px'>")
        .arg(layer)
        .arg(bundledFamily())
        .arg(pixels);
}

// Long enough to reach the second column in documentText() and to run on below the cut corner in
// complexTextCorner(); a much shorter text would fail both.
const QString kWords = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
                                      "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis "
                                      "nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo");

} // namespace

class TestTextLayers : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    PackageUnderTest* package = nullptr;

    // The caller owns the composition; the tests hold it in a scoped pointer, so it is gone before
    // cleanupTestCase() deletes the package it was built on. Lines are parsed in the order given.
    KNTilePackageComposition* compose(const QStringList& lines)
    {
        auto* composition = new KNTilePackageComposition(package);
        composition->setName(QStringLiteral("cmp_text"));
        for (const QString& text : lines)
            composition->parseLine(line(text));
        return composition;
    }

    // Renders the composition on white and returns its layer 1.
    KNTilePackageCompositionLayer* render(KNTilePackageComposition* composition, QImage* image)
    {
        // The pixmap starts out null and takes its size from the composition, so the picture below
        // can be made only after rendering.
        QPixmap target;
        composition->render(&target);
        QImage picture(target.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the white is what the tests take as "nothing
        // drawn".
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, target);
        painter.end();
        *image = picture;
        return composition->layer(1, false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        env.emplace().useMainLog();
        useBundledFont(16);
        package = new PackageUnderTest;
    }

    void cleanupTestCase()
    {
        // Teardown runs against the order of setup: the package goes while the environment it was
        // made in still stands.
        delete package;
        env.reset();
    }

    void basicTextRect_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QRect>("finalRect");
        // The translation is added to the destination: 10 + 5 gives x = 15, and the size stays.
        QTest::newRow("destination and translation") << QStringList{"dest_rect, 10, 10, 200, 40", "translate, 5, 0"}
                                                     << QRect(15, 10, 200, 40);
        // Centring replaces only the axis asked for: x becomes (300 - 100) / 2 = 100 while y keeps
        // its 9. Centred both ways, y becomes (200 - 20) / 2 = 90.
        QTest::newRow("centred across the composition") << QStringList{"dest_rect, 7, 9, 100, 20", "auto_center, true, false"}
                                                        << QRect(100, 9, 100, 20);
        QTest::newRow("centred both ways") << QStringList{"dest_rect, 7, 9, 100, 20", "auto_center, true, true"}
                                           << QRect(100, 90, 100, 20);
        QTest::newRow("no destination stays empty at the origin") << QStringList{"translate, 5, 6"} << QRect(5, 6, 0, 0);
    }

    void basicTextRect()
    {
        QFETCH(QStringList, lines);
        QFETCH(QRect, finalRect);
        QStringList definition{"size, 300, 200", "layer, 1, basic_text", "layer, 1, text, abc", fontLine(1, 20)};
        for (const QString& text : lines)
            definition << QStringLiteral("layer, 1, ") + text;
        QScopedPointer<KNTilePackageComposition> composition(compose(definition));
        QImage image;
        KNTilePackageCompositionLayer* layer = render(composition.data(), &image);
        QCOMPARE(layer->property(QStringLiteral("final_rect")).toRect(), finalRect);
        // The advance is that of the bare text, so the 20 here has to match the 20 given to
        // fontLine() above.
        QCOMPARE(layer->property(QStringLiteral("text_advance")).toInt(),
                 QFontMetrics(bundledFont(20)).horizontalAdvance(QStringLiteral("abc")));
    }

    // The text in the pen colour on the brush, centred inside its rectangle when asked.
    void basicTextPixels()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 300, 100", "layer, 1, basic_text", "layer, 1, text, WWW", fontLine(1, 20),
                     "layer, 1, dest_rect, 0, 20, 300, 60", "layer, 1, text_center, true, true", "layer, 1, pen, 255, 0, 0",
                     "layer, 1, brush, 0, 0, 255"}));
        QImage image;
        render(composition.data(), &image);
        // This point lies inside the rectangle, which starts at y = 20, but left of the centred
        // text, so it shows the brush; the next one lies above the rectangle and stays white.
        QCOMPARE(image.pixelColor(5, 25), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(5, 10), QColor(Qt::white));
        int left = -1;
        int right = -1;
        int top = -1;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 300; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Takes only nearly pure pen pixels: white fails on blue, the brush fails on red,
                // and so do the paler blends at the edges of the letters.
                if (c.red() > 200 && c.blue() < 60) {
                    left = left < 0 ? x : qMin(left, x);
                    right = qMax(right, x);
                    // Rows are scanned downwards, so the first match is the topmost.
                    top = top < 0 ? y : top;
                }
            }
        }
        QVERIFY(left >= 0);
        QVERIFY2(qAbs((left + right) / 2 - 150) <= 3, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // The rectangle spans y = 20 to 80 with its middle at 50. Centred letters must start a
        // little above that, while text set at the top of the rectangle would start before 35.
        QVERIFY2(top > 35 && top < 50, qPrintable(QString::number(top)));
    }

    // The outline is drawn about one text height below the top, filled with the brush.
    void outlinedText()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 300, 120", "layer, 1, outlined_text", "layer, 1, text, <b>HH</b>", fontLine(1, 30),
                     "layer, 1, pen, 0, 0, 0", "layer, 1, brush, 255, 0, 0"}));
        QImage image;
        KNTilePackageCompositionLayer* layer = render(composition.data(), &image);
        const QRect bounds = layer->property(QStringLiteral("final_rect")).toRect();
        // The top is negative because the rectangle is measured from the baseline, with the
        // letters above it.
        QVERIFY(bounds.top() < 0 && bounds.height() > 15);
        QVERIFY(countColor(image, kRed) > 20);
        int top = -1;
        // The break leaves only the inner loop; the test of top in this condition ends the outer
        // one.
        for (int y = 0; y < image.height() && top < 0; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::white)) {
                    top = y;
                    break;
                }
            }
        }
        // With a top of -22 and a height of 22, the first ink is due at row 2 * 22 - 22 = 22, give
        // or take two.
        QVERIFY2(qAbs(top - (2 * bounds.height() + bounds.top())) <= 2, qPrintable(QString::number(top)));
    }

    void documentText()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 400, 60", "layer, 1, document_text", "layer, 1, columns, 2", fontLine(1, 14),
                     "layer, 1, text, " + kWords}));
        QImage image;
        KNTilePackageCompositionLayer* layer = render(composition.data(), &image);
        QCOMPARE(layer->property(QStringLiteral("final_rect")).toRect(), QRect(0, 0, 400, 60));
        // Columns of 187 pixels: both hold text, the gap of 25 between them does not.
        QVERIFY(inkColumns(image, 0, 60).first < 20);
        // The gap covers x = 187 to 211, as (400 - 25) / 2 is 187 in whole pixels. The strip
        // checked is one pixel narrower on each side, and -1 means it holds no ink.
        QCOMPARE(inkColumns(image.copy(188, 0, 23, 60), 0, 60).first, -1);
        QVERIFY(inkColumns(image.copy(212, 0, 188, 60), 0, 60).first >= 0);
    }

    // A top-right box of 80 x 50 stays free of text; the lines below it run the full width.
    void complexTextCorner()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 300, 200", "layer, 1, complex_text", "layer, 1, cutted_corner, top_right, 80, 50",
                     fontLine(1, 14), "layer, 1, text, " + kWords}));
        QImage image;
        KNTilePackageCompositionLayer* layer = render(composition.data(), &image);
        QCOMPARE(layer->property(QStringLiteral("final_rect")).toRect(), QRect(0, 0, 300, 200));
        // The box covers x = 220 to 299 and y = 0 to 49. The next two checks show that text does
        // run beside it, and that it passes x = 220 once below it.
        QCOMPARE(inkColumns(image.copy(220, 0, 80, 50), 0, 50).first, -1);
        QVERIFY(inkColumns(image, 0, 50).second > 150);
        QVERIFY(inkColumns(image, 50, 200).second >= 220);
    }

    void emptyText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("finalRect");
        // Without text a basic layer has no size of its own, while the other two kinds still take
        // the whole composition.
        QTest::newRow("basic") << "basic_text" << QRect(0, 0, 0, 0);
        QTest::newRow("document") << "document_text" << QRect(0, 0, 40, 30);
        QTest::newRow("complex") << "complex_text" << QRect(0, 0, 40, 30);
    }

    void emptyText()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, finalRect);
        QScopedPointer<KNTilePackageComposition> composition(compose({"size, 40, 30", "layer, 1, " + kind}));
        QImage image;
        KNTilePackageCompositionLayer* layer = render(composition.data(), &image);
        QCOMPARE(layer->property(QStringLiteral("final_rect")).toRect(), finalRect);
        QCOMPARE(inkColumns(image, 0, 30).first, -1);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("document text, local file") << "document_text" << false;
        QTest::newRow("complex text, local file") << "complex_text" << false;
        QTest::newRow("document text, built-in picture") << "document_text" << true;
        QTest::newRow("complex text, built-in picture") << "complex_text" << true;
    }

    // Texts show built-in pictures but never read a local file they name.
    void pictures()
    {
        QFETCH(QString, kind);
        QFETCH(bool, builtIn);
        const QColor color(255, 0, 0);
        QString source = QStringLiteral(":/Korvane/die");
        if (!builtIn) {
            QImage red(40, 40, QImage::Format_ARGB32);
            red.fill(color);
            source = env->path(QStringLiteral("red.png"));
            QVERIFY(red.save(source));
        }
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 200, 100", "layer, 1, " + kind, "layer, 1, text, <img src=\"" + source + "\"> word"}));
        QImage image;
        render(composition.data(), &image);
        if (builtIn) {
            // At least 2000 of the 20000 pixels must differ from white, which asks for more than a
            // stray mark.
            QVERIFY(countColor(image, Qt::white) < 200 * 100 - 2000);
            return;
        }
        // The file is plain red and exists, so a single red pixel would mean it was read. The log
        // must also name it as left out.
        QCOMPARE(countColor(image, color), 0);
        QVERIFY2(env->mainLogText().contains(source) && env->mainLogText().contains(QStringLiteral("left out")),
                 qPrintable(env->mainLogText()));
    }
};

QTEST_MAIN(TestTextLayers)
#include "tst_textlayers.moc"
