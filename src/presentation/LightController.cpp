/*
 * Keeps the light setting in the preferences and applies it to the ground, its texts and the lamp.
 * Start puts the stored state on at once, without a fade. A later change goes through the static
 * setter, which writes the store and then has the registered controller fade to the new colours.
 */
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
    // Stored inverted: 0 means on and the setter writes 1 for off, so a store without the key
    // reads as on.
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
    if (groundTextMaterial != nullptr) {
        groundTextMaterial->color = GroundTextColor(on);
    }
    if (Lamp != nullptr) {
        Lamp->SetActive(!on);
    }
}

void LightController::OnDestroy() {
    // A newer controller may have registered itself already; an older one going away must not
    // clear that registration.
    if (light == this) {
        light = nullptr;
    }
}

void LightController::LightOn(bool b) {
    if (Lamp != nullptr) {
        Lamp->SetActive(!b);
    }
    TweenService& tweens = GetWorld().Tweens();
    // A quick second toggle turns the fades around from where they are; only its fades go on writing.
    // Bound to the controller's object, so that they end with it.
    tweens.Cancel(fade_);
    tweens.Cancel(textFade_);
    if (groundMaterial != nullptr) {
        fade_ = tweens.Value(&Object(), groundMaterial->color, GroundColor(b), kFadeSeconds)
                    .OnUpdate([this](Color color) { UpdateLight(color); })
                    .Id();
    }
    // The update writes through the pointer without a check of its own, so the tween starts only
    // when a material is set.
    if (groundTextMaterial != nullptr) {
        textFade_ = tweens.Value(&Object(), groundTextMaterial->color, GroundTextColor(b), kFadeSeconds)
                        .OnUpdate([this](Color color) { groundTextMaterial->color = color; })
                        .Id();
    }
}

void LightController::UpdateLight(Color color) {
    if (groundMaterial != nullptr) {
        groundMaterial->color = color;
    }
}

}  // namespace octo
