// The report definitions of a package, read after its content groups.

#include "kntilepackage.h"

#include "kncontentwriter.h"
#include "knimagefragment.h"
#include "knlogger.h"
#include "knreaderblock.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportsection.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageconfig.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "knutils.h"

#include <QFile>
#include <QPixmap>

#include <memory>

namespace {

using Reader = bool (*)(KNTilePackage*, KNTilePackageSettings*);

bool isTrueOrFalse(const QString& text)
{
    return text == QLatin1String("true") || text == QLatin1String("false");
}

// Makes the record, reads it and keeps it only when the reading succeeds.
template<typename T>
bool registerRecord(KNTilePackage* package, KNTilePackageSettings* group,
                    bool (*read)(KNTilePackage*, KNTilePackageSettings*, T*))
{
    std::unique_ptr<T> record(new T);
    if (!read(package, group, record.get()))
        return false;
    record.release();
    return true;
}

bool readTemplateModel(KNTilePackage* package, KNTilePackageSettings* group, KNTemplateModel* model)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Model]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("name")) {
            model->setName(group->stringValue(key));
        } else if (name == QLatin1String("guid")) {
            model->setGuid(group->stringValue(key));
            if (!package->checkGuid(model->guid()))
                return false;
        }
    }
    KNTilePackageReportEditor* report = package->reportEditor();
    if (model->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), group);
    if (report->templateModel(model->guid()))
        return log->report(KNLogger::RC_DUPLICATE_GUID, QStringLiteral("GUID"), group);
    return report->addTemplateModel(model);
}

bool readTemplateConfiguration(KNTilePackage* package, KNTilePackageSettings* group,
                               KNTemplateConfiguration* configuration)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Configuration]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("default")) {
            const QString value = group->stringValue(key).toLower();
            if (!isTrueOrFalse(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                configuration->setDefault(value == QLatin1String("true"));
        } else if (name == QLatin1String("page_count")) {
            // A package may come from anyone, and each page adds a page-break marker.
            const int count = group->intValue(key);
            if (count < 0 || count > 999)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                configuration->setPageCount(count);
        } else if (name == QLatin1String("name")) {
            configuration->setName(group->stringValue(key));
        } else if (name == QLatin1String("guid")) {
            configuration->setGuid(group->stringValue(key));
            if (!package->checkGuid(configuration->guid()))
                return false;
        } else if (name.endsWith(QLatin1String("@instance_vis"))) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            bool number = false;
            const int page = items.at(0).trimmed().toInt(&number);
            if (!number || page < 1 || page > 9)
                return log->report(KNLogger::RC_OUT_OF_RANGE, key, group);
            const QString flag = items.at(1).trimmed().toLower();
            if (!isTrueOrFalse(flag))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            configuration->setPageVisible(page - 1, flag == QLatin1String("true"));
        }
    }
    if (configuration->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("template_configuration"), group);
    package->reportEditor()->reportTemplate()->addConfiguration(configuration);
    return true;
}

bool readTemplateEntry(KNTilePackage* package, KNTilePackageSettings* group, KNTemplateEntry* entry)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Entry]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("from_bloc")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            entry->setSectionGuid(items.at(0));
            entry->setBlocGuid(items.at(1));
        } else if (name.endsWith(QLatin1String("@content"))) {
            entry->setContent(group->value(key).toStringList());
        } else if (name == QLatin1String("name")) {
            entry->setName(group->stringValue(key));
        } else if (name == QLatin1String("guid")) {
            entry->setGuid(group->stringValue(key));
        } else if (name == QLatin1String("is_movable")) {
            const QString value = group->stringValue(key).toLower();
            if (!isTrueOrFalse(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                entry->setMovable(value == QLatin1String("true"));
        }
    }
    if (entry->guid().isEmpty())
        log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("template_entry"), group);
    if (entry->name().isEmpty())
        log->report(KNLogger::RC_VALUE_NOT_FOUND, QStringLiteral("template_entry"), group);
    package->reportEditor()->reportTemplate()->addEntry(entry);
    return true;
}

bool readTemplateRule(KNTilePackage* package, KNTilePackageSettings* group, KNTemplateRule* rule)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Rule]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name.endsWith(QLatin1String("@rule_action"))) {
            const QStringList items = group->listValue(key);
            if (items.size() != 3)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            const int id = items.at(0).trimmed().toInt();
            if (id < 0 || id > 99)
                return log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            if (items.at(1) != QLatin1String("add_section"))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            rule->setAction(id, KNTemplateRuleAction::ADD_SECTION, items.at(2));
        } else if (name == QLatin1String("rule_type")) {
            if (group->stringValue(key).toLower() != QLatin1String("after_pagebreak"))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            rule->setType(KNTemplateRule::AFTER_PAGEBREAK);
        }
    }
    package->reportEditor()->reportTemplate()->addRule(rule);
    return true;
}

bool readReportLayout(KNTilePackage* package, KNTilePackageSettings* group, KNReportLayout* layout)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Layout]"), group);
    KNTilePackageReportEditor* report = package->reportEditor();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            layout->setGuid(group->stringValue(key));
            if (!package->checkGuid(layout->guid()))
                return false;
            if (report->layout(layout->guid()))
                return log->report(KNLogger::RC_DUPLICATE_GUID, key, group);
        } else if (name == QLatin1String("page_size")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            const QSize size(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt());
            // The page size and resolution size every page picture and the PDF.
            KNReportLayout probe;
            probe.setPageSize(size);
            probe.setPageDpi(layout->pageDpi());
            if (!KNUtils::checkPictureSize(probe.pixelSize(), QStringLiteral("A report page")))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                layout->setPageSize(size);
        } else if (name == QLatin1String("name")) {
            layout->setName(group->value(key).toString());
        } else if (name == QLatin1String("page_dpi")) {
            const int dpi = group->value(key).toString().toInt();
            KNReportLayout probe;
            probe.setPageSize(layout->pageSize());
            probe.setPageDpi(dpi);
            if (dpi < 1 || dpi > 1200 || !KNUtils::checkPictureSize(probe.pixelSize(), QStringLiteral("A report page")))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                layout->setPageDpi(dpi);
        }
    }
    if (layout->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_NOT_FOUND, QStringLiteral("Report Editor"), group);
    return report->addLayout(layout);
}

bool readReportGlobal(KNTilePackage* package, KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Global]"), group);
    KNReportGlobalSettings* settings = package->reportEditor()->globalSettings();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("item_list_second_column_width")) {
            settings->setItemListSecondColumnWidth(group->intValue(key));
        } else if (name == QLatin1String("instantiation_type")) {
            const QString value = group->stringValue(key).toLower();
            const QStringList types{QStringLiteral("none"), QStringLiteral("copy_original"), QStringLiteral("stick_to_pages")};
            if (!types.contains(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                settings->setInstantiationType(types.indexOf(value));
        } else if (name == QLatin1String("editor_tools")) {
            const QString value = group->stringValue(key).toLower();
            if (!isTrueOrFalse(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                package->config()->setEditorTools(value == QLatin1String("true"));
        } else if (name == QLatin1String("default_bloc_level")) {
            const int level = group->value(key).toInt();
            if (level < 1 || level > 9999)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                settings->setDefaultBlocLevel(level);
        } else if (name == QLatin1String("default_background")) {
            KNTilePackageBitmap* bitmap = package->resolveBitmap(group->value(key).toString(), false, nullptr);
            if (!bitmap || !bitmap->pixmap())
                return log->report(KNLogger::RC_RESSOURCE_NULL, key, group);
            settings->setDefaultBackground(bitmap->pixmap());
        } else if (name == QLatin1String("item_list_count_per_line")) {
            const int count = group->value(key).toInt();
            if (count < 1 || count > 99)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                settings->setItemListCountPerLine(count);
        }
    }
    return true;
}

bool readReportSection(KNTilePackage* package, KNTilePackageSettings* group, KNReportSection* section)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Section]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("page_guid") || name == QLatin1String("display_control_ex")
            || name == QLatin1String("display_control")) {
            section->setProperty(name, group->value(key));
        } else if (name == QLatin1String("guid")) {
            section->setGuid(group->stringValue(key));
            if (!package->checkGuid(section->guid()))
                return false;
        } else if (name == QLatin1String("from_guid")) {
            section->setProperty(name, group->stringValue(key));
        } else if (name == QLatin1String("section_type")) {
            const QString type = group->stringValue(key).toLower();
            // An information-only section is laid out like any other.
            if (type == QLatin1String("page_break"))
                section->setSectionType(2);
            else if (type != QLatin1String("information_only"))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
        } else if (name == QLatin1String("ideal_height")) {
            const int height = group->intValue(key);
            if (height < 0 || height > 99999)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                section->setIdealHeight(height);
        } else if (name == QLatin1String("size_policy")) {
            const int policy = KNReportSection::parseSizePolicy(group->stringValue(key).toLower());
            if (policy == 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                section->setSizePolicy(policy);
        }
    }
    package->reportEditor()->reportTemplate()->setCurrentSection(section);
    return true;
}

bool registerReportSection(KNTilePackage* package, KNTilePackageSettings* group)
{
    auto* section = new KNReportSection;
    if (!readReportSection(package, group, section)) {
        delete section;
        return false;
    }
    section->setProperty(QStringLiteral("report_model"), package->reportEditor()->currentModelGuid());
    return true;
}

bool applyReportModel(KNTilePackage* package, KNTilePackageSettings* group, KNReportInstance* instance)
{
    for (const QString& key : group->childKeys()) {
        if (key.toLower() != QLatin1String("guid"))
            continue;
        KNTemplateModel* model = package->reportEditor()->templateModel(group->value(key).toString());
        if (!model)
            return false;
        instance->setModel(model);
    }
    return true;
}

bool registerTemplateModel(KNTilePackage* package, KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateModel>(package, group, readTemplateModel);
}

bool registerTemplateConfiguration(KNTilePackage* package, KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateConfiguration>(package, group, readTemplateConfiguration);
}

bool registerTemplateEntry(KNTilePackage* package, KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateEntry>(package, group, readTemplateEntry);
}

bool registerTemplateRule(KNTilePackage* package, KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateRule>(package, group, readTemplateRule);
}

bool registerReportLayout(KNTilePackage* package, KNTilePackageSettings* group)
{
    return registerRecord<KNReportLayout>(package, group, readReportLayout);
}

// A row of a pass: a group whose lower-cased name ends with (or, whole, is) the text goes to
// the reader; a null reader marks the report-model context rows.
struct Row
{
    const char* name;
    bool whole;
    Reader reader;
};

} // namespace

bool KNTilePackage::loadEditorSection(KNTilePackageSettings* settings)
{
    KNTilePackageReportEditor* report = reportEditor();
    if (!report)
        return true;

    // The readers of the later passes bind what they read to this instance's model.
    KNReportInstance loading(report);
    report->setCurrentInstance(&loading);
    struct Release
    {
        KNTilePackageReportEditor* report;
        ~Release() { report->setCurrentInstance(nullptr); }
    } release{report};

    QStringList groups = settings->childGroups();
    groups.sort(Qt::CaseSensitive);
    // Readers of the sections, blocs, pages, databases, effects, editors and the like come
    // with their own definitions; until then their groups are passed over.
    const QList<QList<Row>> passes{
        {{"@report_model", false, registerTemplateModel}},
        {{"report_global", true, readReportGlobal}},
        {{"@template_configuration", false, registerTemplateConfiguration},
         {"@template_rule", false, registerTemplateRule},
         {"@template_entry", false, registerTemplateEntry}},
        {{"@report_model", false, nullptr},
         {"@section", false, registerReportSection},
         {"@report_layout", false, registerReportLayout},
         {"@text_editor", false,
          [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readTextEditorConfiguration(group); }},
         {"item_list", true,
          [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readItemListConfiguration(group); }},
         {"mini_board", true,
          [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readMiniBoard(group); }}},
        {{"@report_model", false, nullptr}},
    };
    for (const QList<Row>& pass : passes) {
        for (const QString& group : qAsConst(groups)) {
            const QString name = group.toLower();
            for (const Row& row : pass) {
                const QLatin1String text(row.name);
                if (row.whole ? name != text : !name.endsWith(text))
                    continue;
                settings->beginGroup(group);
                const bool read = row.reader ? row.reader(this, settings) : applyReportModel(this, settings, &loading);
                if (!read && row.reader)
                    return false;
                settings->endGroup();
                break;
            }
        }
    }
    if (config()->editorTools()) {
        // The generated content is open only while the package's own source is read: the
        // tiles are added once, the fragment is made again on every read.
        if (contentWriter) {
            QFile tools(QStringLiteral(":/Editor_ressources/editor_ressources/content_100.ini"));
            if (tools.open(QIODevice::ReadOnly))
                contentWriter->writeLine(QString::fromUtf8(tools.readAll()));
        }
        auto* fragment = new KNImageFragment;
        fragment->setGuid(QStringLiteral("{mini_board}"));
        fragment->setEditable(true);
        fragment->setSize(QSize(150, 150));
        KNTilePackageBitmap* bitmap = resolveBitmap(QStringLiteral("{INTERNAL}:/editor_icons/Mini_Board"), false, nullptr);
        if (bitmap && bitmap->pixmap())
            fragment->setPixmap(bitmap->pixmap()->scaled(QSize(150, 150)));
        report->setMiniBoardFragment(fragment);
    }
    report->reportTemplate()->selectDefaultConfiguration();
    return true;
}
