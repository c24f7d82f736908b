/*
 * Holds the settings of one cross-over and writes them to a project file. The setters only store
 * what they are given; save turns the packages into guids, so the file names them without holding
 * their data. saveGroup wraps save in a numbered group, which lets several records lie in one
 * file.
 */
#include "knxoverpackage.h"

#include "kntilepackageinformation.h"

#include <QSettings>

void KNXOverPackage::saveGroup(QSettings* file, int number) const
{
    file->beginGroup(QStringLiteral("XOverPackages_%1").arg(number));
    save(file);
    file->endGroup();
}

void KNXOverPackage::save(QSettings* file) const
{
    file->setValue(QStringLiteral("pre_guid"), m_preGuid);
    file->setValue(QStringLiteral("package_guid"), m_package ? m_package->guid() : QString());
    // Numbers follow list order from 1, and a null entry still uses one: A, null, B gives A's guid
    // under 1, an empty text under 2 and B's guid under 3.
    int number = 1;
    for (const KNTilePackageInformation* addOn : m_addOnPackages)
        file->setValue(QStringLiteral("add_package_guid_%1").arg(number++), addOn ? addOn->guid() : QString());
    file->setValue(QStringLiteral("available_categories"), m_availableCategories);
    // Stored as one number with the alpha in the top byte; a colour never set is written as opaque
    // black.
    file->setValue(QStringLiteral("category_color"), uint(m_categoryColour.rgba()));
    file->setValue(QStringLiteral("group_tiles"), m_groupTiles);
}

bool KNXOverPackage::groupTiles() const
{
    return m_groupTiles;
}

void KNXOverPackage::setGroupTiles(bool groupTiles)
{
    m_groupTiles = groupTiles;
}

QString KNXOverPackage::preGuid() const
{
    return m_preGuid;
}

void KNXOverPackage::setPreGuid(const QString& preGuid)
{
    m_preGuid = preGuid;
}

QColor KNXOverPackage::categoryColour() const
{
    return m_categoryColour;
}

void KNXOverPackage::setCategoryColour(const QColor& colour)
{
    m_categoryColour = colour;
}

QStringList KNXOverPackage::availableCategories() const
{
    return m_availableCategories;
}

void KNXOverPackage::setAvailableCategories(const QStringList& categories)
{
    m_availableCategories = categories;
}

KNTilePackageInformation* KNXOverPackage::package() const
{
    return m_package;
}

void KNXOverPackage::setPackage(KNTilePackageInformation* package)
{
    // Only the pointer is kept, and save reads through it, so the block must still exist then.
    m_package = package;
}

QList<KNTilePackageInformation*> KNXOverPackage::addOnPackages() const
{
    return m_addOnPackages;
}

void KNXOverPackage::setAddOnPackages(const QList<KNTilePackageInformation*>& packages)
{
    m_addOnPackages = packages;
}
