/*
 * Fits the camera's field of view to the screen's proportions. Start keeps the scene's angle and
 * fits once; Update compares the screen's size with the last fitted one and fits again only when
 * they differ.
 */
#include "presentation/ScalerCamera.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace octo {
namespace {

Vector2Int SizeOf(const Screen& screen) {
    return {screen.width, screen.height};
}

}  // namespace

void ScalerCamera::Start() {
    if (_camera != nullptr) {
        sceneFieldOfView_ = _camera->fieldOfView;
    }
    Resize();
}

void ScalerCamera::Update() {
    if (SizeOf(GetWorld().Service<Screen>()) != fitted_) {
        Resize();
    }
}

void ScalerCamera::Resize() {
    if (_camera == nullptr) {
        return;
    }
    const Screen& screen = GetWorld().Service<Screen>();
    fitted_ = SizeOf(screen);
    const float reference = static_cast<float>(BaseWidth) / static_cast<float>(BaseHeight);
    const float actual = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // With the default base size the reference is 480 / 854, about 0.562. A 1080 by 2400 screen
    // has 0.45, so a scene angle of 60 becomes about 74.9 degrees.
    float fieldOfView = sceneFieldOfView_ * (reference / actual);
    if (fieldOfView < minFieldOfView) {
        fieldOfView = minFieldOfView;
    } else if (fieldOfView > maxFieldOfView) {
        fieldOfView = maxFieldOfView;
    }
    _camera->fieldOfView = fieldOfView;
}

}  // namespace octo
