/*
 * Keeps the definition, the settings and the current value of one editable report item, and
 * declares the steps that turn this value into text for a given language. Plain setters store what
 * they get without checking it, while the value, the flags and the rotation go through functions
 * of their own that apply rules. Links to a parent and to asset creators are kept as guids, not
 * pointers, so the target is looked up when it is needed. The owning report editor and the
 * template model are raw pointers.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

class KNAssetCreator;
class KNDropCap;
class KNReportInstance;
class KNReportPageItem;
class KNTemplateModel;
class KNTilePackageReportEditor;
class QComboBox;
class QSpinBox;

// One editable item of a report: a text, a choice, a number, a colour, a picture choice or a
// text built from other editors. Its value goes into the report texts; editors may name each
// other with "%" + guid.
class KNTilePackageEditorContentEditor : public QObject
{
    Q_OBJECT

public:
    // The numbers start at 1, so a zero names no control. The type is stored as a plain int, and
    // setType accepts numbers outside this list.
    enum ControlType { text_editor = 1, combobox = 2, spinbox = 3, pixmap_selection = 4, color_picker = 5, concatenator = 6 };
    // A second classification beside ControlType, also kept as an int: an editor has one number of
    // each, and editor_type_none is the state of a new one.
    enum InternalType {
        editor_type_none = 0,
        editor_type_background_picture = 1,
        editor_type_layout_list = 2,
        editor_type_item_list_size = 3,
        editor_type_item_list_border = 4,
        editor_type_bloc_generator = 5,
        editor_type_board_margins = 6,
        editor_type_watermark = 7,
        editor_type_page_display = 8,
        editor_type_language_select = 9,
        editor_type_db_text_composer = 10,
        editor_internal_tiles_list = 11
    };
    // These are ordinal numbers, not bit masks, and must not be combined with a bitwise or:
    // FLAG_VISIBLE | FLAG_EDITABLE is 2 | 3 = 3, which is FLAG_EDITABLE alone. A flag numbered 11
    // would need a larger m_flags.
    enum Flag {
        FLAG_ITEM_TREE_BOLD = 1,
        FLAG_VISIBLE = 2,
        FLAG_EDITABLE = 3,
        FLAG_HIDEABLE = 4,
        FLAG_HAS_CONTROLS = 5,
        FLAG_ADD_MINIBOARD = 6,
        FLAG_REFRESH_BOARD = 7,
        FLAG_ROTATION = 8,
        FLAG_MIRROR_HORIZONTAL = 9,
        FLAG_MIRROR_VERTICAL = 10
    };
    // References between editors deeper than this give empty texts (a cycle would never end).
    static constexpr int MAX_REFERENCE_DEPTH = 16;

    // The owner may be left out, so owner() can return null.
    explicit KNTilePackageEditorContentEditor(KNTilePackageReportEditor* owner = nullptr);

    QString guid() const { return m_guid; }
    // Icons, drop cap requests and "%" references name the editor by this guid; those already
    // written into texts keep the old one after a change.
    void setGuid(const QString& guid) { m_guid = guid; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int internalType() const { return m_internalType; }
    void setInternalType(int type) { m_internalType = type; }
    QString category() const { return m_category; }
    void setCategory(const QString& category) { m_category = category; }
    QString source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    // Returns the parent's guid, whatever the method name suggests; parentEditor() gives the
    // object.
    QString parentName() const { return m_parentGuid; }
    void setParentName(const QString& guid) { m_parentGuid = guid; }
    QString dropCapText() const { return m_dropCap; }
    void setDropCap(const QString& dropCap) { m_dropCap = dropCap; }
    QString outline() const { return m_outline; }
    void setOutline(const QString& outline) { m_outline = outline; }
    int nullIf() const { return m_nullIf; }
    void setNullIf(int mode) { m_nullIf = mode; }
    QString displayControlEx() const { return m_displayCondition; }
    void setDisplayControlEx(const QString& condition) { m_displayCondition = condition; }
    int autoLoadContent() const { return m_autoLoad; }
    void setAutoLoadContent(int mode) { m_autoLoad = mode; }
    int contentFormatting() const { return m_contentFormatting; }
    void setContentFormatting(int formatting) { m_contentFormatting = formatting; }
    int sortContent() const { return m_sort; }
    void setSortContent(int mode) { m_sort = mode; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    // The report model that was current when the editor was read; not owned.
    KNTemplateModel* model() const { return m_model; }
    // Only the pointer is kept, so the model must outlive the use made of it here.
    void setTemplateModel(KNTemplateModel* model) { m_model = model; }
    bool fullFont() const { return m_fullFont; }
    void setFullFont(bool fullFont) { m_fullFont = fullFont; }
    QStringList contentList() const { return m_content; }
    void setContent(const QStringList& content) { m_content = content; }
    void setPreContent(const QString& text) { m_preContent = text; }
    void setPostContent(const QString& text) { m_postContent = text; }
    void setLabels(const QStringList& labels) { m_labels = labels; }
    QStringList forceRefreshFragments() const { return m_forceRefresh; }
    void setForceRefreshFragments(const QStringList& fragments) { m_forceRefresh = fragments; }
    QStringList assetCreatorGuids() const { return m_assetCreators; }
    void setAssetCreators(const QStringList& guids) { m_assetCreators = guids; }
    QString separator() const { return m_separator; }
    void setSeparator(const QString& separator) { m_separator = separator; }
    QString fontText() const { return m_font; }
    void setFont(const QString& font) { m_font = font; }
    QString extraImageStyle() const { return m_extraImageStyle; }
    void setExtraImageStyle(const QString& style) { m_extraImageStyle = style; }
    // The generator widget reads -1 as no limit. With 3, its button goes off once three items
    // exist, and with 0 it is off from the start.
    int maxGeneration() const { return m_maxGeneration; }
    void setMaxGeneration(int count) { m_maxGeneration = count; }
    int rotationMinimum() const { return m_rotationMinimum; }
    int rotationMaximum() const { return m_rotationMaximum; }
    KNTilePackageReportEditor* owner() const { return m_owner; }

    // Flags 1 to 10; other numbers do nothing.
    void setFlag(int number, bool on);
    bool flag(int number) const;
    bool isVisible() const { return flag(FLAG_VISIBLE); }
    void setVisible(bool visible) { setFlag(FLAG_VISIBLE, visible); }
    // Bounds are kept within 0..360 degrees.
    void setRotation(bool enabled, int minimum, int maximum);
    void setMirroring(bool horizontal, bool vertical);
    // A board-margins editor is always hideable with controls and never editable.
    bool isEditable() const;
    bool isHideable() const;
    bool hasControls() const;

    QVariant value() const { return m_value; }
    // A combobox takes (text, index) or a text it looks up in its content.
    void setValue(const QVariant& value);
    int currentIndex() const;
    QString currentLabel() const;
    // (value text, index): the form setValue takes back for a combobox.
    QVariant storedValue() const;
    QColor color() const;
    void setColor(const QColor& color);
    void copyFrom(const KNTilePackageEditorContentEditor* other);

    KNTilePackageEditorContentEditor* parentEditor() const;
    QList<KNAssetCreator*> assetCreators() const;
    // The length of this list is what the generator widget compares with maxGeneration().
    QList<KNReportPageItem*> generatedItems(KNReportInstance* instance) const;
    QStringList labels() const;
    // The list of embedded pictures groups by this text, so editors that show the same name share
    // one group there.
    QString displayName() const;
    // The editor as errors about its text name it.
    QString textOwner() const;
    QString preContent(const QString& language) const;
    QString postContent(const QString& language) const;
    void fillComboBox(QComboBox* box) const;
    void setupSpinBox(QSpinBox* box) const;
    // A new page item from the template bloc of the source; null when none can be made.
    KNReportPageItem* generateBloc();

    QString valueText(const QString& language) const;
    QString formattedText(const QString& language) const;
    QString displayText(const QString& language) const;
    QString font() const;
    // May be null. The resource provider hands this pointer on as a void*, without a copy, so the
    // definition has to stay alive while a document uses it.
    KNDropCap* dropCap() const;
    QString dropCapTag() const;
    int suggestedWidth() const;

private:
    QStringList shownContent(const QString& language) const;
    QString choiceText(const QString& language) const;
    QString databaseText(const QString& language) const;
    // The translated entries of a kind for this editor, in that language.
    QStringList translated(const QString& language, int kind, bool ofOwner) const;

    // Starts at -1, which is no list index, so it has to be tested before it is used to pick from
    // m_content.
    int m_selectedIndex = -1;
    // With the minimum below, the default range is the whole circle of 0 to 360 degrees.
    int m_rotationMaximum = 360;
    int m_rotationMinimum = 0;
    int m_maxGeneration = -1;
    // One slot per Flag, with flag n at index n - 1. The single true is at index 1, which is
    // FLAG_VISIBLE (2), so a new editor is visible and has the other nine flags off.
    bool m_flags[10] = {false, true, false, false, false, false, false, false, false, false};
    bool m_fullFont = false;
    QString m_guid;
    QString m_name;
    QString m_category;
    QString m_font;
    QString m_extraImageStyle;
    QStringList m_content;
    QStringList m_forceRefresh;
    QString m_separator;
    QString m_postContent;
    QString m_preContent;
    QString m_parentGuid;
    QString m_source;
    QString m_dropCap;
    QString m_outline;
    QString m_displayCondition;
    QColor m_backgroundColor = Qt::white;
    QStringList m_labels;
    QStringList m_assetCreators;
    QVariant m_value;
    KNTilePackageReportEditor* m_owner = nullptr;
    KNTemplateModel* m_model = nullptr;
    int m_nullIf = 0;
    int m_autoLoad = 1;
    int m_sort = 0;
    int m_type = text_editor;
    int m_contentFormatting = 0;
    int m_internalType = editor_type_none;
};
