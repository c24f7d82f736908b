#pragma once

#include <QColor>
#include <QString>

class QPixmap;

// A picture of a package, with an optional mask picture whose pixels of the mask colour
// become transparent in the picture.
class KNTilePackageBitmap
{
public:
    KNTilePackageBitmap();
    ~KNTilePackageBitmap();
    KNTilePackageBitmap(const KNTilePackageBitmap&) = delete;
    KNTilePackageBitmap& operator=(const KNTilePackageBitmap&) = delete;

    // Takes the picture over; the previous one is deleted unless the picture is shared.
    void setPixmap(QPixmap* picture);
    // Loads a picture file (or ":/" resource) as the picture or, with mask, as the mask
    // picture. A name read from package data must have been joined with
    // KNPlatform::safeJoin. On failure the replaced member is left empty (null).
    bool load(const QString& file, bool mask);
    bool applyMask();

    // 1: the picture belongs to someone else and is never deleted here.
    int shared() const;
    void setShared(int shared);
    QColor maskColour() const;
    void setMaskColour(const QColor& colour);
    QString guid() const;
    void setGuid(const QString& guid);
    QString fileName() const;
    void setFileName(const QString& fileName);
    QString maskFileName() const;
    void setMaskFileName(const QString& fileName);
    QPixmap* pixmap() const;
    QPixmap* maskPixmap() const;

private:
    void setMaskPixmap(QPixmap* picture);

    int m_shared = 0;
    QColor m_maskColour;
    QString m_guid;
    QString m_fileName;
    QString m_maskFileName;
    QPixmap* m_picture = nullptr;
    QPixmap* m_maskPicture = nullptr;
};
