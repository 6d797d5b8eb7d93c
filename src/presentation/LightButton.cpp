/*
 * Passes a toggle's value to the stored light setting and picks the visible face by reading that
 * setting back.
 */
#include "presentation/LightButton.h"

#include "platform/core/World.h"
#include "presentation/LightController.h"
#include "presentation/ToggleFaces.h"

namespace octo {

void LightButton::LightClick(bool b) {
    LightController::Enable(GetWorld().Prefs(), b);
}

void LightButton::Refresh() {
    ShowToggleFace(On, Off, LightController::Enable(GetWorld().Prefs()));
}

}  // namespace octo
