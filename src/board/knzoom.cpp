/*
 * Moves the zoom factor of the current editor along a short ascending list of steps. The factor
 * lives in the settings, not in the object, so a KNZoom made for one call starts from what an
 * earlier one stored. Stepping reads the setting, picks a neighbouring step and hands it to
 * apply(), which stores it and sends the message.
 */
#include "knzoom.h"

#include "knmessagemanager.h"
#include "knsettingsmanager.h"

namespace {

bool boardEditorIsCurrent()
{
    return KNSettingsManager::instance()->value(KNSettingsManager::SET_CURRENTEDITOR).toInt() == 0;
}

int zoomSetting()
{
    return boardEditorIsCurrent() ? KNSettingsManager::SET_ZOOM : KNSettingsManager::SET_REPORTZOOM;
}

} // namespace

KNZoom::KNZoom()
    : zoomSteps{0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f, 3.5f}
{
}

KNZoom::~KNZoom() = default;

QList<float> KNZoom::steps() const
{
    return zoomSteps;
}

float KNZoom::reset()
{
    return apply(1.0f);
}

float KNZoom::zoomIn()
{
    // A factor between the steps (one read from a project file) goes to the next step up,
    // never down.
    const float factor = current();
    for (float step : zoomSteps) {
        if (step > factor)
            return apply(step);
    }
    return factor;
}

float KNZoom::zoomOut()
{
    const float factor = current();
    // Walks down from the largest step, so the first one below the factor is the nearest: 1.2
    // gives 1.0, and 1.0 gives 0.75.
    for (auto it = zoomSteps.crbegin(); it != zoomSteps.crend(); ++it) {
        if (*it < factor)
            return apply(*it);
    }
    return factor;
}

bool KNZoom::isOriginal() const
{
    return current() == 1.0f;
}

bool KNZoom::isMaximum() const
{
    return current() == zoomSteps.last();
}

bool KNZoom::isMinimum() const
{
    return current() == zoomSteps.first();
}

float KNZoom::current() const
{
    return KNSettingsManager::instance()->value(zoomSetting()).toFloat();
}

float KNZoom::apply(float factor)
{
    // Decided once, so that the setting written and the message sent concern the same editor.
    const bool board = boardEditorIsCurrent();
    KNSettingsManager::instance()->setValue(board ? KNSettingsManager::SET_ZOOM : KNSettingsManager::SET_REPORTZOOM,
                                            factor);
    KNMessageManager::instance()->sendMessage(
        board ? KNMessageManager::MSG_BOARD_ZOOM_CHANGED : KNMessageManager::MSG_REPORT_ZOOM_CHANGED, nullptr, factor);
    return factor;
}
