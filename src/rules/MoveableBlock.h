#pragma once

#include "platform/core/Vector.h"

namespace octo {

class Block;

// A placement that fits: the tray piece, and the square that receives its pattern's first cube.
struct MoveableBlock {
    Block* block = nullptr;
    Vector2Int coordinate{};
};

}  // namespace octo
