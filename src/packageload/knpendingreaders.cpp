// Stand-ins for section readers that come with their own sections; each reads nothing and
// lets the load go on.

#include "kntilepackage.h"

bool KNTilePackage::readRessources(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readComplexBorder(KNTilePackageSettings*)
{
    return true;
}
