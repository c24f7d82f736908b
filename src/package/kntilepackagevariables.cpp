// KNTilePackage's part of the value language: the loop in force, "#" constants and "%"
// variables. Names none of the package's families know go on to the report variables.

#include "kntilepackage.h"

#include "kncurrenttiletarget.h"
#include "knlogger.h"
#include "knrenderedboardbuilder.h"
#include "knreportlayout.h"
#include "knreportsectionbloc.h"
#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackagecompositionlayer.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagetile.h"
#include "knvalueresolver.h"

#include <QMargins>
#include <QPixmap>
#include <QRect>

namespace {

// These two values pick the side that sizeText returns. Callers use -1 for a field that names
// neither side and must sort it out first, because sizeText takes anything other than kSizeWidth
// as the height.
const int kSizeWidth = 0;
const int kSizeHeight = 1;

QString sizeText(const QSize& size, int which)
{
    return QString::number(which == kSizeWidth ? size.width() : size.height());
}

// Both names are handed out as text in place of a picture; tileField also looks a bitmap up under
// the second one to fill it.
const QString kRenderedBoard = QStringLiteral("{VLM}rendered_board");
const QString kSelectedTileBitmap = QStringLiteral("{VLM}selected_tile_bitmap");

// The report of a package builds its rendered board on first use; the bitmap publishes it.
QString renderedBoardOf(const KNTilePackageReportEditor* report)
{
    if (!report)
        return QString();
    report->renderedBoardBuilder()->pixmap();
    return kRenderedBoard;
}

// The order x, y, width, height is what a script sees when it asks for a whole rectangle, so it
// must stay fixed.
QStringList rectItems(const QRect& rect)
{
    return {QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
            QString::number(rect.height())};
}

// "final_rect", "rect", "dest_rect" and their ".x", ".y", ".width", ".height" forms.
QVariant layerRectField(const KNTilePackageCompositionLayer* layer, const QString& field)
{
    // The field is matched by its beginning and the rest picks the part: "dest_rect.width" leaves
    // ".width". No key is the beginning of another, so their order does not matter.
    for (const char* name : {"final_rect", "dest_rect", "rect"}) {
        const QLatin1String key(name);
        if (!field.startsWith(key))
            continue;
        const QString part = field.mid(key.size());
        // A property that is absent or holds no rectangle reads as a null QRect, which gives zeros
        // rather than an empty text.
        const QRect rect = layer->property(key).toRect();
        if (part.isEmpty())
            return rectItems(rect);
        if (part == QLatin1String(".x"))
            return QString::number(rect.x());
        if (part == QLatin1String(".y"))
            return QString::number(rect.y());
        if (part == QLatin1String(".width"))
            return QString::number(rect.width());
        if (part == QLatin1String(".height"))
            return QString::number(rect.height());
    }
    // An invalid QVariant, unlike an empty string, tells percentVariable that the field is not
    // about a rectangle, so it goes on to the text fields.
    return QVariant();
}

} // namespace

// The former loop is not kept, so a caller that enters an inner loop has to set the outer one
// again afterwards.
void KNTilePackage::setCurrentLoop(KNTilePackageLoop* loop)
{
    currentLoop = loop;
}

// Accepts the name in any case and with or without its "#": "Cell_Width" is looked up as
// "#cell_width". An empty value is logged with the token as it was written, and that includes
// known constants that have no value at the moment, such as a column width asked without a bloc.
QString KNTilePackage::hashVariable(const QString& token, const QVariant& context) const
{
    QString name = token.toLower();
    if (!name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    const QString value = constantVariable(name, context);
    if (value.isEmpty())
        KNRessourceManager::instance()->logger()->report(KNLogger::RC_INVALID_CONSTANT, token, nullptr);
    return value;
}

// Names are compared exactly, so they must arrive in lower case and with the "#", as hashVariable
// prepares them. An empty result means unknown or without a value.
QString KNTilePackage::constantVariable(const QString& name, const QVariant& context) const
{
    if (name == QLatin1String("#cell_width"))
        return sizeText(cellSize, kSizeWidth);
    if (name == QLatin1String("#cell_height"))
        return sizeText(cellSize, kSizeHeight);
    // The pointer must have been stored as void* from a KNReportSectionBloc pointer, since the
    // cast cannot check what lies behind it. Any other kind of context gives an empty text.
    if (name == QLatin1String("#bloc_column_width")) {
        // The context is a page number for the margins, a bloc for the column width.
        const auto* bloc = context.userType() == QMetaType::VoidStar
            ? static_cast<const KNReportSectionBloc*>(context.value<void*>())
            : nullptr;
        return bloc ? QString::number(bloc->columnWidth()) : QString();
    }
    // The constants above work without a report; all those below need this package to have one.
    const KNTilePackageReportEditor* report = reportEditor();
    if (!report)
        return QString();
    if (name == QLatin1String("#rendered_board")) {
        // The board comes from the resource manager's current package, which may be another than
        // this one.
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
        return renderedBoardOf(current ? current->reportEditor() : nullptr);
    }
    if (name == QLatin1String("#report_width"))
        return sizeText(report->pagePixelSize(), kSizeWidth);
    if (name == QLatin1String("#report_height"))
        return sizeText(report->pagePixelSize(), kSizeHeight);
    // The prefix is 15 characters long, so "#report_margin_top" leaves "top". A context that is
    // not a number converts to 0 and asks for the margins of page 0.
    if (name.startsWith(QLatin1String("#report_margin_"))) {
        const QMargins margins = report->report()->pageMargins(context.toInt());
        const QString side = name.mid(15);
        if (side == QLatin1String("top"))
            return QString::number(margins.top());
        if (side == QLatin1String("left"))
            return QString::number(margins.left());
        if (side == QLatin1String("bottom"))
            return QString::number(margins.bottom());
        if (side == QLatin1String("right"))
            return QString::number(margins.right());
    }
    return QString();
}

// Splits a reference such as "map[3]" at its first bracket: "map" names the composition and 3 the
// layer. Null when the number is missing or the composition is unknown.
KNTilePackageCompositionLayer* KNTilePackage::layerByReference(const QString& reference) const
{
    const QString number = bracketArgument(reference);
    const int bracket = reference.indexOf(QLatin1Char('['));
    KNTilePackageComposition* found = composition(bracket < 0 ? reference : reference.left(bracket));
    if (number.isEmpty() || !found)
        return nullptr;
    return found->layer(number.toInt(), false);
}

// Splits "head:field" and tries the families in turn. A family that recognises the head gives the
// final answer, even an empty one; only heads that none of them claims reach tileVariable and then
// the report variables. More than one field gives "0".
QVariant KNTilePackage::percentVariable(const QString& token)
{
    const QString name = token.startsWith(QLatin1Char('%')) ? token.mid(1) : token;
    const QStringList parts = splitCommand(name, QStringLiteral(":"));
    if (parts.size() > 2)
        return QStringLiteral("0");
    // The lower-case head only chooses the family. Bracket arguments are taken from parts.first(),
    // which keeps the case of the names in them.
    const QString head = parts.first().toLower();
    const bool hasField = parts.size() > 1;
    const QString field = hasField ? parts.at(1) : QString();
    const QString lowerField = field.toLower();
    const KNValueResolver resolver(this);

    if (head.startsWith(QLatin1String("bitmap["))) {
        const QString reference = bracketArgument(parts.first());
        if (!hasField) {
            // The board is caught before the resolver because "board" without a field has only an
            // empty answer further down.
            if (reference == QLatin1String("%board"))
                return renderedBoardOf(reportEditor());
            return resolver.resolveString(reference, QVariant());
        }
        const int which = lowerField == QLatin1String("width") ? kSizeWidth
            : lowerField == QLatin1String("height")            ? kSizeHeight
                                                               : -1;
        if (which < 0)
            return QString();
        const KNTilePackageBitmap* bitmap = resolveBitmap(resolver.resolveString(reference, QVariant()), true, nullptr);
        // A missing or null picture gives an empty text, not a size of 0.
        if (!bitmap || !bitmap->pixmap() || bitmap->pixmap()->isNull())
            return QString();
        return sizeText(bitmap->pixmap()->size(), which);
    }

    if (head == QLatin1String("board")) {
        if (lowerField == QLatin1String("bitmap"))
            return renderedBoardOf(reportEditor());
        if (lowerField == QLatin1String("cell.width"))
            return sizeText(cellSize, kSizeWidth);
        if (lowerField == QLatin1String("cell.height"))
            return sizeText(cellSize, kSizeHeight);
        return QString();
    }

    if (head.startsWith(QLatin1String("render["))) {
        if (lowerField != QLatin1String("report.rendering"))
            return QString();
        const QString which = resolver.resolveString(bracketArgument(parts.first()), QVariant()).toLower();
        // No argument means the same as "general"; any other rendering is unknown here.
        if (!which.isEmpty() && which != QLatin1String("general"))
            return QString();
        const bool reportTab = KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt() == 1;
        return reportTab ? QStringLiteral("1") : QStringLiteral("0");
    }

    if (head.startsWith(QLatin1String("composition"))) {
        const QString reference = resolver.resolveString(bracketArgument(parts.first()), QVariant());
        // "%this" is tested after the first resolution, so a variable that yields it is caught
        // too; it names no layer here.
        if (reference.isEmpty() || reference.compare(QLatin1String("%this"), Qt::CaseInsensitive) == 0)
            return QString();
        // The reference is resolved a second time, so a variable may hold the name of another
        // variable that finally gives the "name[number]" form.
        const KNTilePackageCompositionLayer* layer = layerByReference(resolver.resolveString(reference, QVariant()));
        if (!layer)
            return QString();
        const QVariant rect = layerRectField(layer, lowerField);
        if (rect.isValid())
            return rect;
        if (lowerField == QLatin1String("font") || lowerField == QLatin1String("text"))
            return layer->property(lowerField).toString();
        // The script's dot stands for an underscore in the property name, so this field cannot
        // share the direct lookup above.
        if (lowerField == QLatin1String("text.advance"))
            return layer->property(QStringLiteral("text_advance")).toString();
        return QString();
    }

    if (head.startsWith(QLatin1String("tile["))) {
        const QString reference = bracketArgument(parts.first());
        KNTilePackageTile* found = nullptr;
        // The current target answers its guid and size itself, so these need no tile; the other
        // fields go to its tile.
        if (reference == QLatin1String("%current")) {
            if (field == QLatin1String("guid"))
                return m_currentTileTarget->tileGuid();
            if (field == QLatin1String("target.width"))
                return sizeText(m_currentTileTarget->size(), kSizeWidth);
            if (field == QLatin1String("target.height"))
                return sizeText(m_currentTileTarget->size(), kSizeHeight);
            found = m_currentTileTarget->tile();
        } else {
            found = tile(resolver.resolveString(reference, QVariant()));
        }
        return found ? tileField(found, field) : QString();
    }

    // An empty answer covers both a name that is no image size and a bitmap without a picture;
    // either way the name goes on to the report. Without a report editor the value is "0".
    const QString size = tileVariable(name).toString();
    if (!size.isEmpty())
        return size;
    return reportEditorObject ? reportEditorObject->reportVariable(name) : QStringLiteral("0");
}

// Takes the field in its original case, because the key inside "data[...]" is read from it; only
// the comparisons use lower case. Data comes back as a list, the other fields as text, and an
// unknown field as an empty text.
QVariant KNTilePackage::tileField(KNTilePackageTile* tile, const QString& field)
{
    const QString lowerField = field.toLower();
    if (lowerField == QLatin1String("name"))
        return tile->name();
    if (lowerField.startsWith(QLatin1String("data["))) {
        const QString key = KNValueResolver(this).resolveString(bracketArgument(field), QVariant());
        return key.isEmpty() ? QVariant(QString()) : QVariant(tile->dataValue(key).toStringList());
    }
    // The unrotated picture: the one a bitmap layer draws for the tile.
    const int which = lowerField == QLatin1String("bitmap.width") ? kSizeWidth
        : lowerField == QLatin1String("bitmap.height")            ? kSizeHeight
                                                                  : -1;
    QPixmap* picture = tile->pixmap(1);
    if (lowerField == QLatin1String("bitmap")) {
        // One bitmap serves all tiles: each request puts its tile's picture there, so the returned
        // name stands for the tile asked last.
        if (KNTilePackageBitmap* selected = resolveBitmap(kSelectedTileBitmap, false, nullptr))
            selected->setPixmap(picture);
        return kSelectedTileBitmap;
    }
    if (which < 0 || !picture)
        return QString();
    return sizeText(picture->size(), which);
}

// Handles "image_width:name" and "image_height:name", with the "%" already removed by
// percentVariable: for a bitmap of 40 by 30 pixels they give "40" and "30". Everything else gives
// an empty text, which lets the caller try the report.
QVariant KNTilePackage::tileVariable(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return QString();
    const QString kind = parts.first().toLower();
    const int which = kind == QLatin1String("image_width") ? kSizeWidth
        : kind == QLatin1String("image_height")            ? kSizeHeight
                                                           : -1;
    if (which < 0)
        return QString();
    const QString reference = KNValueResolver(this).resolveString(parts.last(), QVariant());
    const KNTilePackageBitmap* bitmap = resolveBitmap(reference, true, nullptr);
    if (!bitmap || !bitmap->pixmap() || bitmap->pixmap()->isNull())
        return QString();
    return sizeText(bitmap->pixmap()->size(), which);
}
