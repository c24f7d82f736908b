#include "knassetcreator.h"

#include <QtGlobal>

KNImageFragment* buildImageFragment(KNValueStore* properties, bool render)
{
    Q_UNUSED(properties)
    Q_UNUSED(render)
    return nullptr;
}
