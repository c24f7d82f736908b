#pragma once

#include <QColor>

#include <array>

// The settings that board painting reads, taken from the settings store once per paint so
// that items and cells do not look them up one by one.
struct KNBoardPaintSettings
{
    float zoom = 1.0f;
    int gridType = 0;
    QColor gridColour;
    QColor gridNumberColour;
    QColor highlightColour;
    bool displayPosition = false;
    bool displayFill = false;
    bool debugTileRect = false;
    bool destRectOnTop = false;
    bool chainLabel = false;
    bool addressLabel = false;
    std::array<bool, 13> levelVisible{};

    // The store's values now.
    static KNBoardPaintSettings current();
    bool isLevelVisible(int level) const;
};
