#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "rules/BlockPattern.h"

namespace octo {

class Cell;

// A piece of the tray: its own copy of a shape and the cells that show it.
class Block : public Component {
public:
    // pattern.coordinates[i] belongs to cells[i].
    BlockPattern pattern;
    // In pattern order; empty once the piece is placed or cleared.
    std::vector<Cell*> cells;
};

}  // namespace octo
