/*
 * Checks KNComplexBorder, which paints a fill and up to four picture sides around a content area,
 * by painting into small images and comparing pixels. A test builds a border from margins, colour
 * and side records, then calls paint for the whole frame or paintSide for a single run. The
 * expected image is worked out separately from the same numbers. Sizes and margins that are out of
 * range must leave the image or the margins as they were and write one error, which is read back
 * from a log file in a temporary folder.
 */
#include "kncomplexborder.h"
#include "kncomplexborderside.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "velmoratest.h"

#include <QPainter>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// The colours differ from each other, so a painted pixel shows which part drew it last; kEmpty
// marks what nothing has touched.
const QRgb kFill = qRgb(240, 230, 200);
const QRgb kLeft = qRgb(200, 0, 0);
const QRgb kRight = qRgb(0, 160, 0);
const QRgb kTop = qRgb(0, 0, 220);
const QRgb kBottom = qRgb(220, 180, 0);
const QRgb kMark = qRgb(255, 0, 255);
const QRgb kEmpty = qRgba(0, 0, 0, 0);

QPixmap solid(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled, so the fill can't be left out.
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// A picture whose first pixel row or column along the run is marked, so that each copy's
// start shows in the painted picture.
QPixmap marked(int length, bool vertical)
{
    // Two pixels thick across the run and `length` along it. With a length of 1 the whole picture
    // is the mark, so each copy is still found.
    QImage image(vertical ? QSize(2, length) : QSize(length, 2), QImage::Format_ARGB32);
    image.fill(kLeft);
    for (int i = 0; i < 2; ++i)
        image.setPixel(vertical ? QPoint(i, 0) : QPoint(0, i), kMark);
    return QPixmap::fromImage(image);
}

// The record holds a pointer to the pixmap and not the picture itself, so the pixmap must live as
// long as the border that paints it. Tests declare the pixmap before the border for this reason.
// The record is created with new and handed to setSide; callers don't delete it.
KNComplexBorderSide* sideOf(QPixmap* pixmap)
{
    return new KNComplexBorderSide(QVariant::fromValue(pixmap), KNComplexBorderSide::CONTENT_PIXMAP,
                                   KNComplexBorderSide::REPEAT_CENTER);
}

QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kEmpty);
    return image;
}

// Starts of the copies along the run, and the painted length, of a side painted on a
// picture of `run` pixels.
void scanRun(const QImage& image, bool vertical, QList<int>* starts, int* painted)
{
    const int run = vertical ? image.height() : image.width();
    *painted = 0;
    // Looks at the first row or column only. The mark counts as painted too, so `painted` is the
    // full length of the copies, while pixels left between or around them stay out of it.
    for (int i = 0; i < run; ++i) {
        const QRgb pixel = image.pixel(vertical ? QPoint(0, i) : QPoint(i, 0));
        if (pixel == kMark)
            *starts << i;
        if (pixel != kEmpty)
            ++*painted;
    }
}

// Sends the log to an empty file in a temporary environment, so that the errors counted afterwards
// are those of the running test. A test has to create it before the call that should log, and
// check `ok` first, because the constructor only stores a failure there.
class LogToTemp
{
public:
    LogToTemp()
    {
        log = env.path("data/logs/main.txt");
        // The steps depend on each other: the log file is switched only after the environment is
        // valid and the empty file has been written.
        ok = env.isValid() && VelmoraTestEnvironment::writeFile(log, QByteArray())
             && KNLogManager::instance()->setFileName(log);
    }
    QString text() const { return QString::fromUtf8(VelmoraTestEnvironment::readFile(log)); }

    VelmoraTestEnvironment env;
    QString log;
    bool ok = false;
};

} // namespace

class TestComplexBorder : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        // The number columns are int because QTEST needs the column to have the very type the
        // function returns.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("contentPixmap");
        QTest::addColumn<int>("repeatCenter");
        // Side codes run from 1 to 4 as left, right, top and bottom; 0 means that the key names no
        // side. Case doesn't matter, but the spelling has to match in full: a hyphen or a leading
        // space already gives 0.
        QTest::newRow("left") << "border_left" << 1 << 0 << 0;
        QTest::newRow("right") << "border_right" << 2 << 0 << 0;
        QTest::newRow("top in capitals") << "BORDER_TOP" << 3 << 0 << 0;
        QTest::newRow("bottom mixed case") << "Border_Bottom" << 4 << 0 << 0;
        QTest::newRow("hyphen") << "border-top" << 0 << 0 << 0;
        QTest::newRow("padded") << " border_top" << 0 << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("content") << "Content_Pixmap" << 0 << 1 << 0;
        QTest::newRow("content hyphen") << "content-pixmap" << 0 << 0 << 0;
        QTest::newRow("repeat") << "REPEAT_CENTER" << 0 << 0 << 1;
        QTest::newRow("repeat british") << "repeat_centre" << 0 << 0 << 0;
    }

    void names()
    {
        QFETCH(QString, key);
        QTEST(complexBorderSide(key), "side");
        QTEST(isContentPixmapKey(key), "contentPixmap");
        QTEST(isRepeatCenterKey(key), "repeatCenter");
    }

    void setSideReplacesTheEarlierSide()
    {
        QPixmap first = solid(QSize(2, 2), kTop);
        QPixmap second = solid(QSize(3, 3), kBottom);
        KNComplexBorder border;
        QVERIFY(border.sides().isEmpty());
        KNComplexBorderSide* a = sideOf(&first);
        QCOMPARE(border.setSide(3, a), a);
        // setSide writes the code into the record and returns the record it now holds.
        QCOMPARE(a->sideCode, 3);
        KNComplexBorderSide* b = sideOf(&second);
        // The border drops the first record here, so `a` must not be used from this line on.
        QCOMPARE(border.setSide(3, b), b);
        QCOMPARE(border.side(3), b);
        QCOMPARE(b->sideCode, 3);
        QCOMPARE(border.sides().size(), 1);
        // The held record set again stays alive (the sanitizer build catches a free).
        QCOMPARE(border.setSide(3, b), b);
        QCOMPARE(border.side(3)->picture.value<QPixmap*>(), &second);
        // Setting null removes the side, so sides() has no entry left for the code, not one with a
        // null record.
        QCOMPARE(border.setSide(3, nullptr), nullptr);
        QVERIFY(border.sides().isEmpty());
        border.setSide(1, sideOf(&first));
        border.setSide(4, sideOf(&second));
        QCOMPARE(border.sides().keys(), QList<int>({1, 4}));
    }

    void freshBorder()
    {
        const KNComplexBorder border;
        QVERIFY(border.guid().isEmpty());
        // An invalid colour stands for no fill, which fillOnly checks by painting.
        QVERIFY(!border.fillColor().isValid());
        QCOMPARE(border.margins(), QMargins());
        QVERIFY(border.sides().isEmpty());
    }

    void geometry_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("zero margins") << QMargins() << QSize(40, 30) << QRect(0, 0, 40, 30) << QPoint(0, 0);
        // The frame is the content plus the margins on both sides: 4 + 10 + 5 = 19 wide and 3 + 8
        // + 6 = 17 high. The content starts at the left and top margin, (4, 3).
        QTest::newRow("margins") << QMargins(4, 3, 5, 6) << QSize(10, 8) << QRect(0, 0, 19, 17) << QPoint(4, 3);
        QTest::newRow("empty content") << QMargins(2, 2, 2, 2) << QSize(0, 0) << QRect(0, 0, 4, 4) << QPoint(2, 2);
    }

    void geometry()
    {
        QFETCH(QMargins, margins);
        QFETCH(QSize, content);
        KNComplexBorder border;
        QVERIFY(border.setMargins(margins));
        QCOMPARE(border.margins(), margins);
        QTEST(border.frameRect(content), "frame");
        QTEST(border.contentOffset(), "offset");
    }

    // Copies are whole, unscaled and centred as a group along the run.
    void sideCopies_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("starts");
        // As many whole copies as fit are painted, and the first starts at half the leftover. With
        // 100 and 30 that is 3 copies, 10 left over, start at 5. With 31 the leftover is 7 and the
        // start 3, as the half is cut off. A picture of 120 on a run of 100 fits no time, so
        // nothing is painted.
        QTest::newRow("top 100 / 30") << 3 << 100 << 30 << QList<int>({5, 35, 65});
        QTest::newRow("bottom 100 / 31") << 4 << 100 << 31 << QList<int>({3, 34, 65});
        QTest::newRow("left 100 / 30") << 1 << 100 << 30 << QList<int>({5, 35, 65});
        QTest::newRow("right 100 / 31") << 2 << 100 << 31 << QList<int>({3, 34, 65});
        QTest::newRow("exact fit") << 3 << 90 << 30 << QList<int>({0, 30, 60});
        QTest::newRow("one copy") << 1 << 100 << 100 << QList<int>({0});
        QTest::newRow("odd leftover truncates") << 3 << 10 << 3 << QList<int>({0, 3, 6});
        QTest::newRow("longer than the side") << 3 << 100 << 120 << QList<int>();
        QTest::newRow("one pixel") << 2 << 5 << 1 << QList<int>({0, 1, 2, 3, 4});
    }

    void sideCopies()
    {
        QFETCH(int, side);
        QFETCH(int, run);
        QFETCH(int, step);
        QFETCH(QList<int>, starts);
        // Codes 1 and 2 are left and right, whose run goes down; top and bottom run across.
        const bool vertical = side <= 2;
        QPixmap pixmap = marked(step, vertical);
        KNComplexBorder border;
        border.setSide(side, sideOf(&pixmap));
        // The image is 4 pixels across the run while the picture and the area take 2.
        QImage image = transparentImage(vertical ? QSize(4, run) : QSize(run, 4));
        QPainter painter(&image);
        border.paintSide(&painter, side, vertical ? QRect(0, 0, 2, run) : QRect(0, 0, run, 2));
        // paintSide has to hand the painter back without a shift, or what the caller draws next
        // would land elsewhere.
        QVERIFY(painter.transform().isIdentity());
        painter.end();
        QList<int> found;
        int painted = 0;
        scanRun(image, vertical, &found, &painted);
        QCOMPARE(found, starts);
        // Counts whole copies, for example 3 x 30 = 90 of 100 pixels. Stretched or cut copies
        // would give another sum even if the starts were right.
        QCOMPARE(painted, int(starts.size()) * step);
    }

    // Across the run a copy starts at the area's edge at its own size, whatever the margin.
    void sideAcrossTheRun()
    {
        QPixmap pixmap = solid(QSize(5, 3), kTop);
        KNComplexBorder border;
        border.setSide(3, sideOf(&pixmap));
        QImage image = transparentImage(QSize(20, 20));
        QPainter painter(&image);
        // The run of 10 takes two copies of 5, from x 2 to 11. The area is only 1 pixel high, yet
        // the picture's 3 rows are all painted, from y 7 to 9.
        border.paintSide(&painter, 3, QRect(2, 7, 10, 1));
        painter.end();
        QImage expected = transparentImage(QSize(20, 20));
        for (int y = 7; y < 10; ++y) {
            for (int x = 2; x < 12; ++x)
                expected.setPixel(x, y, kTop);
        }
        QCOMPARE(pixelsOf(image), pixelsOf(expected));
    }

    void sideDrawingNothing_data()
    {
        QTest::addColumn<bool>("nullPicture");
        QTest::addColumn<int>("contentKind");
        QTest::addColumn<int>("repeatMode");
        QTest::addColumn<QSize>("pictureSize");
        // Each row spoils one thing and keeps the rest usable, so a row that paints points to its
        // own check.
        QTest::newRow("null picture") << true << 1 << 1 << QSize(3, 3);
        QTest::newRow("unknown kind") << false << 0 << 1 << QSize(3, 3);
        QTest::newRow("unknown mode") << false << 1 << 2 << QSize(3, 3);
        QTest::newRow("empty picture") << false << 1 << 1 << QSize(0, 0);
    }

    void sideDrawingNothing()
    {
        QFETCH(bool, nullPicture);
        QFETCH(int, contentKind);
        QFETCH(int, repeatMode);
        QFETCH(QSize, pictureSize);
        // A null pixmap reached through a valid pointer differs from the null pointer of the first
        // row. Its length is 0, by which the run can't be divided.
        QPixmap pixmap = pictureSize.isEmpty() ? QPixmap() : solid(pictureSize, kTop);
        KNComplexBorder border;
        border.setSide(3, new KNComplexBorderSide(nullPicture ? QVariant::fromValue<QPixmap*>(nullptr)
                                                              : QVariant::fromValue(&pixmap),
                                                  contentKind, repeatMode));
        QImage image = transparentImage(QSize(30, 10));
        QPainter painter(&image);
        border.paintSide(&painter, 3, QRect(0, 0, 30, 3));
        painter.end();
        QCOMPARE(pixelsOf(image), pixelsOf(transparentImage(QSize(30, 10))));
    }

    // Fill, then left, top, bottom and right: each corner shows the later side.
    void frameCorners()
    {
        const QMargins margins(4, 3, 5, 6);
        const QSize content(10, 8);
        // Each picture is as thick as its margin and 1 pixel long, so its copies fill the whole
        // strip without a leftover.
        QPixmap left = solid(QSize(4, 1), kLeft);
        QPixmap right = solid(QSize(5, 1), kRight);
        QPixmap top = solid(QSize(1, 3), kTop);
        QPixmap bottom = solid(QSize(1, 6), kBottom);
        KNComplexBorder border;
        border.setGuid("frame");
        border.setFillColor(QColor(kFill));
        QVERIFY(border.setMargins(margins));
        // Set in another order than the painting order, so the corners show that the order of the
        // setSide calls doesn't matter.
        border.setSide(2, sideOf(&right));
        border.setSide(4, sideOf(&bottom));
        border.setSide(1, sideOf(&left));
        border.setSide(3, sideOf(&top));

        // Larger than the 19 x 17 frame, so that paint outside of it would show up in the
        // comparison.
        QImage image = transparentImage(QSize(25, 20));
        QPainter painter(&image);
        QVERIFY(border.paint(content, &painter));
        QVERIFY(painter.transform().isIdentity());
        painter.end();

        QImage expected = transparentImage(QSize(25, 20));
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 19; ++x) {
                QRgb colour = kFill;
                // Asks for the side painted last first. Right starts at x 4 + 10 = 14 and bottom
                // at y 3 + 8 = 11. The pixel (0, 0) lies in both left and top and shows top; (18,
                // 16) lies in bottom and right and shows right.
                if (x >= 14)
                    colour = kRight;
                else if (y >= 11)
                    colour = kBottom;
                else if (y < 3)
                    colour = kTop;
                else if (x < 4)
                    colour = kLeft;
                expected.setPixel(x, y, colour);
            }
        }
        QCOMPARE(pixelsOf(image), pixelsOf(expected));
    }

    void fillOnly_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::newRow("fill colour") << QColor(kFill);
        QTest::newRow("no fill colour") << QColor();
    }

    void fillOnly()
    {
        QFETCH(QColor, fill);
        KNComplexBorder border;
        border.setFillColor(fill);
        QVERIFY(border.setMargins(QMargins(1, 2, 3, 4)));
        QImage image = transparentImage(QSize(12, 12));
        QPainter painter(&image);
        // paint succeeds without a fill colour as well; it just leaves the image as it is.
        QVERIFY(border.paint(QSize(5, 4), &painter));
        painter.end();
        QImage expected = transparentImage(QSize(12, 12));
        if (fill.isValid()) {
            // The frame is 1 + 5 + 3 = 9 wide and 2 + 4 + 4 = 10 high.
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 9; ++x)
                    expected.setPixel(x, y, kFill);
            }
        }
        QCOMPARE(pixelsOf(image), pixelsOf(expected));
    }

    // Nothing clips a side: with zero margins the left side runs down the content.
    void zeroMarginsSpillOverTheContent()
    {
        // Five copies of 2 rows fill the height of 10, so columns 0 to 2 are covered from top to
        // bottom.
        QPixmap left = solid(QSize(3, 2), kLeft);
        KNComplexBorder border;
        border.setFillColor(QColor(kFill));
        border.setSide(1, sideOf(&left));
        QCOMPARE(border.frameRect(QSize(10, 10)), QRect(0, 0, 10, 10));
        QImage image = transparentImage(QSize(10, 10));
        QPainter painter(&image);
        QVERIFY(border.paint(QSize(10, 10), &painter));
        painter.end();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                QCOMPARE(image.pixel(x, y), x < 3 ? kLeft : kFill);
        }
    }

    // How a user draws: allocate frameRect, paint the frame, put the content at the offset.
    void contentInsideTheFrame()
    {
        // One pixmap serves all four records. The frame is 10 x 8, and both lengths divide by 2,
        // so the sides close without gaps.
        QPixmap side = solid(QSize(2, 2), kTop);
        KNComplexBorder border;
        border.setFillColor(QColor(kFill));
        QVERIFY(border.setMargins(QMargins(2, 2, 2, 2)));
        for (int code = 1; code <= 4; ++code)
            border.setSide(code, sideOf(&side));
        const QSize content(6, 4);
        QImage image = transparentImage(border.frameRect(content).size());
        QPainter painter(&image);
        QVERIFY(border.paint(content, &painter));
        // Works because paint leaves the painter's transform as it found it; the content can then
        // be drawn from its own origin.
        painter.translate(border.contentOffset());
        painter.fillRect(QRect(QPoint(0, 0), content), QColor(kMark));
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = QRect(2, 2, 6, 4).contains(x, y);
                QCOMPARE(image.pixel(x, y), inside ? kMark : kTop);
            }
        }
    }

    void badMarginsAreRefused_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("negative") << QMargins(1, -1, 1, 1);
        QTest::newRow("past the cap") << QMargins(1, 1, 16385, 1);
        QTest::newRow("huge") << QMargins(INT_MAX, 0, 0, 0);
    }

    void badMarginsAreRefused()
    {
        QFETCH(QMargins, margins);
        LogToTemp log;
        QVERIFY(log.ok);
        KNComplexBorder border;
        // Valid margins come first, so the check below shows that a refused call keeps all four
        // old values, even when only one of the new ones is bad.
        QVERIFY(border.setMargins(QMargins(1, 2, 3, 4)));
        QVERIFY(!border.setMargins(margins));
        QCOMPARE(border.margins(), QMargins(1, 2, 3, 4));
        QCOMPARE(KNLogger().readLog().errors, 1);
        QVERIFY(log.text().contains("out of range"));
    }

    // A frame past the picture caps paints nothing and logs, whatever size the caller asks.
    void oversizedFrameIsRefused_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QString>("logged");
        // Margins of 2 add 4 to each length, giving 16384 + 4 = 16388 by 14. In the second row
        // neither side is that long, but the frame has about 100 million pixels. In the last row
        // the sum would overflow an int, so the logged width stays at INT_MAX.
        QTest::newRow("past the side cap") << QSize(16384, 10) << "16388 x 14";
        QTest::newRow("past the pixel cap") << QSize(10000, 10000) << "10004 x 10004";
        QTest::newRow("int overflow") << QSize(INT_MAX, 10) << QString::number(INT_MAX) + " x 14";
    }

    void oversizedFrameIsRefused()
    {
        QFETCH(QSize, content);
        QFETCH(QString, logged);
        LogToTemp log;
        QVERIFY(log.ok);
        QPixmap side = solid(QSize(1, 1), kTop);
        KNComplexBorder border;
        border.setGuid("huge");
        border.setFillColor(QColor(kFill));
        QVERIFY(border.setMargins(QMargins(2, 2, 2, 2)));
        border.setSide(3, sideOf(&side));
        QImage image = transparentImage(QSize(8, 8));
        QPainter painter(&image);
        // The refusal comes before any painting: not even the fill reaches the image.
        QVERIFY(!border.paint(content, &painter));
        painter.end();
        QCOMPARE(pixelsOf(image), pixelsOf(transparentImage(QSize(8, 8))));
        QCOMPARE(KNLogger().readLog().errors, 1);
        // The log line names the border by its guid and gives the frame size, so the border at
        // fault can be found.
        QVERIFY(log.text().contains("\"huge\""));
        QVERIFY(log.text().contains(logged));
    }

    // Called directly, a side still refuses a run no picture of ours could hold.
    void overlongSideIsRefused()
    {
        LogToTemp log;
        QVERIFY(log.ok);
        QPixmap side = solid(QSize(1, 1), kTop);
        KNComplexBorder border;
        border.setSide(1, sideOf(&side));
        QImage image = transparentImage(QSize(4, 4));
        QPainter painter(&image);
        // paintSide returns nothing, so the refusal shows only in the untouched image and the log.
        // A picture 1 pixel long would otherwise need INT_MAX copies here.
        border.paintSide(&painter, 1, QRect(0, 0, 1, INT_MAX));
        painter.end();
        QCOMPARE(pixelsOf(image), pixelsOf(transparentImage(QSize(4, 4))));
        QCOMPARE(KNLogger().readLog().errors, 1);
        QVERIFY(log.text().contains(QString::number(INT_MAX) + " pixels"));
    }
};

// QPixmap needs a running GUI application, which the main function made by this macro creates
// before the tests start.
QTEST_MAIN(TestComplexBorder)
#include "tst_complexborder.moc"
