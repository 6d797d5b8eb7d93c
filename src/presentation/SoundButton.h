#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;

// The sound on/off toggle. The setting itself is the audio manager's; this shows it with one of two
// objects and changes it when the scene's button asks.
class SoundButton : public Component {
public:
    // Shown while sound is on.
    SceneObject* On = nullptr;
    // Shown while sound is off.
    SceneObject* Off = nullptr;

    void OnEnable() override;
    // Reaches the registered audio manager: with none there is nothing to switch.
    void SoundClick(bool b);
    // A click changes the setting without changing what is shown: the scene calls this after it.
    void Refresh();
};

}  // namespace octo
