#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class KNTilePackageInformation;
class QSettings;

// A cross-over of a project: the tiles of another game (and chosen add-ons of it), limited
// to chosen categories. The information blocks belong to the package manager.
class KNXOverPackage
{
public:
    KNXOverPackage() = default;

    // Writes the record into the project file's group "XOverPackages_<number>".
    void saveGroup(QSettings* file, int number) const;
    void save(QSettings* file) const;

    // true: every tile hangs directly under the cross-over's root node.
    bool groupTiles() const;
    void setGroupTiles(bool groupTiles);
    QString preGuid() const;
    void setPreGuid(const QString& preGuid);
    QColor categoryColour() const;
    void setCategoryColour(const QColor& colour);
    // Node guids of the game; empty means every category.
    QStringList availableCategories() const;
    void setAvailableCategories(const QStringList& categories);
    KNTilePackageInformation* package() const;
    void setPackage(KNTilePackageInformation* package);
    QList<KNTilePackageInformation*> addOnPackages() const;
    void setAddOnPackages(const QList<KNTilePackageInformation*>& packages);

private:
    bool m_groupTiles = true;
    QString m_preGuid;
    QColor m_categoryColour;
    QStringList m_availableCategories;
    KNTilePackageInformation* m_package = nullptr;
    QList<KNTilePackageInformation*> m_addOnPackages;
};
