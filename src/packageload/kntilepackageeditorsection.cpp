// The report definitions of a package, read after its content groups.

#include "kntilepackage.h"

bool KNTilePackage::loadEditorSection(KNTilePackageSettings* settings)
{
    Q_UNUSED(settings)
    // Only a report package has report definitions; their readers come with the report
    // definitions themselves, so a report package reads none yet either.
    return true;
}
