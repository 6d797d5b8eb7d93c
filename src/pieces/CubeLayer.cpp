#include "pieces/CubeLayer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace octo {

void CubeLayer::Fit() {
    const Camera* camera = Camera::Main(GetWorld());
    const SceneObject* parent = Object().Parent();
    if (camera == nullptr || board == nullptr || parent == nullptr) {
        return;
    }
    const Matrix4x4 face = board->LocalToWorld();
    const Vector3 origin = face.Translation();
    const Vector3 normal = Normalized(face.MultiplyVector({0, 0, 1}));
    const Vector3 eye = camera->View().position;
    // The point of the board under the parent, and the middle of a cube sunk there with its face on it.
    const Vector3 above = parent->Position();
    const Vector3 onBoard = above - normal * Dot(above - origin, normal);
    const Vector3 sunk = onBoard + normal * cubeHalfDepth;
    // Scaled about the eye, the sunk cube's back, twice its half depth behind the board, comes onto it.
    const float distance = Dot(origin - eye, normal);
    const float scale = distance / (distance + 2 * cubeHalfDepth);
    Object().SetPosition(eye + (sunk - eye) * scale);
    Object().SetLocalScale(Vector3::One() * scale);
}

}  // namespace octo
