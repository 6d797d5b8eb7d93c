/*
 * Maps between world space and screen pixels for a camera, and finds the world's main one. Awake
 * and OnDestroy maintain a per-world list that Main searches. Both point conversions take their
 * axes from View and their scale from UnitsPerPixel, so they undo each other wherever that scale
 * is not zero.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace octo {
namespace {

// The world's cameras, kept by the world itself so that no camera outlives the run that made it.
class CameraList : public WorldService {
public:
    explicit CameraList(World& /*world*/) {}
    std::vector<Camera*> cameras;
};

}  // namespace

CameraView Camera::View() const {
    const Matrix4x4 m = Object().LocalToWorld();
    auto column = [&m](int c) { return Normalized({m.At(0, c), m.At(1, c), m.At(2, c)}); };
    return {m.Translation(), column(0), column(1), column(2)};
}

Camera* Camera::Main(World& world) {
    for (Camera* camera : world.Service<CameraList>().cameras) {
        // Disabled cameras stay listed until OnDestroy, so their state is tested on every call.
        if (camera->isMain && camera->IsActiveAndEnabled() && !camera->Object().IsDestroyed()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::Awake() {
    GetWorld().Service<CameraList>().cameras.push_back(this);
}

// The list holds raw pointers: one left behind would dangle in Main.
void Camera::OnDestroy() {
    std::erase(GetWorld().Service<CameraList>().cameras, this);
}

float Camera::UnitsPerPixel(float depth) const {
    // Halves the angle as well as converting it: 60 degrees at depth 10 gives 10 * tan(30°), about
    // 5.77 units above the axis.
    constexpr float kHalfDegreeToRad = std::numbers::pi_v<float> / 360.0f;
    const float halfHeight =
        orthographic ? orthographicSize : depth * std::tan(fieldOfView * kHalfDegreeToRad);
    return 2 * halfHeight / static_cast<float>(GetWorld().Service<Screen>().height);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Screen& size = GetWorld().Service<Screen>();
    const float unit = UnitsPerPixel(screen.z);
    const float x = (screen.x - static_cast<float>(size.width) * 0.5f - lensShift.x) * unit;
    const float y = (screen.y - static_cast<float>(size.height) * 0.5f - lensShift.y) * unit;
    const CameraView view = View();
    return view.position + view.right * x + view.up * y + view.forward * screen.z;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Screen& size = GetWorld().Service<Screen>();
    const CameraView view = View();
    const Vector3 offset = world - view.position;
    const float depth = Dot(offset, view.forward);
    // Behind a perspective camera the depth and this scale are negative, which mirrors x and y;
    // the returned z reveals it.
    const float unit = UnitsPerPixel(depth);
    return {Dot(offset, view.right) / unit + static_cast<float>(size.width) * 0.5f + lensShift.x,
            Dot(offset, view.up) / unit + static_cast<float>(size.height) * 0.5f + lensShift.y, depth};
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    const Vector3 origin = ScreenToWorldPoint({pixel.x, pixel.y, nearClipPlane});
    const CameraView view = View();
    // Perspective rays fan out from the camera's position, so nearClipPlane must not be 0, or the
    // difference has no direction.
    return {origin, orthographic ? view.forward : Normalized(origin - view.position)};
}

}  // namespace octo
