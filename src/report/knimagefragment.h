#pragma once

#include "knvaluestore.h"

#include <QPixmap>
#include <QString>

// A picture of a report text: a picture or a bullet offered by the rich-text editor, or a
// picture an asset creator made.
class KNImageFragment
{
public:
    enum Kind { KIND_PICTURE = 1, KIND_BULLET = 2, KIND_CREATED = 4 };

    QString guid() const;
    void setGuid(const QString& guid);
    // The asset creator's "fragment_internal_guid" of a picture it made.
    QString internalGuid() const;
    void setInternalGuid(const QString& guid);
    int kind() const;
    void setKind(int kind);
    // The user may scale and move the picture once placed in a text.
    bool isEditable() const;
    void setEditable(bool editable);
    // Shared with the package bitmap it came from; a created fragment's picture lives as long
    // as any copy of it does.
    QPixmap pixmap() const;
    void setPixmap(const QPixmap& picture);
    // The displayed size; a side of -1 is left to the picture.
    QSize size() const;
    void setSize(const QSize& size);
    // The size with the picture's own side where a side is -1.
    QSize displayedSize() const;
    QString name() const;
    void setName(const QString& name);
    // Offered in the text editor's second picture list.
    bool isSecondPictureList() const;
    void setSecondPictureList(bool second);
    // The width of a bullet's cell once bullets become tables.
    int bulletIndent() const;
    void setBulletIndent(int indent);
    // What its asset creator needs to make the picture again.
    KNValueStore* properties();

private:
    QString m_guid;
    QString m_internalGuid;
    int m_kind = KIND_PICTURE;
    bool m_editable = false;
    bool m_secondPictureList = false;
    int m_bulletIndent = 10;
    QSize m_size = QSize(24, 24);
    QString m_name;
    QPixmap m_picture;
    KNValueStore m_properties;
};
