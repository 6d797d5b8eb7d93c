#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace octo {

class Cell;

// Hands out cells and takes them back, first in first out, so that a cell is made only when no free
// one is left and none is ever destroyed.
class Pool : public Component {
public:
    static Pool* Instance;

    // The free cells, oldest first.
    std::vector<Cell*> cellPool;

    void Awake() override;
    void OnDestroy() override;

    Cell& GetCell(bool active, bool hiderender);
    // Parks the cell 10 units further along +z, inactive, at the end of the queue.
    void GCCell(Cell& cell);
};

}  // namespace octo
