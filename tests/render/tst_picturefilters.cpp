/*
 * Checks two picture filters, the colour shift and the automatic border, and the CIELAB colour
 * behind the shift's distance, on pictures small enough to compare pixel by pixel. A typical
 * filter test builds a QImage, turns it into a pixmap, lets apply() change that pixmap in place
 * and reads it back as straight ARGB32. Colour shift results are written out in the tables, while
 * the border tables are held against expectedBorder(), a slow second implementation of the rule.
 * The last two tests cover the ends of the size range: a null pixmap counts as success, an
 * oversized one as a logged failure.
 */
#include "knautoborderfilter.h"
#include "kncolorshiftfilter.h"
#include "knlabcolor.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "velmoratest.h"

#include <QtTest>

#include <climits>
#include <cmath>

namespace {

using Points = QList<QPoint>;

// A picture of straight ARGB32 pixels, handed over as a pixmap like the layers do.
QPixmap pixmapOf(const QList<QRgb>& row)
{
    // ARGB32 stores the channels as given, so setPixel() writes straight values. A pixmap may keep
    // them premultiplied, which is exact only for some values: at alpha 51 a channel is stored as
    // a fifth, so multiples of 5 such as 255, 100 and 155 come back unchanged.
    QImage image(int(row.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < row.size(); ++x)
        image.setPixel(x, 0, row.at(x));
    return QPixmap::fromImage(image);
}

QList<QRgb> rowOf(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> row;
    for (int x = 0; x < image.width(); ++x)
        row << image.pixel(x, 0);
    return row;
}

QList<QRgb> pixelsOf(const QPixmap& pixmap)
{
    return pixelsOf(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
}

const QRgb kShape = qRgb(200, 30, 40);
// This colour and the background below match the default colours of KNAutoBorderSettings, which
// autoBorder() leaves alone; a change of those defaults has to be made here too.
const QRgb kBorder = qRgb(255, 255, 255);
const QRgb kBackground = qRgb(0, 0, 0);

// What the border must look like: a background pixel is border when a shape pixel lies
// at most w to its right and below (at most -w to its left and above for negative w).
QImage expectedBorder(const QSize& size, const Points& shape, qint64 w)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kBackground);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            for (const QPoint& s : shape) {
                // w is 64 bits wide because s.x() - w does not fit an int for INT_MIN: 4 +
                // 2147483648. For the shape pixel (10, 10) and w 3 the test holds for x and y from
                // 7 to 10, a 4 x 4 block with the shape pixel in its lower right corner; w -3
                // gives 10 to 13.
                const bool reached = w >= 0 ? (s.x() - w <= x && x <= s.x() && s.y() - w <= y && y <= s.y())
                                            : (s.x() <= x && x <= s.x() - w && s.y() <= y && y <= s.y() - w);
                if (w != 0 && reached)
                    image.setPixel(x, y, kBorder);
            }
        }
    }
    // The shape goes on last because the blocks above cover shape pixels too: with w 2 the pixel
    // (5, 5) lies within reach of (6, 5) and would end up white.
    for (const QPoint& s : shape)
        image.setPixel(s, kShape);
    return image;
}

} // namespace

class TestPictureFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values of the sRGB to CIELAB formula; the grey rows take the linear branches of both
    // the channel linearisation and f.
    void labFromColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("black") << QColor(0, 0, 0) << 0.0 << 0.0 << 0.0;
        QTest::newRow("white") << QColor(255, 255, 255) << 100.0 << 0.00526 << -0.01041;
        QTest::newRow("red") << QColor(255, 0, 0) << 53.23288 << 80.10931 << 67.22007;
        QTest::newRow("green") << QColor(0, 255, 0) << 87.73703 << -86.18464 << 83.18116;
        QTest::newRow("blue") << QColor(0, 0, 255) << 32.30259 << 79.19666 << -107.86368;
        QTest::newRow("mid grey") << QColor(128, 128, 128) << 53.58501 << 0.00316 << -0.00624;
        // 10 / 255 = 0.0392 is below 0.04045, so the channel becomes 0.0392 / 12.92 = 0.00304.
        // That is below 0.008856 as well, which makes L about 903.3 * 0.00304, or 2.74.
        QTest::newRow("dark grey, linear branches") << QColor(10, 10, 10) << 2.74173 << 0.00037 << -0.00074;
        QTest::newRow("alpha ignored") << QColor(255, 0, 0, 0) << 53.23288 << 80.10931 << 67.22007;
        QTest::newRow("invalid reads as black") << QColor() << 0.0 << 0.0 << 0.0;
    }

    void labFromColor()
    {
        QFETCH(QColor, color);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const KNLabColor lab = KNLabColor::fromColor(color);
        QVERIFY2(std::abs(lab.L - L) < 1e-4, qPrintable(QString::number(lab.L, 'f', 6)));
        QVERIFY2(std::abs(lab.a - a) < 1e-4, qPrintable(QString::number(lab.a, 'f', 6)));
        QVERIFY2(std::abs(lab.b - b) < 1e-4, qPrintable(QString::number(lab.b, 'f', 6)));
    }

    void labDistance()
    {
        const KNLabColor origin{0.0, 0.0, 0.0};
        const KNLabColor other{3.0, 4.0, 12.0};
        // The plain Euclidean distance: 9 + 16 + 144 = 169, whose root is 13. It is the same both
        // ways round, and the 0 must be met exactly, since QCOMPARE allows doubles only a relative
        // error.
        QCOMPARE(origin.distance(other), 13.0);
        QCOMPARE(other.distance(origin), 13.0);
        QCOMPARE(other.distance(other), 0.0);
        const double blackWhite =
            KNLabColor::fromColor(Qt::black).distance(KNLabColor::fromColor(Qt::white));
        QVERIFY(std::abs(blackWhite - 100.0) < 1e-3);
    }

    void colorShift_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QColor>("reference");
        QTest::addColumn<int>("distance");
        QTest::addColumn<QList<int>>("shift");
        QTest::addColumn<QRgb>("expected");
        const QColor grey(100, 100, 100);
        QTest::newRow("equal colour at distance 0 is shifted")
            << qRgb(100, 100, 100) << grey << 0 << QList<int>{10, -10, 5} << qRgb(110, 90, 105);
        QTest::newRow("one step off at distance 0 is left")
            << qRgb(101, 100, 100) << grey << 0 << QList<int>{10, -10, 5} << qRgb(101, 100, 100);
        QTest::newRow("far colour is left")
            << qRgb(255, 0, 0) << grey << 10 << QList<int>{10, 10, 10} << qRgb(255, 0, 0);
        QTest::newRow("negative distance shifts nothing")
            << qRgb(100, 100, 100) << grey << -1 << QList<int>{10, 10, 10} << qRgb(100, 100, 100);
        QTest::newRow("channels clamp to 0 and 255")
            << qRgb(250, 5, 128) << QColor(250, 5, 128) << 10 << QList<int>{20, -20, 0} << qRgb(255, 0, 128);
        // 250 + INT_MAX and 128 + INT_MAX overflow an int; a wrapped sum would be negative and
        // clamp to 0 instead of 255.
        QTest::newRow("huge shifts saturate")
            << qRgb(250, 5, 128) << QColor(250, 5, 128) << 10 << QList<int>{INT_MAX, INT_MIN, INT_MAX}
            << qRgb(255, 0, 255);
        // The invalid QColor makes colorShift() skip setReference(), so the filter's own default
        // is at work. (3, 3, 3) is less than 1 away from black, within the distance of 10, and
        // becomes 3 + 7, 3 + 8, 3 + 9.
        QTest::newRow("default reference is black")
            << qRgb(3, 3, 3) << QColor() << 10 << QList<int>{7, 8, 9} << qRgb(10, 11, 12);
        // Straight channels, not premultiplied ones: (0, 0, 255) at alpha 51 is still blue.
        QTest::newRow("partly transparent compares red, green and blue only")
            << qRgba(0, 0, 255, 51) << QColor(0, 0, 255) << 1 << QList<int>{0, 100, -100} << qRgba(0, 100, 155, 51);
        QTest::newRow("alpha of a shifted pixel is kept")
            << qRgba(200, 50, 50, 255) << QColor(200, 50, 50, 0) << 1 << QList<int>{-200, 0, 0}
            << qRgba(0, 50, 50, 255);
    }

    void colorShift()
    {
        QFETCH(QRgb, pixel);
        QFETCH(QColor, reference);
        QFETCH(int, distance);
        QFETCH(QList<int>, shift);
        QFETCH(QRgb, expected);
        QPixmap pixmap = pixmapOf({pixel});
        KNColorShiftFilter filter;
        if (reference.isValid())
            filter.setReference(reference);
        filter.setDistance(distance);
        filter.setShift(shift.at(0), shift.at(1), shift.at(2));
        QVERIFY(filter.apply(pixmap));
        QCOMPARE(rowOf(pixmap), QList<QRgb>{expected});
    }

    // The comparison is "at most the distance": the first integer at or above the real
    // difference shifts, the one below leaves the pixel.
    void colorShiftThresholdBoundary()
    {
        const QColor reference(120, 60, 30);
        const QRgb pixel = qRgb(130, 70, 35);
        const double difference =
            KNLabColor::fromColor(reference).distance(KNLabColor::fromColor(QColor(pixel)));
        // With a whole number, limit would equal the difference and tiny rounding in the filter
        // could decide the outcome. Above 1, limit is at least 2, so limit - 1 is still a positive
        // distance.
        QVERIFY(difference > 1.0 && difference != std::ceil(difference));
        const int limit = int(std::ceil(difference));
        for (int distance : {limit - 1, limit}) {
            QPixmap pixmap = pixmapOf({pixel});
            KNColorShiftFilter filter;
            filter.setReference(reference);
            filter.setDistance(distance);
            filter.setShift(1, 1, 1);
            QVERIFY(filter.apply(pixmap));
            QCOMPARE(rowOf(pixmap).at(0), distance == limit ? qRgb(131, 71, 36) : pixel);
        }
    }

    void colorShiftWithoutShiftsKeepsPicture()
    {
        const QList<QRgb> row{qRgb(0, 0, 0), qRgb(2, 1, 0), qRgba(0, 0, 5, 255), qRgb(255, 255, 255)};
        QPixmap pixmap = pixmapOf(row);
        KNColorShiftFilter filter;
        // 1000 takes in all four colours, white being about 100 away from black, so it is the
        // untouched default shifts that must keep the row as it was.
        filter.setDistance(1000);
        QVERIFY(filter.apply(pixmap));
        QCOMPARE(rowOf(pixmap), row);
    }

    // Pictures arrive in whatever format they were loaded in; the filter must still see
    // the true colours.
    void colorShiftOnOtherFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("rgb32") << int(QImage::Format_RGB32);
        QTest::newRow("rgb888") << int(QImage::Format_RGB888);
        QTest::newRow("indexed") << int(QImage::Format_Indexed8);
    }

    void colorShiftOnOtherFormats()
    {
        QFETCH(int, format);
        QImage image(3, 2, QImage::Format_Indexed8);
        // The fill uses index 0, and index 1 marks one pixel of a colour far from the reference.
        // The distance stays at its default, which is enough for an equal colour: 40 - 40, 80 + 20
        // and 160 + 95 give (0, 100, 255).
        image.setColorTable({qRgb(40, 80, 160), qRgb(250, 250, 0)});
        image.fill(0);
        image.setPixel(1, 1, 1);
        QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format(format)));
        KNColorShiftFilter filter;
        filter.setReference(QColor(40, 80, 160));
        filter.setShift(-40, 20, 95);
        QVERIFY(filter.apply(pixmap));
        QImage expected(3, 2, QImage::Format_ARGB32);
        expected.fill(qRgb(0, 100, 255));
        expected.setPixel(1, 1, qRgb(250, 250, 0));
        QCOMPARE(pixelsOf(pixmap), pixelsOf(expected));
    }

    void autoBorder_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Points>("shape");
        QTest::addColumn<int>("width");
        QTest::newRow("single pixel, width 3") << QSize(20, 20) << Points{{10, 10}} << 3;
        QTest::newRow("width 1") << QSize(20, 20) << Points{{10, 10}} << 1;
        QTest::newRow("width 0 paints no border") << QSize(20, 20) << Points{{10, 10}} << 0;
        QTest::newRow("clipped at the top left") << QSize(8, 6) << Points{{1, 2}} << 4;
        QTest::newRow("bottom right corner") << QSize(8, 6) << Points{{7, 5}} << 2;
        QTest::newRow("shape of several pixels")
            << QSize(16, 12) << Points{{5, 5}, {6, 5}, {7, 5}, {6, 6}, {12, 10}} << 2;
        QTest::newRow("negative width grows down and right") << QSize(20, 20) << Points{{10, 10}} << -3;
        // Everything up and left of (4, 3) turns to border, x 0 to 4 and y 0 to 3. The next row
        // mirrors it with x 4 to 8 and y 3 to 6; -INT_MIN does not fit an int, so that width
        // cannot simply be negated.
        QTest::newRow("widest border fills to the edge") << QSize(9, 7) << Points{{4, 3}} << INT_MAX;
        QTest::newRow("most negative width") << QSize(9, 7) << Points{{4, 3}} << INT_MIN;
    }

    void autoBorder()
    {
        QFETCH(QSize, size);
        QFETCH(Points, shape);
        QFETCH(int, width);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(kBackground);
        for (const QPoint& point : shape)
            image.setPixel(point, kShape);
        QPixmap pixmap = QPixmap::fromImage(image);
        KNAutoBorderSettings settings;
        settings.width = width;
        QVERIFY(KNAutoBorderFilter().apply(pixmap, settings));
        QCOMPARE(pixelsOf(pixmap), pixelsOf(expectedBorder(size, shape, width)));
    }

    void autoBorderSettingsDefaults()
    {
        const KNAutoBorderSettings settings;
        QCOMPARE(settings.width, 3);
        QCOMPARE(settings.borderColor, QColor(255, 255, 255, 255));
        QCOMPARE(settings.backgroundColor, QColor(0, 0, 0, 255));
    }

    // Every pixel differs from a background that is not fully opaque, so each one is
    // restored on top of the border.
    void autoBorderTranslucentBackgroundKeepsPicture()
    {
        QImage image(12, 10, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 255));
        image.setPixel(6, 6, kShape);
        QPixmap pixmap = QPixmap::fromImage(image);
        KNAutoBorderSettings settings;
        // Only the alpha of 254 sets this background apart from the blue fill. With an opaque one,
        // the default width of 3 would put white on the pixels from (3, 3) up to the shape at (6,
        // 6).
        settings.backgroundColor = QColor(0, 0, 255, 254);
        QVERIFY(KNAutoBorderFilter().apply(pixmap, settings));
        QCOMPARE(pixelsOf(pixmap), pixelsOf(image));
    }

    // Transparent pixels whose colour is the background's are background: the border
    // covers them, the rest stay transparent.
    void autoBorderOverTransparentBackground()
    {
        QImage image(12, 10, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 0, 0));
        image.setPixel(5, 5, kShape);
        QPixmap pixmap = QPixmap::fromImage(image);
        KNAutoBorderSettings settings;
        settings.width = 2;
        settings.borderColor = QColor(0, 200, 0);
        QVERIFY(KNAutoBorderFilter().apply(pixmap, settings));
        const QImage result = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Width 2 reaches x and y from 3 to 5, so (3, 3) is the far corner of the border. (6, 5)
        // lies on the side that a positive width leaves alone, and (2, 3) is one column too far.
        QCOMPARE(result.pixel(3, 3), qRgb(0, 200, 0));
        QCOMPARE(result.pixel(4, 5), qRgb(0, 200, 0));
        QCOMPARE(result.pixel(5, 5), kShape);
        QCOMPARE(result.pixel(6, 5), qRgba(0, 0, 0, 0));
        QCOMPARE(result.pixel(2, 3), qRgba(0, 0, 0, 0));
    }

    void nullPixmapStaysNull()
    {
        QPixmap pixmap;
        QVERIFY(KNColorShiftFilter().apply(pixmap));
        QVERIFY(pixmap.isNull());
        QVERIFY(KNAutoBorderFilter().apply(pixmap, KNAutoBorderSettings()));
        QVERIFY(pixmap.isNull());
    }

    // A picture past the cap is refused before any copy is made and the caller's pixmap
    // is left as it was.
    void oversizedPictureIsRefused_data()
    {
        QTest::addColumn<bool>("border");
        QTest::newRow("colour shift") << false;
        QTest::newRow("auto border") << true;
    }

    void oversizedPictureIsRefused()
    {
        QFETCH(bool, border);
        VelmoraTestEnvironment env;
        QVERIFY(env.isValid());
        const QString log = env.path("data/logs/main.txt");
        QVERIFY(VelmoraTestEnvironment::writeFile(log, QByteArray()));
        // The log has to be switched to the empty file before apply() runs, so that the one error
        // counted further down is the refusal's.
        QVERIFY(KNLogManager::instance()->setFileName(log));
        QPixmap pixmap(16385, 1);
        pixmap.fill(Qt::black);
        // Qt gives a pixmap a new cache key when its contents change, so an equal key afterwards
        // shows that it was neither painted on nor replaced.
        const qint64 key = pixmap.cacheKey();
        KNColorShiftFilter shift;
        shift.setShift(50, 50, 50);
        const bool applied = border ? KNAutoBorderFilter().apply(pixmap, KNAutoBorderSettings()) : shift.apply(pixmap);
        QVERIFY(!applied);
        QCOMPARE(pixmap.cacheKey(), key);
        QCOMPARE(KNLogger().readLog().errors, 1);
        QVERIFY(QString::fromUtf8(VelmoraTestEnvironment::readFile(log)).contains("16385 x 1"));
    }
};

// Pixmaps need a running GUI application, which this macro creates before it runs the slots. The
// moc output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPictureFilters)
#include "tst_picturefilters.moc"
