/*
 * Converts an older project file group by group from a backup copy into the project file. Each key
 * is either copied, given the current version number, or turned into a list whose first entry is
 * the kind of item, stored under a number or a fixed key. One counter runs through all groups, so
 * a number is not used twice in the converted file. The target is written through
 * writeSettingsFile() only after the source has passed its checks.
 */
#include "knprojectfileupgrade.h"

#include "knsavestate.h"
#include "knscript.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariantList>

namespace {

// Item keys: the prefix and the head of the written list, the kind first.
struct ItemKey
{
    const char* prefix;
    QStringList head;
    bool suffixSecond;      // the part after the prefix follows the kind
    const char* reserved;   // a fixed key in place of the next number
};

// The first matching prefix wins, but no prefix here is the start of another, so the order of the
// rows does not matter. "editor_combobox_x" does not match "editor_combo_", for instance, because
// of the underscore.
const QList<ItemKey>& itemKeys()
{
    static const QList<ItemKey> keys = {
        {"editor_combo_", {"combobox"}, true, nullptr},
        {"editor_combobox_", {"combobox"}, true, nullptr},
        {"editor_vis_", {"visibility"}, true, nullptr},
        {"editor_color_picker_", {"color_picker"}, true, nullptr},
        {"editor_text_", {"text"}, true, nullptr},
        {"editor_spin_", {"spin_box"}, true, nullptr},
        {"editor_editable_icon_", {"editable_icon"}, true, nullptr},
        {"editor_generated_bloc_", {"generated_bloc"}, true, nullptr},
        {"editor_generated_instance_bloc_guid_", {"generated_bloc"}, true, nullptr},
        {"editor_generated_pixmap_bloc_", {"generated_bloc"}, true, nullptr},
        {"editor_generated_rotation_bloc_", {"generated_bloc"}, true, nullptr},
        {"report_guid", {"instance", "guid"}, false, "90000001"},
        {"page_guid", {"instance", "page_guid"}, false, "90000002"},
        {"report_model", {"instance", "model"}, false, "90000003"},
        {"report_thumbnail", {"instance", "thumbnail"}, false, "90000004"},
        {"report_visibility", {"instance", "visibility"}, false, "90000005"},
        {"report_parent_instance", {"instance", "parent_instance"}, false, "90000006"},
    };
    return keys;
}

// What comes after the suffix for the combo box and generated bloc kinds.
QString tailOf(const QString& prefix)
{
    // Several old prefixes share one kind, and the tail keeps them apart: "editor_combo_x" gives
    // combobox, x, id and "editor_combobox_x" gives combobox, x, value. Kinds without a tail get
    // an empty string, which the caller leaves out.
    if (prefix == QLatin1String("editor_combo_"))
        return QStringLiteral("id");
    if (prefix == QLatin1String("editor_combobox_"))
        return QStringLiteral("value");
    if (prefix == QLatin1String("editor_generated_bloc_"))
        return QStringLiteral("global");
    if (prefix == QLatin1String("editor_generated_instance_bloc_guid_"))
        return QStringLiteral("parent_instance");
    if (prefix == QLatin1String("editor_generated_pixmap_bloc_"))
        return QStringLiteral("pixmap");
    if (prefix == QLatin1String("editor_generated_rotation_bloc_"))
        return QStringLiteral("rotation");
    return QString();
}

// Groups whose keys are tile or package guids, not report items: a guid may start like an
// item key and must keep its count.
bool copiedAsItIs(const QString& group)
{
    return group == QLatin1String("Extra_tile_count") || group == QLatin1String("packages_count");
}

QString groupName(const QString& group)
{
    // The test ignores case, and 7 is the length of "report_": "Report_12" becomes "Instance_12".
    if (group.toLower().startsWith(QLatin1String("report_")))
        return QStringLiteral("Instance_") + group.mid(7);
    return group;
}

void convertGroup(QSettings& source, const QString& group, QSettings& target, int& counter)
{
    // Makes the keys read below relative to this group; the target is not in a group, so its keys
    // are written with the full path.
    source.beginGroup(group);
    const QString written = groupName(group);
    const bool plain = copiedAsItIs(group);
    for (const QString& key : source.allKeys()) {
        const QVariant value = source.value(key);
        const int number = counter++;
        // The version is replaced rather than copied, so the converted file is not taken for an
        // old one at its next opening.
        if (key == QLatin1String("save_file_version")) {
            target.setValue(written + QLatin1Char('/') + key, KNSaveState::saveFileVersion());
            continue;
        }
        const ItemKey* match = nullptr;
        if (!plain) {
            for (const ItemKey& item : itemKeys()) {
                if (key.startsWith(QLatin1String(item.prefix))) {
                    match = &item;
                    break;
                }
            }
        }
        if (!match) {
            // A copy gives its number back.
            --counter;
            target.setValue(written + QLatin1Char('/') + key, value);
            continue;
        }
        QVariantList list;
        list << match->head.first();
        // With "editor_text_x" and the value "abc" the list is text, x, abc. The report and page
        // keys have no suffix to keep and take the second entry of their head instead.
        if (match->suffixSecond) {
            const QString prefix = QLatin1String(match->prefix);
            list << key.mid(prefix.size());
            const QString tail = tailOf(prefix);
            if (!tail.isEmpty())
                list << tail;
        } else {
            list << match->head.at(1);
        }
        // QSettings reads an ini value with unquoted commas as a string list. Its parts are added
        // one by one, so the result stays a flat list.
        if (value.typeId() == QMetaType::QStringList) {
            for (const QString& part : value.toStringList())
                list << part;
        } else {
            list << value;
        }
        // Numbers are padded to eight digits, so 7 is written as "00000007". An item with a
        // reserved key uses up a number too, which only leaves a gap.
        const QString writtenKey = match->reserved ? QLatin1String(match->reserved)
                                                   : QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
        target.setValue(written + QLatin1Char('/') + writtenKey, list);
    }
    source.endGroup();
}

} // namespace

bool upgradeProjectFile(const QString& sourcePath, const QString& targetPath)
{
    const QFileInfo backup(sourcePath);
    // An empty path is what KNSaveState::backupFile() returns on failure, so without a backup the
    // conversion ends here, before the target is touched.
    if (sourcePath.isEmpty() || !backup.isFile() || !backup.isReadable() || !KNScript::checkFileSize(sourcePath))
        return false;
    if (readProjectFileVersion(sourcePath) >= KNSaveState::saveFileVersion())
        return true;
    QSettings source(sourcePath, QSettings::IniFormat);
    if (source.status() != QSettings::NoError)
        return false;
    const QStringList groups = source.childGroups();
    // Not a project: nothing to convert, and its load reports it.
    if (!source.contains(QStringLiteral("Global/guid")) && !groups.contains(QStringLiteral("Save")))
        return true;

    // The groups are read from the backup while the target is written, so the two paths must be
    // different files.
    return writeSettingsFile(targetPath, false, [&source, &groups](QSettings& target) {
        int counter = 1;
        for (const QString& group : groups)
            convertGroup(source, group, target, counter);
    });
}
