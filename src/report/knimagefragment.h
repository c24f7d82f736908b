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
    QPixmap pixmap() const;
    void setPixmap(const QPixmap& picture);
    QSize size() const;
    // What its asset creator needs to make the picture again.
    KNValueStore* properties();

private:
    QString m_guid;
    QString m_internalGuid;
    int m_kind = KIND_PICTURE;
    bool m_editable = false;
    QPixmap m_picture;
    KNValueStore m_properties;
};
