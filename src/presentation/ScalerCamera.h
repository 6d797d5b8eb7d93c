#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace octo {

class Camera;

// Widens the camera's view on screens narrower than the reference screen and narrows it on wider
// ones, so that the board fills the width of any phone. Fitted once, before the first frame.
class ScalerCamera : public Component {
public:
    Camera* _camera = nullptr;
    // Degrees.
    float minFieldOfView = 60;
    float maxFieldOfView = 94;
    // The reference screen, in pixels.
    std::int32_t BaseHeight = 854;
    std::int32_t BaseWidth = 480;

    void Start() override { Resize(); }

private:
    void Resize();
};

}  // namespace octo
