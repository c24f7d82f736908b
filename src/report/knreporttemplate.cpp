/*
 * Lays out a report from template sections, entries, rules and configurations. The order list
 * drives it: it holds entry guids and page breaks, and pagination walks it, copying template
 * sections into the owner's report page by page, while rules add sections after a break. The
 * current configuration sets how many breaks there are and which page instances are visible.
 * Without entries the sections are copied whole and the report paginates itself. Sections,
 * entries, rules and configurations belong to the template.
 */
#include "knreporttemplate.h"

#include "knfindbyguid.h"
#include "knmessagemanager.h"
#include "knreport.h"
#include "knreportinstance.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"

#include <QSettings>

// Stands in the order list among the entry guids, so no entry may have this text as its guid.
// Saved orders contain it too, and would not be recognised after a change of its value.
const QString KNReportTemplate::PAGE_BREAK = QStringLiteral("{PG_Break}");

namespace {

// The bloc property in which pagination gathers the entries' lines as a string list.
const char kContent[] = "content";

} // namespace

KNTemplateRule::~KNTemplateRule()
{
    qDeleteAll(m_actions);
}

void KNTemplateRule::setAction(int id, int kind, const QVariant& value)
{
    // Frees the old action before its id is reused, so pointers to it from actions() die here. For
    // an unused id take gives null, which delete accepts.
    delete m_actions.take(id);
    m_actions.insert(id, new KNTemplateRuleAction(id, kind, value));
}

KNReportTemplate::KNReportTemplate(KNTilePackageReportEditor* owner)
    : owner(owner)
{
}

KNReportTemplate::~KNReportTemplate()
{
    qDeleteAll(m_sections);
    qDeleteAll(m_entries);
    qDeleteAll(m_rules);
    qDeleteAll(m_configurations);
}

// Appends on each call, so pass a section only once: the destructor would delete a repeated one
// twice.
void KNReportTemplate::setCurrentSection(KNReportSection* section)
{
    m_sections.append(section);
    m_currentSection = section;
}

KNReportSection* KNReportTemplate::currentSection() const
{
    return m_currentSection;
}

bool KNReportTemplate::addBlocToCurrentSection(KNReportSectionBloc* bloc)
{
    if (!m_currentSection)
        return false;
    m_currentSection->addBloc(bloc);
    return true;
}

void KNReportTemplate::addEntry(KNTemplateEntry* entry)
{
    m_entries.append(entry);
}

void KNReportTemplate::addRule(KNTemplateRule* rule)
{
    m_rules.append(rule);
}

void KNReportTemplate::addConfiguration(KNTemplateConfiguration* configuration)
{
    m_configurations.append(configuration);
}

KNTemplateEntry* KNReportTemplate::entry(const QString& guid) const
{
    return findByGuid(m_entries, guid);
}

KNReportSection* KNReportTemplate::section(const QString& guid) const
{
    return findByGuid(m_sections, guid);
}

KNTemplateConfiguration* KNReportTemplate::configuration(const QString& guid) const
{
    return findByGuid(m_configurations, guid);
}

QList<KNTemplateEntry*> KNReportTemplate::entries() const
{
    return m_entries;
}

QList<KNTemplateConfiguration*> KNReportTemplate::configurations() const
{
    return m_configurations;
}

QList<KNReportSection*> KNReportTemplate::sections() const
{
    return m_sections;
}

QList<KNTemplateRule*> KNReportTemplate::rules() const
{
    return m_rules;
}

QList<KNTemplateRule*> KNReportTemplate::rulesOfType(int type) const
{
    // ANY asks for every rule, but a rule whose own type is ANY is not found when AFTER_PAGEBREAK
    // is asked for.
    if (type == KNTemplateRule::ANY)
        return m_rules;
    QList<KNTemplateRule*> found;
    for (KNTemplateRule* rule : m_rules) {
        if (rule->type() == type)
            found.append(rule);
    }
    return found;
}

bool KNReportTemplate::hasEntries() const
{
    return !m_entries.isEmpty();
}

QStringList KNReportTemplate::order() const
{
    return m_order;
}

void KNReportTemplate::setOrder(const QStringList& order)
{
    m_order = order;
}

KNTemplateConfiguration* KNReportTemplate::currentConfiguration() const
{
    return m_currentConfiguration;
}

int KNReportTemplate::currentPage() const
{
    return m_currentPage;
}

void KNReportTemplate::buildReportSections()
{
    if (hasEntries())
        paginate();
    else
        copySectionsToReport();
}

void KNReportTemplate::renderPages()
{
    owner->report()->renderPages(!hasEntries());
}

KNReportSection* KNReportTemplate::copyToReport(KNReportSection* source, int flags)
{
    auto* copy = new KNReportSection;
    copy->copyFrom(source, flags);
    owner->report()->addSection(copy);
    return copy;
}

void KNReportTemplate::copySectionsToReport()
{
    owner->report()->clearSections();
    for (KNReportSection* section : qAsConst(m_sections))
        copyToReport(section, 0);
    owner->report()->paginate();
}

int KNReportTemplate::firstVisiblePage(int after) const
{
    // Starting from -1 gives page 0 at the earliest; with pages 0 and 1 hidden the result is 2.
    int page = after + 1;
    if (!m_currentConfiguration)
        return page;
    // Pages without an entry are shown, so this ends past the last hidden page.
    while (!m_currentConfiguration->pageVisibility(page))
        ++page;
    return page;
}

// Places the sections on m_currentPage, so paginate advances the page before calling this. An
// action whose guid names no template section is passed over.
void KNReportTemplate::applyRules(int type)
{
    for (KNTemplateRule* rule : rulesOfType(type)) {
        for (KNTemplateRuleAction* action : rule->actions()) {
            if (action->kind() != KNTemplateRuleAction::ADD_SECTION)
                continue;
            if (KNReportSection* source = section(action->value().toString()))
                copyToReport(source, 0)->setPageIndex(m_currentPage);
        }
    }
}

// Consecutive entries of one section share one copy of it, the run. With the order a, b, break, c,
// all of section S, and page 0 visible, one copy of S on page 0 takes the lines of a and b, and a
// second on page 1 those of c.
void KNReportTemplate::paginate()
{
    owner->report()->clearSections();
    KNReportSection* run = nullptr;
    QString runSectionGuid;
    m_currentPage = firstVisiblePage(-1);
    for (const QString& item : qAsConst(m_order)) {
        if (item == PAGE_BREAK) {
            ++m_currentPage;
            applyRules(KNTemplateRule::AFTER_PAGEBREAK);
            run = nullptr;
            continue;
        }
        const KNTemplateEntry* entry = this->entry(item);
        KNReportSection* source = entry ? section(entry->sectionGuid()) : nullptr;
        // An item whose entry, section or bloc is not in the template adds nothing, and also ends
        // the run.
        if (!source || !KNReportSection::blocByGuid(source->blocs(), entry->blocGuid())) {
            run = nullptr;
            continue;
        }
        if (!run || runSectionGuid != entry->sectionGuid()) {
            run = copyToReport(source, 1);
            run->setPageIndex(m_currentPage);
            runSectionGuid = entry->sectionGuid();
            // The first entry of a run decides: if it brings lines, the content copied from the
            // template is dropped from all blocs; if not, later lines are added behind it.
            if (!entry->content().isEmpty()) {
                for (KNReportSectionBloc* bloc : run->blocs())
                    bloc->setProperty(QLatin1String(kContent), QVariant());
            }
        }
        if (KNReportSectionBloc* bloc = KNReportSection::blocByGuid(run->blocs(), entry->blocGuid()))
            bloc->setProperty(QLatin1String(kContent), bloc->property(QLatin1String(kContent)).toStringList() + entry->content());
    }
    // The report does not number these pages itself: the last page reached is the last page.
    owner->report()->setPageCount(m_currentPage + 1);
}

void KNReportTemplate::adjustPageBreaks()
{
    if (!m_currentConfiguration)
        return;
    // One break fewer than pages: 3 pages need 2 breaks, and a count of 0 needs none instead of
    // -1.
    const int wanted = qMax(m_currentConfiguration->pageCount() - 1, 0);
    const int length = m_order.size();
    // The earliest breaks go and the entries stay: for two pages, a, break, b, break, c becomes a,
    // b, break, c.
    while (m_order.count(PAGE_BREAK) > wanted)
        m_order.removeAt(m_order.indexOf(PAGE_BREAK));
    while (m_order.count(PAGE_BREAK) < wanted)
        m_order.append(PAGE_BREAK);
    // Only one of the two loops can have run, so an equal length means an unchanged order.
    if (m_order.size() != length)
        KNMessageManager::instance()->sendMessage(KNMessageManager::MSG_REPORT_TEMPLATE_CHANGED, owner);
}

bool KNReportTemplate::applyConfiguration(KNTemplateConfiguration* configuration)
{
    // Stored first because both following steps read it. With null the breaks stay as they are and
    // all instances become visible.
    m_currentConfiguration = configuration;
    adjustPageBreaks();
    applyVisibility();
    return true;
}

bool KNReportTemplate::applyConfigurationNamed(const QString& guid)
{
    KNTemplateConfiguration* found = configuration(guid);
    if (!found)
        return false;
    return applyConfiguration(found);
}

void KNReportTemplate::selectDefaultConfiguration()
{
    resetConfiguration();
    // Falls back on the first configuration when none is marked default. Breaks and visibility are
    // not touched here; applyConfiguration adjusts them.
    if (!m_currentConfiguration && !m_configurations.isEmpty())
        m_currentConfiguration = m_configurations.first();
}

QStringList KNReportTemplate::orderFromEntries() const
{
    QStringList order;
    for (const KNTemplateEntry* entry : m_entries)
        order.append(entry->guid());
    return order;
}

void KNReportTemplate::resetConfiguration()
{
    m_currentConfiguration = nullptr;
    for (KNTemplateConfiguration* configuration : qAsConst(m_configurations)) {
        if (configuration->isDefault()) {
            m_currentConfiguration = configuration;
            return;
        }
    }
}

void KNReportTemplate::restoreDefaultConfiguration()
{
    // This order has no page breaks until adjustPageBreaks adds them. The current configuration
    // becomes null if none is marked default.
    m_order = orderFromEntries();
    resetConfiguration();
}

void KNReportTemplate::reset()
{
    restoreDefaultConfiguration();
}

void KNReportTemplate::applyVisibility()
{
    for (KNReportInstance* instance : owner->instances()) {
        instance->setVisible(m_currentConfiguration ? m_currentConfiguration->pageVisibility(instance->pageNumber())
                                                    : true);
    }
    // Runs once all instances have their new visibility, as the current one may just have been
    // hidden.
    owner->ensureCurrentInstance();
    KNMessageManager* bus = KNMessageManager::instance();
    bus->sendMessage(KNMessageManager::MSG_REPORT_EDITABLE_ITEMS_CHANGED, owner);
    bus->sendMessage(KNMessageManager::MSG_REPORT_GENERATED_ITEMS_CHANGED, owner);
}

void KNReportTemplate::save(QSettings& project) const
{
    project.beginGroup(QStringLiteral("Instance_Template"));
    project.setValue(QStringLiteral("template_order"), m_order);
    if (m_currentConfiguration)
        project.setValue(QStringLiteral("current_configuration"), m_currentConfiguration->guid());
    project.endGroup();
}

QStringList KNReportTemplate::signature() const
{
    // Entries a and b with configuration c give the lines TO{a|b} and CC{c}; without a
    // configuration the second is absent.
    QStringList lines{QStringLiteral("TO{") + m_order.join(QLatin1Char('|')) + QLatin1Char('}')};
    if (m_currentConfiguration)
        lines.append(QStringLiteral("CC{") + m_currentConfiguration->guid() + QLatin1Char('}'));
    return lines;
}
