#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace octo {

// A box on its object that the first touch can press: the pointer's press and release reach the
// components of the object whose enabled collider is nearest under the touch.
class BoxCollider : public Component {
public:
    // In the object's local space.
    Vector3 center{};
    Vector3 size{1, 1, 1};

    // The box around the collider's eight corners as the world sees them.
    Bounds WorldBounds() const;

    // A collider can be pressed from the moment it wakes until it is destroyed.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace octo
