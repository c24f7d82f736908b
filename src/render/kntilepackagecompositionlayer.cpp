/*
 * Turns the lines of one composition layer into the state it is drawn from: a type, a bitmap or
 * drawing, rectangles and a table of named properties. Lines are stored unresolved and interpreted
 * anew by each parse, which resets the state, looks for a layer_copy, applies the copied layer's
 * lines and then its own, so that its own win. A keyword table sends each line to a method that
 * checks and stores its values. Errors land on the layer or on the composition, and the
 * composition records them with the failing line; the first one ends the parse.
 */
#include "kntilepackagecompositionlayer.h"

#include "knlogger.h"
#include "knressourcemanager.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "knvalueresolver.h"

#include <QHash>
#include <QPixmap>

// Packs the colour into one number with its alpha on top: red 255 with alpha 128 becomes
// 0x80FF0000.
QVariant colorToVariant(const QColor& color)
{
    return QVariant(uint(color.rgba()));
}

// fromRgba keeps the alpha, which a QColor built directly from the number would lose. A missing
// value reads as 0, which is fully transparent.
QColor variantToColor(const QVariant& value)
{
    return QColor::fromRgba(value.toUInt());
}

namespace {

const QString kLayer = QStringLiteral("layer");
const QString kLayerCopy = QStringLiteral("layer_copy");
const QString kDefine = QStringLiteral("define");

// Both ends belong to the range.
bool inRange(int number, int low, int high)
{
    return number >= low && number <= high;
}

} // namespace

KNTilePackageCompositionLayer::KNTilePackageCompositionLayer(KNTilePackageComposition* owner)
    : composition(owner)
{
    reset();
}

// Every parse starts here. The blank type matters most: a layer whose lines never set another one
// is not drawn. What is not named here stays until a line sets it again.
void KNTilePackageCompositionLayer::reset()
{
    penType = 0;
    type = layer_type_blank;
    shadow = 0;
    opacity = 100;
    errorCode = 0;
    properties.insert(QStringLiteral("pen"), colorToVariant(Qt::white));
    drawing = nullptr;
    bitmap = nullptr;
}

// Separates defines from the lines to be interpreted, because they are evaluated before the parse.
// "layer 2 define w 10 20" stores the values 10 and 20 under w; a define without a value is
// dropped. The keyword is compared as written, before anything is resolved.
void KNTilePackageCompositionLayer::addLine(const QStringList& line)
{
    const QStringList items = line.mid(1);
    if (items.value(1).toLower() == kDefine) {
        if (items.size() > 3)
            defines.insert(items.at(2), line.mid(4));
        return;
    }
    lines.append(line);
}

// The values go into the package, not into the layer, so layers drawn later see them too. The
// whole list is stored as one value, even when it has a single item.
void KNTilePackageCompositionLayer::evaluateDefines()
{
    KNTilePackage* package = composition->package();
    if (!package)
        return;
    const KNValueResolver resolver(package);
    for (auto it = defines.cbegin(); it != defines.cend(); ++it) {
        QStringList values;
        for (const QString& item : it.value())
            values << resolver.resolveString(item, QVariant());
        package->setDefine(it.key(), QVariant(values));
    }
}

// The order decides who wins: lines applied later overwrite what earlier ones set, so a layer can
// copy another and change just a few values. On a failure, what was applied up to then remains.
bool KNTilePackageCompositionLayer::parse()
{
    reset();
    if (!parseHeader())
        return false;

    if (type == layer_type_layer_copy) {
        // Only the copied layer's own lines: not its defines, condition or copies.
        const int copied = properties.value(kLayerCopy).toString().toInt();
        // Asking for the layer with create set means that the pointer is never null; a number
        // nobody described gives an empty layer and adds no lines.
        const QList<QStringList> copiedLines = composition->layer(copied, true)->lines;
        for (const QStringList& line : copiedLines) {
            if (!applyLine(line))
                return false;
        }
    }
    // Iterates over a copy, since resolving an item can draw other compositions while the loop
    // runs.
    const QList<QStringList> ownLines = lines;
    for (const QStringList& line : ownLines) {
        if (!applyLine(line))
            return false;
    }
    return true;
}

// A first pass over the lines that only checks their numbers and looks for layer_copy, since the
// copied lines have to be applied before any of the layer's own, wherever the layer_copy line
// stands. With several such lines the last one counts.
bool KNTilePackageCompositionLayer::parseHeader()
{
    const QList<QStringList> ownLines = lines;
    for (const QStringList& line : ownLines) {
        QStringList items = resolveItems(line);
        if (items.value(0).toLower() != kLayer)
            continue;
        items.removeFirst();
        // A line whose keyword resolved to nothing is left to the keyword pass.
        if (items.size() < 2)
            continue;
        const int lineNumber = items.at(0).toInt();
        if (lineNumber < 1) {
            invalidNumber(lineNumber);
            return composition->recordFailure(line, this);
        }
        if (items.at(1).toLower() != kLayerCopy)
            continue;
        type = layer_type_layer_copy;
        // Three items are the layer's number, the keyword and the number to copy, as in "layer 5
        // layer_copy 2".
        if (items.size() != 3) {
            fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
            return composition->recordFailure(line, this);
        }
        properties.insert(kLayerCopy, items.at(2));
        composition->layer(items.at(2).toInt(), true);
    }
    return true;
}

// Records the line as the package wrote it, though it was parsed in resolved form.
bool KNTilePackageCompositionLayer::applyLine(const QStringList& line)
{
    if (parseLine(line))
        return true;
    return composition->recordFailure(line, this);
}

// Applies one line to the layer. Lines that do not start with "layer" once resolved are accepted
// and ignored, while an unknown or missing keyword is an error.
bool KNTilePackageCompositionLayer::parseLine(const QStringList& line)
{
    QStringList items = resolveItems(line);
    // Must be 0 before the keyword runs: recordFailure takes a code left here for the cause of the
    // failure.
    errorCode = 0;
    if (items.value(0).toLower() != kLayer)
        return true;
    items.removeFirst();

    // Two empty items at the end let the keyword methods read the positions 2 and 3 without
    // checking the size, as a line with a keyword has at least two items. Counts must be checked
    // on items, because padded is always two longer.
    const QStringList padded = items + QStringList{QString(), QString()};
    const int lineNumber = padded.at(0).toInt();
    if (lineNumber < 1)
        return invalidNumber(lineNumber);

    const QString keyword = padded.at(1).toLower();
    // Already handled by parseHeader. In the lines of a copied layer it is passed over, so copies
    // do not chain.
    if (keyword == kLayerCopy)
        return true;
    const Keyword apply = keywords().value(keyword, nullptr);
    if (!apply)
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    return (this->*apply)(keyword, items, padded);
}

// Gives an invalid variant for a property that no line has set.
QVariant KNTilePackageCompositionLayer::property(const QString& key) const
{
    return properties.value(key);
}

// Holds until the next parse, which starts by setting the bitmap back to null.
void KNTilePackageCompositionLayer::setBitmap(KNTilePackageBitmap* record)
{
    bitmap = record;
}

// The table is built once and shared by all layers. Its keys must be lower case, because parseLine
// lowers the keyword before the lookup. Where several keywords share a method, that method tells
// them apart by its keyword argument.
const QHash<QString, KNTilePackageCompositionLayer::Keyword>& KNTilePackageCompositionLayer::keywords()
{
    using L = KNTilePackageCompositionLayer;
    static const QHash<QString, Keyword> table = {
        {QStringLiteral("alternative_brush"), &L::colorKeyword},
        {QStringLiteral("alternative_pen"), &L::colorKeyword},
        {QStringLiteral("brush"), &L::colorKeyword},
        {QStringLiteral("pen"), &L::colorKeyword},
        {QStringLiteral("auto_border"), &L::autoBorderKeyword},
        {QStringLiteral("basic_text"), &L::typeOnlyKeyword},
        {QStringLiteral("complex_text"), &L::typeOnlyKeyword},
        {QStringLiteral("document_text"), &L::typeOnlyKeyword},
        {QStringLiteral("outlined_text"), &L::typeOnlyKeyword},
        {QStringLiteral("bitmap"), &L::bitmapKeyword},
        {QStringLiteral("blank"), &L::blankKeyword},
        {QStringLiteral("cell_bitmap"), &L::cellBitmapKeyword},
        {QStringLiteral("clipping_rect"), &L::rectangleKeyword},
        {QStringLiteral("dest_rect"), &L::rectangleKeyword},
        {QStringLiteral("rect"), &L::rectangleKeyword},
        {QStringLiteral("color_shift"), &L::colorShiftKeyword},
        {QStringLiteral("columns"), &L::textPropertyKeyword},
        {QStringLiteral("font"), &L::textPropertyKeyword},
        {QStringLiteral("complex_bitmap"), &L::complexBitmapKeyword},
        {QStringLiteral("convert_to"), &L::convertToKeyword},
        {QStringLiteral("cutted_corner"), &L::cuttedCornerKeyword},
        {QStringLiteral("drawing"), &L::drawingKeyword},
        {QStringLiteral("fill"), &L::fillKeyword},
        {QStringLiteral("fill_type"), &L::fillTypeKeyword},
        {QStringLiteral("grid_bitmap_ref"), &L::gridBitmapRefKeyword},
        {QStringLiteral("grid_bitmap_rot"), &L::gridBitmapRotKeyword},
        {QStringLiteral("mask"), &L::maskKeyword},
        {QStringLiteral("mirror"), &L::flagPairKeyword},
        {QStringLiteral("auto_center"), &L::flagPairKeyword},
        {QStringLiteral("text_center"), &L::flagPairKeyword},
        {QStringLiteral("opacity"), &L::opacityKeyword},
        {QStringLiteral("pen_type"), &L::penTypeKeyword},
        {QStringLiteral("pen_width"), &L::penWidthKeyword},
        {QStringLiteral("position"), &L::positionKeyword},
        {QStringLiteral("rotate"), &L::rotateKeyword},
        {QStringLiteral("scale_to"), &L::scaleToKeyword},
        {QStringLiteral("source"), &L::sourceKeyword},
        {QStringLiteral("text"), &L::textKeyword},
        {QStringLiteral("translate"), &L::translateKeyword},
    };
    return table;
}

QStringList KNTilePackageCompositionLayer::resolveItems(const QStringList& line) const
{
    const KNValueResolver resolver(composition->package());
    QStringList items;
    for (const QString& item : line)
        items << resolver.resolveValue(item, QVariant());
    return items;
}

// Leaves the error on the layer. Returning false lets a keyword method report and leave in one
// statement.
bool KNTilePackageCompositionLayer::fail(int code)
{
    errorCode = code;
    return false;
}

// Leaves the error on the composition and the layer's own code at 0, which is how recordFailure
// knows where to look.
bool KNTilePackageCompositionLayer::failComposition(int code, const QString& text)
{
    return composition->setError(code, text);
}

bool KNTilePackageCompositionLayer::invalidNumber(int lineNumber)
{
    errorText = tr("layer, invalid layer value. Must > 0, value is : ") + QString::number(lineNumber);
    return fail(KNLogger::RC_PLAIN_ERROR);
}

// Gives null without a package too, so callers have a single case to check.
KNTilePackageBitmap* KNTilePackageCompositionLayer::findBitmap(const QString& reference) const
{
    KNTilePackage* package = composition->package();
    return package ? package->resolveBitmap(reference, true, nullptr) : nullptr;
}

// Stores the colour under the keyword itself. The items are number, keyword, red, green, blue and
// an optional alpha: "layer 1 brush 10 20 30" has five and is stored as 0xFF0A141E, fully opaque.
bool KNTilePackageCompositionLayer::colorKeyword(const QString& keyword, const QStringList& items,
                                                 const QStringList& padded)
{
    if (items.size() != 5 && items.size() != 6)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const int alpha = items.size() == 6 ? padded.at(5).toInt() : 255;
    properties.insert(keyword, colorToVariant(QColor(padded.at(2).toInt(), padded.at(3).toInt(),
                                                     padded.at(4).toInt(), alpha)));
    return true;
}

bool KNTilePackageCompositionLayer::autoBorderKeyword(const QString&, const QStringList& items,
                                                      const QStringList& padded)
{
    // Set before the checks, so the type stands even when the line fails.
    type = layer_type_auto_border;
    if (items.size() != 4)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    if (padded.at(2).toLower() != QLatin1String("square"))
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    const int width = padded.at(3).toInt();
    if (!inRange(width, 1, 255))
        return fail(KNLogger::RC_OUT_OF_RANGE);
    value = width;
    return true;
}

bool KNTilePackageCompositionLayer::typeOnlyKeyword(const QString& keyword, const QStringList& items,
                                                    const QStringList&)
{
    // Each keyword that the main table sends here needs an entry in this one too; a missing entry
    // would give the type 0 without an error.
    static const QHash<QString, int> types = {
        {QStringLiteral("basic_text"), layer_type_basic_text},
        {QStringLiteral("complex_text"), layer_type_complex_text},
        {QStringLiteral("document_text"), layer_type_document_text},
        {QStringLiteral("outlined_text"), layer_type_outlined_text},
    };
    if (items.size() != 2)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    type = types.value(keyword);
    return true;
}

// The optional third value chooses between three types. Any "h" or "v" in it means mirroring and
// is kept as text, a number other than 0 means an angle, and everything else, an empty value
// included, gives the plain bitmap. So "hv" mirrors, "90" rotates and "0" changes nothing. The
// layer stays as it was when the bitmap is not found.
bool KNTilePackageCompositionLayer::bitmapKeyword(const QString&, const QStringList&, const QStringList& padded)
{
    KNTilePackageBitmap* found = findBitmap(padded.at(2));
    if (!found)
        return fail(KNLogger::RC_RESSOURCE_NULL);
    bitmap = found;
    const QString flags = padded.at(3).toLower();
    if (flags.contains(QLatin1Char('h')) || flags.contains(QLatin1Char('v'))) {
        value = flags;
        type = layer_type_bitmap_mirror;
    } else if (const int angle = flags.toInt()) {
        value = angle;
        type = layer_type_bitmap_rotate;
    } else {
        type = layer_type_bitmap;
    }
    return true;
}

bool KNTilePackageCompositionLayer::blankKeyword(const QString&, const QStringList&, const QStringList&)
{
    type = layer_type_blank;
    return true;
}

bool KNTilePackageCompositionLayer::cellBitmapKeyword(const QString&, const QStringList& items,
                                                      const QStringList& padded)
{
    // The type comes before the checks here, so a failed line can leave this type with a null
    // bitmap, which the drawing has to expect.
    type = layer_type_cell_bitmap;
    if (items.size() != 5 && items.size() != 6)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    KNTilePackageBitmap* found = findBitmap(padded.at(2));
    if (!found)
        return fail(KNLogger::RC_RESSOURCE_NULL);
    bitmap = found;
    // The two numbers after the reference travel as one point. The last value is optional and
    // reads as 0 from the padding when it is left out.
    value = QPoint(padded.at(3).toInt(), padded.at(4).toInt());
    value2 = padded.at(5).toInt();
    return true;
}

// Serves three keywords: "layer 1 rect 5 10 50 20" sets a rectangle at (5, 10), 50 wide and 20
// high. The final else stands for clipping_rect, so another keyword sent here would need a branch
// of its own.
bool KNTilePackageCompositionLayer::rectangleKeyword(const QString& keyword, const QStringList& items,
                                                     const QStringList& padded)
{
    if (items.size() != 6)
        return failComposition(KNLogger::RC_PLAIN_ERROR,
                               keyword + tr(", four values expected: x, y, width, height."));
    const QRect area(padded.at(2).toInt(), padded.at(3).toInt(), padded.at(4).toInt(), padded.at(5).toInt());
    if (keyword == QLatin1String("rect"))
        rect = area;
    else if (keyword == QLatin1String("dest_rect"))
        destRect = area;
    else
        clippingRect = area;
    return true;
}

bool KNTilePackageCompositionLayer::colorShiftKeyword(const QString&, const QStringList& items,
                                                      const QStringList& padded)
{
    // The mode is compared as written, in lower case only, unlike most other words of a layer
    // line.
    const QString mode = padded.at(2);
    const bool distance = mode == QLatin1String("distance");
    // The counts include the layer number and the keyword: "distance" takes one value, the other
    // modes three. The count is checked before the mode, so an unknown mode with the wrong count
    // is reported as a wrong count.
    if (items.size() < 3 || items.size() != (distance ? 4 : 6))
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    if (distance) {
        properties.insert(QStringLiteral("shift_distance"), padded.at(3));
        return true;
    }

    const bool reference = mode == QLatin1String("reference");
    if (!reference && mode != QLatin1String("values"))
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    // A reference is a colour, so its parts start at 0; the "values" mode accepts parts down to
    // -255. For example, "values -20 0 20" passes and "reference -20 0 20" is out of range.
    const int low = reference ? 0 : -255;
    for (int i = 3; i <= 5; ++i) {
        if (!inRange(padded.at(i).toInt(), low, 255))
            return fail(KNLogger::RC_OUT_OF_RANGE);
    }
    if (reference)
        properties.insert(QStringLiteral("shift_reference"),
                          colorToVariant(QColor(padded.at(3).toInt(), padded.at(4).toInt(), padded.at(5).toInt(), 255)));
    else
        properties.insert(QStringLiteral("shift_values"), QStringList{padded.at(3), padded.at(4), padded.at(5)});
    return true;
}

// Keeps the value as text under the keyword, without checking what it holds.
bool KNTilePackageCompositionLayer::textPropertyKeyword(const QString& keyword, const QStringList& items,
                                                        const QStringList& padded)
{
    if (items.size() != 3)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    properties.insert(keyword, padded.at(2));
    return true;
}

bool KNTilePackageCompositionLayer::complexBitmapKeyword(const QString&, const QStringList&,
                                                         const QStringList& padded)
{
    type = layer_type_complex_bitmap;
    const QString reference = padded.at(2);
    // An empty reference or "null" is valid here and means no bitmap, while a name that cannot be
    // found is an error.
    if (reference.isEmpty() || reference.toLower() == QLatin1String("null")) {
        bitmap = nullptr;
        return true;
    }
    KNTilePackageBitmap* found = findBitmap(reference);
    if (!found)
        return fail(KNLogger::RC_RESSOURCE_NULL);
    bitmap = found;
    return true;
}

// Both modes need four items, so "none" must be followed by a value as well, though that value is
// not read. Switching the shadow off leaves the stored radius in place.
bool KNTilePackageCompositionLayer::convertToKeyword(const QString&, const QStringList& items,
                                                     const QStringList& padded)
{
    if (items.size() != 4)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString mode = padded.at(2).toLower();
    if (mode == QLatin1String("shadow")) {
        shadow = 1;
        properties.insert(QStringLiteral("shadow_radius"), padded.at(3));
        return true;
    }
    if (mode == QLatin1String("none")) {
        shadow = 0;
        return true;
    }
    return fail(KNLogger::RC_INVALID_ARGUMENT);
}

bool KNTilePackageCompositionLayer::cuttedCornerKeyword(const QString&, const QStringList& items,
                                                        const QStringList& padded)
{
    if (items.size() != 5)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString corner = padded.at(2).toLower();
    if (corner == QLatin1String("top_right")) {
        properties.insert(QStringLiteral("top_right_shadow_radius_x"), padded.at(3));
        properties.insert(QStringLiteral("top_right_shadow_radius_y"), padded.at(4));
        return true;
    }
    // These corners are accepted with a log entry instead of an error, because an error would end
    // the parse and lose the lines after this one.
    if (corner == QLatin1String("top_left") || corner == QLatin1String("bottom_right")
        || corner == QLatin1String("bottom_left")) {
        KNRessourceManager::instance()->logger()->report(KNLogger::RC_DEFINE_TAG_ONLY,
                                                         corner + QStringLiteral(" is not yet implemented. Ignored"),
                                                         nullptr);
        return true;
    }
    return fail(KNLogger::RC_INVALID_ARGUMENT);
}

bool KNTilePackageCompositionLayer::drawingKeyword(const QString&, const QStringList& items,
                                                   const QStringList& padded)
{
    type = layer_type_drawing;
    if (items.size() != 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    KNTilePackage* package = composition->package();
    // The layer only refers to the drawing, and looks it up again at each parse.
    KNTilePackageDrawing* found = package ? package->drawing(padded.at(2)) : nullptr;
    if (!found)
        return fail(KNLogger::RC_RESSOURCE_NULL);
    drawing = found;
    return true;
}

// The type changes only once the shape is known, so a wrong shape leaves the earlier type in
// force. Items after the shape are ignored.
bool KNTilePackageCompositionLayer::fillKeyword(const QString&, const QStringList& items, const QStringList& padded)
{
    if (items.size() < 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString shape = padded.at(2).toLower();
    if (shape == QLatin1String("rect") || shape == QLatin1String("rectangle"))
        type = layer_type_fill_rectangle;
    else if (shape == QLatin1String("hexagon"))
        type = layer_type_fill_hexagon;
    else if (shape == QLatin1String("ellipse"))
        type = layer_type_fill_ellipse;
    else
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    return true;
}

bool KNTilePackageCompositionLayer::fillTypeKeyword(const QString&, const QStringList& items,
                                                    const QStringList& padded)
{
    if (items.size() < 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString fill = padded.at(2).toLower();
    // The spelling "gradiant" is the one that packages have to use; it is stored in lower case and
    // must be compared in that form.
    if (fill != QLatin1String("plain") && fill != QLatin1String("vertical_gradiant")
        && fill != QLatin1String("horizontal_gradiant"))
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    properties.insert(QStringLiteral("fill_type"), fill);
    return true;
}

bool KNTilePackageCompositionLayer::gridBitmapRefKeyword(const QString&, const QStringList& items,
                                                         const QStringList&)
{
    type = layer_type_grid_bitmap;
    // Four items mean at least two bitmaps after the number and the keyword.
    if (items.size() < 4)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    QVariantList records;
    for (const QString& reference : items.mid(2)) {
        KNTilePackageBitmap* found = findBitmap(reference);
        if (!found)
            return fail(KNLogger::RC_RESSOURCE_NULL);
        // The pointers are wrapped as void*, so a reader must take them out as void* and cast them
        // back. The list does not own the bitmaps.
        records << QVariant::fromValue(static_cast<void*>(found));
    }
    // Assigned after the loop, so one missing bitmap leaves the earlier value untouched.
    value = records;
    return true;
}

bool KNTilePackageCompositionLayer::gridBitmapRotKeyword(const QString&, const QStringList& items,
                                                         const QStringList&)
{
    type = layer_type_grid_bitmap;
    if (items.size() < 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    QVariantList angles;
    for (const QString& angle : items.mid(2)) {
        // Both 0 and 360 are allowed. The angles stay text, so whoever reads them has to convert
        // them.
        if (!inRange(angle.toInt(), 0, 360))
            return fail(KNLogger::RC_OUT_OF_RANGE);
        angles << angle;
    }
    // The angles use value2 because the bitmaps of grid_bitmap_ref are in value; the two lines can
    // thus come in either order.
    value2 = angles;
    return true;
}

// "@self" needs no bitmap and is recognised before the lookup. Any other mask must have a picture
// that is not null, a stricter test than the other bitmap keywords make, and its message names the
// reference.
bool KNTilePackageCompositionLayer::maskKeyword(const QString&, const QStringList&, const QStringList& padded)
{
    const QString reference = padded.at(2);
    if (reference.toLower() == QLatin1String("@self")) {
        type = layer_type_mask_self;
        return true;
    }
    type = layer_type_mask;
    KNTilePackageBitmap* found = findBitmap(reference);
    if (!found || !found->pixmap() || found->pixmap()->isNull()) {
        errorText = tr("Can't load mask : \"%1\".").arg(reference);
        return fail(KNLogger::RC_PLAIN_ERROR);
    }
    bitmap = found;
    return true;
}

// Turns one line into two properties, the horizontal one first: "layer 1 mirror true false" sets
// mirror_horizontal to true and mirror_vertical to false.
bool KNTilePackageCompositionLayer::flagPairKeyword(const QString& keyword, const QStringList& items,
                                                    const QStringList& padded)
{
    if (items.size() != 4)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString suffixes[] = {QStringLiteral("_horizontal"), QStringLiteral("_vertical")};
    for (int i = 0; i < 2; ++i) {
        const QString flag = padded.at(2 + i).toLower();
        if (flag != QLatin1String("true") && flag != QLatin1String("false"))
            return failComposition(KNLogger::RC_INVALID_ARGUMENT);
        // Stored one at a time, so when the second flag is wrong the first has already been taken
        // over.
        properties.insert(keyword + suffixes[i], flag == QLatin1String("true"));
    }
    return true;
}

bool KNTilePackageCompositionLayer::opacityKeyword(const QString&, const QStringList& items,
                                                   const QStringList& padded)
{
    if (items.size() != 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    // A percentage, where 0 and 100 are both allowed and 100 is the value that reset gives.
    const int percent = padded.at(2).toInt();
    if (!inRange(percent, 0, 100))
        return fail(KNLogger::RC_OUT_OF_RANGE);
    opacity = percent;
    return true;
}

// A missing value reads as an empty text from the padding and ends as an invalid argument. The
// words are compared as written, in lower case only.
bool KNTilePackageCompositionLayer::penTypeKeyword(const QString&, const QStringList&, const QStringList& padded)
{
    const QString kind = padded.at(2);
    if (kind == QLatin1String("plain"))
        penType = 0;
    else if (kind == QLatin1String("vertical_gradiant"))
        penType = 1;
    else
        return fail(KNLogger::RC_INVALID_ARGUMENT);
    return true;
}

bool KNTilePackageCompositionLayer::penWidthKeyword(const QString&, const QStringList& items,
                                                    const QStringList& padded)
{
    if (items.size() != 3)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    // The lower limit of 1 also catches a value that is not a number, which reads as 0.
    if (!inRange(padded.at(2).toInt(), 1, 99))
        return fail(KNLogger::RC_OUT_OF_RANGE);
    properties.insert(QStringLiteral("pen_width"), padded.at(2));
    return true;
}

bool KNTilePackageCompositionLayer::positionKeyword(const QString&, const QStringList& items,
                                                    const QStringList& padded)
{
    if (items.size() != 4)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const KNValueResolver resolver(composition->package());
    // The coordinates go to the resolver as a pair and are stored as the single point it gives
    // back.
    properties.insert(QStringLiteral("position"), resolver.resolvePoint(padded.at(2), padded.at(3), QVariant()));
    return true;
}

// The angle goes into value as a whole number, with no limit on its range.
bool KNTilePackageCompositionLayer::rotateKeyword(const QString&, const QStringList& items, const QStringList& padded)
{
    type = layer_type_rotate;
    if (items.size() != 3)
        return fail(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    value = padded.at(2).toInt();
    return true;
}

// Takes the side to scale by, the length wanted and, optionally, a maximum: "layer 1 scale_to
// width 120 200" stores width, 120 and 200 under three properties. The lengths are kept as text.
bool KNTilePackageCompositionLayer::scaleToKeyword(const QString&, const QStringList& items,
                                                   const QStringList& padded)
{
    if (items.size() != 4 && items.size() != 5)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    const QString dimension = padded.at(2).toLower();
    if (dimension != QLatin1String("width") && dimension != QLatin1String("height"))
        return failComposition(KNLogger::RC_INVALID_ARGUMENT);
    properties.insert(QStringLiteral("scale_to"), dimension);
    // The smallest length accepted is 3, which also refuses text that is not a number. The side
    // has been stored by then and stays.
    if (padded.at(3).toInt() < 3)
        return failComposition(KNLogger::RC_OUT_OF_RANGE);
    properties.insert(QStringLiteral("scale_to_value"), padded.at(3));
    if (items.size() == 5)
        properties.insert(QStringLiteral("scale_to_max"), padded.at(4));
    return true;
}

bool KNTilePackageCompositionLayer::sourceKeyword(const QString&, const QStringList& items, const QStringList& padded)
{
    if (items.size() != 3)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    // The item was resolved once with the rest of the line; here its result is resolved again, as
    // a string.
    properties.insert(QStringLiteral("source"),
                      KNValueResolver(composition->package()).resolveString(padded.at(2), QVariant()));
    return true;
}

bool KNTilePackageCompositionLayer::textKeyword(const QString&, const QStringList& items, const QStringList&)
{
    if (items.size() < 3)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    // The pieces are joined with nothing between them: the two items "Hello" and "World" give
    // "HelloWorld". A space has to be part of an item to appear.
    properties.insert(QStringLiteral("text"), items.mid(2).join(QString()));
    return true;
}

bool KNTilePackageCompositionLayer::translateKeyword(const QString&, const QStringList& items,
                                                     const QStringList& padded)
{
    if (items.size() != 4)
        return failComposition(KNLogger::RC_PARAMETERS_COUNT_MISMATCH);
    // Takes plain whole numbers, negative ones included, and does not go through resolvePoint as a
    // position does.
    properties.insert(QStringLiteral("translate"), QPoint(padded.at(2).toInt(), padded.at(3).toInt()));
    return true;
}
