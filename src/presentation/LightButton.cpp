#include "presentation/LightButton.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "presentation/LightController.h"

namespace octo {

void LightButton::LightClick(bool b) {
    LightController::Enable(GetWorld().Prefs(), b);
}

void LightButton::Refresh() {
    const bool on = LightController::Enable(GetWorld().Prefs());
    if (On != nullptr) {
        On->SetActive(on);
    }
    if (Off != nullptr) {
        Off->SetActive(!on);
    }
}

}  // namespace octo
