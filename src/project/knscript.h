#pragma once

#include <QList>

class KNTilePackageInformation;
class KNXOverPackage;

// The board script of a project. So far it only receives the package blocks and cross-over
// records that the project file stores; reading and running scripts come with the project files.
class KNScript
{
public:
    KNScript() = default;
    ~KNScript();
    KNScript(const KNScript&) = delete;
    KNScript& operator=(const KNScript&) = delete;

    KNTilePackageInformation* packageInformation() const;
    void setPackageInformation(KNTilePackageInformation* information);
    QList<KNTilePackageInformation*> addOnPackages() const;
    void setAddOnPackages(const QList<KNTilePackageInformation*>& packages);
    QList<KNXOverPackage*> crossOvers() const;
    // The script owns the records it is given; earlier ones are deleted.
    void setCrossOvers(const QList<KNXOverPackage*>& crossOvers);

private:
    KNTilePackageInformation* information = nullptr;
    QList<KNTilePackageInformation*> addOns;
    QList<KNXOverPackage*> xOvers;
};
