// Report definitions around the content editors: translations, category labels, text effects
// and asset creators.

#include "kntilepackage.h"

#include "knassetcreator.h"
#include "kndropcapprocessor.h"
#include "kneffect.h"
#include "knlogger.h"
#include "knoutline.h"
#include "knreaderblock.h"
#include "kntextmishmasheffect.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "kntranslation.h"
#include "knutils.h"

#include <QColor>

namespace {

// The one effect type that registerTextMishmash accepts; another type is turned down before its
// keys are read.
const int kTextMishmash = 1;

// Two integers of a list, as a size; false for another count.
bool readSize(const QStringList& items, QSize* size)
{
    // Text that is not a number becomes 0 through toInt, so "abc, 40" passes here as 0 x 40. This
    // helper checks the count alone; both callers test the result with fitsPictureCaps before they
    // use it.
    if (items.size() != 2)
        return false;
    *size = QSize(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt());
    return true;
}

} // namespace

// Walks the keys twice. The language picks the table that the other keys fill, and it may stand
// anywhere in the group, so it is found first. Without one nothing is stored.
bool KNTilePackage::readTranslation(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Translation]"), group);
    const QStringList keys = group->childKeys();
    QString language;
    for (const QString& key : keys) {
        if (key.toLower() == QLatin1String("language"))
            language = group->stringValue(key);
    }
    if (language.isEmpty())
        return log->report(KNLogger::RC_VITAL_DATA_NOT_FOUND, QStringLiteral("Language"), group);

    KNTilePackageReportEditor* report = reportEditor();
    // A table that already exists for the language is filled further, so several groups of one
    // language add to the same table.
    KNTranslation* table = report->translation(language);
    if (!table) {
        table = new KNTranslation(language);
        report->setTranslation(language, table);
    }
    // Tested in this order: "@content" would otherwise never reach the longer endings.
    static const char* const endings[] = {"@content", "@pre_content", "@post_content",
                                          "@ui_name", "@ui_labels", "@ui_category"};
    for (const QString& key : keys) {
        const QString name = key.toLower();
        if (name == QLatin1String("language"))
            continue;
        const QStringList items = group->listValue(key);
        // An entry needs its first item, under which the texts are filed, and at least one text. A
        // shorter one is skipped with a warning, and the rest of the group is still read.
        if (items.size() <= 1) {
            log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH_WARNING, key, group);
            continue;
        }
        for (int kind = 0; kind < 6; ++kind) {
            if (name.endsWith(QLatin1String(endings[kind]))) {
                // The kind is the position of the ending plus one: "@content" gives 1 and
                // "@ui_category" gives 6. Reordering the endings would therefore renumber the
                // kinds. For a key ending in "@ui_name" with the items a, b, c, the texts b and c
                // are filed under a as kind 4.
                table->setEntries(items.first(), kind + 1, items.mid(1));
                break;
            }
        }
    }
    return true;
}

bool KNTilePackage::readReportCategories(KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report categories]"), group);
    KNTilePackageReportEditor* report = reportEditor();
    for (const QString& key : group->childKeys()) {
        if (!key.toLower().endsWith(QLatin1String("@ed_category")))
            continue;
        const QStringList items = group->listValue(key);
        if (items.size() != 2)
            return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
        // The list is asked for again at every key, so that the check works on the categories as
        // they stand after the earlier keys of this group.
        const QList<QPair<QString, QString>> known = report->categories(false);
        for (const auto& category : known) {
            if (category.first == items.first()) {
                // A duplicate is a warning and no refusal: the break leaves the search alone, and
                // setCategory below still runs with the new text.
                log->report(KNLogger::RC_DUPLICATE_GUID_WARNING, key, group);
                break;
            }
        }
        report->setCategory(items.first(), items.at(1));
    }
    return true;
}

// Hands readOutline to registerRecord as a member pointer. The reader fills the record it is given
// and passes it to the report editor as its last step, so a false result means the record was not
// entered there.
bool KNTilePackage::registerOutline(KNTilePackageSettings* group)
{
    return registerRecord<KNOutline>(this, group, &KNTilePackage::readOutline);
}

// Fills the outline key by key and registers it at the end. The guid may come after the other
// keys, so it is collected first and checked once the loop is over.
bool KNTilePackage::readOutline(KNTilePackageSettings* group, KNOutline* outline)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Outline]"), group);
    QString guid;
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            guid = group->stringValue(key);
        } else if (name == QLatin1String("color")) {
            if (!readColorItems(group->listValue(key), &outline->color))
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
        } else if (name == QLatin1String("width")) {
            const int width = group->intValue(key);
            // Both bounds are allowed: 1 and 99 are stored, 0 and 100 are logged. A refused width
            // does not stop the reader; the outline keeps the width it had.
            if (width < 1 || width > 99)
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                outline->width = width;
        }
    }
    // The last argument tells whether the guid is already taken. The test comes before setOutline,
    // so a rejected outline does not displace the one registered earlier.
    if (!checkNewGuid(log, group, guid, reportEditor()->outline(guid)))
        return false;
    reportEditor()->setOutline(outline, guid);
    return true;
}

bool KNTilePackage::registerDropCap(KNTilePackageSettings* group)
{
    return registerRecord<KNDropCap>(this, group, &KNTilePackage::readDropCap);
}

// Works like readOutline: the values go straight into the record, the guid is kept aside, and the
// record reaches the report editor after the guid has passed. If several keys end in "@font", the
// last one read wins.
bool KNTilePackage::readDropCap(KNTilePackageSettings* group, KNDropCap* dropCap)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Drop Cap]"), group);
    QString guid;
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid"))
            guid = group->stringValue(key);
        else if (name.endsWith(QLatin1String("@font")))
            dropCap->fontPrefix = group->stringValue(key);
        else if (name == QLatin1String("height"))
            dropCap->lines = group->intValue(key);
        else if (name == QLatin1String("spacing"))
            dropCap->spacing = group->intValue(key);
    }
    if (!checkNewGuid(log, group, guid, reportEditor()->dropCap(guid)))
        return false;
    reportEditor()->setDropCap(dropCap, guid);
    return true;
}

// Owns the effect until readTextMishmash has entered it in effectMap, and deletes it on failure.
// The type is tested first, and the short circuit keeps the reader, which uses the generator
// unchecked, away from effects of another type.
bool KNTilePackage::registerTextMishmash(KNTilePackageSettings* group, int type)
{
    auto* effect = new KNEffect(this, type);
    if (type != kTextMishmash || !readTextMishmash(group, effect)) {
        delete effect;
        return false;
    }
    return true;
}

// Margins and size go to the effect's generator, while offset and content become properties of the
// effect itself.
bool KNTilePackage::readTextMishmash(KNTilePackageSettings* group, KNEffect* effect)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Effect: Text Mishmash]"), group);
    KNTextMishmashEffect* generator = effect->generator();
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            effect->setGuid(group->stringValue(key));
        } else if (name == QLatin1String("top_margin")) {
            generator->setTopMargin(group->intValue(key));
        } else if (name == QLatin1String("bottom_margin")) {
            generator->setBottomMargin(group->intValue(key));
        } else if (name == QLatin1String("size")) {
            QSize size;
            // Two kinds of bad size are treated differently: a wrong count ends the reading, while
            // a size past the picture caps is logged and the generator keeps the size it had.
            if (!readSize(group->listValue(key), &size))
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // The size is the generated picture's: a package may come from anyone.
            if (!KNUtils::fitsPictureCaps(size))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                generator->setSize(size);
        } else if (name == QLatin1String("offset")) {
            // The count is checked on the list form, but the property receives the plain result of
            // value(), as content does below.
            if (group->listValue(key).size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            effect->setProperty(QStringLiteral("offset"), group->value(key));
        } else if (name.endsWith(QLatin1String("content"))) {
            effect->setProperty(QStringLiteral("content"), group->value(key));
        }
    }
    // Everything that can fail lies before this point or in it. The effect enters effectMap after
    // that, so the caller can delete a rejected effect without leaving its pointer in the map.
    if (!checkNewGuid(log, group, effect->guid(), effectMap.contains(effect->guid())))
        return false;
    effect->registerPlaceholder();
    effectMap.insert(effect->guid(), effect);
    return true;
}

bool KNTilePackage::registerAssetCreator(KNTilePackageSettings* group)
{
    return registerRecord<KNAssetCreator>(this, group, &KNTilePackage::readAssetCreator);
}

// Differs from the other record readers in its guid test: an empty guid is refused, but a taken
// one is not. The creator is handed to the report editor last, after the checks.
bool KNTilePackage::readAssetCreator(KNTilePackageSettings* group, KNAssetCreator* creator)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Asset Creator]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            creator->setGuid(group->stringValue(key));
        } else if (name.endsWith(QLatin1String("@creator_option"))) {
            const QStringList items = group->value(key).toStringList();
            // An option is a number followed by two texts: "3, a, b" is added as option 3 with the
            // list a, b. Any other count ends the reading.
            if (items.size() != 3)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            creator->addCreatorOption(items.first().toInt(), items.mid(1));
        } else if (name == QLatin1String("size")) {
            QSize size;
            if (!readSize(group->value(key).toStringList(), &size))
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // The size is the made fragment's: a package may come from anyone.
            if (!KNUtils::fitsPictureCaps(size))
                log->report(KNLogger::RC_VALUE_OUT_OF_RANGE, key, group);
            else
                creator->setSize(size);
        } else if (name == QLatin1String("name")) {
            creator->setName(group->value(key).toString());
        } else if (name == QLatin1String("render")) {
            creator->setRender(group->value(key).toString());
        } else if (name == QLatin1String("asset_internal_guid")) {
            creator->setAssetInternalGuid(group->value(key).toString());
        } else if (name == QLatin1String("icon")) {
            creator->setIcon(group->value(key).toString());
        }
    }
    if (creator->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("bloc"), group);
    // A creator of the same guid read before is replaced and deleted.
    reportEditor()->addAssetCreator(creator);
    return true;
}
