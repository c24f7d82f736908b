// Stand-ins for section readers that come with their own sections; each reads nothing and
// lets the load go on.

#include "kntilepackage.h"

#include "kntilepackageoption.h"

// Tests that need the real readers skip while these stand in for them.
extern const bool knPendingReaderStandIns = true;

bool KNTilePackage::readDatasets(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readPresetOptions(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readRessources(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readComplexBorder(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readLayout(KNTilePackageSettings*)
{
    return true;
}

KNTilePackageOption* KNTilePackage::readOption(KNTilePackageSettings*)
{
    static KNTilePackageOption placeholder;
    return &placeholder;
}

bool KNTilePackage::readBitmap(KNTilePackageSettings*, const QString&)
{
    return true;
}

bool KNTilePackage::readDrawing(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readComposition(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::readNode(KNTilePackageSettings*)
{
    return true;
}

bool KNTilePackage::tileConditionsMet(KNTilePackageSettings*)
{
    return true;
}

KNTilePackageTile* KNTilePackage::readTile(KNTilePackageSettings*, KNTilePackageTile* templateTile)
{
    return templateTile;
}

bool KNTilePackage::readChain(KNTilePackageSettings*)
{
    return true;
}
