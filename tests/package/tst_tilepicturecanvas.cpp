#include "kntilepicturecanvas.h"
#include "velmoratest.h"

#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>
#include <QtTest>

#include <optional>

namespace {

// A picture with soft edges, a hole and, in the formats with alpha, a half-clear band, so
// that a turn samples every kind of neighbour.
QImage pattern(const QSize& size, QImage::Format format)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(200, 40, 90));
    gradient.setColorAt(1, QColor(30, 160, 220));
    painter.fillRect(picture.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(picture.rect().adjusted(4, 4, -4, -4));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(size.width() / 3, size.height() / 3, 7, 5), Qt::transparent);
    painter.fillRect(QRect(0, size.height() - 6, size.width(), 6), QColor(255, 255, 0, 128));
    painter.end();
    return picture.convertToFormat(format);
}

// The area of the picture turned in one piece, as the rotated tiles took it before.
QImage plainPart(const QImage& picture, int degrees, const QRect& area)
{
    const QImage whole = KNTilePictureCanvas::turned(picture, degrees);
    return whole.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(area);
}

// Empty when both are the same, pixel for pixel; else what differs.
QString difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return QStringLiteral("size or format %1 %2 against %3 %4")
            .arg(QDebug::toString(actual.size()), QString::number(actual.format()), QDebug::toString(expected.size()),
                 QString::number(expected.format()));
    // The stored words, not pixel(), which would unpremultiply them.
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* got = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* wanted = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (got[x] != wanted[x])
                return QStringLiteral("pixel %1,%2: %3 against %4").arg(x).arg(y).arg(got[x], 8, 16).arg(wanted[x], 8, 16);
        }
    }
    return QString();
}

} // namespace

class TestTilePictureCanvas : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

private Q_SLOTS:
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    // The part of a turn equals the same part of the turned picture, on the GUI thread and
    // on a pool thread, where Qt splits the drawing differently.
    void turnedPartIsThePartOfTheTurn_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QRect>("area");
        const QRect inside(6, 9, 120, 80);
        const QRect overreaching(3, 20, 400, 300);
        for (const auto& [name, format] : {std::pair("opaque", QImage::Format_RGB32),
                                           std::pair("premultiplied", QImage::Format_ARGB32_Premultiplied),
                                           std::pair("straight alpha", QImage::Format_ARGB32)}) {
            for (int degrees : {60, 120, 180, 240, 300, 45, 90, 270}) {
                QTest::addRow("%s %d inside", name, degrees) << int(format) << degrees << inside;
                QTest::addRow("%s %d overreaching", name, degrees) << int(format) << degrees << overreaching;
            }
        }
    }

    void turnedPartIsThePartOfTheTurn()
    {
        QFETCH(int, format);
        QFETCH(int, degrees);
        QFETCH(QRect, area);
        const QImage picture = pattern(QSize(151, 117), QImage::Format(format));
        QCOMPARE(difference(KNTilePictureCanvas::turnedPart(picture, degrees, area),
                            plainPart(picture, degrees, area)),
                 QString());

        QString onPool;
        QThreadPool pool;
        pool.start([&] {
            onPool = difference(KNTilePictureCanvas::turnedPart(picture, degrees, area), plainPart(picture, degrees, area));
        });
        pool.waitForDone();
        QCOMPARE(onPool, QString());
    }

    // A thread turns pictures of any size one after another: nothing of a larger turn shows
    // through a smaller one.
    void smallTurnAfterALargeOne()
    {
        const QImage large = pattern(QSize(300, 240), QImage::Format_RGB32);
        const QImage small = pattern(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
        const QRect largeArea(0, 0, 350, 350);
        const QRect smallArea(-3, -3, 60, 60);
        QCOMPARE(difference(KNTilePictureCanvas::turnedPart(large, 60, largeArea), plainPart(large, 60, largeArea)),
                 QString());
        QCOMPARE(difference(KNTilePictureCanvas::turnedPart(small, 300, smallArea), plainPart(small, 300, smallArea)),
                 QString());
    }

    void nullPictureGivesAClearArea()
    {
        const QImage part = KNTilePictureCanvas::turnedPart(QImage(), 60, QRect(2, 3, 10, 8));
        QCOMPARE(part.size(), QSize(10, 8));
        QCOMPARE(part.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(part.pixel(5, 5), 0u);
    }
};

QTEST_MAIN(TestTilePictureCanvas)
#include "tst_tilepicturecanvas.moc"
