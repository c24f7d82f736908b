/*
 * Lays out one row of blocs across a page and paints it, or stands in for another section.
 * layout() settles the widths first, then asks each bloc for its height, and paint() walks the
 * same visible blocs from the left margin using those sizes, so layout() has to run before
 * paint(). The section owns its blocs; the report and the source section are only pointed to. A
 * chain of source sections must end, since height(), isEmpty() and paint() follow it.
 */
#include "knreportsection.h"

#include "knreport.h"
#include "knreportsectionbloc.h"

#include <QMargins>
#include <QPainter>

KNReportSection::KNReportSection()
    : m_height(0)
    , m_idealHeight(10)
    , m_pageIndex(1)
    , m_displayed(true)
    , m_report(nullptr)
    , m_sourceSection(nullptr)
    , m_sectionType(1)
    , m_sizePolicy(AdaptToContent)
{
}

KNReportSection::~KNReportSection()
{
    deleteBlocs();
}

void KNReportSection::deleteBlocs()
{
    qDeleteAll(m_blocs);
    m_blocs.clear();
}

void KNReportSection::addBloc(KNReportSectionBloc* bloc)
{
    // Add a bloc once and to one section only: the list deletes each of its entries.
    m_blocs.append(bloc);
    bloc->setSection(this);
}

QList<KNReportSectionBloc*> KNReportSection::blocs() const { return m_blocs; }

// The first match wins, and null means none. An empty guid matches the first bloc that has no
// guid.
KNReportSectionBloc* KNReportSection::blocByGuid(const QList<KNReportSectionBloc*>& blocs, const QString& guid)
{
    for (KNReportSectionBloc* bloc : blocs) {
        if (bloc->guid() == guid)
            return bloc;
    }
    return nullptr;
}

void KNReportSection::setHeight(int height) { m_height = height; }
void KNReportSection::setIdealHeight(int height) { m_idealHeight = height; }
int KNReportSection::idealHeight() const { return m_idealHeight; }
void KNReportSection::setPageIndex(int page) { m_pageIndex = page; }
int KNReportSection::pageIndex() const { return m_pageIndex; }
void KNReportSection::setDisplayed(bool displayed) { m_displayed = displayed; }
bool KNReportSection::isVisible() const { return m_displayed; }
void KNReportSection::setProperty(const QString& key, const QVariant& value) { m_properties.insert(key, value); }
QVariant KNReportSection::property(const QString& key) const { return m_properties.value(key); }
void KNReportSection::setGuid(const QString& guid) { m_guid = guid; }
QString KNReportSection::guid() const { return m_guid; }
void KNReportSection::setReport(KNReport* report) { m_report = report; }
KNReport* KNReportSection::report() const { return m_report; }
void KNReportSection::setSourceSection(KNReportSection* source) { m_sourceSection = source; }
KNReportSection* KNReportSection::sourceSection() const { return m_sourceSection; }
void KNReportSection::setSectionType(int type) { m_sectionType = type; }
int KNReportSection::sectionType() const { return m_sectionType; }
void KNReportSection::setSizePolicy(int policy) { m_sizePolicy = policy; }
int KNReportSection::sizePolicy() const { return m_sizePolicy; }

int KNReportSection::parseSizePolicy(const QString& text)
{
    const QString policy = text.toLower();
    if (policy == QLatin1String("fixed"))
        return Fixed;
    if (policy == QLatin1String("auto_adjust"))
        return AutoAdjust;
    if (policy == QLatin1String("adapt_to_content"))
        return AdaptToContent;
    return 0;
}

// The order of the tests matters: a Fixed section keeps its place even when its source section or
// its blocs are empty. Invisible blocs with content count as content too.
bool KNReportSection::isEmpty() const
{
    if (m_sizePolicy == Fixed)
        return false;
    if (m_sourceSection)
        return m_sourceSection->isEmpty();
    if (m_sectionType == 2)
        return true;
    for (const KNReportSectionBloc* bloc : m_blocs) {
        if (!bloc->isEmpty())
            return false;
    }
    return true;
}

void KNReportSection::layout()
{
    QList<KNReportSectionBloc*> stretched;
    int used = 0;
    for (KNReportSectionBloc* bloc : qAsConst(m_blocs)) {
        if (!bloc->isVisible())
            continue;
        // Policy 2 blocs wait for their share, policy 1 blocs take their own width, and other
        // policies keep the size they have.
        if (bloc->sizePolicy() == 2)
            stretched.append(bloc);
        else if (bloc->sizePolicy() == 1)
            bloc->setSize(QSize(bloc->width(), 0));
        used += bloc->width();
    }
    if (!stretched.isEmpty()) {
        const QMargins m = m_report ? m_report->pageMargins(m_pageIndex) : QMargins();
        const int pageWidth = m_report ? m_report->pageSize().width() : 0;
        // The own widths of stretched blocs are already in used, so the share comes on top of
        // them. With a page of 800, margins of 50 each and blocs of 100 (fixed), 100 and 200
        // (stretched), the share is (800 - 400 - 100) / 2 = 150, giving 250 and 350. Widths that
        // exceed the page make the share negative and narrow the blocs.
        const int share = (pageWidth - used - m.left() - m.right()) / int(stretched.size());
        for (KNReportSectionBloc* bloc : qAsConst(stretched))
            bloc->setSize(QSize(bloc->width() + share, 0));
    }
    // Invisible blocs take no width but their height still counts.
    m_height = 0;
    for (KNReportSectionBloc* bloc : qAsConst(m_blocs)) {
        // Heights come after all widths because texts wrap, and pictures scale, to the final
        // width.
        bloc->computeSize(m_idealHeight);
        m_height = qMax(m_height, bloc->size().height());
    }
}

int KNReportSection::height() const
{
    if (m_sourceSection)
        return m_sourceSection->height();
    return qMax(m_height, m_idealHeight);
}

int KNReportSection::paint(QPainter* painter, int y)
{
    // A section standing for another paints that one in its place.
    if (m_sourceSection)
        return m_sourceSection->paint(painter, y);
    // Blocs reset the transformation and the clipping of the painter, so the caller's state is
    // kept here.
    painter->save();
    int x = m_report ? m_report->pageMargins(m_pageIndex).left() : 0;
    KNTextSectionBlocRenderDelegate* delegate = m_report ? m_report->renderDelegate() : nullptr;
    for (KNReportSectionBloc* bloc : qAsConst(m_blocs)) {
        if (!bloc->isVisible())
            continue;
        // A delegate that answers true has drawn the bloc itself; its width still counts below.
        if (!delegate || !delegate->renderBloc(painter, QPoint(x, y), bloc))
            bloc->paint(painter, QPoint(x, y));
        x += bloc->size().width();
    }
    painter->restore();
    // This is the height left by layout() or setHeight(), not raised to the ideal height as in
    // height().
    return m_height;
}

void KNReportSection::copyFrom(KNReportSection* source, int flags)
{
    if (!source)
        return;
    m_height = source->m_height;
    m_idealHeight = source->m_idealHeight;
    m_pageIndex = source->m_pageIndex;
    m_displayed = source->m_displayed;
    m_properties = source->m_properties;
    m_report = source->m_report;
    m_sourceSection = source->m_sourceSection;
    m_sectionType = source->m_sectionType;
    m_sizePolicy = source->m_sizePolicy;
    // The old blocs go before the source's are read, so the source must be another section.
    deleteBlocs();
    for (KNReportSectionBloc* sourceBloc : qAsConst(source->m_blocs)) {
        auto* bloc = new KNReportSectionBloc;
        m_blocs.append(bloc);
        bloc->copyFrom(sourceBloc);
        // Must follow the bloc's copyFrom(), which sets the source's section.
        bloc->setSection(this);
        if (flags & 1)
            bloc->setGuid(sourceBloc->guid());
    }
}
