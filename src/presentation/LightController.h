#pragma once

#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace octo {

class PrefsStore;
class SceneObject;
struct Material;

// Lights the scene as the player's setting says: a warm ground with the light on, a black ground and
// a lamp with it off, fading between them when the setting changes. The texts that lie on the ground
// fade along, dark on the bright ground and light on the black one, so that they read on either.
class LightController : public Component {
public:
    static constexpr std::string_view KEY_LIGHT = "light-";
    static constexpr Color32 kGroundLightOn{193, 167, 133, 255};
    static constexpr Color32 kGroundLightOff{0, 0, 0, 255};
    static constexpr float kFadeSeconds = 0.3f;

    // The controller created last; cleared when it goes.
    static LightController* light;

    Material* groundMaterial = nullptr;
    // Active exactly while the light is off.
    SceneObject* Lamp = nullptr;
    // The font material of the texts on the ground, and its colour in either setting.
    Material* groundTextMaterial = nullptr;
    Color groundTextLightOn{0, 0, 0, 1};
    Color groundTextLightOff{1, 1, 1, 1};

    // On unless "light-" holds a value other than 0.
    static bool Enable(const PrefsStore& store);
    // Stored first, so the choice survives even when no controller is there to show it.
    static void Enable(PrefsStore& store, bool value);

    void Awake() override { light = this; }
    void Start() override;
    void OnDestroy() override;

    // The lamp at once, the ground and its texts over kFadeSeconds from whatever colour they show now.
    void LightOn(bool b);
    void UpdateLight(Color color);

private:
    Color GroundTextColor(bool lightOn) const { return lightOn ? groundTextLightOn : groundTextLightOff; }

    TweenId fade_ = 0;
    TweenId textFade_ = 0;
};

}  // namespace octo
