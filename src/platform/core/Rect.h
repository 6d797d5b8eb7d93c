#pragma once

#include "platform/core/Vector.h"

namespace octo {

// A rectangle on the screen, from its bottom-left corner (min) to its top-right corner (max).
struct Rect {
    Vector2 min{};
    Vector2 max{};

    Vector2 Center() const { return (min + max) * 0.5f; }
    Vector2 Size() const { return max - min; }

    // The bottom and left edges belong to the rectangle, the top and right ones do not, so that two
    // rectangles side by side never both claim the pixel on their shared edge.
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace octo
