#pragma once

#include "platform/core/Vector.h"

namespace octo {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{};
    Vector3 size{};

    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

}  // namespace octo
