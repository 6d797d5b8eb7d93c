#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"

namespace octo {

class Camera;

// Widens the camera's view on screens narrower than the reference screen and narrows it on wider
// ones, so that the board fills the width of any phone, inside the part of the screen that the phone's
// notch and home indicator leave clear. Fitted before the first frame, and again whenever the window
// is resized, the phone turned or its safe area changed.
class ScalerCamera : public Component {
public:
    Camera* _camera = nullptr;
    // Degrees, of the view across the height of the screen's safe area.
    float minFieldOfView = 60;
    float maxFieldOfView = 94;
    // The reference screen, in pixels.
    std::int32_t BaseHeight = 854;
    std::int32_t BaseWidth = 480;

    void Start() override;
    void Update() override;

private:
    void Resize();

    // The camera's field of view as the scene set it: every fit starts from it, so that a screen gets
    // the same view however many shapes came before it.
    float sceneFieldOfView_ = 0;
    // The screen's size and its safe area at the last fit, in pixels.
    Vector2Int fitted_{};
    Rect fittedSafe_{};
};

}  // namespace octo
