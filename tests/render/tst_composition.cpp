/*
 * Checks how text definition lines become layers, settings and finished pictures. Each test builds
 * a composition from lines through `compose`, against a package that `init` creates afresh with a
 * few known bitmaps, one drawing and some defines. Table-driven tests then either parse a layer
 * directly and read its fields and error codes, or render into a pixmap and compare sizes, pixels,
 * recorded failures and log text. Tests about references between compositions first register them
 * in the package with `addComposition`, because a reference is looked up there by guid. The log
 * environment lasts for the whole run, while the package lasts for one test function or data row.
 */
#include "../package/packageundertest.h"
#include "definitionline.h"
#include "knlogger.h"
#include "knlogmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagecompositionlayer.h"
#include "kntilepackagedrawing.h"
#include "velmoratest.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Gives a picture in one flat gray, so a gray pixel in a rendered target can be told apart from
// the red and blue brushes used in the tests.
QPixmap filled(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::gray);
    return picture;
}

// A pixmap offers no direct pixel access, so the whole picture is converted to an image on each
// call. The coordinates must lie inside the picture.
QColor pixel(const QPixmap& picture, int x, int y)
{
    return picture.toImage().pixelColor(x, y);
}

} // namespace

class TestComposition : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    // Set by `init` and deleted by `cleanup`. Compositions are built with this pointer, so one
    // held in a scoped pointer goes away at the end of its test function, before the package does.
    PackageUnderTest* package = nullptr;

    // Feeds the lines to a new composition in the given order. A refused line is recorded as a
    // test failure, but the remaining lines are still parsed and the composition is still
    // returned. Lines that `parseLine` is meant to refuse therefore need a composition built by
    // hand, as in `invalidLayerNumbers`.
    KNTilePackageComposition* compose(const QString& guid, const QStringList& lines)
    {
        auto* composition = new KNTilePackageComposition(package);
        composition->setName(guid);
        // QVERIFY2 leaves the enclosing function with a plain `return;`, which would not compile
        // in a function that returns a pointer. The lambda gives it a void function to leave.
        for (const QString& text : lines)
            [&] { QVERIFY2(composition->parseLine(line(text)), qPrintable(text)); }();
        return composition;
    }

    // Makes the composition reachable through references such as `*cmp_tower`. The map keeps the
    // raw pointer beyond the test function's own scope, so a composition passed here must not also
    // be held by a scoped pointer.
    void addComposition(KNTilePackageComposition* composition)
    {
        package->compositionMap.insert(composition->guid(), composition);
    }

    // Maps a field name from the `keywords` table to a value that QCOMPARE can handle. Plain names
    // read data members, and the `property:` prefix reads the layer's named properties instead. A
    // name not listed here yields an invalid QVariant, which equals the table's `none`, so a new
    // field needs a branch here before a row can use it.
    static QVariant fieldValue(const KNTilePackageCompositionLayer* layer, const QString& name)
    {
        // The prefix is nine characters long, so `mid(9)` leaves the bare property name:
        // `property:pen` becomes `pen`.
        if (name.startsWith(QLatin1String("property:")))
            return layer->property(name.mid(9));
        if (name == QLatin1String("opacity"))
            return layer->opacity;
        if (name == QLatin1String("shadow"))
            return layer->shadow;
        if (name == QLatin1String("penType"))
            return layer->penType;
        if (name == QLatin1String("value"))
            return layer->value;
        if (name == QLatin1String("value2"))
            return layer->value2;
        if (name == QLatin1String("rect"))
            return layer->rect;
        if (name == QLatin1String("destRect"))
            return layer->destRect;
        if (name == QLatin1String("clippingRect"))
            return layer->clippingRect;
        // A layer without a bitmap gives an empty string rather than an invalid value. The row
        // "complex bitmap null" relies on this when it expects "".
        if (name == QLatin1String("bitmap"))
            return layer->bitmap ? layer->bitmap->guid() : QString();
        if (name == QLatin1String("drawing"))
            return layer->drawing ? layer->drawing->guid() : QString();
        if (name == QLatin1String("errorText"))
            return layer->errorText;
        return QVariant();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // `emplace` has to come first, since the optional holds no environment until then.
        env.emplace().useMainLog();
    }

    void cleanupTestCase()
    {
        // Ends the environment at a fixed point, after the last test, instead of leaving it to the
        // destruction of the test object.
        env.reset();
    }

    // Qt Test calls this before every test function and again before every data row, so a test may
    // change bitmaps and defines freely. The three defines cover a list (`rgb`), a single word
    // (`word`) and a define whose value is itself a reference (`target`).
    void init()
    {
        // The log manager is a singleton that outlives the package, so it is cleared here rather
        // than renewed with it.
        KNLogManager::instance()->clear();

        package = new PackageUnderTest;
        // `std::pair` deduces `const char*` for both names, which gives the two entries one common
        // type although the literals differ in length. The bitmaps differ in size so that a
        // rendered size shows which one was used: 20 by 10 means `wall`.
        for (const auto& [guid, size] : {std::pair{"wall", QSize(20, 10)}, std::pair{"tower", QSize(30, 30)}}) {
            auto* bitmap = new KNTilePackageBitmap;
            bitmap->setGuid(QString::fromLatin1(guid));
            bitmap->setPixmap(new QPixmap(filled(size.width(), size.height())));
            package->setBitmap(bitmap->guid(), bitmap);
        }
        // A known bitmap whose pixmap is null. It separates "guid not found" from "found, but
        // there is no picture", which the mask and size tests treat as different cases.
        auto* empty = new KNTilePackageBitmap;
        empty->setGuid(QStringLiteral("empty"));
        empty->setPixmap(new QPixmap);
        package->setBitmap(empty->guid(), empty);
        auto* frame = new KNTilePackageDrawing;
        frame->setGuid(QStringLiteral("frame"));
        package->drawings.insert(frame->guid(), frame);
        package->defines.insert(QStringLiteral("rgb"), QStringList{"10", "20", "30"});
        package->defines.insert(QStringLiteral("word"), QStringList{"ABC"});
        package->defines.insert(QStringLiteral("target"), QStringList{"&word"});
    }

    // Runs after each test function and data row, also after a failed one, so the package is
    // released on the early return of a failed check too.
    void cleanup()
    {
        delete package;
        package = nullptr;
    }

    // One row for each keyword case. A failure is recorded either on the layer or on the
    // composition, depending on the keyword and the kind of error, so both codes have a column and
    // the other one must stay 0. For failing rows `type` matters as well: it shows whether the
    // keyword set the layer's type before or after the check that failed. Type 17 is what remains
    // when no line has chosen another.
    void keywords_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("layerCode");
        QTest::addColumn<int>("compositionCode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        const int ok = 0;
        const int count = KNLogger::RC_PARAMETERS_COUNT_MISMATCH;
        const int range = KNLogger::RC_OUT_OF_RANGE;
        const int invalid = KNLogger::RC_INVALID_ARGUMENT;
        const int null = KNLogger::RC_RESSOURCE_NULL;
        const int plain = KNLogger::RC_PLAIN_ERROR;
        // An invalid QVariant, used both for "nothing to compare" when the field name is empty and
        // for "must be unset" when a field is named.
        const QVariant none;
        // Layer colours are compared as unsigned ARGB values, so the expected value is converted
        // to the same form.
        auto rgba = [](int r, int g, int b, int a) { return QVariant(uint(QColor(r, g, b, a).rgba())); };

        QTest::newRow("brush") << "brush, 200, 0, 0" << true << 17 << ok << ok << "property:brush" << rgba(200, 0, 0, 255);
        QTest::newRow("pen with alpha") << "pen, 1, 2, 3, 4" << true << 17 << ok << ok << "property:pen" << rgba(1, 2, 3, 4);
        // No pen line is given, so this checks the value a layer starts with: opaque white.
        QTest::newRow("pen default") << "fill, rect" << true << 5 << ok << ok << "property:pen" << rgba(255, 255, 255, 255);
        // The single argument `&rgb` expands to the three values 10, 20 and 30 before they are
        // counted, so it passes a check that two literal numbers fail in the next row.
        QTest::newRow("alternative brush from a list define") << "alternative_brush, &rgb" << true << 17 << ok << ok
                                                              << "property:alternative_brush" << rgba(10, 20, 30, 255);
        QTest::newRow("alternative pen count") << "alternative_pen, 1, 2" << false << 17 << count << ok << "" << none;
        QTest::newRow("unset property") << "fill, rect" << true << 5 << ok << ok << "property:font" << none;

        QTest::newRow("auto border") << "auto_border, square, 3" << true << 4 << ok << ok << "value" << QVariant(3);
        // The type is already 4 although the mode is refused, so it is set before the arguments
        // are checked. The same holds for the other rows with "first" in their name, such as the
        // unknown mask that leaves type 2.
        QTest::newRow("auto border mode first") << "auto_border, round, 3" << false << 4 << invalid << ok << "" << none;
        // The capital S passes and the error is about the range, so the mode is compared without
        // regard to case. A width of 256 is refused.
        QTest::newRow("auto border width") << "auto_border, Square, 256" << false << 4 << range << ok << "" << none;
        QTest::newRow("auto border count first") << "auto_border, square" << false << 4 << count << ok << "" << none;

        QTest::newRow("basic text") << "basic_text" << true << 16 << ok << ok << "" << none;
        // Here the count is checked before the type is set, so 17 remains, unlike `auto_border`.
        QTest::newRow("basic text count") << "basic_text, x" << false << 17 << count << ok << "" << none;
        QTest::newRow("complex text") << "complex_text" << true << 18 << ok << ok << "" << none;
        QTest::newRow("document text") << "document_text" << true << 19 << ok << ok << "" << none;
        QTest::newRow("outlined text") << "outlined_text" << true << 15 << ok << ok << "" << none;
        // `blank` accepts any extra arguments and puts the type back from 5 to 17.
        QTest::newRow("blank") << "fill, rect; blank, anything, at, all" << true << 17 << ok << ok << "" << none;

        QTest::newRow("bitmap") << "bitmap, wall" << true << 1 << ok << ok << "bitmap" << QVariant("wall");
        // The third argument decides the type: mirror letters give 12 and a nonzero angle gives 9.
        // An angle of 0 falls back to the plain bitmap type 1.
        QTest::newRow("bitmap mirror") << "bitmap, wall, hv" << true << 12 << ok << ok << "value" << QVariant("hv");
        QTest::newRow("bitmap mirror lower-cased") << "bitmap, wall, H" << true << 12 << ok << ok << "value" << QVariant("h");
        QTest::newRow("bitmap angle") << "bitmap, wall, 90" << true << 9 << ok << ok << "value" << QVariant(90);
        QTest::newRow("bitmap zero angle") << "bitmap, wall, 0" << true << 1 << ok << ok << "bitmap" << QVariant("wall");
        QTest::newRow("bitmap unknown") << "bitmap, nothing" << false << 17 << null << ok << "" << none;
        // A missing guid is reported as a null resource, not as a wrong argument count, the same
        // as an unknown guid.
        QTest::newRow("bitmap missing") << "bitmap" << false << 17 << null << ok << "" << none;

        QTest::newRow("cell bitmap") << "cell_bitmap, wall, 3, 4" << true << 11 << ok << ok << "value" << QVariant(QPoint(3, 4));
        // The optional fifth token goes to `value2`, while the cell position stays in `value`.
        QTest::newRow("cell bitmap number") << "cell_bitmap, wall, 3, 4, 7" << true << 11 << ok << ok << "value2" << QVariant(7);
        QTest::newRow("cell bitmap count first") << "cell_bitmap, wall, 3" << false << 11 << count << ok << "" << none;
        QTest::newRow("cell bitmap unknown") << "cell_bitmap, nothing, 3, 4" << false << 11 << null << ok << "" << none;

        QTest::newRow("clipping rect") << "clipping_rect, 1, 2, 3, 4" << true << 17 << ok << ok << "clippingRect" << QVariant(QRect(1, 2, 3, 4));
        QTest::newRow("dest rect") << "dest_rect, 5, 6, 7, 8" << true << 17 << ok << ok << "destRect" << QVariant(QRect(5, 6, 7, 8));
        QTest::newRow("rect") << "rect, 0, 0, 9, 9" << true << 17 << ok << ok << "rect" << QVariant(QRect(0, 0, 9, 9));
        // Too few numbers for a rectangle give a plain error on the composition, and the layer's
        // own code stays 0.
        QTest::newRow("rect count") << "rect, 1, 2, 3" << false << 17 << ok << plain << "" << none;

        QTest::newRow("shift distance") << "color_shift, distance, 12" << true << 17 << ok << ok << "property:shift_distance" << QVariant("12");
        // This mode is matched in exact case. `Distance` is therefore not recognised, and the line
        // then fails the argument count before the mode itself is judged. The row with `hue` has
        // enough arguments and so gets as far as the invalid mode.
        QTest::newRow("shift mode in exact case") << "color_shift, Distance, 12" << false << 17 << count << ok << "" << none;
        QTest::newRow("shift reference") << "color_shift, reference, 1, 2, 3" << true << 17 << ok << ok << "property:shift_reference" << rgba(1, 2, 3, 255);
        QTest::newRow("shift reference range") << "color_shift, reference, 1, 2, 256" << false << 17 << range << ok << "" << none;
        // Shift values may be negative, from -255 to 255, and are kept as strings. The reference
        // above is a colour, so its parts end at 255.
        QTest::newRow("shift values") << "color_shift, values, -255, 0, 255" << true << 17 << ok << ok << "property:shift_values"
                                     << QVariant(QStringList{"-255", "0", "255"});
        QTest::newRow("shift values range") << "color_shift, values, -256, 0, 0" << false << 17 << range << ok << "" << none;
        QTest::newRow("shift other mode") << "color_shift, hue, 1, 2, 3" << false << 17 << invalid << ok << "" << none;
        QTest::newRow("shift without mode") << "color_shift" << false << 17 << count << ok << "" << none;

        QTest::newRow("columns") << "columns, 3" << true << 17 << ok << ok << "property:columns" << QVariant("3");
        // For `columns`, `font` and several other property keywords a wrong count is recorded on
        // the composition, so the layer code stays 0.
        QTest::newRow("columns count") << "columns" << false << 17 << ok << count << "" << none;
        QTest::newRow("font") << "font, Serif" << true << 17 << ok << ok << "property:font" << QVariant("Serif");
        QTest::newRow("font count") << "font, Serif, 12" << false << 17 << ok << count << "" << none;

        QTest::newRow("complex bitmap") << "complex_bitmap, tower" << true << 14 << ok << ok << "bitmap" << QVariant("tower");
        // `NULL` is accepted and leaves the layer without a bitmap. Any other guid must exist, as
        // the next row shows.
        QTest::newRow("complex bitmap null") << "complex_bitmap, NULL" << true << 14 << ok << ok << "bitmap" << QVariant("");
        QTest::newRow("complex bitmap unknown first") << "complex_bitmap, nothing" << false << 14 << null << ok << "" << none;

        QTest::newRow("shadow") << "convert_to, Shadow, 5" << true << 17 << ok << ok << "property:shadow_radius" << QVariant("5");
        QTest::newRow("shadow on") << "convert_to, shadow, 5" << true << 17 << ok << ok << "shadow" << QVariant(1);
        // A later `none` switches the shadow off again, so the order of the lines matters.
        QTest::newRow("shadow off") << "convert_to, shadow, 5; convert_to, none, 0" << true << 17 << ok << ok << "shadow" << QVariant(0);
        QTest::newRow("convert to other") << "convert_to, blur, 5" << false << 17 << invalid << ok << "" << none;
        QTest::newRow("convert to count") << "convert_to, shadow" << false << 17 << count << ok << "" << none;

        // The trailing opacity line proves that parsing goes on after the corner. The two numbers
        // are stored under separate property names, and the second one, 20, is the vertical
        // radius.
        QTest::newRow("corner top right") << "cutted_corner, top_right, 40, 20; opacity, 40" << true << 17 << ok << ok
                                          << "property:top_right_shadow_radius_y" << QVariant("20");
        // This corner is skipped without an error, so the opacity line after it still takes
        // effect. The warning it leaves is checked in `ignoredCornerWarns`.
        QTest::newRow("corner ignored") << "cutted_corner, bottom_left, 40, 20; opacity, 40" << true << 17 << ok << ok
                                        << "opacity" << QVariant(40);
        QTest::newRow("corner unknown") << "cutted_corner, middle, 40, 20" << false << 17 << invalid << ok << "" << none;
        QTest::newRow("corner count") << "cutted_corner, top_right, 40" << false << 17 << ok << count << "" << none;

        QTest::newRow("drawing") << "drawing, frame" << true << 7 << ok << ok << "drawing" << QVariant("frame");
        QTest::newRow("drawing unknown first") << "drawing, nothing" << false << 7 << null << ok << "" << none;
        QTest::newRow("drawing count first") << "drawing" << false << 7 << count << ok << "" << none;

        QTest::newRow("fill rect") << "fill, rect" << true << 5 << ok << ok << "" << none;
        QTest::newRow("fill rectangle") << "FILL, Rectangle" << true << 5 << ok << ok << "" << none;
        // The keyword and the shape ignore case, and surplus arguments after the shape are
        // tolerated.
        QTest::newRow("fill hexagon") << "fill, hexagon, extra" << true << 6 << ok << ok << "" << none;
        QTest::newRow("fill ellipse") << "fill, ellipse" << true << 13 << ok << ok << "" << none;
        QTest::newRow("fill star") << "fill, star" << false << 17 << invalid << ok << "" << none;
        QTest::newRow("fill count") << "fill" << false << 17 << count << ok << "" << none;
        // The value is folded to lower case before it is stored. `pen_type` further down does not
        // fold, so `Plain` is refused there.
        QTest::newRow("fill type") << "fill_type, Vertical_Gradiant" << true << 17 << ok << ok << "property:fill_type" << QVariant("vertical_gradiant");
        QTest::newRow("fill type other") << "fill_type, wavy" << false << 17 << invalid << ok << "" << none;

        // The two bitmaps go into `value` as pointers, so `value2` must stay unset. The pointers
        // are checked in `gridReferencesHoldRecords`.
        QTest::newRow("grid refs") << "grid_bitmap_ref, wall, tower" << true << 10 << ok << ok << "value2" << none;
        QTest::newRow("grid refs count first") << "grid_bitmap_ref, wall" << false << 10 << count << ok << "" << none;
        // `wall` exists, yet `value` stays unset because the second guid is unknown: the list is
        // stored as a whole or not at all. The angle rows below show the same for `value2`, where
        // 360 passes and 361 discards the valid 0 and 90 as well.
        QTest::newRow("grid refs unknown") << "grid_bitmap_ref, wall, nothing" << false << 10 << null << ok << "value" << none;
        QTest::newRow("grid angles") << "grid_bitmap_rot, 0, 90, 360" << true << 10 << ok << ok << "value2"
                                     << QVariant(QVariantList{"0", "90", "360"});
        QTest::newRow("grid angle range") << "grid_bitmap_rot, 0, 90, 361" << false << 10 << range << ok << "value2" << none;

        QTest::newRow("mask") << "mask, wall" << true << 2 << ok << ok << "bitmap" << QVariant("wall");
        // `@SELF` selects type 3 without looking up a bitmap.
        QTest::newRow("mask self") << "mask, @SELF" << true << 3 << ok << ok << "" << none;
        QTest::newRow("mask unknown first") << "mask, nothing" << false << 2 << plain << ok << "errorText"
                                            << QVariant("Can't load mask : \"nothing\".");
        QTest::newRow("mask without picture") << "mask, empty" << false << 2 << plain << ok << "" << none;

        QTest::newRow("mirror") << "mirror, true, FALSE" << true << 17 << ok << ok << "property:mirror_vertical" << QVariant(false);
        // The horizontal value is stored before the vertical one is examined, so a failing line
        // can leave the first half set.
        QTest::newRow("mirror half set") << "mirror, true, maybe" << false << 17 << ok << invalid << "property:mirror_horizontal" << QVariant(true);
        QTest::newRow("auto center") << "auto_center, false, true" << true << 17 << ok << ok << "property:auto_center_vertical" << QVariant(true);
        QTest::newRow("text center count") << "text_center, true" << false << 17 << ok << count << "" << none;

        QTest::newRow("opacity 0") << "opacity, 0" << true << 17 << ok << ok << "opacity" << QVariant(0);
        QTest::newRow("opacity 100") << "opacity, 100" << true << 17 << ok << ok << "opacity" << QVariant(100);
        // The refused 101 does not reach the field, which keeps its starting value of 100. The
        // limits 0 and 100 are both accepted.
        QTest::newRow("opacity 101") << "opacity, 101" << false << 17 << range << ok << "opacity" << QVariant(100);
        QTest::newRow("opacity -1") << "opacity, -1" << false << 17 << range << ok << "" << none;
        QTest::newRow("opacity count") << "opacity" << false << 17 << count << ok << "" << none;

        QTest::newRow("pen type") << "pen_type, vertical_gradiant" << true << 17 << ok << ok << "penType" << QVariant(1);
        QTest::newRow("pen type exact case") << "pen_type, Plain" << false << 17 << invalid << ok << "" << none;
        QTest::newRow("pen width 99") << "pen_width, 99" << true << 17 << ok << ok << "property:pen_width" << QVariant("99");
        // Two digits are the most that is accepted: 99 passes, while 0 and 100 are out of range.
        // The range error is on the layer, but the count error below is on the composition.
        QTest::newRow("pen width 100") << "pen_width, 100" << false << 17 << range << ok << "" << none;
        QTest::newRow("pen width 0") << "pen_width, 0" << false << 17 << range << ok << "" << none;
        QTest::newRow("pen width count") << "pen_width, 1, 2" << false << 17 << ok << count << "" << none;

        // Expressions in braces are evaluated before the number is read, so `{2 * 2}` gives a y of
        // 4.
        QTest::newRow("position") << "position, 3, {2 * 2}" << true << 17 << ok << ok << "property:position" << QVariant(QPoint(3, 4));
        QTest::newRow("position count") << "position, 3" << false << 17 << ok << count << "" << none;
        QTest::newRow("rotate") << "rotate, 45" << true << 8 << ok << ok << "value" << QVariant(45);
        QTest::newRow("rotate count first") << "rotate" << false << 8 << count << ok << "" << none;

        QTest::newRow("scale to") << "scale_to, Width, 40, 80" << true << 17 << ok << ok << "property:scale_to_max" << QVariant("80");
        // The direction is stored before the value is checked. The refused 2 therefore leaves
        // `scale_to` set and `scale_to_value` unset, as these two rows show together.
        QTest::newRow("scale to small") << "scale_to, width, 2" << false << 17 << ok << range << "property:scale_to" << QVariant("width");
        QTest::newRow("scale to small value unset") << "scale_to, width, 2" << false << 17 << ok << range << "property:scale_to_value" << none;
        QTest::newRow("scale to depth") << "scale_to, depth, 40" << false << 17 << ok << invalid << "" << none;
        QTest::newRow("scale to count") << "scale_to, width" << false << 17 << ok << count << "" << none;

        // `&target` resolves to `&word`, and that is resolved once more to `ABC`.
        QTest::newRow("source resolved twice") << "source, &target" << true << 17 << ok << ok << "property:source" << QVariant("ABC");
        QTest::newRow("source count") << "source" << false << 17 << ok << count << "" << none;
        // The commas split the text into tokens, and the tokens are joined again without a
        // separator, so `Hello, World` comes out as `HelloWorld`.
        QTest::newRow("text") << "text, Hello, World" << true << 17 << ok << ok << "property:text" << QVariant("HelloWorld");
        QTest::newRow("text count") << "text" << false << 17 << ok << count << "" << none;
        QTest::newRow("translate") << "translate, 3, -4" << true << 17 << ok << ok << "property:translate" << QVariant(QPoint(3, -4));
        QTest::newRow("translate count") << "translate, 3" << false << 17 << ok << count << "" << none;

        QTest::newRow("unknown keyword") << "shade, 3" << false << 17 << invalid << ok << "" << none;
        // The empty text becomes the line `layer, 1`, which the composition accepts. The missing
        // keyword is only noticed when the layer is parsed.
        QTest::newRow("missing keyword") << "" << false << 17 << invalid << ok << "" << none;
        // Type 5 from the first line proves that the ellipse after the failing opacity was never
        // reached, since it would have given 13.
        QTest::newRow("failing line stops the parse") << "fill, rect; opacity, 150; fill, ellipse" << false << 5 << range << ok
                                                      << "opacity" << QVariant(100);
        QTest::newRow("last type wins") << "fill, rect; basic_text" << true << 16 << ok << ok << "" << none;
    }

    // Each line is "layer, 1, " followed by the row's text; rows hold several lines split at ';'.
    void keywords()
    {
        // Parses the layer directly, without rendering, so the codes and fields are read exactly
        // as a single pass over the lines left them.
        QFETCH(QString, lines);
        QFETCH(bool, parsed);
        QFETCH(int, type);
        QFETCH(int, layerCode);
        QFETCH(int, compositionCode);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);

        // Splitting an empty string still yields one empty entry, so the row without a keyword
        // produces one definition line. That line is built without a trailing comma.
        QStringList definition;
        for (const QString& text : lines.split(QLatin1Char(';')))
            definition << (text.trimmed().isEmpty() ? QStringLiteral("layer, 1") : QStringLiteral("layer, 1, ") + text.trimmed());
        QScopedPointer<KNTilePackageComposition> composition(compose(QStringLiteral("cmp"), definition));
        // With `false` the layer is not created when it is missing, so the null check below proves
        // that the lines really reached layer 1.
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer);

        QCOMPARE(layer->parse(), parsed);
        QCOMPARE(layer->type, type);
        QCOMPARE(layer->errorCode, layerCode);
        QCOMPARE(composition->errorCode(), compositionCode);
        // An empty field name means the row checks only the result, the type and the codes.
        if (!field.isEmpty())
            QCOMPARE(fieldValue(layer, field), expected);
    }

    // Complements the "corner ignored" row: parsing succeeds, and the only trace is a warning that
    // names the corner in lower case.
    void ignoredCornerWarns()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("cmp"), {QStringLiteral("layer, 1, cutted_corner, Bottom_Left, 40, 20")}));
        QVERIFY(composition->layer(1, false)->parse());
        QVERIFY2(env->mainLogText().contains(QStringLiteral("[W0013] bottom_left is not yet implemented. Ignored")), qPrintable(env->mainLogText()));
    }

    void gridReferencesHoldRecords()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("cmp"), {QStringLiteral("layer, 1, grid_bitmap_ref, wall, tower")}));
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer->parse());
        const QVariantList records = layer->value.toList();
        QCOMPARE(records.size(), 2);
        // Compared by address, so the list must hold the package's own bitmap records, in the
        // order in which the line names them.
        QCOMPARE(records.at(0).value<void*>(), static_cast<void*>(package->bitmapMap.value(QStringLiteral("wall"))));
        QCOMPARE(records.at(1).value<void*>(), static_cast<void*>(package->bitmapMap.value(QStringLiteral("tower"))));
    }

    // Fields outside the reset set keep what an earlier parse wrote.
    void fieldsOutsideTheResetPersist()
    {
        QScopedPointer<KNTilePackageComposition> composition(compose(
            QStringLiteral("cmp"), {QStringLiteral("layer, 1, rect, 1, 2, 3, 4"), QStringLiteral("layer, 1, opacity, 40")}));
        KNTilePackageCompositionLayer* layer = composition->layer(1, false);
        QVERIFY(layer->parse());
        // Swaps the layer's lines for one that mentions neither the rectangle nor the opacity. The
        // second parse puts the opacity back from 40 to 100 but leaves the rectangle from the
        // first one.
        layer->lines.clear();
        layer->addLine(line(QStringLiteral("layer, 1, fill, rect")));
        QVERIFY(layer->parse());
        QCOMPARE(layer->rect, QRect(1, 2, 3, 4));
        QCOMPARE(layer->opacity, 100);
        QCOMPARE(layer->type, 5);
    }

    // Layer 4 copies a filled layer, layer 5 copies one that does not exist yet, and layer 6 has
    // one argument too many. Type 20 is what `layer_copy` itself sets, and the copied lines then
    // replace it if they choose a type.
    void layerCopy()
    {
        QScopedPointer<KNTilePackageComposition> composition(compose(
            QStringLiteral("cmp"),
            {QStringLiteral("layer, 2, fill, rect"), QStringLiteral("layer, 2, opacity, 70"),
             QStringLiteral("layer, 2, define, hidden, 1"), QStringLiteral("layer, 4, layer_copy, 2"),
             QStringLiteral("layer, 4, opacity, 30"), QStringLiteral("layer, 5, layer_copy, 9"),
             QStringLiteral("layer, 6, layer_copy, 2, 3")}));
        KNTilePackageCompositionLayer* copy = composition->layer(4, false);
        QVERIFY(copy->parse());
        QCOMPARE(copy->type, 5);
        // The copied opacity of 70 is overwritten by layer 4's own later line. The copy also keeps
        // its `layer_copy` property and does not take over the define of layer 2.
        QCOMPARE(copy->opacity, 30);
        QCOMPARE(copy->property(QStringLiteral("layer_copy")), QVariant("2"));
        QVERIFY(copy->defines.isEmpty());
        // Parses the source again to show that copying left it alone: its opacity is still 70, not
        // the copy's 30.
        QVERIFY(composition->layer(2, false)->parse());
        QCOMPARE(composition->layer(2, false)->opacity, 70);

        // Copying a layer without lines makes it, empty.
        QVERIFY(!composition->layer(9, false));
        KNTilePackageCompositionLayer* empty = composition->layer(5, false);
        QVERIFY(empty->parse());
        QVERIFY(composition->layer(9, false));
        // Layer 9 has no lines that could choose a type, so the 20 set by `layer_copy` remains,
        // and not the 17 of a layer without type lines.
        QCOMPARE(empty->type, 20);
        QCOMPARE(empty->opacity, 100);

        KNTilePackageCompositionLayer* malformed = composition->layer(6, false);
        QVERIFY(!malformed->parse());
        QCOMPARE(malformed->type, 20);
        QCOMPARE(malformed->errorCode, int(KNLogger::RC_PARAMETERS_COUNT_MISMATCH));
    }

    // Define and display condition lines are kept apart from the lines that `parse` works through.
    // Their values are stored unresolved and are resolved only when the layer is drawn.
    void definesAreStoredAndPublished()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("cmp"), {QStringLiteral("layer, 3, define, shade, &word, {1 + 1}"),
                                            QStringLiteral("layer, 3, define, nothing"),
                                            QStringLiteral("layer, 3, display_control_ex, {1}")}));
        KNTilePackageCompositionLayer* layer = composition->layer(3, false);
        QVERIFY(layer->lines.isEmpty());
        // The define called `nothing` has no value and leaves no entry, yet its line was accepted
        // by `compose`.
        QCOMPARE(layer->defines.keys(), QStringList{QStringLiteral("shade")});
        QCOMPARE(layer->defines.value(QStringLiteral("shade")), (QStringList{"&word", "{1 + 1}"}));
        QCOMPARE(layer->displayCondition, QStringLiteral("{1}"));

        // A layer with only a define is blank, and still publishes when drawn.
        QPixmap target;
        // A composition with neither a size nor a bitmap renders to a null target, so a size is
        // added before drawing.
        composition->parseLine(line(QStringLiteral("size, 4, 4")));
        composition->render(&target);
        QCOMPARE(layer->type, 17);
        // Drawing writes the resolved define into the package: `&word` has become `ABC` and `{1 +
        // 1}` has become `2`.
        QCOMPARE(package->defines.value(QStringLiteral("shade")).toStringList(), (QStringList{"ABC", "2"}));
    }

    void compositionRoutesLines()
    {
        QScopedPointer<KNTilePackageComposition> composition(compose(
            QStringLiteral("sign"),
            {QStringLiteral("layer, 1, fill, rect"), QStringLiteral("layer, 1, brush, 200, 0, 0"),
             QStringLiteral("layer, 2, basic_text"), QStringLiteral("layer, 2, text, STOP"),
             QStringLiteral("Layer, 2, Display_Control_Ex, {1}"), QStringLiteral("size, 100, 40"),
             QStringLiteral("is_dynamic, true")}));
        QCOMPARE(composition->layers().keys(), (QList<int>{1, 2}));
        QCOMPARE(composition->layer(1, false)->lines.size(), 2);
        // Three lines name layer 2, but the display condition is stored separately, so two remain.
        // Its capitals show that `layer` and the keyword are matched without regard to case.
        QCOMPARE(composition->layer(2, false)->lines.size(), 2);
        QCOMPARE(composition->layer(2, false)->number, 2);
        QCOMPARE(composition->settingLines(), (QList<QStringList>{line("size, 100, 40"), line("is_dynamic, true")}));
        // Setting lines are only collected while parsing. The size stays invalid until rendering
        // applies them.
        QVERIFY(!composition->size().isValid());

        QPixmap target;
        composition->render(&target);
        QCOMPARE(target.size(), QSize(100, 40));
        QCOMPARE(composition->layer(1, false)->type, 5);
        QCOMPARE(variantToColor(composition->layer(1, false)->property(QStringLiteral("brush"))), QColor(200, 0, 0));
        QCOMPARE(composition->layer(2, false)->type, 16);
        QCOMPARE(composition->layer(2, false)->property(QStringLiteral("text")), QVariant("STOP"));
        // The centre still shows the fill of layer 1 after the text layer has been drawn.
        QCOMPARE(pixel(target, 50, 20), QColor(200, 0, 0));
        QVERIFY(composition->failures().isEmpty());
    }

    // Text that is not a number and a line that ends early both count as 0, so they share the
    // message of an explicit zero. A negative number is reported as it stands.
    void invalidLayerNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << "layer, 0, blank" << 0;
        QTest::newRow("negative") << "layer, -3, blank" << -3;
        QTest::newRow("no number") << "layer, x, blank" << 0;
        QTest::newRow("ends early") << "layer" << 0;
    }

    void invalidLayerNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // Built directly because `compose` would record the refused line as a test failure.
        KNTilePackageComposition composition(package);
        QVERIFY(!composition.parseLine(line(text)));
        QCOMPARE(composition.errorCode(), int(KNLogger::RC_PLAIN_ERROR));
        QCOMPARE(composition.errorText(), QStringLiteral("layer, invalid layer value. Must > 0, value is : %1").arg(number));
        // A refused number must not leave a layer behind.
        QVERIFY(composition.layers().isEmpty());
    }

    void settings_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<int>("code");

        const QColor transparent(Qt::transparent);
        QTest::newRow("size") << QStringList{"size, 120, 80"} << QSize(120, 80) << transparent << 0;
        // The whole list behind `&rgb` is counted, so the line has three values and fails, instead
        // of taking the first two as 10 by 20.
        QTest::newRow("size from a define") << QStringList{"size, &rgb"} << QSize(-1, -1) << transparent
                                            << int(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
        QTest::newRow("opaque base") << QStringList{"base_color, 10, 20, 30", "size, 5, 5"} << QSize(5, 5)
                                     << QColor(10, 20, 30) << 0;
        QTest::newRow("base from a define") << QStringList{"base_color, &rgb, 0", "size, 5, 5"} << QSize(5, 5)
                                            << QColor(10, 20, 30, 0) << 0;
        // Settings are applied in the order of their lines and stop at the first failure, so the
        // valid size after the bad colour is never reached and stays invalid.
        QTest::newRow("bad base stops later settings") << QStringList{"base_color, 10, 20", "size, 5, 5"} << QSize(-1, -1)
                                                       << transparent << int(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
        // `applySettings` passes over these lines without an error and still reaches the size that
        // follows them.
        QTest::newRow("others ignored") << QStringList{"auto_rendering, report_update, true", "save, x.png", "size, 2, 3"}
                                        << QSize(2, 3) << transparent << 0;
    }

    void settings()
    {
        QFETCH(QStringList, lines);
        QFETCH(QSize, size);
        QFETCH(QColor, base);
        QFETCH(int, code);
        QScopedPointer<KNTilePackageComposition> composition(compose(QStringLiteral("cmp"), lines));
        // The return value and the error code must agree: true exactly when the code is 0.
        QCOMPARE(composition->applySettings(), code == 0);
        QCOMPARE(composition->size(), size);
        QCOMPARE(composition->baseColor(), base);
        QCOMPARE(composition->errorCode(), code);
        // The cell size is independent of the row's data. It uses its own composition, so an
        // earlier failure in the row cannot affect it.
        QScopedPointer<KNTilePackageComposition> cells(compose(QStringLiteral("cmp"), {QStringLiteral("cell_size, 7, 8")}));
        QVERIFY(cells->applySettings());
        QCOMPARE(cells->cellSize(), QSize(7, 8));
    }

    // Covers where the size comes from and what is visible at the top left corner. An invalid
    // colour stands for rows without a picture, where no pixel is read.
    void sizeRules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("corner");

        const QColor red(200, 0, 0);
        QTest::newRow("size line") << QStringList{"size, 120, 80", "layer, 1, fill, rect", "layer, 1, brush, 200, 0, 0"}
                                   << QSize(120, 80) << red;
        // The lowest layer number wins, not the first line, so layer 3 decides although layer 5
        // comes earlier. Its first bitmap, `wall`, gives 20 by 10, even though the last fill line
        // makes the layer draw a rectangle. The gray corner comes from layer 5, which is drawn
        // over that red fill.
        QTest::newRow("first bitmap of the lowest layer")
            << QStringList{"layer, 5, bitmap, tower", "layer, 3, fill, rect", "layer, 3, brush, 200, 0, 0",
                           "layer, 3, bitmap, wall", "layer, 3, bitmap, tower", "layer, 3, fill, rect"}
            << QSize(20, 10) << QColor(Qt::gray);
        // The search ends at the first bitmap even if it has no picture: the size is 0 by 0, and
        // `wall` in layer 2 is not tried.
        QTest::newRow("bitmap without picture") << QStringList{"layer, 1, bitmap, empty", "layer, 2, bitmap, wall"}
                                                << QSize(0, 0) << QColor();
        QTest::newRow("no size") << QStringList{"layer, 1, fill, rect"} << QSize(-1, -1) << QColor();
        QTest::newRow("opaque base") << QStringList{"size, 3, 3", "base_color, 10, 20, 30"} << QSize(3, 3) << QColor(10, 20, 30);
        // With an alpha of 0 the colour parts 10, 20 and 30 do not survive, and the pixel reads as
        // plain transparent.
        QTest::newRow("transparent base") << QStringList{"size, 3, 3", "base_color, 10, 20, 30, 0"} << QSize(3, 3)
                                          << QColor(Qt::transparent);
        QTest::newRow("bad base leaves size unapplied") << QStringList{"base_color, 10, 20", "size, 3, 3"} << QSize(-1, -1)
                                                        << QColor();
        // A hidden layer leaves the base showing, and the picture keeps its full size.
        QTest::newRow("hidden layer") << QStringList{"size, 4, 4", "layer, 1, fill, rect", "layer, 1, brush, 200, 0, 0",
                                                     "layer, 1, display_control_ex, {0}"}
                                      << QSize(4, 4) << QColor(Qt::transparent);
        QTest::newRow("layers by number") << QStringList{"size, 4, 4", "layer, 5, fill, rect", "layer, 5, brush, 0, 0, 255",
                                                         "layer, 2, fill, rect", "layer, 2, brush, 200, 0, 0"}
                                          << QSize(4, 4) << QColor(0, 0, 255);
        // The layer covers only the lower right quarter, so the top left corner stays transparent.
        QTest::newRow("target rectangle") << QStringList{"size, 4, 4", "layer, 1, fill, rect", "layer, 1, brush, 200, 0, 0",
                                                         "layer, 1, dest_rect, 2, 2, 2, 2"}
                                          << QSize(4, 4) << QColor(Qt::transparent);
    }

    // A zero size leaves the target untouched; an unknown size makes it null.
    void sizeRules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QSize, size);
        QFETCH(QColor, corner);
        QScopedPointer<KNTilePackageComposition> composition(compose(QStringLiteral("cmp"), lines));
        // Renders twice with a fresh gray pixel as target, because the second pass works with the
        // state the first one left in the composition and must give the same result.
        for (int drawing = 0; drawing < 2; ++drawing) {
            QPixmap target = filled(1, 1);
            composition->render(&target);
            QCOMPARE(composition->size(), size);
            // `isEmpty` is true for both 0 by 0 and -1 by -1, but only the first counts as valid.
            // So 0 by 0 expects the target to be still there, and -1 by -1 expects it to be null.
            if (size.isEmpty()) {
                QCOMPARE(target.isNull(), !size.isValid());
                continue;
            }
            QCOMPARE(target.size(), size);
            QCOMPARE(pixel(target, 0, 0), corner);
        }
    }

    // The size taken from a bitmap is computed at the first drawing and then kept. Replacing
    // `wall` by a 50 by 50 picture changes nothing for a composition that has already been drawn.
    void sizeIsKeptOnceComputed()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("cmp"), {QStringLiteral("layer, 1, bitmap, wall")}));
        QPixmap target;
        composition->render(&target);
        QCOMPARE(target.size(), QSize(20, 10));
        package->bitmapMap.value(QStringLiteral("wall"))->setPixmap(new QPixmap(filled(50, 50)));
        composition->render(&target);
        QCOMPARE(target.size(), QSize(20, 10));
    }

    // The layer stores the reference `&show`, not its value, so changing the define between two
    // drawings hides the layer. Reusing the same target also proves that the red of the first
    // drawing is cleared.
    void displayConditionIsResolvedAtEveryDrawing()
    {
        QScopedPointer<KNTilePackageComposition> composition(compose(
            QStringLiteral("cmp"), {QStringLiteral("size, 2, 2"), QStringLiteral("layer, 1, fill, rect"),
                                    QStringLiteral("layer, 1, brush, 200, 0, 0"), QStringLiteral("layer, 1, display_control_ex, &show")}));
        QPixmap target;
        package->defines.insert(QStringLiteral("show"), QStringList{"1"});
        composition->render(&target);
        QCOMPARE(pixel(target, 1, 1), QColor(200, 0, 0));
        package->defines.insert(QStringLiteral("show"), QStringList{"0"});
        composition->render(&target);
        QCOMPARE(pixel(target, 1, 1), QColor(Qt::transparent));
    }

    // At 100000 by 100000 the picture would have ten thousand million pixels. The target must come
    // back null, not keep its old content, so a caller can tell the refusal from a finished
    // drawing.
    void oversizedPictureIsRefused()
    {
        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("huge"), {QStringLiteral("size, 100000, 100000"), QStringLiteral("layer, 1, fill, rect")}));
        QPixmap target = filled(2, 2);
        composition->render(&target);
        QVERIFY(target.isNull());
        QVERIFY2(env->mainLogText().contains(QStringLiteral("The picture of composition \"huge\" is too large")), qPrintable(env->mainLogText()));
    }

    // A failing line ends its own layer, but the other layers are still processed. Failures are
    // listed with the settings first, although `cell_size` is the last line here, and then by
    // layer number.
    void drawingRecordsFailedLines()
    {
        QScopedPointer<KNTilePackageComposition> composition(compose(
            QStringLiteral("cmp"), {QStringLiteral("layer, 1, fill, rect"), QStringLiteral("layer, 1, opacity, 150"),
                                    QStringLiteral("layer, 2, rect, 1, 2"), QStringLiteral("layer, 3, scale_to, depth, 5"),
                                    QStringLiteral("size, 4, 4"), QStringLiteral("cell_size, 1")}));
        QPixmap target;
        composition->render(&target);
        const QList<KNTilePackageComposition::Failure> failures = composition->failures();
        QCOMPARE(failures.size(), 4);
        QCOMPARE(failures.at(0).code, int(KNLogger::RC_PARAMETERS_COUNT_MISMATCH));
        QCOMPARE(failures.at(0).line, line(QStringLiteral("cell_size, 1")));
        // Errors kept on the layer, like this one, and errors kept on the composition, like the
        // two after it, end up in the same list, each with its full line.
        QCOMPARE(failures.at(1).code, int(KNLogger::RC_OUT_OF_RANGE));
        QCOMPARE(failures.at(1).line, line(QStringLiteral("layer, 1, opacity, 150")));
        QCOMPARE(failures.at(2).code, int(KNLogger::RC_PLAIN_ERROR));
        QVERIFY(!failures.at(2).text.isEmpty());
        QCOMPARE(failures.at(3).code, int(KNLogger::RC_INVALID_ARGUMENT));
        QCOMPARE(failures.at(3).line, line(QStringLiteral("layer, 3, scale_to, depth, 5")));
        // Drawing reports nothing itself.
        QVERIFY2(!env->mainLogText().contains(QStringLiteral("Error")), qPrintable(env->mainLogText()));
    }

    // A reference `*guid:name` renders the composition and stores the picture under `name`.
    // Without a name, the composition's own guid is used.
    void renderAsBitmap()
    {
        KNTilePackageComposition* composition =
            compose(QStringLiteral("cmp_tower"), {QStringLiteral("size, 6, 4"), QStringLiteral("layer, 1, fill, rect")});
        addComposition(composition);
        KNTilePackageBitmap* copy = package->resolveBitmap(QStringLiteral("*cmp_tower:copy"), true, nullptr);
        QVERIFY(copy);
        QCOMPARE(copy->guid(), QStringLiteral("copy"));
        QCOMPARE(copy->pixmap()->size(), QSize(6, 4));
        KNTilePackageBitmap* own = package->resolveBitmap(QStringLiteral("*cmp_tower"), true, nullptr);
        QCOMPARE(own, package->bitmapMap.value(QStringLiteral("cmp_tower")));

        // A layer drawing another composition stores its picture under that composition's guid.
        KNTilePackageComposition* user =
            compose(QStringLiteral("cmp_user"), {QStringLiteral("layer, 1, bitmap, *cmp_tower:inner")});
        addComposition(user);
        QPixmap target;
        user->render(&target);
        // This composition has no size line, so it takes 6 by 4 from its first bitmap, which is
        // the picture rendered from the other composition.
        QCOMPARE(target.size(), QSize(6, 4));
        QVERIFY(package->bitmapMap.contains(QStringLiteral("inner")));
    }

    void selfReferenceStops_data()
    {
        QTest::addColumn<QStringList>("guids");
        QTest::newRow("itself") << QStringList{"cmp_a"};
        QTest::newRow("through another") << QStringList{"cmp_a", "cmp_b"};
    }

    void selfReferenceStops()
    {
        QFETCH(QStringList, guids);
        for (int i = 0; i < guids.size(); ++i) {
            // The remainder closes the ring: with one guid the next is the guid itself, and with
            // two each refers to the other.
            const QString next = guids.at((i + 1) % guids.size());
            addComposition(compose(guids.at(i), {QStringLiteral("size, 5, 5"), QStringLiteral("layer, 1, bitmap, *") + next}));
        }
        // The loop is cut, but the outer request still gets a bitmap. Exactly one message is
        // expected, so the reference must not be followed round again.
        QVERIFY(package->resolveBitmap(QStringLiteral("*cmp_a"), true, nullptr));
        QCOMPARE(env->mainLogText().count(QStringLiteral("Composition \"cmp_a\" refers to itself")), 1);
    }

    void deepNestingIsCapped()
    {
        // Each composition draws the next; none refers back, but the chain is too long.
        const int chain = 40;
        for (int i = 0; i < chain; ++i)
            addComposition(compose(QStringLiteral("cmp_%1").arg(i),
                                   {QStringLiteral("size, 2, 2"), QStringLiteral("layer, 1, bitmap, *cmp_%1").arg(i + 1)}));
        // Only the depth limit can end this chain early, as no guid repeats. With 40 links it goes
        // well past the 16 named in the message, and the outermost picture is still delivered.
        QVERIFY(package->resolveBitmap(QStringLiteral("*cmp_0"), true, nullptr));
        QVERIFY2(env->mainLogText().contains(QStringLiteral("is nested in more than 16 compositions")), qPrintable(env->mainLogText()));
    }

    // An update needs a matching report number and a condition that holds. Number 1 fails first
    // for want of an entry and then because of `{0}`, and number 2 has no entry at all. Only the
    // successful call stores the picture in the package.
    void updateForReport()
    {
        KNTilePackageComposition* composition = compose(QStringLiteral("cmp_report"), {QStringLiteral("size, 3, 3")});
        addComposition(composition);
        QVERIFY(!composition->updateForReport(1));
        composition->setReportUpdate(1, QStringLiteral("{0}"));
        QVERIFY(!composition->updateForReport(1));
        QVERIFY(!package->bitmapMap.contains(QStringLiteral("cmp_report")));
        composition->setReportUpdate(1, QStringLiteral("{1}"));
        QVERIFY(!composition->updateForReport(2));
        QVERIFY(composition->updateForReport(1));
        QCOMPARE(package->bitmapMap.value(QStringLiteral("cmp_report"))->pixmap()->size(), QSize(3, 3));
        // Setting report 1 a second time replaced its condition instead of adding another entry.
        QCOMPARE(composition->reportUpdates().size(), 1);
    }

    // Rows with an empty `written` must leave no file and must log the given text. `@absolute` is
    // only a marker, which `savePath` swaps for a real path.
    void savePath_data()
    {
        QTest::addColumn<bool>("developerFolder");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("logged");
        // The tokens are resolved and then joined without a separator, so `&word` and `_pic.png`
        // name the file `ABC_pic.png`.
        QTest::newRow("inside") << true << QStringList{"&word", "_pic.png"} << "ABC_pic.png" << "";
        QTest::newRow("escape") << true << QStringList{"../out.png"} << "" << "is not saved to \"../out.png\"";
        QTest::newRow("absolute") << true << QStringList{"@absolute"} << "" << "absolute paths are not allowed";
        QTest::newRow("no developer folder") << false << QStringList{"pic.png"} << "" << "there is no developer folder";
        // The name has no extension to choose a picture format from, so the write itself fails.
        QTest::newRow("no format") << true << QStringList{"picture"} << "" << "cannot be saved to";
    }

    void savePath()
    {
        QFETCH(bool, developerFolder);
        QFETCH(QStringList, tokens);
        QFETCH(QString, written);
        QFETCH(QString, logged);
        // A new folder for each row, removed at the end of the function, so the listing below can
        // only contain files from this row.
        const QTemporaryDir developerDir(env->path("developer_XXXXXX"));
        QVERIFY(developerDir.isValid());
        const QString developer = developerDir.path();
        // A null array means the variable was not set, which differs from being set to an empty
        // value. The restore below depends on that difference.
        const QByteArray previous = qgetenv("VELMORA_DEVELOPER_DIR");
        if (developerFolder)
            qputenv("VELMORA_DEVELOPER_DIR", developer.toUtf8());
        else
            qunsetenv("VELMORA_DEVELOPER_DIR");

        QScopedPointer<KNTilePackageComposition> composition(
            compose(QStringLiteral("cmp_saved"), {QStringLiteral("size, 6, 4"), QStringLiteral("layer, 1, fill, rect")}));
        // An absolute name inside the test's own folder, so a wrong write stays there.
        if (tokens == QStringList{"@absolute"})
            tokens = QStringList{env->path("out.png")};
        composition->setSavePath(tokens);
        QPixmap target;
        composition->render(&target);
        // Refusing to save must not spoil the drawing, so the target has its full size in every
        // row.
        QCOMPARE(target.size(), QSize(6, 4));

        // Restored before the file checks, because a failing check leaves the function at once and
        // would carry the changed variable into later tests.
        if (previous.isNull())
            qunsetenv("VELMORA_DEVELOPER_DIR");
        else
            qputenv("VELMORA_DEVELOPER_DIR", previous);

        const QStringList files = QDir(developer).entryList(QDir::Files);
        if (written.isEmpty()) {
            QVERIFY(files.isEmpty());
            // The absolute path points outside the developer folder, so its listing alone would
            // miss a file written there.
            QVERIFY(!QFile::exists(env->path("out.png")));
            QVERIFY2(env->mainLogText().contains(logged), qPrintable(env->mainLogText()));
        } else {
            QCOMPARE(files, QStringList{written});
            // Reads the file back to prove that it holds a real picture of the right size, not
            // just that the name exists.
            QCOMPARE(QImage(developer + QLatin1Char('/') + written).size(), QSize(6, 4));
        }
    }
};

// Creates the GUI application object before the tests run, which pixmaps require. The moc output
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
