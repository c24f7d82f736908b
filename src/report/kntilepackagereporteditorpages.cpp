// The page builder of the report controller: lays the report model out for one instance and
// paints its pages, with the watermark and tile-list overlays the page painting leaves out.

#include "kntilepackagereporteditor.h"

#include "knboard.h"
#include "knboarditem.h"
#include "knitemlist.h"
#include "knrenderedboardbuilder.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportpageitem.h"
#include "knreportrichtext.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "knressourcemanager.h"
#include "kntilepackageressourceprovider.h"
#include "kntemplatemodel.h"
#include "kntilepackage.h"
#include "kntilepackagebitmap.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "knutils.h"
#include "knvalueresolver.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QString kBoardPreviewType = QStringLiteral("board_preview_adjusted");
const QString kTilesNeededTile = QStringLiteral("{VLM}editor_internal_tiles_needed");
const int kTileListLevel = 9999;

// Sizes come from package expressions: nothing below 0, nothing past the largest picture.
int sideOf(int value)
{
    return qBound(0, value, int(KNUtils::maximumPictureSide));
}

QSize sizeOf(const QSize& size)
{
    return QSize(sideOf(size.width()), sideOf(size.height()));
}

QString textProperty(KNReportSectionBloc* bloc, const char* key)
{
    return bloc->property(QLatin1String(key)).toString();
}

QStringList listProperty(KNReportSectionBloc* bloc, const char* key)
{
    return bloc->property(QLatin1String(key)).toStringList();
}

// Sections and blocs of another model, or of none, are not part of a page of a model.
bool belongsToModel(const QVariant& reportModel, KNReportInstance* instance)
{
    // With no instance, or an instance without a model, everything belongs; otherwise the guids
    // must match, so an empty "report_model" fails against a model that has a guid.
    KNTemplateModel* model = instance ? instance->model() : nullptr;
    return !model || reportModel.toString() == model->guid();
}

int editorInteger(const KNTilePackageEditorContentEditor* editor)
{
    // A missing editor and a text that is not a number both give 0, so callers can pass the result
    // of a failed lookup.
    return editor ? editor->value().toString().toInt() : 0;
}

} // namespace

QSize KNTilePackageReportEditor::pagePixelSize() const
{
    const KNReportLayout* layout = currentLayout();
    return layout ? layout->pixelSize() : KNReportLayout().pixelSize();
}

void KNTilePackageReportEditor::buildReportPages(bool paintWatermarks, bool notify, KNReportInstance* instance)
{
    // Counted on entry, so a caller that compares the count before and after a call sees this
    // build even when it does not notify.
    ++m_pageBuilds;
    // Comes first because the item list, background and tile list steps below read the special
    // editors bound here. It receives the pointer as passed, null standing for the current
    // instance.
    bindInternalEditors(instance);
    updateEffects();
    // Forgets the bloc of the previous build: fillBloc sets it again only when this model has a
    // board preview, and the tile list overlay depends on it.
    boardPreviewBloc = nullptr;
    if (!instance)
        instance = m_currentInstance;

    KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
    if (current) {
        for (KNTilePackageComposition* composition : current->compositions())
            composition->updateForReport(1);
    }
    generatePendingAssets();
    for (KNReportPageItem* item : qAsConst(m_pageItems))
        item->updateBloc();

    m_reportTemplate->buildReportSections();
    applyItemListEditors(current);
    applyBackgroundEditor(current);
    m_report->setRessourceProvider(current ? current->ressourceProvider() : nullptr);

    const KNValueResolver resolver(owner);
    // Decided before any bloc is placed or filled, and for each section, so a state left by
    // another instance's build does not carry over.
    for (KNReportSection* section : m_report->sections())
        section->setDisplayed(sectionShown(section, instance, resolver));

    static const char* const sides[] = {"Left", "Top", "Right", "Bottom"};
    int margins[4];
    // The sides are looked up in the order QMargins expects: left, top, right, bottom. A side
    // without an editor gets a margin of 0.
    for (int side = 0; side < 4; ++side)
        margins[side] = editorInteger(contentEditor(QStringLiteral("{VLM}_BOARD_MARGINS_") + QLatin1String(sides[side])));
    m_renderedBoard->setMargins(QMargins(margins[0], margins[1], margins[2], margins[3]));

    const bool entries = m_reportTemplate->hasEntries();
    // Placing comes before filling because it can move a bloc to page -1, and fillBloc hands the
    // bloc's page to its expressions. Only the report's own blocs are placed; the section blocs
    // are just filled.
    for (KNReportSectionBloc* bloc : m_report->blocs())
        placeReportBloc(bloc, entries, resolver);

    QList<KNReportSectionBloc*> watermarks;
    for (KNReportSectionBloc* bloc : m_report->blocs() + m_report->sectionBlocs())
        fillBloc(bloc, instance, resolver, watermarks);

    // Runs after fillBloc, whose visibility it overrides. An item without a parent instance shows
    // for every instance, one with a parent only for that parent; the dragged item keeps what
    // fillBloc decided.
    for (KNReportPageItem* item : qAsConst(m_pageItems)) {
        if (item == m_draggedPageItem || !item->bloc())
            continue;
        item->bloc()->setVisible(!item->parentInstance() || item->parentInstance() == instance);
    }

    const QList<KNBoardItem*> tilesNeeded = KNRessourceManager::instance()->board()
        ? KNRessourceManager::instance()->board()->itemsWithTile(kTilesNeededTile)
        : QList<KNBoardItem*>();
    // The overlay needs the tile list editor, a preview bloc found during this build, a board item
    // carrying the tiles-needed tile and the bloc to draw with. prepareTileListBloc and the
    // positioning below rely on all four without testing again.
    const bool tileList = tilesList && boardPreviewBloc && !tilesNeeded.isEmpty() && m_tileListBloc;
    if (tileList)
        prepareTileListBloc();

    m_report->setPageSize(pagePixelSize());
    m_reportTemplate->renderPages();

    // Done after the pages are rendered, since it reads where the preview bloc ended up on its
    // page. With the preview at (100, 200), the board item at (30, 40) and the picture inset by
    // (5, 5), the list goes to (135, 245).
    if (tileList) {
        m_tileListBloc->setPosition(boardPreviewBloc->pageRect().topLeft() + tilesNeeded.first()->zoomedRect().topLeft()
                                    + boardPreviewBloc->pictureTopLeft());
    }
    for (int page = 0; page < m_report->pageCount(); ++page) {
        QPixmap* picture = m_report->pagePixmap(page);
        // A page without a picture is skipped, as QPainter needs a device to paint on.
        if (!picture)
            continue;
        QPainter painter(picture);
        if (paintWatermarks) {
            // A watermark of page -1 stamps every page, as page -1 means for any bloc: a
            // template without entries puts every floating bloc there, and "page=all" asks for it.
            for (KNReportSectionBloc* bloc : qAsConst(watermarks)) {
                if (bloc->pageIndex() == page || bloc->pageIndex() == -1)
                    m_report->paintBloc(&painter, bloc);
            }
        }
        // Painted after the watermarks, so the tile list lies on top of them.
        if (tileList && m_tileListBloc->pageIndex() == page)
            m_report->paintBloc(&painter, m_tileListBloc);
        painter.end();
    }

    // Sent last, so that receivers find the finished pages, overlays included.
    if (notify) {
        send(KNMessageManager::MSG_REPORT_PAGE_CHANGED);
        send(KNMessageManager::MSG_REPORT_REFRESHED);
    }
}

void KNTilePackageReportEditor::applyItemListEditors(KNTilePackage* current)
{
    KNItemListOptions* options = m_renderedBoard->itemList()->options();
    if (itemListSize) {
        // Saves the list's own count only once; a later build would otherwise save the override.
        // With an own count of 4 and an editor at 6, the first build stores 4 and sets 6, the next
        // ones leave the 4 alone, and once the editor is gone 4 is put back and the mark returns
        // to -1.
        if (configuredPerRow < 0)
            configuredPerRow = options->perRow();
        // Text that is empty, not a number or below 1 still gives one item per line.
        options->setPerRow(qMax(1, itemListSize->valueText(QString()).toInt()));
    } else if (configuredPerRow >= 0) {
        options->setPerRow(configuredPerRow);
        configuredPerRow = -1;
    }
    if (itemListBorder)
        options->setBorder(current ? current->complexBorder(itemListBorder->valueText(QString())) : nullptr);
}

void KNTilePackageReportEditor::applyBackgroundEditor(KNTilePackage* current)
{
    if (!backgroundPicture) {
        m_report->setBackground(m_globalSettings->defaultBackground());
        return;
    }
    KNTilePackageBitmap* bitmap =
        current ? current->resolveBitmap(backgroundPicture->valueText(QString()), true, nullptr) : nullptr;
    // A reference that resolves to no picture leaves the background set earlier in place.
    if (bitmap && bitmap->pixmap())
        m_report->setBackground(bitmap->pixmap());
}

// Decides in a fixed order: the model must match, then a "display_control_ex" expression settles
// it alone, and only without one does the editor named by "display_control" count.
bool KNTilePackageReportEditor::sectionShown(KNReportSection* section, KNReportInstance* instance,
                                             const KNValueResolver& resolver) const
{
    if (!belongsToModel(section->property(QStringLiteral("report_model")), instance))
        return false;
    const QVariant page(section->pageIndex());
    const QString condition = section->property(QStringLiteral("display_control_ex")).toString();
    if (!condition.isEmpty())
        return resolver.resolveInt(condition, page) > 0;
    QString control = section->property(QStringLiteral("display_control")).toString();
    // A leading "!" turns the test round: "!abc" shows the section while the editor "abc" is
    // hidden. The mark is cut off before the lookup, which needs the bare guid.
    const bool inverted = control.startsWith(QLatin1Char('!'));
    if (inverted)
        control.remove(0, 1);
    const KNTilePackageEditorContentEditor* editor = contentEditor(control);
    // An empty control or an unknown guid shows the section, with or without the "!".
    if (!editor)
        return true;
    return editor->isVisible() != inverted;
}

void KNTilePackageReportEditor::placeReportBloc(KNReportSectionBloc* bloc, bool entries, const KNValueResolver& resolver)
{
    // Set before the position and offset are worked out, so an offset expression is resolved for
    // page -1 here.
    if (!entries)
        bloc->setPage(-1);
    bloc->setPosition(blocPosition(bloc));
    const QStringList offset = listProperty(bloc, "offset");
    // A pair of expressions in "offset" wins over "offset_from_editor". A list of any other length
    // is ignored, and if neither list has two entries the bloc keeps the offset it had.
    if (offset.size() == 2) {
        bloc->setOffset(resolver.resolvePoint(offset.at(0), offset.at(1), QVariant(bloc->pageIndex())));
        return;
    }
    const QStringList fromEditors = listProperty(bloc, "offset_from_editor");
    if (fromEditors.size() == 2)
        bloc->setOffset(QPoint(editorInteger(contentEditor(fromEditors.at(0))), editorInteger(contentEditor(fromEditors.at(1)))));
}

void KNTilePackageReportEditor::fillBloc(KNReportSectionBloc* bloc, KNReportInstance* instance,
                                         const KNValueResolver& resolver, QList<KNReportSectionBloc*>& watermarks)
{
    if (!belongsToModel(bloc->property(QStringLiteral("report_model")), instance)) {
        bloc->setVisible(false);
        return;
    }
    // Clears a hidden state left by an earlier build; a bloc without any display condition stays
    // visible through this line.
    bloc->setVisible(true);
    const QVariant page(bloc->pageIndex());
    bloc->setWidth(sideOf(resolver.resolveInt(textProperty(bloc, "ideal_width"), page)));
    bloc->setHeight(sideOf(resolver.resolveInt(textProperty(bloc, "minimum_height"), page)));
    // Levels start at 1, so an expression giving 0 or less is raised to 1.
    bloc->setLevel(qMax(1, resolver.resolveInt(textProperty(bloc, "level"), page)));
    bloc->setRotation(resolver.resolveInt(textProperty(bloc, "rotation"), page));
    const QStringList rendering = listProperty(bloc, "rendering_size");
    if (rendering.size() == 2)
        bloc->setRenderingSize(sizeOf(resolver.resolveSize(rendering.at(0), rendering.at(1), page)));
    const QStringList clipping = listProperty(bloc, "clipping_rect");
    if (clipping.size() == 4) {
        bloc->setClipping(resolver.resolveRect(clipping.at(0), clipping.at(1), clipping.at(2), clipping.at(3), page),
                          textProperty(bloc, "clipping_mode").toInt());
    }

    const QString condition = textProperty(bloc, "display_control_ex");
    // The expression takes precedence over the editor, so a bloc that has one is never collected
    // as a watermark, whatever its "display_control" names.
    if (!condition.isEmpty()) {
        bloc->setVisible(resolver.resolveInt(condition, page) > 0);
    } else if (const KNTilePackageEditorContentEditor* editor = contentEditor(textProperty(bloc, "display_control"))) {
        // Hidden from the normal page painting and put aside; buildReportPages stamps the
        // collected blocs itself, and only when asked for watermarks.
        if (editor->internalType() == KNTilePackageEditorContentEditor::editor_type_watermark) {
            bloc->setVisible(false);
            watermarks.append(bloc);
        } else {
            bloc->setVisible(editor->isVisible());
        }
    }

    if (textProperty(bloc, "real_type") == kBoardPreviewType) {
        const QPixmap* board = m_renderedBoard->pixmap();
        boardPreviewPicture = board ? *board : QPixmap();
        // The bloc receives a pointer to the member, not a picture of its own, so the member must
        // stay alive and unchanged until the pages are rendered.
        bloc->setImageVariant(QVariant::fromValue(&boardPreviewPicture));
        boardPreviewBloc = bloc;
        return;
    }
    const QStringList content = listProperty(bloc, "content");
    // Without content the bloc keeps the image variant it already holds.
    if (content.isEmpty())
        return;
    if (bloc->type() == KNReportSectionBloc::BLOC_IMAGE || bloc->type() == KNReportSectionBloc::BLOC_IMAGE_ADJUSTED) {
        KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
        // A picture bloc uses only the first content token as its reference; further tokens are
        // ignored.
        const QString reference = resolver.resolveString(content.first(), QVariant());
        KNTilePackageBitmap* bitmap = current ? current->resolveBitmap(reference, true, nullptr) : nullptr;
        // An unresolved reference stores 0, which replaces the picture of an earlier build instead
        // of leaving it on show.
        bloc->setImageVariant(bitmap && bitmap->pixmap() ? QVariant::fromValue(bitmap->pixmap()) : QVariant(0));
        return;
    }
    bloc->setImageVariant(expandReportTags(composeBlocText(bloc, 1)));
}

// Called only once the overlay's conditions hold, and before the pages are rendered. The position
// is left to the caller, because the preview's place is read after rendering.
void KNTilePackageReportEditor::prepareTileListBloc()
{
    m_tileListBloc->setPage(boardPreviewBloc->pageIndex());
    m_tileListBloc->setSizePolicy(1);
    m_tileListBloc->setType(KNReportSectionBloc::BLOC_TEXT);
    KNTilePackage* current = KNRessourceManager::instance()->tilePackage();
    KNTilePackageReportEditor* controller = current ? current->reportEditor() : nullptr;
    // The width editor is looked up in the current package's controller, which need not be this
    // one. For a tile list guid "abc" the key is "{VLM}abc_Width".
    const KNTilePackageEditorContentEditor* width =
        controller ? controller->contentEditor(QStringLiteral("{VLM}") + tilesList->guid() + QStringLiteral("_Width"))
                   : nullptr;
    // The width is 100 without such an editor; with one, its number is kept between 0 and the
    // largest picture side.
    m_tileListBloc->setWidth(width ? sideOf(width->valueText(QString()).toInt()) : 100);
    m_tileListBloc->setImageVariant(expandReportTags(tilesList->formattedText(QString())));
    // Kept invisible so that the page rendering passes over it; buildReportPages then paints it by
    // hand on the preview's page.
    m_tileListBloc->setVisible(false);
    m_tileListBloc->setLevel(kTileListLevel);
}
