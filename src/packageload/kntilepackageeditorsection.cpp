// The report definitions of a package, read after its content groups.

#include "kntilepackage.h"

#include "kncontentwriter.h"
#include "knimagefragment.h"
#include "knlogger.h"
#include "knoutline.h"
#include "knreaderblock.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportlayout.h"
#include "knreportsection.h"
#include "knreportsectionbloc.h"
#include "knreporttemplate.h"
#include "kntemplatemodel.h"
#include "kntilepackagebitmap.h"
#include "kntilepackageconfig.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "knutils.h"

#include <QColor>
#include <QFile>
#include <QPixmap>

#include <functional>

namespace {

// Logged by readReportBloc when a bloc that is neither a template nor floating is read before a
// section has been made current.
const QString kNoCurrentSection =
    QStringLiteral("Error : a bloc id defined, but there is no current section, ingoring the bloc");

// The match is exact and case-sensitive, so callers lower-case the value first. Once this has
// passed, comparing with "true" alone is enough to get the flag.
bool isTrueOrFalse(const QString& text)
{
    return text == QLatin1String("true") || text == QLatin1String("false");
}

// Sections and blocs belong to the report model current while they are read.
template<typename T>
bool registerModelRecord(KNTilePackage* package, KNTilePackageSettings* group,
                         bool (KNTilePackage::*read)(KNTilePackageSettings*, T*))
{
    // The record belongs to this function until its reader returns true, and is deleted otherwise.
    // A reader used here must therefore do its last failing check before it hands the pointer to
    // the report, or the report would keep a deleted record.
    auto* record = new T;
    if (!(package->*read)(group, record)) {
        delete record;
        return false;
    }
    // The tag is written after the reader has run, so code called from inside the reader does not
    // see it yet. The guid comes from the report-model group that loadEditorSection met last.
    record->setProperty(QStringLiteral("report_model"), package->reportEditor()->currentModelGuid());
    return true;
}

// The bloc types of the "type" key, and what the report paints in their place.
struct BlocType
{
    // Compared with the trimmed, lower-cased value of the key, so a new entry has to be spelled in
    // lower case.
    const char* name;
    int type;
    // Null when the type alone says what to paint. Otherwise it is stored as the bloc's
    // "real_type" property: "tile_list" gives a bloc of type BLOC_IMAGE whose real_type is
    // "tile_list".
    const char* realType;
};

// Searched in readReportBloc. A name that is not in this table is reported there and the bloc
// becomes plain text.
const BlocType kBlocTypes[] = {
    {"slopped_text", KNReportSectionBloc::BLOC_SLOPPED_TEXT, nullptr},
    {"text", KNReportSectionBloc::BLOC_TEXT, nullptr},
    {"text_outlined", KNReportSectionBloc::BLOC_TEXT_OUTLINED, nullptr},
    {"image", KNReportSectionBloc::BLOC_IMAGE, nullptr},
    {"image_adjusted", KNReportSectionBloc::BLOC_IMAGE_ADJUSTED, nullptr},
    {"tile_list", KNReportSectionBloc::BLOC_IMAGE, "tile_list"},
    {"board_preview_adjusted", KNReportSectionBloc::BLOC_IMAGE_ADJUSTED, "board_preview_adjusted"},
};

// A row of a pass: a group whose lower-cased name ends with (or, whole, is) the text goes to
// the reader; a null reader marks the report-model context rows.
struct Row
{
    // Compared with the lower-cased group name, so it must be written in lower case itself.
    const char* name;
    bool whole;
    // A false result stops loadEditorSection at once, so a reader should return it only for errors
    // that make the package unusable.
    std::function<bool(KNTilePackage*, KNTilePackageSettings*)> reader;
};

} // namespace

// Fills the model from the group, then adds it to the report editor unless its guid is refused.
// Groups of this kind are read in the first pass, because applyReportModel later looks the models
// up by guid.
bool KNTilePackage::readTemplateModel(KNTilePackageSettings* group, KNTemplateModel* model)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Model]"), group);
    for (const QString& key : group->childKeys()) {
        // The lower-cased copy only chooses the branch. The value is fetched with the key as the
        // group spells it, and the other readers here do the same.
        const QString name = key.toLower();
        if (name == QLatin1String("name")) {
            model->setName(group->stringValue(key));
        } else if (name == QLatin1String("guid")) {
            model->setGuid(group->stringValue(key));
            if (!checkGuid(model->guid()))
                return false;
        }
    }
    KNTilePackageReportEditor* report = reportEditor();
    // Done after the loop, so it also covers a group that had no guid key at all. The second
    // lookup result tells the check whether a model is already registered under this guid.
    if (!checkNewGuid(log, group, model->guid(), report->templateModel(model->guid())))
        return false;
    return report->addTemplateModel(model);
}

// Bad values of "default" and "page_count" are reported and skipped, leaving the configuration's
// own value. A bad guid or a malformed visibility entry ends the read instead.
bool KNTilePackage::readTemplateConfiguration(KNTilePackageSettings* group, KNTemplateConfiguration* configuration)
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
            // Both ends are accepted: 0 and 999 are stored, while 1000 is reported and the page
            // count stays as it was.
            if (count < 0 || count > 999)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                configuration->setPageCount(count);
        } else if (name == QLatin1String("name")) {
            configuration->setName(group->stringValue(key));
        } else if (name == QLatin1String("guid")) {
            configuration->setGuid(group->stringValue(key));
            if (!checkGuid(configuration->guid()))
                return false;
        } else if (name.endsWith(QLatin1String("@instance_vis"))) {
            // The key is matched by its ending, so one group can hold several of these entries,
            // one for a page. Pages count from 1 in the package and from 0 in the configuration:
            // the items "3" and "true" make page index 2 visible.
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
    // checkGuid runs only when a guid key is present, so a group without one is caught here,
    // before the configuration is handed over.
    if (configuration->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("template_configuration"), group);
    reportEditor()->reportTemplate()->addConfiguration(configuration);
    return true;
}

// A wrong item count in "from_bloc" ends the read. A missing guid or name is reported, but the
// entry is still added to the report template.
bool KNTilePackage::readTemplateEntry(KNTilePackageSettings* group, KNTemplateEntry* entry)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Entry]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("from_bloc")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // The two guids are stored without looking them up, because sections and blocs are
            // read in a later pass than the entries.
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
    reportEditor()->reportTemplate()->addEntry(entry);
    return true;
}

// A rule is strict: a wrong item count, action name, id or rule type ends the read before the rule
// reaches the report template. It has no guid, so there is no duplicate check.
bool KNTilePackage::readTemplateRule(KNTilePackageSettings* group, KNTemplateRule* rule)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Template Rule]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name.endsWith(QLatin1String("@rule_action"))) {
            const QStringList items = group->listValue(key);
            if (items.size() != 3)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // The items are an id from 0 to 99, the action name and that action's argument. With
            // "2", "add_section" and a third text, action 2 becomes ADD_SECTION with that text as
            // its argument.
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
    reportEditor()->reportTemplate()->addRule(rule);
    return true;
}

// The layout needs a guid that no other layout uses. A bad page size or resolution is reported and
// skipped, so the layout keeps the last value that passed.
bool KNTilePackage::readReportLayout(KNTilePackageSettings* group, KNReportLayout* layout)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Layout]"), group);
    KNTilePackageReportEditor* report = reportEditor();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            layout->setGuid(group->stringValue(key));
            if (!checkGuid(layout->guid()))
                return false;
            if (report->layout(layout->guid()))
                return log->report(KNLogger::RC_DUPLICATE_GUID, key, group);
        } else if (name == QLatin1String("page_size")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                // Goes on with the next key, so the page size set so far stays in place.
                continue;
            }
            const QSize size(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt());
            // The page size and resolution size every page picture and the PDF.
            KNReportLayout probe;
            // The new size is tried on a scratch layout together with the resolution known so far,
            // since the pixel size depends on both. The layout itself changes only if the result
            // passes.
            probe.setPageSize(size);
            probe.setPageDpi(layout->pageDpi());
            if (!KNUtils::checkPictureSize(probe.pixelSize(), KNUtils::tr("A report page")))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                layout->setPageSize(size);
        } else if (name == QLatin1String("name")) {
            layout->setName(group->value(key).toString());
        } else if (name == QLatin1String("page_dpi")) {
            const int dpi = group->value(key).toString().toInt();
            // The same trial as for "page_size", with the roles swapped. Whichever of the two keys
            // is read second is tested against the value stored by the first, so the final pair is
            // checked whatever the key order.
            KNReportLayout probe;
            probe.setPageSize(layout->pageSize());
            probe.setPageDpi(dpi);
            // Text that is not a number converts to 0 and is refused by the lower bound. 1 and
            // 1200 are the outermost values accepted, provided the page picture also passes the
            // size check.
            if (dpi < 1 || dpi > 1200 || !KNUtils::checkPictureSize(probe.pixelSize(), KNUtils::tr("A report page")))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                layout->setPageDpi(dpi);
        }
    }
    // Catches a group that has no guid key, which the checks inside the loop never see.
    if (layout->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_NOT_FOUND, QStringLiteral("Report Editor"), group);
    return report->addLayout(layout);
}

// Writes straight into the settings shared by the whole report, so values read before a failing
// key stay set. It runs in the second pass because readReportBloc takes its starting level from
// here, and loadEditorSection asks for the editor tools flag at its end.
bool KNTilePackage::readReportGlobal(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Global]"), group);
    KNReportGlobalSettings* settings = reportEditor()->globalSettings();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("item_list_second_column_width")) {
            settings->setItemListSecondColumnWidth(group->intValue(key));
        } else if (name == QLatin1String("instantiation_type")) {
            const QString value = group->stringValue(key).toLower();
            const QStringList types{QStringLiteral("none"), QStringLiteral("copy_original"), QStringLiteral("stick_to_pages")};
            // The position in the list is the stored number: "none" is 0, "copy_original" is 1 and
            // "stick_to_pages" is 2. Reordering the list would change the meaning of the setting.
            if (!types.contains(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                settings->setInstantiationType(types.indexOf(value));
        } else if (name == QLatin1String("editor_tools")) {
            const QString value = group->stringValue(key).toLower();
            if (!isTrueOrFalse(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                config()->setEditorTools(value == QLatin1String("true"));
        } else if (name == QLatin1String("default_bloc_level")) {
            const int level = group->value(key).toInt();
            if (level < 1 || level > 9999)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                settings->setDefaultBlocLevel(level);
        } else if (name == QLatin1String("default_background")) {
            KNTilePackageBitmap* bitmap = resolveBitmap(group->value(key).toString(), false, nullptr);
            // Both the bitmap and its pixmap can be missing. Either case ends the read, unlike the
            // numeric settings here, which are reported and skipped.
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

// Reads a section and, as its last step, makes it the target for the blocs that follow. A guid is
// checked when given but is not required.
bool KNTilePackage::readReportSection(KNTilePackageSettings* group, KNReportSection* section)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Section]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("page_guid") || name == QLatin1String("display_control_ex")
            || name == QLatin1String("display_control")) {
            // Stored under the lower-cased name, so later lookups need not know how the package
            // spelled the key.
            section->setProperty(name, group->value(key));
        } else if (name == QLatin1String("guid")) {
            section->setGuid(group->stringValue(key));
            if (!checkGuid(section->guid()))
                return false;
        } else if (name == QLatin1String("from_guid")) {
            // Kept as text only; the section it refers to is not looked up at this point.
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
            // The parser answers 0 for a word it does not know, so 0 is never stored as a policy.
            const int policy = KNReportSection::parseSizePolicy(group->stringValue(key).toLower());
            if (policy == 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                section->setSizePolicy(policy);
        }
    }
    // From here on, blocs that are neither templates nor floating go to this section until another
    // one is read. With the groups "001@section", "002@bloc" and "003@section", the bloc lands in
    // the first section. The call comes after the failing checks, since registerModelRecord
    // deletes a section whose read failed and the template would be left pointing at it.
    reportEditor()->reportTemplate()->setCurrentSection(section);
    return true;
}

// Gives the section reader the signature a pass row needs, and adds creation, clean-up and the
// report-model tag.
bool KNTilePackage::registerReportSection(KNTilePackageSettings* group)
{
    return registerModelRecord<KNReportSection>(this, group, &KNTilePackage::readReportSection);
}

// Works in four steps: defaults, the guid, the remaining keys in whatever order they come, then
// the decisions that need several keys together. At the end the bloc goes to exactly one place:
// the template blocs, the report's floating blocs or the current section. All failing checks come
// before that hand-over.
bool KNTilePackage::readReportBloc(KNTilePackageSettings* group, KNReportSectionBloc* bloc)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Bloc]"), group);
    KNTilePackageReportEditor* report = reportEditor();
    // The defaults are set before the keys are read, so a key of the same name replaces them. The
    // level comes from the global settings, which were read two passes earlier.
    bloc->setProperty(QStringLiteral("ideal_width"), 100);
    bloc->setProperty(QStringLiteral("minimum_height"), 100);
    bloc->setProperty(QStringLiteral("level"), report->globalSettings()->defaultBlocLevel());

    const QStringList keys = group->childKeys();
    // The guid first, so that a template guid given twice fails before anything else is read.
    for (const QString& key : keys) {
        if (key.toLower() != QLatin1String("guid"))
            continue;
        bloc->setGuid(group->stringValue(key));
        if (!checkGuid(bloc->guid()))
            return false;
        // Whether this bloc is a template is not known yet, so a plain bloc that reuses the guid
        // of a registered template bloc is refused as well.
        if (report->templateBloc(bloc->guid()))
            return log->report(KNLogger::RC_DUPLICATE_GUID, key, group);
    }

    // Only remembered here and acted on after the loop, because the keys it affects may come
    // before or after it.
    bool isTemplate = false;
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("is_template") || name == QLatin1String("floating")) {
            const QString value = group->stringValue(key).toLower();
            if (!isTrueOrFalse(value))
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else if (name == QLatin1String("floating"))
                bloc->setFloating(value == QLatin1String("true"));
            else
                isTemplate = value == QLatin1String("true");
        } else if (name == QLatin1String("display_control_ex") || name == QLatin1String("display_control")
                   || name == QLatin1String("rotation") || name == QLatin1String("minimum_height")
                   || name == QLatin1String("ideal_width") || name == QLatin1String("level")) {
            // The value is stored as read. For "minimum_height", "ideal_width" and "level" it
            // replaces the default set at the top.
            bloc->setProperty(name, group->value(key));
        } else if (name == QLatin1String("shadow")) {
            const QStringList items = group->listValue(key);
            // Either a picture alone, or a picture followed by an x and y offset. The items
            // "auto_generate", "4" and "6" ask for a generated shadow offset by (4, 6).
            if (items.size() != 1 && items.size() != 3) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            if (items.first().trimmed().toLower() == QLatin1String("auto_generate")) {
                // Only a note for later: the shadow is made from the content picture, and that is
                // resolved after the loop.
                bloc->setProperty(name, QStringLiteral("auto_generate"));
            } else {
                KNTilePackageBitmap* bitmap = resolveBitmap(items.first().trimmed(), false, nullptr);
                if (!bitmap || !bitmap->pixmap()) {
                    log->report(KNLogger::RC_RESSOURCE_NULL, key, group);
                    // Skips the offset too, so a shadow whose picture is missing leaves the bloc's
                    // picture and offset unchanged.
                    continue;
                }
                bloc->setPicture(bitmap->pixmap());
            }
            if (items.size() == 3)
                bloc->setShadowOffset(QPoint(items.at(1).trimmed().toInt(), items.at(2).trimmed().toInt()));
        } else if (name == QLatin1String("clipping_rect")) {
            QStringList items = group->value(key).toStringList();
            if (items.size() != 5)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // Taking the mode off the front leaves the four numbers, which are what gets stored.
            // The items "local", "0", "0", "200", "100" give mode 1 and the list 0, 0, 200, 100;
            // "global" gives mode 2.
            const QString mode = items.takeFirst().trimmed().toLower();
            if (mode != QLatin1String("local") && mode != QLatin1String("global"))
                return log->report(KNLogger::RC_INVALID_ARGUMENT, key, group);
            bloc->setProperty(QStringLiteral("clipping_rect"), items);
            bloc->setProperty(QStringLiteral("clipping_mode"), mode == QLatin1String("local") ? 1 : 2);
        } else if (name == QLatin1String("position") || name == QLatin1String("rendering_size")) {
            const QStringList items = group->value(key).toStringList();
            if (items.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // Both keys take two items but are kept differently: the size as one list, the
            // position as two separate properties.
            if (name == QLatin1String("rendering_size")) {
                bloc->setProperty(name, items);
            } else {
                bloc->setProperty(QStringLiteral("position_x"), items.at(0));
                bloc->setProperty(QStringLiteral("position_y"), items.at(1));
            }
        } else if (name == QLatin1String("opacity")) {
            bloc->setOpacity(group->stringValue(key).toFloat());
        } else if (name == QLatin1String("rotation_type")) {
            const QString value = group->stringValue(key).toLower();
            // The named types map to fixed numbers, "center" to 2 and "origin" to 1.
            if (value == QLatin1String("center")) {
                bloc->setRotationType(2);
            } else if (value == QLatin1String("origin")) {
                bloc->setRotationType(1);
            } else {
                // The paint knows only the two types above; another number keeps the bloc's.
                const int type = value.toInt();
                if (type < 0 || type > 9)
                    return log->report(KNLogger::RC_OUT_OF_RANGE, key, group);
            }
        } else if (name == QLatin1String("page")) {
            const QString value = group->stringValue(key).toLower();
            bool number = false;
            const int page = value.toInt(&number);
            // Pages count from 1 in the package and from 0 in the bloc, with -1 for all pages: "1"
            // becomes 0 and "9" becomes 8. Anything else, such as "0" or "10", ends the read.
            if (value == QLatin1String("all"))
                bloc->setPage(-1);
            else if (number && page >= 1 && page <= 9)
                bloc->setPage(page - 1);
            else
                return log->report(KNLogger::RC_OUT_OF_RANGE, key, group);
        } else if (name == QLatin1String("size_policy")) {
            // As with sections, 0 means the word was not recognised, and the bloc keeps its
            // policy.
            const int policy = KNReportSectionBloc::parseSizePolicy(group->stringValue(key).toLower());
            if (policy == 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                bloc->setSizePolicy(policy);
        } else if (name == QLatin1String("columns")) {
            const int columns = group->intValue(key);
            if (columns < 1 || columns > 50)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                bloc->setColumns(columns);
        } else if (name == QLatin1String("offset") || name == QLatin1String("slope_top_left")
                   || name == QLatin1String("slope_bottom_left")) {
            const QStringList items = group->value(key).toStringList();
            // A wrong count skips the key with a warning, whereas "position" and "rendering_size"
            // end the read for the same mistake.
            if (items.size() != 2) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            const int first = items.at(0).trimmed().toInt();
            const int second = items.at(1).trimmed().toInt();
            if (name == QLatin1String("offset"))
                bloc->setOffset(QPoint(first, second));
            else
                bloc->setSlopes(name == QLatin1String("slope_top_left") ? 1 : 2, first, second);
        } else if (name == QLatin1String("background_color") || name == QLatin1String("outline_color")) {
            QColor color;
            // Colour items that cannot be read end the read, so neither colour is ever set from a
            // half-parsed value.
            if (!readColorItems(group->value(key).toStringList(), &color))
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            if (name == QLatin1String("background_color"))
                bloc->setBackgroundColor(color);
            else
                bloc->textOptions()->color = color;
        } else if (name == QLatin1String("outline_width")) {
            const int width = group->stringValue(key).trimmed().toInt();
            if (width < 1 || width > 99)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                bloc->textOptions()->width = width;
        } else if (name == QLatin1String("type")) {
            const QStringList items = group->listValue(key);
            // With a wrong item count the type is left alone; an unknown name further down sets it
            // to text instead.
            if (items.size() != 1) {
                log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
                continue;
            }
            const QString text = items.first().trimmed().toLower();
            const BlocType* found = nullptr;
            for (const BlocType& type : kBlocTypes) {
                if (text == QLatin1String(type.name))
                    found = &type;
            }
            if (!found) {
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
                bloc->setType(KNReportSectionBloc::BLOC_TEXT);
                continue;
            }
            bloc->setType(found->type);
            // Set only for the names that share an image type, so the painting side can tell a
            // tile list from an ordinary image.
            if (found->realType)
                bloc->setProperty(QStringLiteral("real_type"), QString::fromLatin1(found->realType));
        } else if (name.endsWith(QLatin1String("@content"))) {
            // Matched by its ending. If a group has several such keys, the one read last is kept.
            bloc->setProperty(QStringLiteral("content"), group->value(key));
        }
    }

    // A picture bloc shows a package picture; a "%" content is a variable the page builder fills.
    const QString content = bloc->property(QStringLiteral("content")).toString();
    const bool picture = bloc->type() == KNReportSectionBloc::BLOC_IMAGE
                         || bloc->type() == KNReportSectionBloc::BLOC_IMAGE_ADJUSTED;
    if (picture && !content.isEmpty() && !content.startsWith(QLatin1Char('%'))) {
        KNTilePackageBitmap* bitmap = resolveBitmap(content, false, nullptr);
        // A named picture that cannot be found ends the read. An empty content never gets this far
        // and is accepted.
        if (!bitmap || !bitmap->pixmap())
            return log->report(KNLogger::RC_RESSOURCE_NULL, QStringLiteral("bloc"), group);
        bloc->setImageVariant(QVariant::fromValue(bitmap->pixmap()));
        // The generated shadow is made from the picture just resolved. For a "%" content there is
        // no picture yet, so just the "auto_generate" note remains on the bloc.
        if (bloc->property(QStringLiteral("shadow")).toString() == QLatin1String("auto_generate"))
            bloc->setPicture(addGeneratedBitmap(*bitmap->pixmap())->pixmap());
    }

    if (isTemplate) {
        // The guid is the key under which a template bloc is registered, so a template cannot do
        // without one, while other blocs can.
        if (bloc->guid().isEmpty())
            return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("bloc"), group);
        report->registerTemplateBloc(bloc->guid(), bloc);
        // A template bloc is marked floating whatever its "floating" key said, and it is added
        // neither to a section nor to the report's own blocs.
        bloc->setFloating(true);
        return true;
    }
    // Tested before the current section, so a floating bloc may come ahead of the first section.
    if (bloc->isFloating()) {
        report->report()->addBloc(bloc);
        return true;
    }
    // The bloc has no place to go without a section. The check stands before the hand-over because
    // registerModelRecord deletes the bloc if this returns false.
    if (!report->reportTemplate()->currentSection())
        return log->error(kNoCurrentSection, false);
    report->reportTemplate()->addBlocToCurrentSection(bloc);
    return true;
}

// Pass-row form of readReportBloc. It frees the bloc on failure and tags it with the current
// report model on success.
bool KNTilePackage::registerReportBloc(KNTilePackageSettings* group)
{
    return registerModelRecord<KNReportSectionBloc>(this, group, &KNTilePackage::readReportBloc);
}

// Points the loading instance at the model named by the group's guid. A group without a guid key
// changes nothing and counts as success; an unknown guid returns false with the instance's model
// untouched.
bool KNTilePackage::applyReportModel(KNTilePackageSettings* group, KNReportInstance* instance)
{
    for (const QString& key : group->childKeys()) {
        if (key.toLower() != QLatin1String("guid"))
            continue;
        KNTemplateModel* model = reportEditor()->templateModel(group->value(key).toString());
        if (!model)
            return false;
        instance->setModel(model);
    }
    return true;
}

// Used in the first pass only. The later passes meet the same groups with a null reader, which
// switches the current model instead of reading it again.
bool KNTilePackage::registerTemplateModel(KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateModel>(this, group, &KNTilePackage::readTemplateModel);
}

// Runs in the third pass. selectDefaultConfiguration needs the result, so it is called after the
// passes have finished.
bool KNTilePackage::registerTemplateConfiguration(KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateConfiguration>(this, group, &KNTilePackage::readTemplateConfiguration);
}

// Entries share the third pass with configurations and rules, and are taken in sorted group order
// among them.
bool KNTilePackage::registerTemplateEntry(KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateEntry>(this, group, &KNTilePackage::readTemplateEntry);
}

// Runs before sections are read, which works because a rule keeps its action argument as plain
// text.
bool KNTilePackage::registerTemplateRule(KNTilePackageSettings* group)
{
    return registerRecord<KNTemplateRule>(this, group, &KNTilePackage::readTemplateRule);
}

// Layouts are read in the fourth pass, mixed with sections and blocs in sorted group order.
bool KNTilePackage::registerReportLayout(KNTilePackageSettings* group)
{
    return registerRecord<KNReportLayout>(this, group, &KNTilePackage::readReportLayout);
}

// Builds the picture fragment for the mini board and gives it to the report editor.
// loadEditorSection calls it after the passes, when the editor tools are switched on, and ignores
// the result.
bool KNTilePackage::addMiniBoardEditor()
{
    // The generated content is open only while the package's own source is read: the tiles
    // are added once, the fragment is made again on every read.
    if (contentWriter) {
        // If the resource cannot be opened, nothing is written and the fragment is still made.
        QFile tools(QStringLiteral(":/Editor_ressources/editor_ressources/content_100.ini"));
        if (tools.open(QIODevice::ReadOnly))
            contentWriter->writeLine(QString::fromUtf8(tools.readAll()));
    }
    auto* fragment = new KNImageFragment;
    fragment->setGuid(QStringLiteral("{mini_board}"));
    fragment->setName(QStringLiteral("Mini Board"));
    fragment->setKind(KNImageFragment::KIND_PICTURE);
    fragment->setEditable(true);
    fragment->setSize(QSize(150, 150));
    KNTilePackageBitmap* bitmap = resolveBitmap(QStringLiteral("{INTERNAL}:/editor_icons/Mini_Board"), false, nullptr);
    // Without the icon the fragment is registered with no pixmap. The scaling uses Qt's default
    // mode, which ignores the aspect ratio, so the pixmap has exactly the 150 by 150 size given to
    // the fragment.
    if (bitmap && bitmap->pixmap())
        fragment->setPixmap(bitmap->pixmap()->scaled(QSize(150, 150)));
    reportEditor()->setMiniBoardFragment(fragment);
    return true;
}

// Goes over the sorted group names once per pass and hands each group to the first row of the pass
// that matches it. The passes build on each other: report models, global settings, definitions,
// then the records tied to a model, then the editors. The same group may be read in several
// passes. The first reader that fails ends the load.
bool KNTilePackage::loadEditorSection(KNTilePackageSettings* settings)
{
    KNTilePackageReportEditor* report = reportEditor();
    // A package without a report editor has nothing to load here, which counts as success.
    if (!report)
        return true;

    // The readers of the later passes bind what they read to this instance's model.
    KNReportInstance loading(report);
    report->setCurrentInstance(&loading);
    struct Release
    {
        // The instance lives on this function's stack, so the report editor must stop pointing at
        // it on every way out, including the early return inside the loops. Being declared after
        // the instance, this object is destroyed first, while the instance still exists.
        KNTilePackageReportEditor* report;
        ~Release() { report->setCurrentInstance(nullptr); }
    } release{report};

    QStringList groups = settings->childGroups();
    // The order is part of the result: it decides which section a bloc joins and which report
    // model a record is tied to. The comparison goes character by character, so "10@bloc" comes
    // before "2@bloc", and upper-case letters before lower-case ones.
    groups.sort(Qt::CaseSensitive);
    using P = KNTilePackage;
    // A row passes just the package and the group, so the extra argument is fixed here.
    const auto textMishmash = [](KNTilePackage* package, KNTilePackageSettings* group) {
        return package->registerTextMishmash(group, 1);
    };
    // The order of the passes matters, the order of rows within one hardly does, since groups are
    // taken in sorted order. The "@" in the row texts keeps endings apart: "a@ui_translation" does
    // not match "@translation", nor does "a@text_editor" match "@editor". The report-model rows
    // return in the last two passes to set the current model among the records that need it.
    const QList<QList<Row>> passes{
        {{"@report_model", false, &P::registerTemplateModel}},
        {{"report_global", true, &P::readReportGlobal}},
        {{"@template_configuration", false, &P::registerTemplateConfiguration},
         {"@template_rule", false, &P::registerTemplateRule},
         {"@template_entry", false, &P::registerTemplateEntry},
         {"@report_page", false, [](KNTilePackage* p, KNTilePackageSettings* g) { return p->registerReportPage(g); }},
         {"@report_database", false, [](KNTilePackage* p, KNTilePackageSettings* g) { return p->registerReportDatabase(g); }},
         {"@textmishmash", false, textMishmash},
         {"@drop_cap", false, &P::registerDropCap},
         {"@outline", false, &P::registerOutline}},
        {{"@report_model", false, nullptr},
         {"@translation", false, &P::readTranslation},
         {"@ui_translation", false, &P::readTranslation},
         {"@category_translation", false, &P::readTranslation},
         {"@section", false, &P::registerReportSection},
         {"@bloc", false, &P::registerReportBloc},
         {"@report_layout", false, &P::registerReportLayout},
         {"mini_board", true, [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readMiniBoard(group); }},
         {"@text_editor", false, [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readTextEditorConfiguration(group); }},
         {"item_list", true, [](KNTilePackage* package, KNTilePackageSettings* group) { return package->readItemListConfiguration(group); }},
         {"editor_category", true, &P::readReportCategories}},
        {{"@report_model", false, nullptr},
         {"@editor", false, [](KNTilePackage* p, KNTilePackageSettings* g) { return p->registerContentEditor(g); }},
         {"@asset_creator", false, &P::registerAssetCreator}},
    };
    for (const QList<Row>& pass : passes) {
        for (const QString& group : qAsConst(groups)) {
            const QString name = group.toLower();
            for (const Row& row : pass) {
                const QLatin1String text(row.name);
                // A whole row needs the full name: "my_item_list" does not match "item_list",
                // while "010@bloc" matches "@bloc".
                if (row.whole ? name != text : !name.endsWith(text))
                    continue;
                // Opened with the original spelling, since the lower-cased name serves only for
                // matching. The readers then see the keys of this group.
                settings->beginGroup(group);
                // A model that is not known leaves the current one in place.
                const bool read = row.reader ? row.reader(this, settings) : (applyReportModel(settings, &loading), true);
                if (!read)
                    return false;
                settings->endGroup();
                // One row per group and pass, so a group is never read twice in the same pass.
                break;
            }
        }
    }
    // Asked after the passes, because the flag may be changed by the "report_global" group.
    if (config()->editorTools())
        addMiniBoardEditor();
    // Must follow the third pass, which adds the configurations to choose from.
    report->reportTemplate()->selectDefaultConfiguration();
    return true;
}
