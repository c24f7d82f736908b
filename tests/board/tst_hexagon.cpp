/*
 * Checks the geometry and painting of KNHexagon, then the per-level switches of KNLevelFlags.
 * Sizes and corner points are compared as exact integers, so an error of one pixel fails. A
 * hexagon takes its rectangle from the constructor or from setCellSize(), and its polygon is empty
 * until buildPolygon() runs, so the polygon, hit and fill tests build it first. The painting tests
 * draw into a QImage and read single pixels back once the painter has ended.
 */
#include "knhexagon.h"
#include "knlevelflags.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestHexagon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setCellSize_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1: 1.73 cut to 1, made even") << 1 << QSize(2, 2);
        // The width is the side times the square root of 3, cut to a whole number and raised by
        // one if that is odd: 55.4, 55, 56. The height is twice the side.
        QTest::newRow("32") << 32 << QSize(56, 64);
        QTest::newRow("40") << 40 << QSize(70, 80);
        QTest::newRow("45") << 45 << QSize(78, 90);
        QTest::newRow("50: 86.6 cut to 86") << 50 << QSize(86, 100);
    }

    void setCellSize()
    {
        QFETCH(int, side);
        QFETCH(QSize, size);
        KNHexagon hexagon(QRect(10, 20, 5, 5));
        hexagon.setCellSize(side);
        QCOMPARE(hexagon.size(), size);
        // The rectangle moves to the origin as well: the top corner is on the first row.
        hexagon.buildPolygon();
        QCOMPARE(hexagon.polygon().at(1), QPoint(size.width() / 2 - 1, 0));
    }

    void buildPolygon_data()
    {
        // The last point repeats the first, which closes the outline. For side 32, q = 64 / 4 = 16
        // puts the corners on the rows q - 1 = 15, 3q = 48 and 4q - 1 = 63.
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPolygon>("polygon");
        QTest::newRow("side 32 at the origin")
            << QRect(0, 0, 56, 64)
            << QPolygon({{0, 15}, {27, 0}, {55, 15}, {55, 48}, {28, 63}, {0, 48}, {0, 15}});
        // q = 90 / 4 = 22: the polygon stops short of the rectangle's bottom.
        QTest::newRow("side 45, moved")
            << QRect(100, 50, 78, 90)
            << QPolygon({{100, 71}, {138, 50}, {177, 71}, {177, 116}, {139, 137}, {100, 116}, {100, 71}});
    }

    void buildPolygon()
    {
        QFETCH(QRect, rect);
        QFETCH(QPolygon, polygon);
        KNHexagon hexagon(rect);
        QVERIFY(hexagon.polygon().isEmpty());
        hexagon.buildPolygon();
        QCOMPARE(hexagon.polygon(), polygon);
    }

    void containsPoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("centre") << QPoint(28, 32) << true;
        QTest::newRow("left side") << QPoint(0, 32) << true;
        // Both corner rows lie inside the rectangle but beyond a slanted edge, so a plain
        // rectangle test would fail them.
        QTest::newRow("top-left corner of the rectangle") << QPoint(0, 0) << false;
        QTest::newRow("bottom-right corner of the rectangle") << QPoint(55, 63) << false;
        QTest::newRow("beside the rectangle") << QPoint(60, 32) << false;
    }

    void containsPoint()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        KNHexagon hexagon;
        hexagon.setCellSize(32);
        hexagon.buildPolygon();
        QCOMPARE(hexagon.containsPoint(point), inside);
    }

    void paintFillsSolidAndRestoresThePainter()
    {
        QImage image(160, 140, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        // With this sparse pattern some of the neighbouring red points read below would stay
        // white, so they prove a solid fill.
        painter.setBrush(QBrush(Qt::red, Qt::Dense7Pattern));

        KNHexagon hexagon;
        hexagon.setCellSize(32);
        hexagon.buildPolygon();
        hexagon.paint(&painter);
        QVERIFY(painter.transform().isIdentity());
        QCOMPARE(painter.brush().style(), Qt::Dense7Pattern);

        // A polygon built away from the origin is moved once more by the painter.
        KNHexagon moved(QRect(50, 30, 56, 64));
        // The points already start at 50, 30 and the painter shifts them by as much again, so the
        // blue hexagon lands at 100, 60. Its centre is read there, and the spot for a single shift
        // must still be white.
        moved.buildPolygon();
        painter.setBrush(Qt::blue);
        moved.paint(&painter);
        painter.end();

        const QList<QPoint> red{{28, 32}, {1, 20}, {54, 45}, {10, 32}, {11, 32}, {12, 33}};
        for (const QPoint& point : red)
            QCOMPARE(image.pixelColor(point), QColor(Qt::red));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(55, 63), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100 + 28, 60 + 32), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(50 + 28, 30 + 32), QColor(Qt::white));
    }

    void drawOutlineDrawsThreeEdges()
    {
        QImage image(70, 70, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Width 0 is a cosmetic pen, one pixel wide under any transform, which makes the expected
        // pixels exact.
        painter.setPen(QPen(Qt::black, 0));
        KNHexagon hexagon;
        hexagon.setCellSize(32);
        hexagon.drawOutline(&painter);
        painter.end();

        // The right side lies at x = 56, one column past the cell's own 0 to 55, so column 55
        // stays blank next to it.
        const QList<QPoint> drawn{{0, 15}, {27, 0}, {28, 0}, {55, 15}, {56, 16}, {56, 32}, {56, 48}};
        for (const QPoint& point : drawn)
            QVERIFY2(image.pixelColor(point) == QColor(Qt::black), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        // The lower edges and the left side belong to the neighbours.
        const QList<QPoint> blank{{0, 32}, {28, 63}, {55, 32}, {0, 48}, {55, 48}};
        for (const QPoint& point : blank)
            QVERIFY2(image.pixelColor(point) == QColor(Qt::white), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void levelFlags()
    {
        KNLevelFlags flags;
        for (int level = 0; level <= 12; ++level)
            QVERIFY(flags.flag(level));
        // Levels outside 0 to 12 read as off instead of failing.
        QVERIFY(!flags.flag(-1));
        QVERIFY(!flags.flag(13));

        flags.setFlag(5, false);
        QVERIFY(!flags.flag(5));
        QVERIFY(flags.flag(4));
        // Writing outside the range has no effect, and the setAll(true) that follows does not
        // reach 13 or -1 either.
        flags.setFlag(13, true);
        flags.setFlag(-1, true);
        flags.setAll(true);
        QVERIFY(flags.flag(5));
        QVERIFY(!flags.flag(13));
        QVERIFY(!flags.flag(-1));

        flags.setAll(false);
        QVERIFY(!flags.flag(0));
        QVERIFY(!flags.flag(12));
    }
};

QTEST_MAIN(TestHexagon)
#include "tst_hexagon.moc"
