#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;

// The colour-blind palette's on/off toggle. The setting itself is the theme's; this shows it with one of
// two objects and changes it when the scene's button asks.
class PaletteButton : public Component {
public:
    // Shown while the colour-blind palette is on.
    SceneObject* On = nullptr;
    // Shown while the standard palette is on.
    SceneObject* Off = nullptr;

    void OnEnable() override { Refresh(); }
    void PaletteClick(bool b);
    // A click changes the setting without changing what is shown: the scene calls this after it.
    void Refresh();
};

}  // namespace octo
