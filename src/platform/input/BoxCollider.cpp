/*
 * Gives a box in local space its axis-aligned bounds in the world, and keeps the collider
 * registered with the input service from Awake until OnDestroy. Being disabled in between does not
 * unregister it.
 */
#include "platform/input/BoxCollider.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace octo {

Bounds BoxCollider::WorldBounds() const {
    const Matrix4x4 toWorld = Object().LocalToWorld();
    const Vector3 half = size * 0.5f;
    Vector3 low{};
    Vector3 high{};
    // The three bits of corner choose the sides: 5, binary 101, is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{center.x + ((corner & 1) != 0 ? half.x : -half.x),
                            center.y + ((corner & 2) != 0 ? half.y : -half.y),
                            center.z + ((corner & 4) != 0 ? half.z : -half.z)};
        const Vector3 p = toWorld.MultiplyPoint(local);
        // The first corner sets both limits; starting from zero would stretch the bounds to the
        // world's origin.
        low = corner == 0 ? p : Vector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = corner == 0 ? p : Vector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {(low + high) * 0.5f, high - low};
}

void BoxCollider::Awake() {
    GetWorld().Service<Input>().AddCollider(*this);
}

void BoxCollider::OnDestroy() {
    GetWorld().Service<Input>().RemoveCollider(*this);
}

}  // namespace octo
