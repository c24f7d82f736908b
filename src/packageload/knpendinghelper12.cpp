// Stand-in for the package finalisation, which comes with its own pass.

#include "kntilepackage.h"

bool KNTilePackage::finalize()
{
    return true;
}
