#pragma once

#include <QString>

class KNTilePackage;
class KNTilePackageBitmap;
class QPixmap;

// A layered picture of a package. Only its identity and its registration as a package
// bitmap exist so far; layers, settings lines and drawing come with the rendering engine.
class KNTilePackageComposition
{
public:
    explicit KNTilePackageComposition(KNTilePackage* package);

    // Draws the composition into the target; the target stays null when nothing could be drawn.
    void render(QPixmap* target);
    // Renders into a new picture stored in the package under bitmapName (the composition's
    // name when empty) and returns that bitmap record.
    KNTilePackageBitmap* renderAsBitmap(const QString& bitmapName);

    KNTilePackage* package() const;
    QString name() const;
    void setName(const QString& name);
    bool isDynamic() const;
    void setDynamic(bool dynamic);
    int errorCode() const;
    QString errorText() const;

private:
    KNTilePackage* m_package;
    bool m_dynamic = false;
    QString m_name;
    int m_errorCode = 0;
    QString m_errorText;
};
