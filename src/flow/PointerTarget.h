#pragma once

#include <optional>

#include "platform/core/Vector.h"

namespace octo {

class World;

// Where a pointer must be to play the tray and the board, in pixels from the bottom-left as the input
// module reads them. The keys move a pointer of their own to these pixels, and the script driver a
// finger, so both play exactly as a hand on the screen does.
class PointerTarget {
public:
    explicit PointerTarget(World& world) : world_(&world) {}

    // The centre of a tray slot's pick area; none when there is no such slot.
    std::optional<Vector2> PickPixel(int slot) const;
    // The centre of a board square; none when there is no board.
    std::optional<Vector2> SquarePixel(Vector2Int square) const;
    // Where a pointer now at `pointer` moves in one step for the held piece's first cube to land on the
    // centre of the square, taking the rise and growth of the frame that reads it into account; none
    // when no piece is held.
    std::optional<Vector2> DragPixel(Vector2 pointer, Vector2Int square) const;

    Vector2 ScreenOf(Vector3 worldPoint) const;
    // Where the input module sees a pointer: on the plane of the board.
    Vector3 WorldOf(Vector2 pixel) const;

private:
    World* world_;
};

}  // namespace octo
