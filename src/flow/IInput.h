#pragma once

#include <cstdint>

#include "platform/core/Vector.h"

namespace octo {

// The phase of the first touch's gesture as the input module classifies it.
enum class MouseState : std::int32_t {
    // Touches are not read at all; the back key still is.
    BLOCK = 0,
    // Pressed, and not yet reported as moving.
    CLICK = 1,
    MOVE = 2,
};

// Receives the first touch in world space, on the plane 10 units in front of the main camera, and the
// back key. Positions come with z 0.
class IInput {
public:
    virtual ~IInput() = default;

    virtual void OnMouseDown(Vector3 mouseposition) = 0;
    // delta: the movement since the previously reported position; dttime: seconds since the touch
    // last changed.
    virtual void OnMouse(Vector3 mouseposition, Vector2 delta, float dttime) = 0;
    // mousestate: CLICK if no move was reported during the press, MOVE otherwise.
    virtual void OnMouseUp(Vector3 mouseposition, MouseState mousestate) = 0;
    virtual void BackPress() = 0;
};

}  // namespace octo
