#include "presentation/LightController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Material.h"

namespace octo {
namespace {

Color GroundColor(bool lightOn) {
    return (lightOn ? LightController::kGroundLightOn : LightController::kGroundLightOff).ToColor();
}

}  // namespace

LightController* LightController::light = nullptr;

bool LightController::Enable(const PrefsStore& store) {
    return store.GetInt(KEY_LIGHT, 0) == 0;
}

void LightController::Enable(PrefsStore& store, bool value) {
    store.SetInt(KEY_LIGHT, value ? 0 : 1);
    if (light != nullptr) {
        light->LightOn(value);
    }
}

void LightController::Start() {
    const bool on = Enable(GetWorld().Prefs());
    UpdateLight(GroundColor(on));
    if (Lamp != nullptr) {
        Lamp->SetActive(!on);
    }
}

void LightController::OnDestroy() {
    if (light == this) {
        light = nullptr;
    }
}

void LightController::LightOn(bool b) {
    if (Lamp != nullptr) {
        Lamp->SetActive(!b);
    }
    if (groundMaterial == nullptr) {
        return;
    }
    TweenService& tweens = GetWorld().Tweens();
    // A quick second toggle turns the fade around from where the ground is; only its fade goes on writing.
    tweens.Cancel(fade_);
    // Bound to the controller's object, so that the fade ends with it.
    fade_ = tweens.Value(&Object(), groundMaterial->color, GroundColor(b), kFadeSeconds)
                .OnUpdate([this](Color color) { UpdateLight(color); })
                .Id();
}

void LightController::UpdateLight(Color color) {
    if (groundMaterial != nullptr) {
        groundMaterial->color = color;
    }
}

}  // namespace octo
