/*
 * Renders tile package compositions and single layers into pixmaps or images and checks the
 * outcome by golden pictures, single pixels, the final_rect property, return values and log text.
 * One package is shared by the whole run: it is filled first with bitmaps drawn in code and then
 * with the fixture's drawings and compositions. The golden tests look up fixture compositions in
 * that package, while the other composition tests build a short-lived one from definition lines.
 * Tests that render a whole composition need only render(), but tests that work on one layer must
 * call applySettings() and then parse() on that layer before they use it.
 */
#include "../package/packageundertest.h"
#include "definitionline.h"
#include "kncountingpainter.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagecompositionlayer.h"
#include "kntilepackagesettings.h"
#include "velmoratest.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {

// Makes sourceLines public for the tests, because readFixture() has to hand it to the settings
// reader.
class RenderPackage : public PackageUnderTest
{
public:
    using KNTilePackage::sourceLines;
};

// The two colours of the sprite picture. The color_shift lines below spell the blue out as "40,
// 70, 220", so a change here must be repeated there.
const QColor kBlue(40, 70, 220);
const QColor kOrange(240, 140, 20);

// Reads one pixel by converting the whole pixmap to an image, because QPixmap gives no access to
// its pixels. That is fine for a few samples but too slow for a loop.
QColor pixel(const QPixmap& picture, int x, int y)
{
    return picture.toImage().pixelColor(x, y);
}

// Compares channel by channel, alpha included, so an opaque and a transparent pixel never match
// even if both are black. The tolerance is inclusive: with 8, a channel of 119 still matches 127.
bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Compares premultiplied pixels, so that the colour of transparent pixels does not count.
// A pixel differs when one channel is off by more than the tolerance; a few may.
QString differences(const QImage& rendered, const QImage& golden)
{
    // Sizes must agree first, because the loops below take their bounds from one picture and read
    // both. A smaller golden picture would otherwise be read past its end.
    if (rendered.size() != golden.size())
        return QStringLiteral("size %1 x %2, golden %3 x %4")
            .arg(rendered.width())
            .arg(rendered.height())
            .arg(golden.width())
            .arg(golden.height());
    // This format stores one 32-bit QRgb per pixel, which is what makes the scan line casts below
    // valid.
    const QImage a = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = golden.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int tolerance = 6;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qRed(left[x]) - qRed(right[x])) > tolerance || qAbs(qGreen(left[x]) - qGreen(right[x])) > tolerance
                || qAbs(qBlue(left[x]) - qBlue(right[x])) > tolerance
                || qAbs(qAlpha(left[x]) - qAlpha(right[x])) > tolerance)
                ++differing;
        }
    }
    // Half a percent of the pixels, rounded down: 12 of the 2400 in a 60 x 40 picture, 300 in one
    // of 300 x 200.
    const qint64 allowed = qint64(a.width()) * a.height() / 200;
    // An empty string means the pictures match; the caller tests for exactly that and prints
    // anything else as the failure message.
    if (differing <= allowed)
        return QString();
    return QStringLiteral("%1 pixels differ, at most %2 may").arg(differing).arg(allowed);
}

} // namespace

// Qt Test runs the private slots, pairing a slot with the rows from the slot of the same name
// ending in _data. The members above the slots are helpers that it does not call.
class TestLayerRendering : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Created in initTestCase() and deleted in cleanupTestCase(). Compositions from compose() are
    // given this pointer, so they must be destroyed before the package; the tests do this by
    // holding them in scoped pointers.
    RenderPackage* package = nullptr;

    // Registers a picture under the name that definition lines use for it, as in "layer, 1,
    // bitmap, quadrants".
    void addBitmap(const QString& guid, const QImage& picture)
    {
        auto* bitmap = new KNTilePackageBitmap;
        bitmap->setGuid(guid);
        // A QPixmap can only be made once a GUI application object exists, so this must not run
        // before main() has created one.
        bitmap->setPixmap(new QPixmap(QPixmap::fromImage(picture)));
        package->setBitmap(guid, bitmap);
    }

    // Pictures with hard edges only, so that they are the same on every machine.
    void addBitmaps()
    {
        // The image starts with undefined content and is not cleared, so the four 20 x 20
        // rectangles have to cover all of its 40 x 40 pixels. The four different colours show
        // which corner ended up where after a crop, mirror or turn.
        QImage quadrants(40, 40, QImage::Format_ARGB32);
        QPainter painter(&quadrants);
        painter.fillRect(0, 0, 20, 20, QColor(220, 40, 40));
        painter.fillRect(20, 0, 20, 20, QColor(40, 180, 60));
        painter.fillRect(0, 20, 20, 20, QColor(40, 70, 220));
        painter.fillRect(20, 20, 20, 20, QColor(240, 210, 40));
        // The painter has to be ended before the image is copied into a pixmap, and before begin()
        // can use it on the next picture.
        painter.end();
        addBitmap(QStringLiteral("quadrants"), quadrants);

        // Blue covers x 20 to 99 and orange x 100 to 179, both y 20 to 79, inside a transparent
        // margin of 20 pixels. A crop at x = 100 therefore parts the colours exactly, and the
        // margin gives a blurred shadow room to show.
        QImage sprite(200, 100, QImage::Format_ARGB32);
        sprite.fill(Qt::transparent);
        painter.begin(&sprite);
        painter.fillRect(20, 20, 80, 60, kBlue);
        painter.fillRect(100, 20, 80, 60, kOrange);
        painter.end();
        addBitmap(QStringLiteral("sprite"), sprite);

        // A black disc 30 pixels across, centred on white. Antialiasing is not switched on, so its
        // edge has no grey pixels.
        QImage stencil(60, 60, QImage::Format_ARGB32);
        stencil.fill(Qt::white);
        painter.begin(&stencil);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(15, 15, 30, 30);
        painter.end();
        addBitmap(QStringLiteral("stencil"), stencil);

        // A registered bitmap that never gets a pixmap. It lets tests tell a name that is known
        // but has no picture from a name that is unknown.
        auto* empty = new KNTilePackageBitmap;
        empty->setGuid(QStringLiteral("empty"));
        package->setBitmap(empty->guid(), empty);
    }

    // Converts the fixture package and reads its drawings, then its compositions.
    void readFixture()
    {
        const QString converted = env->path("converted.ini");
        // A failing QVERIFY leaves only this helper, not its caller. It still marks initTestCase()
        // as failed, and Qt Test then skips the test functions.
        QVERIFY(package->convertDirectory(VelmoraTestEnvironment::fixturePath(QStringLiteral("render/layers")), converted));
        KNTilePackageSettings settings(package, converted);
        settings.setSourceLineIndex(package->sourceLines);
        // The section is the outer loop, so all drawing groups are read before the first
        // composition group, in whatever order the converted file lists them.
        for (const QString& section : {QStringLiteral("@drawing"), QStringLiteral("@composition")}) {
            for (const QString& group : settings.childGroups()) {
                if (!group.endsWith(section))
                    continue;
                settings.beginGroup(group);
                const bool read = section == QLatin1String("@drawing") ? package->readDrawing(&settings)
                                                                        : package->readComposition(&settings);
                // The group is closed before the result is checked, because a failing QVERIFY2
                // returns at once and would leave it open.
                settings.endGroup();
                // The log text is part of the message so that a failure shows what the reader
                // reported about the group.
                QVERIFY2(read, qPrintable(group + QLatin1Char('\n') + env->mainLogText()));
            }
        }
    }

    // Builds a composition from definition lines written as they stand in a package. It only feeds
    // the lines in and renders nothing. The caller owns the result.
    KNTilePackageComposition* compose(const QStringList& lines)
    {
        auto* composition = new KNTilePackageComposition(package);
        composition->setName(QStringLiteral("cmp_test"));
        for (const QString& text : lines)
            composition->parseLine(line(text));
        return composition;
    }

    // Parses layer 1 and renders it on its own, on a painter of a picture of that size.
    bool renderLayer(KNTilePackageComposition* composition, QPixmap* target, bool withTarget)
    {
        // The settings of the composition are applied first, then the layer is parsed, then
        // rendered. The same order is kept wherever a test drives a layer by itself.
        composition->applySettings();
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        layer->parse();
        KNCountingPainter painter(target);
        // The painter draws on the target in both cases. The second argument only decides whether
        // the layer also gets the pixmap itself, which kinds such as rotate and mask self need to
        // change the picture.
        return layer->render(&painter, withTarget ? target : nullptr);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment comes first because readFixture() takes its output path and log text
        // from it. It is an optional so that it is set up here, and not when the test object is
        // constructed.
        env.emplace().useMainLog();
        // Changes only this process, so a value set on the developer's machine cannot influence
        // the run.
        qunsetenv("VELMORA_DEVELOPER_DIR");
        package = new RenderPackage;
        // The pictures are drawn in code rather than stored in the fixture, and definition lines
        // reach them through the package by name.
        addBitmaps();
        readFixture();
    }

    void cleanupTestCase()
    {
        // Torn down in the reverse order of initTestCase(), so the package is gone before the
        // environment that holds its converted file.
        delete package;
        env.reset();
    }

    // Qt Test calls this before each data row too, not only before each function, so messages held
    // by the log manager do not pass from one row to the next.
    void init()
    {
        KNLogManager::instance()->clear();
    }

    void goldenPictures_data()
    {
        // The guid serves twice: as the key in the package's composition map and as the file name
        // of the golden picture.
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QSize>("size");
        QTest::newRow("fill, opacity and clipping") << "cmp_fill" << QSize(60, 40);
        QTest::newRow("gradients") << "cmp_gradients" << QSize(60, 40);
        QTest::newRow("ellipse") << "cmp_ellipse" << QSize(50, 30);
        QTest::newRow("hexagon") << "cmp_hexagon" << QSize(60, 60);
        QTest::newRow("drawing") << "cmp_drawing" << QSize(60, 40);
        QTest::newRow("bitmap, mirror, turn and crop") << "cmp_bitmaps" << QSize(160, 40);
        QTest::newRow("mask") << "cmp_mask" << QSize(60, 60);
        QTest::newRow("mask self") << "cmp_mask_self" << QSize(60, 40);
        QTest::newRow("auto border") << "cmp_auto_border" << QSize(60, 60);
        QTest::newRow("rotate") << "cmp_rotate" << QSize(40, 80);
        QTest::newRow("complex bitmap scaling and placing") << "cmp_complex_scale" << QSize(300, 200);
        QTest::newRow("complex bitmap shadow, shift, opacity, source") << "cmp_complex_effects" << QSize(240, 120);
    }

    // Renders each fixture composition to a PNG and compares it with its golden picture;
    // VELMORA_UPDATE_GOLDEN=1 writes the golden pictures instead.
    void goldenPictures()
    {
        QFETCH(QString, guid);
        QFETCH(QSize, size);
        // This composition belongs to the package and must not be deleted here, unlike those that
        // compose() returns.
        KNTilePackageComposition* composition = package->compositionMap.value(guid, nullptr);
        QVERIFY2(composition, qPrintable(guid));
        // Left null on purpose: render() has to give it a size, which the comparison below checks.
        QPixmap target;
        composition->render(&target);
        // value(0) is used because the message may be built even when the list is empty; it then
        // yields a default entry, where at(0) would be out of range.
        QVERIFY2(composition->failures().isEmpty(), qPrintable(composition->failures().value(0).line.join(u',')));
        QCOMPARE(target.size(), size);

        const QString rendered = env->path(QStringLiteral("rendered/%1.png").arg(guid));
        QVERIFY(QDir().mkpath(QFileInfo(rendered).path()));
        QVERIFY(target.save(rendered, "PNG"));
        const QString golden = VelmoraTestEnvironment::fixturePath(QStringLiteral("render/golden/%1.png").arg(guid));
        // The function yields 0 for an unset or non-numeric variable, so only the number 1 turns
        // on the writing.
        if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
            // QFile::copy() does not overwrite, so an old golden picture has to go first. The
            // second condition covers a new row: remove() fails on a file that does not exist, and
            // that is no error here.
            QVERIFY(QFile::remove(golden) || !QFile::exists(golden));
            QVERIFY(QFile::copy(rendered, golden));
            qWarning("Golden picture written: %s", qPrintable(golden));
            // Nothing is compared in this mode, so a pass only says that the picture was rendered
            // and written.
            return;
        }
        const QImage expected(golden);
        // A missing or unreadable file loads as a null image. Without this check it would be
        // reported as a size mismatch against 0 x 0.
        QVERIFY2(!expected.isNull(), qPrintable(golden));
        // The rendered picture is read back from its PNG, so both sides have been through the same
        // file format.
        const QString found = differences(QImage(rendered), expected);
        QVERIFY2(found.isEmpty(), qPrintable(guid + QStringLiteral(": ") + found));
    }

    void layerKinds_data()
    {
        // Each row is a definition, the pixel to sample and the colour expected there.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");

        // The common start of several rows: a red layer that covers a white base of 20 x 20. White
        // at a sampled pixel thus means that the red layer did not reach it.
        const QStringList red{"size, 20, 20", "base_color, 255, 255, 255", "layer, 1, fill, rect",
                              "layer, 1, brush, 255, 0, 0"};
        // Red over white at 50 percent leaves red at 255 and brings green and blue to about 255 /
        // 2 = 127; the tolerance absorbs the rounding.
        QTest::newRow("half opacity") << (red + QStringList{"layer, 1, opacity, 50"}) << QPoint(5, 5) << QColor(255, 127, 127);
        // If the opacity of layer 1 leaked into layer 2, the blue would mix with the (255, 127,
        // 127) below it to about (127, 63, 191), far from pure blue.
        QTest::newRow("next layer sets its own opacity")
            << (red + QStringList{"layer, 1, opacity, 50", "layer, 2, fill, rect", "layer, 2, brush, 0, 0, 255",
                                  "layer, 2, dest_rect, 0, 0, 4, 4"})
            << QPoint(1, 1) << QColor(0, 0, 255);
        // The pixel lies outside the 2 x 2 clip of layer 1. If that clip stayed on the painter,
        // the white base would still show here.
        QTest::newRow("unset clipping after a clipped layer")
            << (red + QStringList{"layer, 1, clipping_rect, 0, 0, 2, 2", "layer, 2, fill, rect", "layer, 2, brush, 0, 0, 255"})
            << QPoint(15, 15) << QColor(0, 0, 255);
        // A size of 0 x 0 has two meanings that depend on the corner: at 0, 0 it stands for the
        // whole picture, elsewhere for nothing. This row and the next hold the two apart.
        QTest::newRow("zero target at the origin is the whole picture")
            << (red + QStringList{"layer, 1, dest_rect, 0, 0, 0, 0"}) << QPoint(15, 15) << QColor(255, 0, 0);
        QTest::newRow("zero target elsewhere is empty")
            << (red + QStringList{"layer, 1, dest_rect, 5, 5, 0, 0"}) << QPoint(5, 5) << QColor(255, 255, 255);
        // No alternative_brush is given, so the gradient ends in transparent black. The sample is
        // in the last of the 20 rows, and without a base colour nothing shows through.
        QTest::newRow("vertical gradient fades to transparent black")
            << QStringList{"size, 20, 20", "layer, 1, fill, rect", "layer, 1, fill_type, vertical_gradiant",
                           "layer, 1, brush, 255, 0, 0"}
            << QPoint(10, 19) << QColor(0, 0, 0, 0);
        // Even the first column may contain a little of the end colour, because a pixel is sampled
        // at its centre: half a column of 20 is about 255 * 0.5 / 20 = 6, within the tolerance of
        // 8.
        QTest::newRow("horizontal gradient starts with the brush")
            << QStringList{"size, 20, 20", "layer, 1, fill, rect", "layer, 1, fill_type, horizontal_gradiant",
                           "layer, 1, brush, 255, 0, 0", "layer, 1, alternative_brush, 0, 0, 255"}
            << QPoint(0, 10) << QColor(255, 0, 0);
        // The mask must match its pen colour exactly. The tolerance cannot tell 254 from 255, but
        // a pixel cleared by mistake would be 0, 0, 0, 0 and fail clearly.
        QTest::newRow("mask self spares a colour one step away")
            << QStringList{"size, 20, 20", "layer, 1, fill, rect", "layer, 1, brush, 254, 0, 0", "layer, 2, mask, @self",
                           "layer, 2, pen, 255, 0, 0"}
            << QPoint(5, 5) << QColor(254, 0, 0);
        QTest::newRow("mask self clears its pen colour")
            << QStringList{"size, 20, 20", "layer, 1, fill, rect", "layer, 1, brush, 255, 0, 0", "layer, 2, mask, @self",
                           "layer, 2, pen, 255, 0, 0"}
            << QPoint(5, 5) << QColor(0, 0, 0, 0);
        // Layer 2 clears the whole picture, as all of it has the pen colour. Green at 2, 2 shows
        // that layer 3 still has a working painter on the changed picture.
        QTest::newRow("layers after a mask draw on the masked picture")
            << QStringList{"size, 20, 20", "layer, 1, fill, rect", "layer, 1, brush, 255, 0, 0", "layer, 2, mask, @self",
                           "layer, 2, pen, 255, 0, 0", "layer, 3, fill, rect", "layer, 3, brush, 0, 255, 0",
                           "layer, 3, dest_rect, 0, 0, 5, 5"}
            << QPoint(2, 2) << QColor(0, 255, 0);
        // Both names are registered bitmaps, so the empty result does not come from a missing
        // source.
        QTest::newRow("grid bitmap draws nothing")
            << QStringList{"size, 20, 20", "layer, 1, grid_bitmap_ref, quadrants, sprite"} << QPoint(5, 5) << QColor(0, 0, 0, 0);
        QTest::newRow("cell bitmap draws nothing")
            << QStringList{"size, 20, 20", "layer, 1, cell_bitmap, quadrants, 1, 1"} << QPoint(5, 5) << QColor(0, 0, 0, 0);
        QTest::newRow("text layers without text draw nothing")
            << QStringList{"size, 20, 20", "layer, 1, basic_text", "layer, 1, pen, 0, 0, 0", "layer, 2, outlined_text",
                           "layer, 3, complex_text", "layer, 4, document_text"}
            << QPoint(5, 5) << QColor(0, 0, 0, 0);
        // The source rectangle selects the lower right quadrant, which is then drawn at the
        // origin, so the yellow appears at 2, 2.
        QTest::newRow("bitmap crop") << QStringList{"size, 20, 20", "layer, 1, bitmap, quadrants",
                                                    "layer, 1, rect, 20, 20, 20, 20"}
                                     << QPoint(2, 2) << QColor(240, 210, 40);
        // Mirrored both ways, pixel 2, 2 comes from 37, 37, as 39 - 2 = 37: the yellow quadrant.
        // Mirrored only left to right, as in the next row, it comes from 37, 2, the green one.
        QTest::newRow("mirror both ways") << QStringList{"size, 40, 40", "layer, 1, bitmap, quadrants, vh"} << QPoint(2, 2)
                                          << QColor(240, 210, 40);
        QTest::newRow("mirror left to right") << QStringList{"size, 40, 40", "layer, 1, bitmap, quadrants, h"}
                                              << QPoint(2, 2) << QColor(40, 180, 60);
        // The turn is clockwise: the lower left quadrant, blue, moves to the upper left. A turn
        // the other way would bring green there.
        QTest::newRow("bitmap turned a quarter") << QStringList{"size, 40, 40", "layer, 1, bitmap, quadrants, 90"}
                                                 << QPoint(2, 2) << QColor(40, 70, 220);
    }

    void layerKinds()
    {
        QFETCH(QStringList, lines);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        // The scoped pointer deletes the composition even when a failing check returns early.
        QScopedPointer<KNTilePackageComposition> composition(compose(lines));
        QPixmap target;
        composition->render(&target);
        QVERIFY(composition->failures().isEmpty());
        const QColor actual = pixel(target, at.x(), at.y());
        QVERIFY2(near(actual, expected, 8), qPrintable(actual.name(QColor::HexArgb)));
    }

    void rotateTurnsThePicture()
    {
        // Turning 100 x 50 by 90 degrees gives 50 x 100. Layer 3 starts at y = 90, a row that
        // exists only in the turned picture, so its blue also shows that later layers use the new
        // size.
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 100, 50", "layer, 1, fill, rect", "layer, 1, brush, 255, 0, 0", "layer, 1, dest_rect, 0, 0, 10, 50",
                     "layer, 2, rotate, 90", "layer, 3, fill, rect", "layer, 3, brush, 0, 0, 255",
                     "layer, 3, dest_rect, 0, 90, 50, 10"}));
        QPixmap target;
        composition->render(&target);
        QCOMPARE(target.size(), QSize(50, 100));
        // The red band on the left is now along the top; the later layer drew on the turned picture.
        QCOMPARE(pixel(target, 25, 5), QColor(255, 0, 0));
        QCOMPARE(pixel(target, 25, 95), QColor(0, 0, 255));
    }

    void complexBitmapGeometry_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QRect>("finalRect");

        // Scaling to a width keeps the proportions: 100 wide gives 100 * 100 / 200 = 50 high. The
        // destination rectangle, its corner included, has no effect here.
        QTest::newRow("width, destination ignored") << QStringList{"scale_to, width, 100", "dest_rect, 10, 20, 50, 50"}
                                                    << QRect(0, 0, 100, 50);
        // The second number limits the other side. A width of 100 needs a height of 50, more than
        // 40, so the height becomes 40 and the width 40 * 200 / 100 = 80. The next row shows that
        // a height equal to the limit is allowed.
        QTest::newRow("width, maximum passed") << QStringList{"scale_to, width, 100, 40"} << QRect(0, 0, 80, 40);
        QTest::newRow("width, maximum reached") << QStringList{"scale_to, width, 100, 50"} << QRect(0, 0, 100, 50);
        QTest::newRow("height") << QStringList{"scale_to, height, 50"} << QRect(0, 0, 100, 50);
        // The same rule the other way round: height 50 needs width 100, which is over 90, so the
        // picture becomes 90 x 45.
        QTest::newRow("height, maximum passed") << QStringList{"scale_to, height, 50, 90"} << QRect(0, 0, 90, 45);
        // Without scale_to, the destination rectangle sets both sides, and the 2 : 1 sprite is
        // distorted into a square.
        QTest::newRow("destination squeezes") << QStringList{"dest_rect, 10, 20, 50, 50"} << QRect(10, 20, 50, 50);
        QTest::newRow("position replaces the corner") << QStringList{"dest_rect, 10, 20, 50, 50", "position, 0, 0"}
                                                      << QRect(0, 0, 50, 50);
        QTest::newRow("crop") << QStringList{"rect, 0, 0, 100, 100"} << QRect(0, 0, 100, 100);
        // The crop is cut to the picture: from x 150 and y 50, only 50 x 50 pixels of the 200 x
        // 100 remain.
        QTest::newRow("crop past the edge") << QStringList{"rect, 150, 50, 100, 100"} << QRect(0, 0, 50, 50);
        // A null rectangle stands for nothing drawn. toRect() also returns it when the property
        // was never set, so these rows do not tell the two cases apart.
        QTest::newRow("crop outside the picture") << QStringList{"rect, 500, 0, 10, 10"} << QRect();
        QTest::newRow("empty crop") << QStringList{"rect, 5, 5, 0, 0"} << QRect();
        // Centring works per axis: x becomes (300 - 100) / 2 = 100, while y keeps the 7 from the
        // position.
        QTest::newRow("centred across, position kept down")
            << QStringList{"scale_to, width, 100", "position, 5, 7", "auto_center, true, false"} << QRect(100, 7, 100, 50);
        // Down, the same sum gives (200 - 50) / 2 = 75.
        QTest::newRow("centred both ways") << QStringList{"scale_to, width, 100", "auto_center, true, true"}
                                           << QRect(100, 75, 100, 50);
        QTest::newRow("translate") << QStringList{"position, 5, 5", "translate, 3, -4"} << QRect(8, 1, 200, 100);
        // The shadow grows the picture by twice its value on each side: 100 + 2 * 10 = 120, and
        // the corner moves from 50 to 40, so that the centre stays where it was.
        QTest::newRow("shadow centred on the picture")
            << QStringList{"rect, 0, 0, 100, 100", "position, 50, 50", "convert_to, shadow, 5"} << QRect(40, 40, 120, 120);
        QTest::newRow("mirrored and shifted keep their place")
            << QStringList{"mirror, true, true", "position, 10, 10", "color_shift, reference, 40, 70, 220",
                           "color_shift, values, 10, 10, 10"}
            << QRect(10, 10, 200, 100);
        QTest::newRow("unknown source draws nothing") << QStringList{"source, nothing"} << QRect();
    }

    // A 200 x 100 sprite in a 300 x 200 composition.
    void complexBitmapGeometry()
    {
        QFETCH(QStringList, lines);
        QFETCH(QRect, finalRect);
        // The rows give only the part after the layer number; the loop puts the common prefix in
        // front.
        QStringList definition{"size, 300, 200", "layer, 1, complex_bitmap, sprite"};
        for (const QString& text : lines)
            definition << QStringLiteral("layer, 1, ") + text;
        QScopedPointer<KNTilePackageComposition> composition(compose(definition));
        QPixmap target;
        composition->render(&target);
        // Rows that draw nothing must not count as failures either.
        QVERIFY(composition->failures().isEmpty());
        // The layer records where it drew while rendering, so the property is read after render().
        QCOMPARE(composition->layer(1, false)->property(QStringLiteral("final_rect")).toRect(), finalRect);
    }

    void complexBitmapPixels()
    {
        // Only the left half survives the crop.
        QScopedPointer<KNTilePackageComposition> cropped(
            compose({"size, 300, 200", "layer, 1, complex_bitmap, sprite", "layer, 1, rect, 0, 0, 100, 100"}));
        QPixmap target;
        cropped->render(&target);
        // x = 50 lies in the blue block. x = 150 was orange in the sprite but is beyond the 100
        // pixels that the crop keeps.
        QCOMPARE(pixel(target, 50, 50), kBlue);
        QCOMPARE(pixel(target, 150, 50).alpha(), 0);

        // Mirrored left to right, then the blue block (now on the right) shifted in red.
        QScopedPointer<KNTilePackageComposition> shifted(
            compose({"size, 300, 200", "layer, 1, complex_bitmap, sprite", "layer, 1, mirror, true, false",
                     "layer, 1, color_shift, reference, 40, 70, 220", "layer, 1, color_shift, values, 100, 0, 0",
                     "layer, 1, color_shift, distance, 10"}));
        shifted->render(&target);
        // Mirroring takes x to 199 - x, so x = 50 now shows the former 149, orange. Its colour is
        // much further than 10 from the reference, so the shift leaves it alone.
        QCOMPARE(pixel(target, 50, 50), kOrange);
        // x = 150 shows the former 49, blue, which equals the reference. Only red is shifted: 40 +
        // 100 = 140.
        QCOMPARE(pixel(target, 150, 50), QColor(140, 70, 220));

        // A shadow is black and blurred beyond the picture's edge.
        QScopedPointer<KNTilePackageComposition> shadow(
            compose({"size, 300, 200", "layer, 1, complex_bitmap, sprite", "layer, 1, convert_to, shadow, 4"}));
        shadow->render(&target);
        const QColor inside = pixel(target, 100, 50);
        // The sum is 0 only if all three channels are 0, whatever the alpha.
        QCOMPARE(inside.red() + inside.green() + inside.blue(), 0);
        QVERIFY(inside.alpha() > 200);
        // The blue block starts at x = 20, so x = 17 is transparent in the sprite itself. Any
        // alpha there comes from the blur.
        QVERIFY(pixel(target, 17, 50).alpha() > 0);
    }

    // The parser always stores three values; fewer count as 0 for the missing ones.
    void colorShiftWithOneValueShiftsRedOnly()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 200, 100", "layer, 1, complex_bitmap, sprite", "layer, 1, color_shift, reference, 40, 70, 220"}));
        QPixmap target(200, 100);
        // A pixmap made by size has undefined content. The layer is rendered directly here,
        // without render() of the composition, so the test must clear it.
        target.fill(Qt::transparent);
        composition->applySettings();
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer->parse());
        // Written after parse(), straight into the layer's properties, because a list of one value
        // cannot come from the parser.
        layer->properties.insert(QStringLiteral("shift_values"), QStringList{"60"});
        {
            // The inner block ends the painter before the pixmap is read back.
            KNCountingPainter painter(&target);
            QVERIFY(layer->render(&painter, &target));
        }
        // Red becomes 40 + 60 = 100, green and blue stay as they are. The orange block is too far
        // from the reference to change.
        QCOMPARE(pixel(target, 50, 50), QColor(100, 70, 220));
        QCOMPARE(pixel(target, 150, 50), kOrange);
    }

    void missingSourceDrawsNothing_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("null bitmap") << "NULL";
        QTest::newRow("picture-less bitmap") << "empty";
    }

    void missingSourceDrawsNothing()
    {
        QFETCH(QString, reference);
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 20, 20", "layer, 1, complex_bitmap, " + reference}));
        QPixmap target;
        composition->render(&target);
        // Checks that the property was never set, which is stricter than comparing with a null
        // rectangle as complexBitmapGeometry() does.
        QVERIFY(!composition->layer(1, false)->property(QStringLiteral("final_rect")).isValid());
        QCOMPARE(pixel(target, 10, 10).alpha(), 0);
    }

    void withoutTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning");
        // Tells whether the painter survives the refused layer, and with it whether the next layer
        // can still draw.
        QTest::addColumn<bool>("painterStaysActive");
        QTest::newRow("rotate") << "rotate, 90" << "layer_type_rotate can be used ONLY when rendering on a pixmap" << true;
        QTest::newRow("bitmap rotate") << "bitmap, quadrants, 90"
                                       << "layer_type_bitmap_rotate can be used ONLY when rendering on a pixmap" << true;
        QTest::newRow("mask self") << "mask, @self" << "layer_type_mask_self can be used ONLY when rendering on a pixmap"
                                   << true;
        QTest::newRow("auto border") << "auto_border, square, 2"
                                     << "layer_type_auto_border can be used ONLY when rendering on a pixmap" << true;
        // A mask ends the painter before it finds no target: the rest of the drawing is lost.
        QTest::newRow("mask") << "mask, stencil" << "layer_type_mask can be used ONLY when rendering on a pixmap" << false;
    }

    // On a painter of another device, kinds that change the pixmap warn and return false.
    void withoutTarget()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        QFETCH(bool, painterStaysActive);
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 20, 20", "layer, 1, " + kind, "layer, 2, fill, rect", "layer, 2, brush, 0, 0, 255"}));
        // An image as the device means there is no pixmap to pass, which is the case under test.
        QImage device(20, 20, QImage::Format_ARGB32);
        device.fill(Qt::transparent);
        composition->applySettings();
        {
            KNCountingPainter painter(&device);
            // Save and restore enclose the layer. In the mask row the painter is already ended
            // when restore() comes, and the call has to do no harm.
            painter.save();
            KNTilePackageCompositionLayer* first = composition->layer(1, false);
            QVERIFY(first->parse());
            QVERIFY(!first->render(&painter, nullptr));
            painter.restore();
            QCOMPARE(painter.isActive(), painterStaysActive);
            KNTilePackageCompositionLayer* second = composition->layer(2, false);
            QVERIFY(second->parse());
            // The second layer succeeds only on a painter that is still active; on an ended one it
            // returns false.
            QCOMPARE(second->render(&painter, nullptr), painterStaysActive);
        }
        // Layer 2 fills the whole picture, so the centre is blue if the painter survived, and
        // otherwise still the transparent fill from above.
        QCOMPARE(device.pixelColor(10, 10), painterStaysActive ? QColor(0, 0, 255) : QColor(Qt::transparent));
        QVERIFY2(env->mainLogText().contains(QStringLiteral("[W0014]")) && env->mainLogText().contains(warning), qPrintable(env->mainLogText()));
    }

    void renderReturns_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("result");
        QTest::newRow("mask without bitmap") << QStringList{"size, 20, 20", "layer, 1, mask, @self", "layer, 1, mask, nothing"}
                                             << false;
        // The return value does not say whether something was drawn: layerKinds() shows that the
        // same line leaves the picture empty, and yet it returns true here.
        QTest::newRow("grid bitmap") << QStringList{"size, 20, 20", "layer, 1, grid_bitmap_ref, quadrants, sprite"} << true;
        QTest::newRow("text") << QStringList{"size, 20, 20", "layer, 1, complex_text"} << true;
        QTest::newRow("drawing missing") << QStringList{"size, 20, 20", "layer, 1, drawing, nothing"} << false;
        // The bitmap is registered but has no pixmap. That gives false with and without mirroring,
        // as the next row shows.
        QTest::newRow("bitmap without picture") << QStringList{"size, 20, 20", "layer, 1, bitmap, empty"} << false;
        QTest::newRow("mirror without picture") << QStringList{"size, 20, 20", "layer, 1, bitmap, empty, h"} << false;
    }

    void renderReturns()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, result);
        QScopedPointer<KNTilePackageComposition> composition(compose(lines));
        QPixmap target(20, 20);
        target.fill(Qt::transparent);
        QCOMPARE(renderLayer(composition.data(), &target, true), result);
    }

    // A layer that ends the painter drops its saved states: the composition's restore after
    // it must not reach the painter unbalanced.
    void countingPainterStaysBalanced()
    {
        // Turns any matching Qt warning into a failure. It must be set before rendering, since it
        // does not look back at earlier messages.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unbalanced|restore")));
        // The picture is square, so the turn by 90 degrees keeps it at 60 x 60, the size of the
        // stencil. The chain puts several kinds that work on the pixmap behind one another.
        QScopedPointer<KNTilePackageComposition> composition(
            compose({"size, 60, 60", "layer, 1, fill, rect", "layer, 1, brush, 255, 0, 0", "layer, 2, mask, @self",
                     "layer, 3, rotate, 90", "layer, 4, auto_border, square, 1", "layer, 5, mask, stencil"}));
        QPixmap target;
        composition->render(&target);
        QCOMPARE(target.size(), QSize(60, 60));

        QPixmap picture(4, 4);
        KNCountingPainter painter(&picture);
        painter.save();
        painter.save();
        QVERIFY(painter.end());
        // A plain QPainter would warn about this call, as end() has dropped both saved states. The
        // counting painter must ignore it silently.
        painter.restore();
        QVERIFY(!painter.isActive());
    }

    void makePen_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("gradient");
        // The line from the gradient's start to its end; rows with a plain pen leave it null, and
        // it is not checked for them.
        QTest::addColumn<QLineF>("span");
        QTest::newRow("plain, no width") << QStringList{"pen, 1, 2, 3"} << QRect() << 1 << false << QLineF();
        QTest::newRow("plain width") << QStringList{"pen_width, 7"} << QRect() << 7 << false << QLineF();
        // The line runs down the left edge of the area, from its first row to its last: 20 to 20 +
        // 40 - 1 = 59.
        QTest::newRow("gradient over the area") << QStringList{"pen_type, vertical_gradiant", "pen_width, 3"}
                                                << QRect(10, 20, 30, 40) << 3 << true << QLineF(10, 20, 10, 59);
        // With a null area the gradient spans the composition, 80 x 50, and so ends at row 49. No
        // pen_width is given, which counts as 1.
        QTest::newRow("gradient over the composition") << QStringList{"pen_type, vertical_gradiant"} << QRect() << 1 << true
                                                       << QLineF(0, 0, 0, 49);
    }

    void makePen()
    {
        QFETCH(QStringList, lines);
        QFETCH(QRect, area);
        QFETCH(int, width);
        QFETCH(bool, gradient);
        QFETCH(QLineF, span);
        // The alternative pen is set for all rows, but it only shows in gradient pens, as the
        // colour of the last stop.
        QStringList definition{"size, 80, 50", "layer, 1, alternative_pen, 9, 9, 9"};
        for (const QString& text : lines)
            definition << QStringLiteral("layer, 1, ") + text;
        QScopedPointer<KNTilePackageComposition> composition(compose(definition));
        composition->applySettings();
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer->parse());
        const QPen pen = layer->makePen(area);
        QCOMPARE(pen.width(), width);
        QCOMPARE(pen.style(), Qt::SolidLine);
        if (!gradient) {
            QCOMPARE(pen.brush().style(), Qt::SolidPattern);
            return;
        }
        // The pointer outlives the temporary brush because the brush shares its data with the pen,
        // which lives until the end of the function. It is null for a brush without gradient, so
        // the next line tests it before use.
        const auto* linear = static_cast<const QLinearGradient*>(pen.brush().gradient());
        QVERIFY(linear && linear->type() == QGradient::LinearGradient);
        QCOMPARE(QLineF(linear->start(), linear->finalStop()), span);
        QCOMPARE(linear->stops().last().second, QColor(9, 9, 9));
        QCOMPARE(pen.capStyle(), Qt::SquareCap);
        QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    }

    void applyCentering_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("none") << "" << QPoint(3, 4);
        QTest::newRow("across") << "auto_center, true, false" << QPoint(111, 4);
        QTest::newRow("down") << "auto_center, false, true" << QPoint(3, 42);
        QTest::newRow("both") << "auto_center, true, true" << QPoint(111, 42);
    }

    // Centred on the composition (301 x 101) with integer halves: 150 - 39, 50 - 8.
    void applyCentering()
    {
        QFETCH(QString, flags);
        QFETCH(QPoint, expected);
        QStringList definition{"size, 301, 101", "layer, 1, fill, rect"};
        if (!flags.isEmpty())
            definition << QStringLiteral("layer, 1, ") + flags;
        QScopedPointer<KNTilePackageComposition> composition(compose(definition));
        composition->applySettings();
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer->parse());
        // A centred axis replaces the coordinate passed in, and the other axis keeps it: "across"
        // turns 3, 4 into 111, 4.
        QCOMPARE(layer->applyCentering(QPoint(3, 4), QSize(79, 17), QStringLiteral("auto_center")), expected);
    }

    void oversizedPicturesAreRefused_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("logged");
        QTest::newRow("scale to a huge width") << QStringList{"size, 20, 20", "layer, 1, complex_bitmap, sprite",
                                                              "layer, 1, scale_to, width, 2000000000"}
                                               << "The scaled picture of a complex bitmap is too large";
        // 100000 x 100000 is ten billion pixels, more than a 32-bit int can count, although each
        // side on its own looks harmless.
        QTest::newRow("squeeze into a huge destination")
            << QStringList{"size, 20, 20", "layer, 1, complex_bitmap, sprite", "layer, 1, dest_rect, 0, 0, 100000, 100000"}
            << "The scaled picture of a complex bitmap is too large";
        QTest::newRow("huge shadow") << QStringList{"size, 20, 20", "layer, 1, complex_bitmap, sprite",
                                                    "layer, 1, convert_to, shadow, 2000000000"}
                                     << "The shadow of a complex bitmap is too large";
        // The composition has only 16384 pixels, but turned by 45 degrees its bounding box is
        // about 11586 on each side, some 134 million pixels.
        QTest::newRow("turned past the pixel cap") << QStringList{"size, 16384, 1", "layer, 1, rotate, 45"}
                                                   << "The turned picture of a composition is too large";
    }

    // Package numbers that size a picture are checked before the picture is made.
    void oversizedPicturesAreRefused()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, logged);
        QScopedPointer<KNTilePackageComposition> composition(compose(lines));
        QPixmap target;
        composition->render(&target);
        // A refused layer leaves the target at the size of the composition, so in the last row the
        // picture is not turned either.
        QCOMPARE(target.size(), composition->size());
        QVERIFY(!composition->layer(1, false)->property(QStringLiteral("final_rect")).isValid());
        QVERIFY2(env->mainLogText().contains(logged), qPrintable(env->mainLogText()));
    }
};

// Supplies a main() that creates the application object, which the pixmaps need, before it runs
// the slots.
QTEST_MAIN(TestLayerRendering)
#include "tst_layerrendering.moc"
