#pragma once

#include "platform/core/Component.h"

namespace octo {

class Camera;

// Names the camera that draws the interface, for the scene to reach without a search.
class UICamera : public Component {
public:
    static UICamera* uiCam;

    Camera* uiCamera = nullptr;

    // The registered UICamera's camera; none before one exists.
    static Camera* main();

    void Awake() override { uiCam = this; }
    void OnDestroy() override;
};

}  // namespace octo
