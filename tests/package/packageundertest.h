#pragma once

#include "kntilepackage.h"

// Opens the members that the package's section readers fill, so that tests can fill them
// the same way.
class PackageUnderTest : public KNTilePackage
{
public:
    using KNTilePackage::addOnBlocks;
    using KNTilePackage::bitmapMap;
    using KNTilePackage::chainList;
    using KNTilePackage::complexBorders;
    using KNTilePackage::compositionMap;
    using KNTilePackage::crossOverMap;
    using KNTilePackage::datasets;
    using KNTilePackage::defines;
    using KNTilePackage::drawings;
    using KNTilePackage::effectMap;
    using KNTilePackage::loadingGeneratedContent;
    using KNTilePackage::m_gridType;
    using KNTilePackage::nodes;
    using KNTilePackage::options;
    using KNTilePackage::palette;
    using KNTilePackage::perPixelLevels;
    using KNTilePackage::reportEditorObject;
    using KNTilePackage::tileMap;
};
