#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventList.h"

namespace octo {

class BoxCollider;
class SceneObject;

// A 3D object of the scene with a box collider, used as a push button without the UI toolkit: the
// pressed part sinks while the finger is down and springs back on release, and OnClick fires only
// when the finger lifts over the button, so a player can change their mind by sliding off.
class ButtonGameObject : public Component {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kPressed = 1;
    static constexpr std::int32_t kReleased = 2;

    BoxCollider* Box = nullptr;
    float fadeDuration = 0.1f;
    // World units along z; the pressed part's parent is expected to be unscaled along z.
    float pressZ = 0.1f;
    SceneObject* fadeObject = nullptr;
    std::int32_t state = kIdle;
    // While that button is not idle this one cannot be pressed, so that two buttons naming each
    // other never act at once.
    ButtonGameObject* waitFadeObject = nullptr;
    EventList<> OnClick;
    // World position of fadeObject before the press.
    Vector3 lastpos{};

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerCancel() override;

private:
    void FadeIn();
    void FadeOut();
    bool isOnCollider(Vector2 mousePosition) const;

    // Where fadeObject rests in its parent: both motions aim at it, so the part never wanders
    // however far its parent is from the world's origin.
    float restLocalZ_ = 0;
    TweenId motion_ = 0;
};

}  // namespace octo
