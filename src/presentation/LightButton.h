#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;

// The scene-lighting on/off toggle. The setting itself is LightController's; this shows it with one
// of two objects and changes it when the scene's button asks.
class LightButton : public Component {
public:
    // Shown while the light is on.
    SceneObject* On = nullptr;
    // Shown while the light is off.
    SceneObject* Off = nullptr;

    void OnEnable() override { Refresh(); }
    void LightClick(bool b);
    // A click changes the setting without changing what is shown: the scene calls this after it.
    void Refresh();
};

}  // namespace octo
