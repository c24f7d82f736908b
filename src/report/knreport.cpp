/*
 * Assigns sections to pages, lays them out and paints each page into a pixmap of its own.
 * renderPages drives this: paginate gives the sections their zero-based page index, then paintPage
 * works out heights and paints low-level blocs, the sections from top to bottom, and the remaining
 * blocs on top. The report owns its sections, page records, blocs and page pixmaps, but not the
 * background, the provider or the render delegate. Blocs added to the report itself hang on an
 * internal default section, so they do not take part in pagination.
 */
#include "knreport.h"

#include "knreportpage.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knutils.h"

#include <QPainter>
#include <QPixmap>

namespace {

void turnOnRenderHints(QPainter* painter)
{
    // This adds to the painter's hints and clears none of those already set.
    painter->setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering
                            | QPainter::VerticalSubpixelPositioning | QPainter::TextAntialiasing
                            | QPainter::SmoothPixmapTransform);
}

} // namespace

KNReport::KNReport()
    : m_pageCount(0)
    , m_background(nullptr)
    , m_provider(nullptr)
    , m_renderDelegate(nullptr)
    , m_defaultSection(new KNReportSection)
{
    m_defaultSection->setReport(this);
    // Report-level blocs without a page of their own stand on every page: a section's
    // first page index (1) would put them on a second page that a one-page report lacks.
    m_defaultSection->setPageIndex(-1);
}

KNReport::~KNReport()
{
    clearPagePixmaps();
    qDeleteAll(m_sections);
    qDeleteAll(m_pageRecords);
    // The blocs go before the default section, since addBloc made them refer to it.
    qDeleteAll(m_blocs);
    delete m_defaultSection;
}

void KNReport::setPageSize(const QSize& size) { m_pageSize = size; }
QSize KNReport::pageSize() const { return m_pageSize; }
// Only the pointer is kept: the pixmap must outlive each rendering, and the caller deletes it.
void KNReport::setBackground(QPixmap* background) { m_background = background; }
void KNReport::setRessourceProvider(KNQRessourceProvider* provider) { m_provider = provider; }
KNQRessourceProvider* KNReport::ressourceProvider() const { return m_provider; }
void KNReport::setRenderDelegate(KNTextSectionBlocRenderDelegate* delegate) { m_renderDelegate = delegate; }
KNTextSectionBlocRenderDelegate* KNReport::renderDelegate() const { return m_renderDelegate; }

// Pages without a record use the default margins.
QMargins KNReport::pageMargins(int page) const
{
    const KNReportPage* record = m_pageRecords.value(page);
    return record ? record->margins() : m_defaultMargins;
}

// Takes ownership and replaces the record with the same number. Setting the same record again must
// not delete it, hence the comparison. The number is read here as the map's key, so it must not
// change while the report holds the record.
void KNReport::setPageRecord(KNReportPage* record)
{
    if (!record)
        return;
    KNReportPage* previous = m_pageRecords.value(record->pageNumber());
    if (previous != record)
        delete previous;
    m_pageRecords.insert(record->pageNumber(), record);
}

QList<KNReportPage*> KNReport::pageRecords() const { return m_pageRecords.values(); }

int KNReport::pageNumberOfGuid(const QString& guid) const
{
    for (auto it = m_pageRecords.cbegin(); it != m_pageRecords.cend(); ++it) {
        if (it.value()->guid() == guid)
            return it.key();
    }
    return 0;
}

QString KNReport::pageGuid(int number) const
{
    const KNReportPage* record = m_pageRecords.value(number);
    return record ? record->guid() : QString();
}

// Takes ownership: clearSections or the destructor deletes the section.
void KNReport::addSection(KNReportSection* section)
{
    m_sections.append(section);
    section->setReport(this);
}

QList<KNReportSection*> KNReport::sections() const { return m_sections; }

void KNReport::clearSections()
{
    qDeleteAll(m_sections);
    m_sections.clear();
}

KNReportSection* KNReport::section(const QString& guid) const
{
    for (KNReportSection* section : m_sections) {
        if (section->guid() == guid)
            return section;
    }
    return nullptr;
}

QList<KNReportSectionBloc*> KNReport::sectionBlocs() const
{
    QList<KNReportSectionBloc*> blocs;
    for (const KNReportSection* section : m_sections)
        blocs += section->blocs();
    return blocs;
}

void KNReport::addBloc(KNReportSectionBloc* bloc)
{
    m_blocs.append(bloc);
    bloc->setSection(m_defaultSection);
}

// Hands ownership back to the caller. The bloc still refers to the default section, so it has to
// get another section before it outlives the report.
void KNReport::removeBloc(KNReportSectionBloc* bloc) { m_blocs.removeOne(bloc); }
QList<KNReportSectionBloc*> KNReport::blocs() const { return m_blocs; }
int KNReport::pageCount() const { return m_pageCount; }
void KNReport::setPageCount(int count) { m_pageCount = qMax(0, count); }

// A visible section of type 2 is a page break: it starts a page and gets no index itself. For A,
// break, B the count is 2, with A on page 0 and B on page 1. Heights play no part, so a long
// section does not move the next one to a new page. A report without sections still has one page.
void KNReport::paginate()
{
    m_pageCount = 1;
    for (KNReportSection* section : qAsConst(m_sections)) {
        if (!section->isVisible())
            continue;
        if (section->sectionType() == 2)
            ++m_pageCount;
        else
            section->setPageIndex(m_pageCount - 1);
    }
}

// Leaves out hidden sections, page breaks and empty sections; -1 asks for the sections of all
// pages. The indexes must have been set before, normally by paginate.
QList<KNReportSection*> KNReport::pageSections(int page) const
{
    QList<KNReportSection*> result;
    for (KNReportSection* section : m_sections) {
        if (section->isVisible() && section->sectionType() != 2 && !section->isEmpty()
            && (page == -1 || section->pageIndex() == page))
            result.append(section);
    }
    return result;
}

// Gives the height left on the page to the sections that are neither fixed nor adapted to their
// content, in equal shares. On a page 1000 high with margins of 50 and 50, one fixed section of
// 300 and two others with an ideal height of 100, used is 500 and each share is 200, so both
// become 300 high. If the content is taller than the page, the share is negative and they shrink
// below their ideal height.
void KNReport::layoutPageSections(int page)
{
    const QList<KNReportSection*> sections = pageSections(page);
    int used = 0;
    QList<KNReportSection*> stretched;
    for (KNReportSection* section : sections) {
        section->layout();
        if (section->sizePolicy() == KNReportSection::Fixed || section->sizePolicy() == KNReportSection::AdaptToContent) {
            used += section->height();
        } else {
            used += section->idealHeight();
            stretched.append(section);
        }
    }
    for (KNReportSection* section : qAsConst(stretched)) {
        const QMargins m = pageMargins(section->pageIndex());
        const int share = (m_pageSize.height() - used - m.top() - m.bottom()) / int(stretched.size());
        section->setHeight(section->idealHeight() + share);
    }
}

void KNReport::computeBlocSizes()
{
    for (KNReportSectionBloc* bloc : qAsConst(m_blocs)) {
        // The width is kept, while the height starts from 0 so that the one from the last
        // rendering does not carry over.
        bloc->setSize(QSize(bloc->width(), 0));
        bloc->computeSize(5);
    }
}

// Sorts by level, then by the order of adding, using the map's sorted text keys.
void KNReport::splitBlocsByLevel(QList<KNReportSectionBloc*>& background, QList<KNReportSectionBloc*>& foreground) const
{
    QMap<QString, KNReportSectionBloc*> ordered;
    for (int i = 0; i < m_blocs.size(); ++i) {
        KNReportSectionBloc* bloc = m_blocs.at(i);
        // The zero padding makes text order match number order for levels from 0 to 99999:
        // "00020_00003" comes before "00100_00000", whereas plain "100" would come before "20".
        // The index keeps keys of equal levels apart, so no bloc replaces another.
        ordered.insert(QStringLiteral("%1_%2").arg(bloc->level(), 5, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0')),
                       bloc);
    }
    for (KNReportSectionBloc* bloc : qAsConst(ordered)) {
        if (bloc->level() <= 100)
            background.append(bloc);
        else
            foreground.append(bloc);
    }
}

void KNReport::paintReportBlocs(QPainter* painter, const QList<KNReportSectionBloc*>& blocs, int page)
{
    for (KNReportSectionBloc* bloc : blocs) {
        // The delegate is asked before the tests below, so it also sees hidden blocs and those of
        // other pages. When it returns true, the bloc counts as painted.
        if (m_renderDelegate && m_renderDelegate->renderBloc(painter, bloc->offset(), bloc))
            continue;
        if (!bloc->isVisible() || (bloc->pageIndex() != -1 && bloc->pageIndex() != page))
            continue;
        painter->save();
        bloc->paint(painter, bloc->offset());
        painter->restore();
    }
}

// Expects a painter without a transform of its own: the background and the low-level blocs would
// follow it, but the resets below drop it for everything painted later.
void KNReport::paintPage(QPainter* painter, int page, const QRect& pageRect)
{
    const QMargins m = pageMargins(page);
    // Has to come before the sections are painted, because their heights decide where the next one
    // starts.
    layoutPageSections(page);
    computeBlocSizes();
    turnOnRenderHints(painter);
    if (m_background)
        painter->drawPixmap(0, 0, *m_background);
    else
        painter->fillRect(pageRect, Qt::white);

    painter->save();
    QList<KNReportSectionBloc*> background;
    QList<KNReportSectionBloc*> foreground;
    splitBlocsByLevel(background, foreground);
    paintReportBlocs(painter, background, page);

    // Sections are placed in page pixels, so a transform left by a render delegate must not shift
    // them.
    painter->resetTransform();
    int y = m.top();
    for (KNReportSection* section : pageSections(page)) {
        section->paint(painter, y);
        y += section->height();
    }

    painter->resetTransform();
    paintReportBlocs(painter, foreground, page);
    painter->restore();
}

// Pass false to keep the page count and section indexes as they were set.
void KNReport::renderPages(bool paginateFirst)
{
    if (paginateFirst)
        paginate();
    // Pages keep their pictures from one rendering to the next: a fresh page-sized picture
    // costs the system new memory each time, more than painting the page itself.
    while (m_pagePixmaps.size() > qMax(0, m_pageCount))
        delete m_pagePixmaps.takeLast();
    for (int index = 0; index < m_pageCount; ++index) {
        if (index == m_pagePixmaps.size())
            m_pagePixmaps.append(new QPixmap);
        QPixmap* picture = m_pagePixmaps.at(index);
        // The page keeps a null pixmap in the list, so the position of the others still equals
        // their page index.
        if (!m_pageSize.isValid() || !KNUtils::checkPictureSize(m_pageSize, KNUtils::tr("A report page"))) {
            *picture = QPixmap();
            continue;
        }
        if (picture->size() != m_pageSize)
            *picture = QPixmap(m_pageSize);
        // A background smaller than the page must not leave what the picture held; without
        // one the page is painted white all over.
        if (m_background)
            picture->fill(Qt::white);
        QPainter painter(picture);
        paintPage(&painter, index, picture->rect());
    }
}

void KNReport::clearPagePixmaps()
{
    qDeleteAll(m_pagePixmaps);
    m_pagePixmaps.clear();
}

// The report keeps ownership. The next renderPages repaints the same pixmap, and it is deleted
// when the page count shrinks or the pixmaps are cleared.
QPixmap* KNReport::pagePixmap(int page) const
{
    if (page < 0 || page >= m_pagePixmaps.size())
        return nullptr;
    return m_pagePixmaps.at(page);
}

// Paints the bloc at the origin whatever its offset, page or visibility, and with the size it
// already has, since none is computed here.
void KNReport::paintBloc(QPainter* painter, KNReportSectionBloc* bloc)
{
    turnOnRenderHints(painter);
    painter->save();
    bloc->paint(painter, QPoint(0, 0));
    painter->restore();
}

bool KNReport::customPaintBloc(QPainter* painter, KNReportSectionBloc* bloc, QRect blocRect)
{
    Q_UNUSED(painter);
    Q_UNUSED(blocRect);
    Q_UNUSED(bloc);
    return false;
}
