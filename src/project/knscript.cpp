#include "knscript.h"

#include "knxoverpackage.h"

KNScript::~KNScript()
{
    qDeleteAll(xOvers);
}

KNTilePackageInformation* KNScript::packageInformation() const
{
    return information;
}

void KNScript::setPackageInformation(KNTilePackageInformation* packageInformation)
{
    information = packageInformation;
}

QList<KNTilePackageInformation*> KNScript::addOnPackages() const
{
    return addOns;
}

void KNScript::setAddOnPackages(const QList<KNTilePackageInformation*>& packages)
{
    addOns = packages;
}

QList<KNXOverPackage*> KNScript::crossOvers() const
{
    return xOvers;
}

void KNScript::setCrossOvers(const QList<KNXOverPackage*>& crossOvers)
{
    if (crossOvers == xOvers)
        return;
    qDeleteAll(xOvers);
    xOvers = crossOvers;
}
