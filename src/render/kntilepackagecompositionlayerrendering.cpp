/*
 * Draws one parsed layer with a painter that the layers of a composition share. The fields and the
 * properties map have to be filled by a parse first; render then sets clipping and opacity,
 * settles the target rectangle and hands over by type. Bitmaps, fills, drawings and texts paint
 * directly, while masks, auto borders and whole-picture rotations go through changeTarget, which
 * stops the painter, alters the pixmap and starts the painter again. Complex bitmaps and texts
 * write a rectangle back into properties as "final_rect". Pictures that are scaled, turned or
 * given a shadow have their computed size checked before they are made.
 */
#include "kntilepackagecompositionlayer.h"

#include "knautoborderfilter.h"
#include "kncolorshiftfilter.h"
#include "kncountingpainter.h"
#include "kndocumenttext.h"
#include "knfontandcolor.h"
#include "knhexagon.h"
#include "knlogger.h"
#include "knressourcemanager.h"
#include "knsloppedtext.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagedrawing.h"
#include "kntilepackageressourceprovider.h"
#include "knutils.h"

#include <QBitmap>
#include <QImage>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QTextOption>
#include <QTransform>

#include <cmath>
#include <memory>

namespace {

// The threshold is info, so the debug output of this category stays silent until logging rules
// switch it on.
Q_LOGGING_CATEGORY(lcTextLayers, "velmora.render.textlayers", QtInfoMsg)

const QRect kUnset(0, 0, 0, 0);
const int kTopRightCorner = 2;

// Sizes worked out from package numbers pass the picture caps before anything of that
// size is allocated; the bound only keeps the logged numbers inside an int.
bool allowedSize(double width, double height, const QString& what)
{
    // Converting a double outside the int range is undefined in C++, so the value is clamped
    // first: a width of 1e12 reaches the check as 2000000000, which still fits an int.
    const double limit = 2e9;
    return KNUtils::checkPictureSize(QSize(int(qBound(-limit, width, limit)), int(qBound(-limit, height, limit))),
                                     what);
}

// Works out the bounding box of the turned picture without making it, so that the size can be
// checked before memory is spent. A 100x50 picture turned by 90 degrees gives 50x100; slanted
// angles give a box larger than the picture.
QSize turnedSize(const QTransform& turn, const QPixmap& picture)
{
    return turn.mapRect(picture.rect()).size();
}

} // namespace

// The result tells whether the layer could be handled, not whether pixels changed. Kinds drawn by
// void methods report true even when they return early, for instance a complex bitmap whose crop
// lies outside its picture.
bool KNTilePackageCompositionLayer::render(KNCountingPainter* painter, QPixmap* target)
{
    if (!painter->isActive())
        return false;
    if (clippingRect == kUnset) {
        // Clipping has to be switched off explicitly: the painter keeps its state between layers,
        // so the clip of a preceding layer would otherwise cut this one too.
        painter->setClipping(false);
    } else {
        painter->setClipping(true);
        painter->setClipRect(clippingRect);
    }
    // Opacity is held in percent and the painter takes 0 to 1, so 50 becomes 0.5. The cast
    // matters: an integer division would turn every value from 0 to 99 into 0.
    painter->setOpacity(float(opacity) / 100.0f);
    // An unset destination means the whole composition for the kinds that receive this area.
    // Complex bitmaps and basic text read destRect themselves, because there an unset one means
    // something else.
    const QRect area = orComposition(destRect);

    switch (type) {
    case layer_type_bitmap:
    case layer_type_bitmap_rotate:
    case layer_type_bitmap_mirror:
        return renderBitmap(painter, target, area);
    case layer_type_mask:
    case layer_type_mask_self:
        return renderMask(painter, target);
    case layer_type_auto_border:
        return renderAutoBorder(painter, target);
    case layer_type_fill_rectangle:
        renderFillRectangle(painter, area);
        return true;
    case layer_type_fill_hexagon:
        renderHexagon(painter, area);
        return true;
    case layer_type_drawing:
        if (!drawing)
            return false;
        drawing->paint(painter, area);
        return true;
    case layer_type_rotate:
        return renderRotate(painter, target);
    case layer_type_fill_ellipse:
        painter->setPen(QPen(QBrush(colorProperty(QStringLiteral("pen"))), 1, Qt::SolidLine));
        painter->setBrush(QBrush(colorProperty(QStringLiteral("brush")), Qt::SolidPattern));
        painter->drawEllipse(area);
        return true;
    case layer_type_complex_bitmap:
        renderComplexBitmap(painter);
        return true;
    case layer_type_basic_text:
        renderBasicText(painter);
        return true;
    case layer_type_outlined_text:
        renderOutlinedText(painter);
        return true;
    case layer_type_document_text:
        renderDocumentText(painter);
        return true;
    case layer_type_complex_text:
        renderComplexText(painter);
        return true;
    // Blank and layer-copy types, like a type number not listed above, also end here and count as
    // handled.
    default:
        // Grid and cell bitmaps draw nothing here.
        return true;
    }
}

QPen KNTilePackageCompositionLayer::makePen(const QRect& area) const
{
    QPen pen(QBrush(colorProperty(QStringLiteral("pen"))), 1, Qt::SolidLine);
    const QRect span = orComposition(area);
    // Pen type 1 selects the gradient; other values fall through to the solid pen below.
    if (penType == 1) {
        // The end points are the area's inclusive corners: for an area 50 high starting at y 0 the
        // gradient runs from y 0 to y 49. They are in the painter's logical coordinates, so the
        // gradient moves along when the painter is translated.
        QLinearGradient gradient(span.topLeft(), span.bottomLeft());
        gradient.setColorAt(0, colorProperty(QStringLiteral("pen")));
        gradient.setColorAt(1, colorProperty(QStringLiteral("alternative_pen")));
        return QPen(QBrush(gradient), penWidth(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    pen.setWidth(penWidth());
    return pen;
}

// A set flag replaces the coordinate of its axis, and an unset one leaves it as given. Both halves
// are integer divisions: a 101x50 picture in a 300x200 composition lands at x 150 - 50 = 100 and y
// 100 - 25 = 75. Something larger than the composition gets a negative coordinate and overhangs on
// both sides.
QPoint KNTilePackageCompositionLayer::applyCentering(const QPoint& position, const QSize& size,
                                                     const QString& prefix) const
{
    QPoint centred = position;
    const QSize whole = compositionSize();
    if (flagProperty(prefix + QStringLiteral("_horizontal")))
        centred.setX(whole.width() / 2 - size.width() / 2);
    if (flagProperty(prefix + QStringLiteral("_vertical")))
        centred.setY(whole.height() / 2 - size.height() / 2);
    return centred;
}

// The order of the steps matters. The crop is given in pixels of the source picture and so comes
// before scaling; centring needs the size after scaling; the shadow grows around the place already
// found; the colour shift comes last and therefore covers the shadow as well. On an early return
// "final_rect" is not written.
void KNTilePackageCompositionLayer::renderComplexBitmap(KNCountingPainter* painter)
{
    QPixmap picture = complexBitmapSource();
    if (picture.isNull())
        return;
    if (rect != kUnset) {
        // Only the part inside the picture: a crop outside it (or an empty one) leaves
        // nothing to draw, where copying it would give the whole picture back.
        const QRect inside = rect & picture.rect();
        if (inside.isEmpty())
            return;
        picture = picture.copy(inside);
    }

    QPoint position(0, 0);
    if (!scaleComplexBitmap(&picture, &position))
        return;

    const QString mirrorHorizontal = QStringLiteral("mirror_horizontal");
    const QString mirrorVertical = QStringLiteral("mirror_vertical");
    // The detour through QImage is needed because QPixmap has no mirroring of its own.
    if (properties.contains(mirrorHorizontal) || properties.contains(mirrorVertical))
        picture = QPixmap::fromImage(picture.toImage().mirrored(flagProperty(mirrorHorizontal),
                                                                flagProperty(mirrorVertical)));
    // An explicit "position" replaces the corner taken from the destination rectangle, while the
    // size scaled to that rectangle stays.
    if (properties.contains(QStringLiteral("position")))
        position = properties.value(QStringLiteral("position")).toPoint();
    position = applyCentering(position, picture.size(), QStringLiteral("auto_center"));
    // The offset is added after centring, since centring overwrites the coordinate and would
    // swallow an offset added earlier.
    if (properties.contains(QStringLiteral("translate")))
        position += properties.value(QStringLiteral("translate")).toPoint();
    if (opacity != 100)
        painter->setOpacity(float(opacity) / 100.0f);

    if (shadow == 1) {
        // A negative radius would cut the shadow picture smaller than the shape it holds.
        const int radius = qMax(0, properties.value(QStringLiteral("shadow_radius")).toString().toInt());
        // Room for four radii is counted in both directions: a 100x60 picture with radius 5 is
        // checked as 120x80. If that is refused, the layer is not drawn at all, not even without
        // its shadow.
        if (!allowedSize(picture.width() + 4.0 * radius, picture.height() + 4.0 * radius,
                         tr("The shadow of a complex bitmap")))
            return;
        // The shadow picture can differ in size from the shape, so the centre is held instead of
        // the corner. A 100x60 picture at (10, 10) has its centre at (60, 40); a shadow picture of
        // 120x80 would then be placed at (0, 0).
        const QPoint centre = position + QPoint(picture.width() / 2, picture.height() / 2);
        // The pointer owns the pixmap that shadowPixmap returns and frees it at the end of this
        // block; the assignment below takes a copy that outlives it.
        const std::unique_ptr<QPixmap> shadowPicture(KNUtils::shadowPixmap(picture, radius));
        picture = *shadowPicture;
        position = centre - QPoint(picture.width() / 2, picture.height() / 2);
    }

    if (properties.contains(QStringLiteral("shift_reference"))) {
        KNColorShiftFilter filter;
        filter.setDistance(properties.value(QStringLiteral("shift_distance")).toString().toInt());
        filter.setReference(colorProperty(QStringLiteral("shift_reference")));
        // Missing values shift by 0.
        const QStringList shifts = properties.value(QStringLiteral("shift_values")).toStringList()
                                   + QStringList{QString(), QString(), QString()};
        // Entries that are not numbers convert to 0 as well, so a list holding just "10" shifts by
        // 10, 0 and 0.
        filter.setShift(shifts.at(0).toInt(), shifts.at(1).toInt(), shifts.at(2).toInt());
        filter.apply(picture);
    }

    painter->drawPixmap(position, picture);
    // The stored rectangle has the size of the picture as drawn, including a shadow, not the size
    // of the shape alone.
    properties.insert(QStringLiteral("final_rect"), QRect(position, picture.size()));
}

// Returns a null pixmap when there is no picture, which the caller takes as nothing to draw.
// Returning by value is cheap because QPixmap shares its pixels, and the caller can crop and scale
// its copy without touching the bitmap it came from.
QPixmap KNTilePackageCompositionLayer::complexBitmapSource() const
{
    const KNTilePackageBitmap* source = bitmap;
    const QString sourceKey = QStringLiteral("source");
    // A source that resolves to nothing draws nothing: the layer's bitmap is no fallback.
    if (properties.contains(sourceKey)) {
        KNTilePackage* package = composition->package();
        source = package ? package->resolveBitmap(properties.value(sourceKey).toString(), true, nullptr) : nullptr;
    }
    return source && source->pixmap() ? *source->pixmap() : QPixmap();
}

// Scales either to the destination rectangle, ignoring proportions, or by "scale_to" to one side,
// keeping them. False means that the size was refused. The position is written in the first case
// alone, so the caller has to initialise it. The picture must not be null, as its sides are used
// as divisors.
bool KNTilePackageCompositionLayer::scaleComplexBitmap(QPixmap* picture, QPoint* position) const
{
    const QString what = tr("The scaled picture of a complex bitmap");
    if (!properties.contains(QStringLiteral("scale_to"))) {
        // Without a destination the picture keeps its own size at the origin, so the size
        // comparison below ends the method without scaling.
        const QRect area = destRect == kUnset ? QRect(QPoint(0, 0), picture->size()) : destRect;
        *position = area.topLeft();
        if (area.size() == picture->size())
            return true;
        if (!allowedSize(area.width(), area.height(), what))
            return false;
        *picture = picture->scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return true;
    }

    const QString scaleTo = properties.value(QStringLiteral("scale_to")).toString();
    const bool toWidth = scaleTo == QLatin1String("width");
    // A word other than "width" or "height" leaves the picture at its own size and is not treated
    // as a failure.
    if (!toWidth && scaleTo != QLatin1String("height"))
        return true;
    const QString value = properties.value(QStringLiteral("scale_to_value")).toString();
    int length = value.toInt();
    bool scaleWidth = toWidth;
    const QString maximumKey = QStringLiteral("scale_to_max");
    if (properties.contains(maximumKey)) {
        // The side across the asked one, projected in single precision and truncated; past
        // the maximum, that side is scaled to the maximum instead.
        const int maximum = properties.value(maximumKey).toString().toInt();
        // Example: a 200x100 picture asked for width 400 with a maximum of 150 has factor 2 and a
        // projected height of 200. That exceeds 150, so the height is scaled to 150 instead and
        // the width becomes 300.
        const float factor = value.toFloat() / float(toWidth ? picture->width() : picture->height());
        const float projected = float(toWidth ? picture->height() : picture->width()) * factor;
        // Truncation lets a fraction above the maximum pass: a projected 150.9 counts as 150 and
        // does not exceed 150.
        if (std::trunc(double(projected)) > double(maximum)) {
            length = maximum;
            scaleWidth = !toWidth;
        }
    }

    // The side that follows from the proportions, needed for the size check before scaling. A
    // 200x100 picture scaled to height 150 gives 200 * 150 / 100 = 300. Computing in double keeps
    // the product from overflowing an int.
    const double across = double(scaleWidth ? picture->height() : picture->width()) * length
                          / double(scaleWidth ? picture->width() : picture->height());
    if (!allowedSize(scaleWidth ? length : across, scaleWidth ? across : length, what))
        return false;
    *picture = scaleWidth ? picture->scaledToWidth(length, Qt::SmoothTransformation)
                          : picture->scaledToHeight(length, Qt::SmoothTransformation);
    return true;
}

QColor KNTilePackageCompositionLayer::colorProperty(const QString& key) const
{
    return variantToColor(properties.value(key));
}

// A missing key reads as false. By the rules of QVariant a string is false when it is empty, "0"
// or "false", and true otherwise.
bool KNTilePackageCompositionLayer::flagProperty(const QString& key) const
{
    return properties.value(key).toBool();
}

QSize KNTilePackageCompositionLayer::compositionSize() const
{
    return composition->size();
}

// A missing or unreadable width converts to 0 and is raised to 1. In Qt a pen of width 0 is
// cosmetic, staying one pixel wide whatever the painter's scale.
int KNTilePackageCompositionLayer::penWidth() const
{
    return qMax(1, properties.value(QStringLiteral("pen_width")).toString().toInt());
}

// Just the exact empty rectangle at the origin is replaced; an empty one elsewhere, such as (5, 5,
// 0, 0), is returned as it is.
QRect KNTilePackageCompositionLayer::orComposition(const QRect& area) const
{
    return area == kUnset ? QRect(QPoint(0, 0), compositionSize()) : area;
}

bool KNTilePackageCompositionLayer::needsTarget(const QPixmap* target, const QString& warning) const
{
    if (target)
        return true;
    KNRessourceManager::instance()->logger()->report(KNLogger::RC_RESSOURCE_NULL_WARNING, warning, nullptr);
    return false;
}

// Qt does not allow a pixmap to be replaced or masked while a painter is active on it, hence the
// end before the change. The target must not be null, so callers check it with needsTarget first.
template<typename Change>
bool KNTilePackageCompositionLayer::changeTarget(KNCountingPainter* painter, QPixmap* target, Change change)
{
    // A mask has ended the painter already.
    if (painter->isActive())
        painter->end();
    change(target);
    // Beginning again resets every painter setting; the following layers set their own
    // clipping and opacity.
    painter->begin(target);
    return true;
}

// The two kinds differ in where the mask comes from: the layer's bitmap, or the target itself with
// whatever has been drawn on it so far.
bool KNTilePackageCompositionLayer::renderMask(KNCountingPainter* painter, QPixmap* target)
{
    const bool self = type == layer_type_mask_self;
    if (self) {
        if (!needsTarget(target, tr("layer_type_mask_self can be used ONLY when rendering on a pixmap")))
            return false;
    } else {
        if (!bitmap || !bitmap->pixmap() || bitmap->pixmap()->isNull())
            return false;
        // The painter is ended before the target is known to exist: without one, the
        // following layers of this drawing draw nothing.
        painter->end();
        if (!needsTarget(target, tr("layer_type_mask can be used ONLY when rendering on a pixmap")))
            return false;
    }
    const QColor pen = colorProperty(QStringLiteral("pen"));
    // Capturing by reference is fine here because changeTarget runs the change before it returns
    // and does not keep it.
    return changeTarget(painter, target, [&](QPixmap* picture) {
        // With MaskInColor the pixels that match the pen colour become transparent and the others
        // stay opaque.
        const QBitmap mask = (self ? *picture : *bitmap->pixmap()).createMaskFromColor(pen, Qt::MaskInColor);
        picture->setMask(mask);
    });
}

bool KNTilePackageCompositionLayer::renderAutoBorder(KNCountingPainter* painter, QPixmap* target)
{
    if (!needsTarget(target, tr("layer_type_auto_border can be used ONLY when rendering on a pixmap")))
        return false;
    KNAutoBorderSettings settings;
    // The layer's value serves as the border width here; in the rotating kinds the same field is
    // the angle in degrees.
    settings.width = value.toInt();
    settings.borderColor = colorProperty(QStringLiteral("pen"));
    settings.backgroundColor = colorProperty(QStringLiteral("brush"));
    return changeTarget(painter, target,
                        [&](QPixmap* picture) { KNAutoBorderFilter().apply(*picture, settings); });
}

bool KNTilePackageCompositionLayer::renderRotate(KNCountingPainter* painter, QPixmap* target)
{
    if (!needsTarget(target, tr("layer_type_rotate can be used ONLY when rendering on a pixmap")))
        return false;
    const QTransform turn = QTransform().rotate(value.toInt());
    // The check comes before changeTarget, so a refused size leaves both the painter and the
    // target as they were.
    if (!KNUtils::checkPictureSize(turnedSize(turn, *target), tr("The turned picture of a composition")))
        return false;
    // The target takes on the size of the turned picture: a quarter turn makes a 400x300 pixmap
    // 300x400.
    return changeTarget(painter, target,
                        [&](QPixmap* picture) { *picture = picture->transformed(turn, Qt::FastTransformation); });
}

bool KNTilePackageCompositionLayer::renderBitmap(KNCountingPainter* painter, QPixmap* target, const QRect& area)
{
    if (type == layer_type_bitmap_rotate
        && !needsTarget(target, tr("layer_type_bitmap_rotate can be used ONLY when rendering on a pixmap")))
        return false;
    const QPixmap* picture = bitmap ? bitmap->pixmap() : nullptr;
    if (!picture || picture->isNull())
        return false;

    if (type == layer_type_bitmap_mirror) {
        // The value is searched for the letters, so "h", "v" and "hv" work in either order, and a
        // value with neither draws the picture unmirrored.
        const QString flags = value.toString();
        const QImage image = picture->toImage().mirrored(flags.contains(QLatin1Char('h')),
                                                         flags.contains(QLatin1Char('v')));
        // The crop applies to the mirrored image, not to the original: with "h", a crop of the
        // first 20 columns takes what were the last 20, in reverse. The result is stretched to the
        // area without regard to proportions.
        painter->drawImage(area, image, rect == kUnset ? image.rect() : rect);
        return true;
    }
    if (type == layer_type_bitmap_rotate) {
        const QTransform turn = QTransform().rotate(value.toInt());
        if (!KNUtils::checkPictureSize(turnedSize(turn, *picture), tr("The turned picture of a bitmap layer")))
            return false;
        const QPixmap turned = picture->transformed(turn, Qt::FastTransformation);
        // As with mirroring, the crop is measured in the turned picture, whose sides can differ
        // from those of the bitmap.
        painter->drawPixmap(area, turned, rect == kUnset ? turned.rect() : rect);
        return true;
    }
    painter->drawPixmap(area, *picture, rect == kUnset ? picture->rect() : rect);
    return true;
}

void KNTilePackageCompositionLayer::renderFillRectangle(KNCountingPainter* painter, const QRect& area)
{
    const QString fill = properties.value(QStringLiteral("fill_type")).toString();
    const QColor brush = colorProperty(QStringLiteral("brush"));
    // The words must match this spelling exactly; another value, or none, gives a solid fill in
    // the "brush" colour.
    const bool horizontal = fill == QLatin1String("horizontal_gradiant");
    if (!horizontal && fill != QLatin1String("vertical_gradiant")) {
        painter->fillRect(area, brush);
        return;
    }
    QLinearGradient gradient(area.topLeft(), horizontal ? area.topRight() : area.bottomLeft());
    gradient.setColorAt(0, brush);
    gradient.setColorAt(1, colorProperty(QStringLiteral("alternative_brush")));
    painter->fillRect(area, QBrush(gradient));
}

void KNTilePackageCompositionLayer::renderHexagon(KNCountingPainter* painter, const QRect& area)
{
    painter->setPen(QPen(QBrush(colorProperty(QStringLiteral("pen"))), penWidth()));
    painter->setBrush(QBrush(colorProperty(QStringLiteral("brush")), Qt::SolidPattern));
    // The hexagon paints itself at its rectangle's place: built at the origin and moved to
    // the target, it lands on the target rather than at twice its offset.
    KNHexagon hexagon(QRect(QPoint(0, 0), area.size()));
    hexagon.buildPolygon();
    // The painter's transform would carry over to the following layers, since render does not
    // reset it, so this move is undone after painting.
    painter->translate(area.topLeft());
    hexagon.paint(painter);
    painter->translate(-area.topLeft());
}

// A missing key contributes an empty string, so a layer may set just one of the two.
QString KNTilePackageCompositionLayer::textHtml() const
{
    return properties.value(QStringLiteral("font")).toString() + properties.value(QStringLiteral("text")).toString();
}

KNQRessourceProvider* KNTilePackageCompositionLayer::packageProvider() const
{
    KNTilePackage* package = composition->package();
    return package ? package->ressourceProvider() : nullptr;
}

void KNTilePackageCompositionLayer::renderBasicText(KNCountingPainter* painter)
{
    // This string is drawn and measured as it stands; the HTML supplies the font and the fallback
    // colour. A "pen" property takes precedence over that colour.
    const QString text = properties.value(QStringLiteral("text")).toString();
    const KNFontAndColor style = fontAndColorFromHtml(textHtml());
    painter->setFont(style.font);
    const QString penKey = QStringLiteral("pen");
    painter->setPen(QPen(QBrush(properties.contains(penKey) ? colorProperty(penKey) : style.color), 1, Qt::SolidLine));

    QTextOption options;
    Qt::Alignment alignment = options.alignment();
    // The old bits of the axis are cleared first: the default alignment is left, and left combined
    // with centre would be contradictory.
    if (flagProperty(QStringLiteral("text_center_horizontal")))
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
    if (flagProperty(QStringLiteral("text_center_vertical")))
        alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
    options.setAlignment(alignment);

    // An unset destination stays the empty rectangle at the origin.
    QRect area = destRect;
    // Moving the corner keeps the size. The work is done on a copy, so destRect keeps the value
    // the parse gave it.
    area.moveTopLeft(applyCentering(area.topLeft(), area.size(), QStringLiteral("auto_center")));
    if (properties.contains(QStringLiteral("translate")))
        area.translate(properties.value(QStringLiteral("translate")).toPoint());
    if (properties.contains(QStringLiteral("brush")))
        painter->fillRect(area, colorProperty(QStringLiteral("brush")));
    painter->drawText(QRectF(area), text, options);

    // Measured after setFont above, so the advance belongs to the font the text was drawn with.
    // The rectangle stored next is the destination area, not the extent of the text.
    properties.insert(QStringLiteral("text_advance"), painter->fontMetrics().horizontalAdvance(text));
    properties.insert(QStringLiteral("final_rect"), area);
    qCDebug(lcTextLayers).noquote() << "Rendering text : " + text << "\n\tRect : " << area;
}

void KNTilePackageCompositionLayer::renderOutlinedText(KNCountingPainter* painter)
{
    const KNFontAndColor style = fontAndColorFromHtml(textHtml());
    QPainterPath path;
    path.addText(QPointF(0, 0), style.font, htmlToPlainText(properties.value(QStringLiteral("text")).toString()));
    const QRect bounds = path.boundingRect().toRect();
    // The bounds are in path coordinates, where y is negative above the baseline. A gradient pen
    // therefore spans the height of the glyphs and follows them when the painter is moved below.
    painter->setPen(makePen(bounds));
    painter->setBrush(QBrush(colorProperty(QStringLiteral("brush")), Qt::SolidPattern));

    // The path's origin is the text's baseline.
    QPoint origin(0, bounds.height());
    origin += applyCentering(origin, bounds.size(), QStringLiteral("auto_center"));
    painter->translate(origin);
    painter->drawPath(path);
    painter->translate(-origin);
    properties.insert(QStringLiteral("final_rect"), bounds);
}

void KNTilePackageCompositionLayer::renderDocumentText(KNCountingPainter* painter)
{
    const QSize whole = compositionSize();
    KNDocumentText text;
    text.setRessourceProvider(packageProvider());
    text.setHtml(textHtml());
    text.setOwner(tr("Layer %1 of the composition \"%2\"").arg(number).arg(composition ? composition->name() : QString()));
    // A missing or unreadable "columns" is handed on as 0.
    text.setColumns(properties.value(QStringLiteral("columns")).toString().toInt());
    text.setWidth(whole.width());
    text.setFixedHeight(whole.height());
    text.layout();
    text.paint(painter, Qt::transparent, false);
    // The rectangle covers the composition whatever room the text really took.
    properties.insert(QStringLiteral("final_rect"), QRect(QPoint(0, 0), whole));
}

void KNTilePackageCompositionLayer::renderComplexText(KNCountingPainter* painter)
{
    const QSize whole = compositionSize();
    KNCorneredText text;
    // The horizontal key decides whether there is a corner box. Its width comes from the "_x"
    // value and its height from the "_y" value, so 40 and 25 give a box of 40x25; a missing "_y"
    // gives height 0.
    if (properties.contains(QStringLiteral("top_right_shadow_radius_x")))
        text.setCorner(kTopRightCorner, QSize(properties.value(QStringLiteral("top_right_shadow_radius_x")).toString().toInt(),
                                              properties.value(QStringLiteral("top_right_shadow_radius_y")).toString().toInt()));
    text.setRessourceProvider(packageProvider());
    text.setSize(whole);
    text.setText(textHtml());
    text.setOwner(tr("Layer %1 of the composition \"%2\"").arg(number).arg(composition ? composition->name() : QString()));
    text.render(painter);
    properties.insert(QStringLiteral("final_rect"), QRect(QPoint(0, 0), whole));
}
