#include "presentation/ScalerCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace octo {
namespace {

constexpr float kDegreesToHalfRadians = std::numbers::pi_v<float> / 360;

}  // namespace

void ScalerCamera::Start() {
    if (_camera != nullptr) {
        sceneFieldOfView_ = _camera->fieldOfView;
    }
    Resize();
}

void ScalerCamera::Update() {
    const Screen& screen = GetWorld().Service<Screen>();
    if (Vector2Int{screen.width, screen.height} != fitted_ || screen.SafeRect() != fittedSafe_) {
        Resize();
    }
}

// The view is fitted to the screen's safe rectangle as it would be to a whole screen of that shape,
// then widened over the whole screen at the same scale, with its axis through the rectangle's centre:
// the board and the bars keep clear of a notch and the home indicator, and the ground still reaches
// every edge.
void ScalerCamera::Resize() {
    if (_camera == nullptr) {
        return;
    }
    const Screen& screen = GetWorld().Service<Screen>();
    fitted_ = {screen.width, screen.height};
    fittedSafe_ = screen.SafeRect();
    const Vector2 safe = fittedSafe_.Size();
    const float reference = static_cast<float>(BaseWidth) / static_cast<float>(BaseHeight);
    const float actual = safe.x / safe.y;
    const float safeView =
        std::clamp(sceneFieldOfView_ * (reference / actual), minFieldOfView, maxFieldOfView);
    const Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    _camera->fieldOfView =
        std::atan(std::tan(safeView * kDegreesToHalfRadians) * size.y / safe.y) / kDegreesToHalfRadians;
    _camera->lensShift = fittedSafe_.Center() - size * 0.5f;
}

}  // namespace octo
