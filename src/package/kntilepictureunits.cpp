#include "kntilepictureunits.h"

#include "knressourcemanager.h"
#include "knsettingsmanager.h"
#include "kntilepackage.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace KNTilePictureUnits {

namespace {

// The held zoom of this thread; 0 while none is held.
thread_local double heldZoom = 0.0;
// Read by the threads that make pictures, set by the GUI thread before it starts them.
std::atomic<const KNTilePackage*> heldGrid{nullptr};

double positiveSetting(int id)
{
    // Settings come back from global.ini as texts; a broken one must not divide by zero.
    const double value = KNSettingsManager::instance()->value(id).toDouble();
    return std::isfinite(value) && value > 0.0 ? value : 1.0;
}

} // namespace

const KNTilePackage* gridPackage()
{
    if (const KNTilePackage* held = heldGrid.load())
        return held;
    return KNRessourceManager::instance()->tilePackage();
}

QSize cellSize()
{
    const KNTilePackage* package = gridPackage();
    return package ? package->gridElementSize() : QSize(0, 0);
}

GridHold::GridHold(const KNTilePackage* package)
    : previous(heldGrid.exchange(package))
{
}

GridHold::~GridHold()
{
    heldGrid.store(previous);
}

double pictureScale()
{
    return positiveSetting(KNSettingsManager::SET_TILEPICTURESCALE);
}

double zoom()
{
    return heldZoom > 0.0 ? heldZoom : positiveSetting(KNSettingsManager::SET_ZOOM);
}

ZoomHold::ZoomHold()
    : previous(heldZoom)
{
    heldZoom = positiveSetting(KNSettingsManager::SET_ZOOM);
}

ZoomHold::~ZoomHold()
{
    heldZoom = previous;
}

QColor keyColour()
{
    return QColor::fromRgba(KNSettingsManager::instance()->value(KNSettingsManager::SET_KEYCOLOR).toUInt());
}

namespace {

int truncated(double value)
{
    const double whole = std::trunc(value);
    if (!(whole > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace

// The settings are floats; results are taken in float as the board takes them.
int scaled(double value, double factor)
{
    return truncated(double(float(value) * float(factor)));
}

int divided(double value, double divisor)
{
    return truncated(double(float(value) / float(divisor)));
}

QSize scaled(const QSize& size, double factor)
{
    return QSize(scaled(size.width(), factor), scaled(size.height(), factor));
}

int hexSpanWidth(int halfColumns, int cellWidth)
{
    return truncated(double(halfColumns / 2) * cellWidth + double(halfColumns % 2) * (cellWidth / 2));
}

} // namespace KNTilePictureUnits
