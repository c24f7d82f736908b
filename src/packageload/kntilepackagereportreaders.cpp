// The readers of a report package's editors, pages and text databases.

#include "kntilepackage.h"

#include "kndropcapprocessor.h"
#include "knlogger.h"
#include "knreaderblock.h"
#include "knreportdatabase.h"
#include "knreportpage.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "kntilepackagereporteditor.h"
#include "kntilepackagesettings.h"
#include "knvaluestore.h"

#include <QColor>
#include <QMargins>

#include <memory>

namespace {

using Editor = KNTilePackageEditorContentEditor;

// A key the converter may number because it can repeat: "content" or "000000012@content".
bool isKey(const QString& name, const char* key)
{
    const QLatin1String text(key);
    // The character before the word must be "@". In "000000012@content" that is index 17 - 7 - 1 =
    // 9, so it matches; in "post_content" it is "_", so that key is not taken for "content". The
    // size test keeps the index from going below zero. The name must already be in lower case.
    return name == text || (name.endsWith(text) && name.size() > text.size() && name.at(name.size() - text.size() - 1) == QLatin1Char('@'));
}

// The position of the word in the list, -1 when absent.
int wordIndex(const QString& word, std::initializer_list<const char*> words)
{
    // The position is what callers store as the setting's number, so reordering a word list
    // changes the meaning of the words. The comparison is case-sensitive; callers lower the word
    // first.
    int index = 0;
    for (const char* candidate : words) {
        if (word == QLatin1String(candidate))
            return index;
        ++index;
    }
    return -1;
}

// Gives 0 for false, 1 for true and -1 for anything else, such as "yes" or "1". Spaces are not
// trimmed here, so callers that split a list trim each item first.
int boolWord(const QString& word)
{
    return wordIndex(word.toLower(), {"false", "true"});
}

const QStringList& flagKeys()
{
    // The order is part of the code: readContentEditor passes the position plus one to setFlag.
    // "is_editable" at index 2 therefore sets flag 3. A new key must keep the positions in step
    // with the flag numbers of the editor class.
    static const QStringList keys{QStringLiteral("item_tree_bold"), QStringLiteral("is_visible"),
                                  QStringLiteral("is_editable"),    QStringLiteral("is_hideable"),
                                  QStringLiteral("has_controls"),   QStringLiteral("add_miniboard"),
                                  QStringLiteral("refresh_board")};
    return keys;
}

// The typed words of a key: each word's number, or -1 for a word the key does not know.
int typeNumber(const QString& word)
{
    // "combobox" and "combobox_dataset" give the same number, which is why readContentEditor also
    // keeps the word itself to tell them apart later.
    static const QMap<QString, int> types{{QStringLiteral("text_editor"), Editor::text_editor},
                                          {QStringLiteral("combobox"), Editor::combobox},
                                          {QStringLiteral("combobox_dataset"), Editor::combobox},
                                          {QStringLiteral("spinbox"), Editor::spinbox},
                                          {QStringLiteral("pixmap_selection"), Editor::pixmap_selection},
                                          {QStringLiteral("color_picker"), Editor::color_picker},
                                          {QStringLiteral("concatenator"), Editor::concatenator}};
    return types.value(word, -1);
}

int internalTypeNumber(const QString& word)
{
    // The positions must match the editor's internal type constants, because the number found here
    // is stored and later compared with them. "none" is 0 and "editor_internal_tiles_list" is 11.
    return wordIndex(word, {"none", "editor_type_background_picture", "editor_type_layout_list",
                            "editor_type_item_list_size", "editor_type_item_list_border", "editor_type_bloc_generator",
                            "editor_type_board_margins", "editor_type_watermark", "editor_type_page_display",
                            "editor_type_language_select", "editor_type_db_text_composer", "editor_internal_tiles_list"});
}

// A control of a special editor, registered with it: a spin box between the two bounds.
Editor* newBoundsEditor(Editor* parent, const QString& guid, const QString& name, const QString& minimum,
                        const QString& maximum)
{
    // The parent needs its guid before this call, since the child is tied to it by that guid. The
    // child is registered here, which puts it in the report ahead of its parent.
    auto* editor = new Editor(parent->owner());
    editor->setFlag(Editor::FLAG_HAS_CONTROLS, true);
    editor->setType(Editor::spinbox);
    editor->setContent({minimum, maximum});
    editor->setParentName(parent->guid());
    editor->setName(name);
    editor->setGuid(guid);
    parent->owner()->addContentEditor(editor);
    return editor;
}

} // namespace

// The editor is deleted when reading fails, so readContentEditor may hand it to the report only as
// its last step. Adding a failing return after that step would leave the report with a deleted
// editor.
bool KNTilePackage::registerContentEditor(KNTilePackageSettings* group)
{
    KNTilePackageReportEditor* report = reportEditor();
    auto* editor = new KNTilePackageEditorContentEditor(report);
    if (!readContentEditor(group, editor)) {
        delete editor;
        return false;
    }
    editor->setTemplateModel(report->currentModel());
    return true;
}

// Reads the keys in one loop, then does the work that depends on several keys, whose order is not
// fixed. A problem returned through log->report ends the reading; one reported as a warning leaves
// the setting as it was and goes on.
bool KNTilePackage::readContentEditor(KNTilePackageSettings* group, KNTilePackageEditorContentEditor* editor)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Editor]"), group);
    KNTilePackageReportEditor* report = reportEditor();
    QString typeText;
    QVariant defaultValue;
    // Kept in a list because the dataset keys are visited in a second loop, once the editor they
    // copy is complete.
    const QStringList keys = group->childKeys();
    for (const QString& key : keys) {
        const QString name = key.toLower();
        const int flag = flagKeys().indexOf(name);
        if (name == QLatin1String("guid")) {
            editor->setGuid(group->stringValue(key));
            if (!checkGuid(editor->guid()))
                return false;
            // Guids identify editors across the report, so one that is already registered ends the
            // reading.
            if (report->contentEditor(editor->guid()))
                return log->report(KNLogger::RC_DUPLICATE_GUID, key, group);
        } else if (name == QLatin1String("name")) {
            editor->setName(group->stringValue(key));
        } else if (name == QLatin1String("category")) {
            editor->setCategory(group->stringValue(key));
        } else if (name == QLatin1String("type")) {
            // The word is kept even when it is unknown; the steps after the loop test it, not the
            // type number.
            typeText = group->stringValue(key).toLower();
            const int type = typeNumber(typeText);
            if (type < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setType(type);
        } else if (name == QLatin1String("editor_internal_type")) {
            const int type = internalTypeNumber(group->stringValue(key).toLower());
            if (type < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setInternalType(type);
        } else if (flag >= 0) {
            const int on = boolWord(group->stringValue(key));
            if (on < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setFlag(flag + 1, on == 1);
        } else if (name == QLatin1String("mirroring")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            const int horizontal = boolWord(items.at(0).trimmed());
            const int vertical = boolWord(items.at(1).trimmed());
            if (horizontal < 0 || vertical < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setMirroring(horizontal == 1, vertical == 1);
        } else if (name == QLatin1String("rotation")) {
            // The added word makes sure that item 0 exists even for an empty list, which then
            // reads as rotation off.
            const QStringList items = group->listValue(key) << QStringLiteral("false");
            const int enabled = boolWord(items.at(0).trimmed());
            // Switched off, the rotation needs no angles, so this case leaves before the item
            // count is checked.
            if (enabled == 0) {
                editor->setRotation(false, 0, 360);
                continue;
            }
            if (items.size() < 3)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            if (enabled < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setRotation(true, items.at(1).trimmed().toInt(), items.at(2).trimmed().toInt());
        } else if (name == QLatin1String("max_generation")) {
            editor->setMaxGeneration(group->intValue(key));
        } else if (name == QLatin1String("separator")) {
            editor->setSeparator(group->stringValue(key));
        } else if (name == QLatin1String("bloc_source") || name == QLatin1String("db_source")) {
            // Both keys fill the same field, so whichever is read last stays. The database check
            // below looks it up for a text composer.
            editor->setSource(group->stringValue(key));
        } else if (name == QLatin1String("is_child_of")) {
            editor->setParentName(group->value(key).toString());
        } else if (name == QLatin1String("display_control_ex")) {
            editor->setDisplayControlEx(group->value(key).toString());
        } else if (name == QLatin1String("null_if")) {
            const int mode = wordIndex(group->stringValue(key).toLower(), {"none", "content"});
            if (mode < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setNullIf(mode);
        } else if (name == QLatin1String("extra_image_style")) {
            editor->setExtraImageStyle(group->value(key).toString());
        } else if (name == QLatin1String("force_refresh_fragment")) {
            editor->setForceRefreshFragments(group->value(key).toStringList());
        } else if (name == QLatin1String("editor_asset_creator")) {
            editor->setAssetCreators(group->listValue(key));
        } else if (name == QLatin1String("editor_background_color")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 3)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // Red, green and blue with full opacity. An item that is not a number becomes 0, and
            // one outside 0 to 255 makes the whole colour invalid.
            editor->setBackgroundColor(
                QColor(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt(), items.at(2).trimmed().toInt(), 255));
        } else if (name == QLatin1String("default_value")) {
            // Only remembered here: for a combo box it can be an index into the content, which may
            // not have been read yet.
            defaultValue = group->value(QStringLiteral("default_value"));
        } else if (name == QLatin1String("default_nammed_value")) {
            // Sets the value directly, and a value that is not null makes the step after the loop
            // ignore default_value.
            editor->setValue(group->value(QStringLiteral("default_nammed_value")));
        } else if (isKey(name, "content_formatting")) {
            const int formatting = wordIndex(group->stringValue(key).toLower(), {"none", "uppercase"});
            if (formatting < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setContentFormatting(formatting);
        } else if (name == QLatin1String("auto_load_content")) {
            // "pictures" is number 1, the mode tested after the loop. An unknown word leaves the
            // mode unchanged without a warning.
            const int mode = wordIndex(group->stringValue(key).toLower(), {"none", "pictures"});
            if (mode >= 0)
                editor->setAutoLoadContent(mode);
        } else if (name == QLatin1String("sort_content")) {
            const int mode = wordIndex(group->stringValue(key).toLower(), {"none", "ascending", "descending"});
            if (mode < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                editor->setSortContent(mode);
        } else if (isKey(name, "post_content")) {
            editor->setPostContent(group->stringValue(key));
        } else if (isKey(name, "pre_content")) {
            editor->setPreContent(group->stringValue(key));
        } else if (isKey(name, "content")) {
            editor->setContent(group->value(key).toStringList());
        } else if (name == QLatin1String("labels")) {
            editor->setLabels(group->listValue(key));
        } else if (isKey(name, "font")) {
            editor->setFont(group->stringValue(key));
        } else if (name == QLatin1String("drop_cap")) {
            editor->setDropCap(group->stringValue(key));
        } else if (name == QLatin1String("outline")) {
            editor->setOutline(group->stringValue(key));
        }
    }

    // Checked after the loop because the key may be absent altogether. The steps below build the
    // guids and links of further editors from it.
    if (editor->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_NOT_FOUND, QStringLiteral("Report Editor"), group);
    // Done after the loop so that it overrides an "is_editable" key wherever that key stood.
    if (typeText == QLatin1String("concatenator"))
        editor->setFlag(Editor::FLAG_EDITABLE, false);
    if (typeText == QLatin1String("combobox")) {
        for (const QString& key : keys) {
            if (!isKey(key.toLower(), "dataset"))
                continue;
            // Each dataset key makes one more editor: the first item is its guid, the rest its
            // content. On an editor {A}, the items {B}, red, blue give an editor {B} with the
            // content red and blue and the value "%{A}". Fewer than two items would leave no
            // content.
            const QStringList items = group->value(key).toStringList();
            if (items.size() < 2)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            auto* derived = new Editor(editor->owner());
            // The copy comes first, so that the setters below replace the copied guid, content,
            // flag and value.
            derived->copyFrom(editor);
            derived->setGuid(items.first());
            derived->setContent(items.mid(1));
            derived->setFlag(Editor::FLAG_HAS_CONTROLS, false);
            derived->setValue(QString(QLatin1Char('%') + editor->guid()));
            report->addContentEditor(derived);
        }
    }
    // Content items are resolved as bitmaps now, except those starting with "@". The result is not
    // checked, so it does not decide whether the editor loads.
    if (editor->autoLoadContent() == 1) {
        for (const QString& item : editor->contentList()) {
            if (!item.startsWith(QLatin1Char('@')))
                resolveBitmap(item, true, nullptr);
        }
    }
    if (editor->value().isNull()) {
        if (editor->type() == Editor::combobox) {
            const QString text = defaultValue.toString();
            if (text.startsWith(QLatin1Char('%'))) {
                editor->setValue(text);
            } else {
                // With the content a, b, c, the default "2" selects c. A missing, negative or
                // non-numeric default becomes 0 and selects a; "7" is past the end and leaves the
                // value null. A text starting with "%" is kept whole instead of being read as an
                // index.
                const int index = qMax(0, text.trimmed().toInt());
                if (index < editor->contentList().size())
                    editor->setValue(editor->contentList().at(index));
            }
        } else {
            editor->setValue(defaultValue);
        }
    }
    if (typeText == QLatin1String("combobox_dataset")) {
        editor->setFlag(Editor::FLAG_HAS_CONTROLS, false);
        // This type must follow another editor, so its default has to start with "%". The test
        // looks at default_value itself; a default_nammed_value does not satisfy it.
        if (!defaultValue.toString().startsWith(QLatin1Char('%')))
            return log->report(KNLogger::RC_PLAIN_ERROR, QStringLiteral("Report Editor"), group);
    }
    // The database is looked up at once, so its section must have been read before the editor that
    // names it.
    if (editor->internalType() == Editor::editor_type_db_text_composer && !report->textDatabase(editor->source(), false))
        return log->report(KNLogger::RC_DATABASE_NOT_FOUND, QStringLiteral("Report Editor"), group);
    if (editor->internalType() == Editor::editor_internal_tiles_list) {
        // These three flags are set after the loop and so win over the same flags given as keys.
        editor->setFlag(Editor::FLAG_HAS_CONTROLS, true);
        editor->setFlag(Editor::FLAG_HIDEABLE, true);
        editor->setFlag(Editor::FLAG_EDITABLE, false);
        // The parent's guid is part of the child's: {A} gives "{VLM}{A}_Width", which keeps the
        // width controls of different editors apart.
        newBoundsEditor(editor, QStringLiteral("{VLM}") + editor->guid() + QStringLiteral("_Width"), tr("Width"),
                        QStringLiteral("10"), QStringLiteral("10000"));
    }
    if (editor->internalType() == Editor::editor_type_board_margins) {
        // The plain words go into the guids and only the displayed name is translated, so the
        // guids stay the same in whatever language the program runs. QT_TR_NOOP marks the words
        // for translation without translating them here.
        const char* const sides[] = {QT_TR_NOOP("Left"), QT_TR_NOOP("Right"), QT_TR_NOOP("Top"), QT_TR_NOOP("Bottom")};
        for (const char* side : sides) {
            Editor* margin = newBoundsEditor(editor, QStringLiteral("{VLM}_BOARD_MARGINS_") + QLatin1String(side), tr(side),
                                             QStringLiteral("0"), QStringLiteral("100"));
            margin->setFlag(Editor::FLAG_REFRESH_BOARD, true);
        }
    }
    // Waits until the loop is over, because "drop_cap" may be read before "guid".
    if (KNDropCap* dropCap = editor->dropCap())
        dropCap->setEditorGuid(editor->guid());
    // From here the report holds the editor, and nothing after this line may fail.
    report->addContentEditor(editor);
    return true;
}

// The page is freed automatically while reading can still fail. On success readReportPage has
// given the raw pointer to the report, so release() drops this ownership without deleting the
// page.
bool KNTilePackage::registerReportPage(KNTilePackageSettings* group)
{
    std::unique_ptr<KNReportPage> page(new KNReportPage);
    if (!readReportPage(page.get(), group))
        return false;
    page.release();
    return true;
}

bool KNTilePackage::readReportPage(KNReportPage* page, KNTilePackageSettings* group)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Page]"), group);
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("page")) {
            const int number = group->intValue(key);
            // The file counts pages from 1 to 9 and the page stores 0 to 8, so "3" is stored as 2.
            // Without the key the page keeps the number it was constructed with.
            if (number < 1 || number > 9)
                return log->report(KNLogger::RC_OUT_OF_RANGE, key, group);
            page->setPageNumber(number - 1);
        } else if (name == QLatin1String("guid")) {
            page->setGuid(group->stringValue(key));
        } else if (name == QLatin1String("margins")) {
            const QStringList items = group->listValue(key);
            if (items.size() != 4)
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // QMargins takes left, top, right, bottom, so the four items are in that order. An
            // item that is not a number counts as 0.
            page->setMargins(QMargins(items.at(0).trimmed().toInt(), items.at(1).trimmed().toInt(),
                                      items.at(2).trimmed().toInt(), items.at(3).trimmed().toInt()));
        }
    }
    if (page->guid().isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("report_page"), group);
    // Must remain the last step: a false return after it would make registerReportPage delete a
    // page that the report already holds.
    reportEditor()->report()->setPageRecord(page);
    return true;
}

// Ownership works as for a report page: the table is freed if reading fails and released once the
// database has it.
bool KNTilePackage::registerReportDatabase(KNTilePackageSettings* group)
{
    std::unique_ptr<KNValueStore> table(new KNValueStore);
    if (!readReportDatabase(group, table.get()))
        return false;
    table.release();
    return true;
}

// Apart from four reserved names, each key of the group is a row of the table. A mistyped reserved
// name is therefore read as a row, not reported as unknown.
bool KNTilePackage::readReportDatabase(KNTilePackageSettings* group, KNValueStore* table)
{
    KNLogger* log = setReaderBlock(QStringLiteral("[Report Database]"), group);
    QString guid;
    QString language;
    bool defaultDatabase = false;
    for (const QString& key : group->childKeys()) {
        const QString name = key.toLower();
        if (name == QLatin1String("guid")) {
            guid = group->value(key).toString();
        } else if (name == QLatin1String("default_database")) {
            const int on = boolWord(group->stringValue(key));
            if (on < 0)
                log->report(KNLogger::RC_INVALID_ARGUMENT_WARNING, key, group);
            else
                defaultDatabase = on == 1;
        } else if (name == QLatin1String("language")) {
            language = group->value(key).toString();
        } else if (name != QLatin1String("file_location")) {
            // The converter's source location is no row of the table.
            const QStringList items = group->value(key).toStringList();
            if (items.isEmpty())
                return log->report(KNLogger::RC_PARAMETERS_COUNT_MISMATCH, key, group);
            // The row is stored under the first item of the value, not under the name of the key.
            // The items greeting, Hello, Hi are stored under "greeting" with the list Hello, Hi; a
            // single item gets an empty list.
            table->insert(items.first(), QStringList(items.mid(1)));
        }
    }
    // Language and guid can stand anywhere among the rows, so they are checked once the loop is
    // done. The language is reported first when both are missing.
    if (language.isEmpty())
        return log->report(KNLogger::RC_VALUE_NULL, QStringLiteral("language"), group);
    if (guid.isEmpty())
        return log->report(KNLogger::RC_GUID_EMPTY, QStringLiteral("GUID"), group);
    // The database is found by guid and the table is added to it under its language, which lets
    // several groups with one guid each bring a language. Handing the table over comes last, since
    // the caller still deletes it on a false return.
    reportEditor()->textDatabase(guid, true)->addTable(table, language, defaultDatabase);
    return true;
}
