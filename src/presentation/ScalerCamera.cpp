#include "presentation/ScalerCamera.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace octo {

void ScalerCamera::Resize() {
    if (_camera == nullptr) {
        return;
    }
    const Screen& screen = GetWorld().Service<Screen>();
    const float reference = static_cast<float>(BaseWidth) / static_cast<float>(BaseHeight);
    const float actual = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    float fieldOfView = _camera->fieldOfView * (reference / actual);
    if (fieldOfView < minFieldOfView) {
        fieldOfView = minFieldOfView;
    } else if (fieldOfView > maxFieldOfView) {
        fieldOfView = maxFieldOfView;
    }
    _camera->fieldOfView = fieldOfView;
}

}  // namespace octo
