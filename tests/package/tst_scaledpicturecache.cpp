#include "knscaledpicturecache.h"

#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {

// A picture with detail, soft edges and transparent corners, as tile pictures have.
QPixmap tilePicture(const QSize& size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 170, 90, 230));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(2, 2, -2, -2), 9, 9);
    painter.drawLine(picture.rect().topLeft(), picture.rect().bottomRight());
    painter.end();
    return QPixmap::fromImage(picture);
}

// A background that shows how the picture blends.
QImage background(const QSize& size, QImage::Format format)
{
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, format == QImage::Format_RGB32 ? 255 : 200));
    }
    return picture;
}

enum Way { Scaled, Cached };

QImage drawn(Way way, KNScaledPictureCache& cache, const QPixmap& picture, const QRect& target, qreal opacity,
             QImage::Format format, const QRect& clip, const QTransform& transform)
{
    QImage canvas = background(QSize(120, 90), format);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    if (!clip.isNull())
        painter.setClipRect(clip);
    painter.setOpacity(opacity);
    if (way == Scaled)
        painter.drawPixmap(target, picture);
    else
        cache.draw(&painter, target, picture);
    return canvas;
}

} // namespace

// A picture blitted from its copy at the drawn size is exactly the picture drawn scaled,
// wherever it lies, on any raster format, and a clip shows the part of the whole paint;
// painters the copy cannot stand for draw the picture.
class TestScaledPictureCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsScaling_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<int>("format");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<QTransform>("transform");
        const int argb = QImage::Format_ARGB32;
        const int rgb = QImage::Format_RGB32;
        const int premultiplied = QImage::Format_ARGB32_Premultiplied;
        const QTransform none;
        QTest::newRow("half") << QSize(80, 80) << QRect(13, 7, 40, 40) << 1.0 << argb << QRect() << none;
        QTest::newRow("two thirds") << QSize(80, 160) << QRect(21, 4, 60, 120) << 0.6 << rgb << QRect() << none;
        QTest::newRow("three eighths") << QSize(80, 80) << QRect(50, 33, 30, 30) << 1.0 << premultiplied << QRect() << none;
        QTest::newRow("larger") << QSize(40, 40) << QRect(5, 5, 61, 61) << 0.3 << argb << QRect() << none;
        QTest::newRow("past the left edge") << QSize(80, 80) << QRect(-17, 20, 60, 60) << 1.0 << argb << QRect() << none;
        QTest::newRow("past the top edge") << QSize(80, 80) << QRect(20, -23, 60, 60) << 0.6 << rgb << QRect() << none;
        QTest::newRow("past the right and bottom") << QSize(80, 80) << QRect(90, 60, 60, 60) << 1.0 << argb << QRect() << none;
        QTest::newRow("clipped inside") << QSize(80, 80) << QRect(10, 10, 60, 60) << 1.0 << argb << QRect(31, 25, 30, 30) << none;
        QTest::newRow("clipped, moved") << QSize(80, 80) << QRect(230, 130, 60, 60) << 0.6 << rgb << QRect(247, 141, 25, 31) << QTransform::fromTranslate(-200, -110);
        QTest::newRow("moved painter") << QSize(80, 80) << QRect(210, 130, 60, 60) << 0.6 << argb << QRect() << QTransform::fromTranslate(-200, -110);
        QTest::newRow("scaling painter") << QSize(80, 80) << QRect(10, 10, 60, 60) << 1.0 << argb << QRect() << QTransform::fromScale(1.5, 1.5);
    }

    void sameAsScaling()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(QRect, target);
        QFETCH(qreal, opacity);
        QFETCH(int, format);
        QFETCH(QRect, clip);
        QFETCH(QTransform, transform);
        const QPixmap picture = tilePicture(pictureSize);
        KNScaledPictureCache cache;
        const auto imageFormat = QImage::Format(format);
        // Under a clip the picture shows what the unclipped paint shows there.
        QImage expected = drawn(Scaled, cache, picture, target, opacity, imageFormat, QRect(), transform);
        if (!clip.isNull()) {
            const QImage untouched = background(expected.size(), imageFormat);
            const QRect shown = transform.mapRect(clip);
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    if (!shown.contains(x, y))
                        expected.setPixel(x, y, untouched.pixel(x, y));
                }
            }
        }
        QCOMPARE(drawn(Cached, cache, picture, target, opacity, imageFormat, clip, transform), expected);
        // The second paint comes from the kept copy.
        QCOMPARE(drawn(Cached, cache, picture, target, opacity, imageFormat, clip, transform), expected);
    }

    // Every pixel position of a target on a board row, at the two editor zooms that do not
    // halve the picture exactly.
    void sameAtEveryPosition_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("zoom 1.5") << QSize(60, 60);
        QTest::newRow("zoom 0.75") << QSize(30, 30);
    }

    void sameAtEveryPosition()
    {
        QFETCH(QSize, size);
        const QPixmap picture = tilePicture(QSize(80, 80));
        KNScaledPictureCache cache;
        for (int x = -7000; x < 7000; x += 37) {
            const QRect target(QPoint(x % 50 + 20, (x / 50) % 20), size);
            const QTransform move = QTransform::fromTranslate(x - x % 50, 0);
            const QRect moved = target.translated(-int(move.dx()), 0);
            QCOMPARE(drawn(Cached, cache, picture, moved, 1.0, QImage::Format_ARGB32, QRect(), move),
                     drawn(Scaled, cache, picture, moved, 1.0, QImage::Format_ARGB32, QRect(), move));
        }
    }

    // A picture painted on after its copy was made gives a new copy.
    void followsThePicture()
    {
        QPixmap picture = tilePicture(QSize(80, 80));
        KNScaledPictureCache cache;
        const QRect target(10, 10, 40, 40);
        drawn(Cached, cache, picture, target, 1.0, QImage::Format_ARGB32, QRect(), QTransform());
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, 40, 40), Qt::magenta);
        }
        QCOMPARE(drawn(Cached, cache, picture, target, 1.0, QImage::Format_ARGB32, QRect(), QTransform()),
                 drawn(Scaled, cache, picture, target, 1.0, QImage::Format_ARGB32, QRect(), QTransform()));
    }

    // Tiles whose edges are scaled one by one draw one picture a pixel wider or taller here
    // and there: each size, in any order and more of them than are kept, is the picture
    // scaled to it.
    void sizesTakenInTurn()
    {
        const QPixmap picture = tilePicture(QSize(80, 80));
        KNScaledPictureCache cache;
        const QList<QSize> sizes = {{30, 30}, {31, 30}, {30, 31}, {31, 31}, {30, 30}, {29, 30}, {31, 31}, {30, 30}};
        for (const QSize& size : sizes) {
            const QRect target(QPoint(12, 9), size);
            QCOMPARE(drawn(Cached, cache, picture, target, 1.0, QImage::Format_ARGB32, QRect(), QTransform()),
                     drawn(Scaled, cache, picture, target, 1.0, QImage::Format_ARGB32, QRect(), QTransform()));
        }
    }
};

QTEST_MAIN(TestScaledPictureCache)
#include "tst_scaledpicturecache.moc"
