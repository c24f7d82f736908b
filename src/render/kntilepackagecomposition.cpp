#include "kntilepackagecomposition.h"

#include "kntilepackage.h"

#include <QPixmap>

KNTilePackageComposition::KNTilePackageComposition(KNTilePackage* package)
    : m_package(package)
{
}

void KNTilePackageComposition::render(QPixmap* target)
{
    // No layer can be drawn yet: the target stays a null picture.
    *target = QPixmap();
}

KNTilePackageBitmap* KNTilePackageComposition::renderAsBitmap(const QString& bitmapName)
{
    auto* picture = new QPixmap;
    render(picture);
    return m_package->setInternalBitmap(bitmapName.isEmpty() ? m_name : bitmapName, picture);
}

KNTilePackage* KNTilePackageComposition::package() const
{
    return m_package;
}

QString KNTilePackageComposition::name() const
{
    return m_name;
}

void KNTilePackageComposition::setName(const QString& name)
{
    m_name = name;
}

bool KNTilePackageComposition::isDynamic() const
{
    return m_dynamic;
}

void KNTilePackageComposition::setDynamic(bool dynamic)
{
    m_dynamic = dynamic;
}

int KNTilePackageComposition::errorCode() const
{
    return m_errorCode;
}

QString KNTilePackageComposition::errorText() const
{
    return m_errorText;
}
