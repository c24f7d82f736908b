#pragma once

#include <QSize>
#include <QString>

class KNImageFragment;

// A picture placed in the rich text of a report text editor, shown from a picture fragment.
class KNEditorIcon
{
public:
    enum Type { TYPE_PICTURE = 1, TYPE_BOARD_MINIATURE = 2 };

    int scale() const { return m_scale; }
    void setScale(int percent) { m_scale = percent; }
    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }
    int maxWidth() const { return m_maxWidth; }
    // The blank written before the icon in a stored text is the offset; 0 for none.
    int spacerWidth() const { return m_offset; }
    void setSpacerWidth(int width) { m_offset = width; }
    // The fragment's size; (-1, -1) without fragment.
    QSize pictureSize() const;
    // " width=%1 height=%2" of the size, each left out at -1; (-1, -1) is the fragment's size
    // at the icon's scale.
    QString sizeAttributes(const QSize& size) const;
    // The icon's image tag for a report text.
    QString imgTag(const QSize& size) const;
    // Not owned.
    KNImageFragment* fragment() const { return m_fragment; }
    void setFragment(KNImageFragment* fragment) { m_fragment = fragment; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString editorName() const { return m_editorName; }
    void setEditorName(const QString& name) { m_editorName = name; }

private:
    int m_scale = 100;
    int m_offset = 0;
    int m_maxWidth = 150;
    KNImageFragment* m_fragment = nullptr;
    int m_type = TYPE_PICTURE;
    QString m_name;
    QString m_editorName;
};
