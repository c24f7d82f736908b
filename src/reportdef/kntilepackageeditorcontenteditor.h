#pragma once

#include <QString>

class KNTemplateModel;

// One content editor of a report package: a control of the report editor whose value goes
// into the report texts. Its controls and values come with the content editors.
class KNTilePackageEditorContentEditor
{
public:
    enum InternalType {
        editor_type_none = 0,
        editor_type_background_picture = 1,
        editor_type_layout_list = 2,
        editor_type_item_list_size = 3,
        editor_type_item_list_border = 4,
        editor_type_language_select = 9,
        editor_internal_tiles_list = 11
    };

    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    int internalType() const { return m_internalType; }
    void setInternalType(int type) { m_internalType = type; }
    // The template model that was current when the editor was read; not owned.
    KNTemplateModel* model() const { return m_model; }
    void setModel(KNTemplateModel* model) { m_model = model; }
    QString category() const { return m_category; }
    void setCategory(const QString& category) { m_category = category; }
    bool hasControls() const { return m_hasControls; }
    void setHasControls(bool hasControls) { m_hasControls = hasControls; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // The editor's value as text; the argument picks a part of a composite value.
    QString valueText(const QString& part) const;
    void setValueText(const QString& text) { m_valueText = text; }

private:
    QString m_guid;
    int m_internalType = editor_type_none;
    KNTemplateModel* m_model = nullptr;
    QString m_category;
    bool m_hasControls = true;
    bool m_visible = true;
    QString m_valueText;
};
