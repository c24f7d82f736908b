/*
 * Compares exact pixels produced by the picture helpers: blur, shadow, silhouette, direct pixel
 * access and the shared default picture. The blur tests turn a list of alpha values into a one-row
 * image, blur it and read the list back, so the expected numbers can be worked out by hand.
 * Shadows and silhouettes come back as new pixmaps that the caller owns, hence the unique_ptr
 * around each.
 */
#include "knfastimgrgbaccess.h"
#include "knglobalmanager.h"
#include "knutils.h"

#include <QtTest>

#include <memory>

namespace {

// The pixels are black because premultiplied colours can't exceed their alpha; with zero colour,
// each alpha is stored unchanged.
QImage alphaRow(const QList<int>& alphas)
{
    QImage image(int(alphas.size()), 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < alphas.size(); ++x)
        image.setPixel(x, 0, qRgba(0, 0, 0, alphas.at(x)));
    return image;
}

// The reverse of alphaRow(); reads only the top row.
QList<int> alphasOf(const QImage& image)
{
    QList<int> alphas;
    for (int x = 0; x < image.width(); ++x)
        alphas << qAlpha(image.pixel(x, 0));
    return alphas;
}

} // namespace

class TestPictureUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An opaque pixel beside a transparent one: one step right, one step left. The 3-pixel
    // row shows the running value truncated toward zero (-239.06 steps by -239).
    void blurFactorByRadius_data()
    {
        QTest::addColumn<QList<int>>("source");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("radius 0 copies") << QList<int>{255, 0} << 0 << QList<int>{255, 0};
        QTest::newRow("negative radius copies") << QList<int>{255, 0} << -3 << QList<int>{255, 0};
        // The numbers fit a step of 14/16 towards the next pixel, with values held in sixteenths.
        // Going right, 4080 (255) less 3570 is 510, which gives 31. Going left, 31 is 496, and
        // adding 14/16 of the 3584 up to 4080 makes 3632, which gives 227.
        QTest::newRow("radius 1") << QList<int>{255, 0} << 1 << QList<int>{227, 31};
        QTest::newRow("radius 5") << QList<int>{255, 0} << 5 << QList<int>{200, 175};
        QTest::newRow("radius 17") << QList<int>{255, 0} << 17 << QList<int>{227, 223};
        QTest::newRow("radius 18 strongest") << QList<int>{255, 0} << 18 << QList<int>{240, 239};
        // Radius 40 fits the same 1/16 step as radius 18. Going right: 4080, 3825, 3586, or 255,
        // 239, 224. Going left from 3584: 3599, then 3629, or 224 and 226.
        QTest::newRow("three pixels") << QList<int>{255, 0, 0} << 40 << QList<int>{226, 224, 224};
    }

    void blurFactorByRadius()
    {
        QFETCH(QList<int>, source);
        QFETCH(int, radius);
        QFETCH(QList<int>, expected);
        const QImage image = alphaRow(source);
        // The last argument limits the blur to the alpha channel, the only one that differs in
        // these rows.
        const QImage blurred = KNUtils::blurImage(image, image.rect(), radius, true);
        QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(alphasOf(blurred), expected);
    }

    void blurChannelsAndRectangle()
    {
        // With every alpha at 255, plain and premultiplied pixels have the same value, so the
        // results can be compared directly.
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 0, 255));
        image.setPixel(1, 1, qRgba(255, 255, 255, 255));

        // Colour channels blur only when asked; alpha (all 255) stays 255 either way.
        const QImage alphaOnly = KNUtils::blurImage(image, image.rect(), 2, true);
        QCOMPARE(alphaOnly.pixel(1, 1), qRgba(255, 255, 255, 255));
        QCOMPARE(alphaOnly.pixel(2, 1), qRgba(0, 0, 0, 255));
        const QImage all = KNUtils::blurImage(image, image.rect(), 2, false);
        QVERIFY(qRed(all.pixel(1, 1)) < 255);
        QVERIFY(qRed(all.pixel(2, 1)) > 0);
        QCOMPARE(qAlpha(all.pixel(2, 1)), 255);

        // Pixels outside the rectangle stay as they were; a rectangle past the image is clipped.
        const QImage corner = KNUtils::blurImage(image, QRect(2, 2, 10, 10), 18, false);
        QCOMPARE(corner.pixel(1, 1), qRgba(255, 255, 255, 255));
        QCOMPARE(corner.pixel(3, 3), qRgba(0, 0, 0, 255));
    }

    // Each side gains a margin of two radii, so 10 by 6 with radius 3 becomes 22 by 18.
    void shadowGrowsByFourRadii()
    {
        QPixmap clear(10, 6);
        clear.fill(Qt::transparent);
        std::unique_ptr<QPixmap> empty(KNUtils::shadowPixmap(clear, 3));
        QCOMPARE(empty->size(), QSize(22, 18));
        const QImage emptyImage = empty->toImage();
        for (int y = 0; y < emptyImage.height(); ++y)
            for (int x = 0; x < emptyImage.width(); ++x)
                QCOMPARE(qAlpha(emptyImage.pixel(x, y)), 0);

        QPixmap dot(1, 1);
        dot.fill(Qt::red);
        // Radius 0 adds no margin and no blur, leaving the plain shape: the red dot turns black.
        std::unique_ptr<QPixmap> sharp(KNUtils::shadowPixmap(dot, 0));
        QCOMPARE(sharp->size(), QSize(1, 1));
        QCOMPARE(sharp->toImage().pixel(0, 0), qRgba(0, 0, 0, 255));

        std::unique_ptr<QPixmap> soft(KNUtils::shadowPixmap(dot, 2));
        // 1 + 4 * 2 = 9. The margin of 4 puts the dot at 4,4, where the shadow is darkest.
        QCOMPARE(soft->size(), QSize(9, 9));
        const QImage softImage = soft->toImage();
        const int centre = qAlpha(softImage.pixel(4, 4));
        QVERIFY(centre > 0 && centre < 255);
        QVERIFY(qAlpha(softImage.pixel(0, 0)) < centre);
        QCOMPARE(qRed(softImage.pixel(4, 4)), 0);
    }

    void silhouetteIsBlackWhereSourceIsNotClear()
    {
        QImage source(3, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgba(200, 10, 10, 255));
        source.setPixel(1, 0, 0x00000000u);
        // Opaque black must count as part of the shape; only the clear pixel before it stays
        // clear.
        source.setPixel(2, 0, qRgba(0, 0, 0, 255));
        std::unique_ptr<QPixmap> shape(KNUtils::silhouette(QPixmap::fromImage(source)));
        QCOMPARE(shape->size(), QSize(3, 1));
        // The format that toImage() returns depends on the platform, so it is converted before
        // pixels are compared.
        const QImage result = shape->toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(result.pixel(0, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(qAlpha(result.pixel(1, 0)), 0);
        QCOMPARE(result.pixel(2, 0), qRgba(0, 0, 0, 255));
    }

    void fastPixelAccess()
    {
        QImage image(5, 3, QImage::Format_ARGB32);
        image.fill(0xff102030u);
        // Shares its pixel data with image until one of them is changed, so a write that didn't
        // detach first would show up here too.
        const QImage shared = image;
        {
            KNFastImgRGBAccess access(&image);
            // The last column of the last row, where a wrong row length or offset would show.
            QCOMPARE(access.pixel(4, 2), QRgb(0xff102030u));
            access.setPixel(4, 2, 0x80aabbccu);
            access.setPixel(0, 1, 0x01020304u);
            QCOMPARE(access.pixel(4, 2), QRgb(0x80aabbccu));
        }
        QCOMPARE(image.pixel(4, 2), QRgb(0x80aabbccu));
        QCOMPARE(image.pixel(0, 1), QRgb(0x01020304u));
        QCOMPARE(image.pixel(1, 1), QRgb(0xff102030u));
        // The image was detached: a copy taken before keeps its pixels.
        QCOMPARE(shared.pixel(4, 2), QRgb(0xff102030u));
    }

    // Both the holder and its picture must be the same object on every call.
    void defaultPictureHolder()
    {
        KNGlobalManager* holder = KNGlobalManager::instance();
        QVERIFY(holder);
        QCOMPARE(KNGlobalManager::instance(), holder);
        QVERIFY(holder->defaultPicture());
        QCOMPARE(holder->defaultPicture(), KNGlobalManager::instance()->defaultPicture());
    }
};

// QPixmap needs a GUI application, so the guiless main used by the other tests won't do here.
QTEST_MAIN(TestPictureUtils)
#include "tst_pictureutils.moc"
