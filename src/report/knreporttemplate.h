#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

class KNReportSection;
class KNReportSectionBloc;
class KNTilePackageReportEditor;
class QSettings;

// One bloc of one template section, with the lines it adds to the bloc's content.
class KNTemplateEntry
{
public:
    bool isMovable() const { return movable; }
    void setMovable(bool isMovable) { movable = isMovable; }
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    QString blocGuid() const { return m_blocGuid; }
    void setBlocGuid(const QString& guid) { m_blocGuid = guid; }
    QString sectionGuid() const { return m_sectionGuid; }
    void setSectionGuid(const QString& guid) { m_sectionGuid = guid; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QStringList content() const { return m_content; }
    void setContent(const QStringList& lines) { m_content = lines; }

private:
    bool movable = true;
    QString m_guid;
    QString m_blocGuid;
    QString m_sectionGuid;
    QString m_name;
    QStringList m_content;
};

class KNTemplateRuleAction
{
public:
    enum Kind { ADD_SECTION = 1 };

    KNTemplateRuleAction(int id, int kind, const QVariant& value)
        : m_id(id)
        , m_value(value)
        , m_kind(kind)
    {
    }
    int id() const { return m_id; }
    // The guid of a template section.
    QVariant value() const { return m_value; }
    int kind() const { return m_kind; }

private:
    int m_id;
    QVariant m_value;
    int m_kind;
};

// Actions run at a moment of the pagination, in ascending id order.
class KNTemplateRule
{
public:
    enum Type { ANY = 0, AFTER_PAGEBREAK = 1 };

    KNTemplateRule() = default;
    ~KNTemplateRule();
    KNTemplateRule(const KNTemplateRule&) = delete;
    KNTemplateRule& operator=(const KNTemplateRule&) = delete;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    // Replaces an action of the same id.
    void setAction(int id, int kind, const QVariant& value);
    QList<KNTemplateRuleAction*> actions() const { return m_actions.values(); }

private:
    int m_type = ANY;
    QMap<int, KNTemplateRuleAction*> m_actions;
};

// A page count and the pages shown.
class KNTemplateConfiguration
{
public:
    int pageCount() const { return m_pageCount; }
    void setPageCount(int count) { m_pageCount = count; }
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault) { m_default = isDefault; }
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    void setPageVisible(int page, bool visible) { m_pageVisibility.insert(page, visible); }
    // True for a page without entry.
    bool pageVisibility(int page) const { return m_pageVisibility.value(page, true); }

private:
    int m_pageCount = 0;
    bool m_default = false;
    QString m_guid;
    QString m_name;
    QMap<int, bool> m_pageVisibility;
};

// The template of a report: template sections with their blocs, and the entries, order,
// rules and configurations from which the report's sections are laid out page by page.
class KNReportTemplate
{
public:
    static const QString PAGE_BREAK;

    explicit KNReportTemplate(KNTilePackageReportEditor* owner);
    ~KNReportTemplate();
    KNReportTemplate(const KNReportTemplate&) = delete;
    KNReportTemplate& operator=(const KNReportTemplate&) = delete;

    // Takes the section and makes it the one blocs are added to.
    void setCurrentSection(KNReportSection* section);
    KNReportSection* currentSection() const;
    // False, adding nothing, without a current section.
    bool addBlocToCurrentSection(KNReportSectionBloc* bloc);
    void addEntry(KNTemplateEntry* entry);
    void addRule(KNTemplateRule* rule);
    void addConfiguration(KNTemplateConfiguration* configuration);
    KNTemplateEntry* entry(const QString& guid) const;
    KNReportSection* section(const QString& guid) const;
    KNTemplateConfiguration* configuration(const QString& guid) const;
    QList<KNTemplateEntry*> entries() const;
    QList<KNTemplateConfiguration*> configurations() const;
    QList<KNReportSection*> sections() const;
    QList<KNTemplateRule*> rules() const;
    // 0 gives every rule.
    QList<KNTemplateRule*> rulesOfType(int type) const;
    bool hasEntries() const;
    QStringList order() const;
    void setOrder(const QStringList& order);
    KNTemplateConfiguration* currentConfiguration() const;
    int currentPage() const;

    // Lays the entries out when there are any, else copies the template sections.
    void buildReportSections();
    void renderPages();
    void copySectionsToReport();
    void paginate();
    // The first page at or after the given one's successor that the current configuration shows.
    int firstVisiblePage(int after) const;
    void applyRules(int type);
    // Makes the number of page breaks fit the current configuration's page count.
    void adjustPageBreaks();
    bool applyConfiguration(KNTemplateConfiguration* configuration);
    bool applyConfigurationNamed(const QString& guid);
    void selectDefaultConfiguration();
    void restoreDefaultConfiguration();
    void reset();
    void applyVisibility();
    void save(QSettings& project) const;
    QStringList signature() const;

private:
    QStringList orderFromEntries() const;
    void resetConfiguration();
    KNReportSection* copyToReport(KNReportSection* source, int flags);

    int m_currentPage = 0;
    KNTilePackageReportEditor* owner;
    KNReportSection* m_currentSection = nullptr;
    QStringList m_order;
    QList<KNTemplateRule*> m_rules;
    QList<KNTemplateEntry*> m_entries;
    QList<KNReportSection*> m_sections;
    KNTemplateConfiguration* m_currentConfiguration = nullptr;
    QList<KNTemplateConfiguration*> m_configurations;
};
