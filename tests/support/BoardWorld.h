#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/Pool.h"
#include "pieces/Theme.h"
#include "rules/Patterns.h"
#include "support/TestWorld.h"

namespace octo::test {

// A world with the theme, the cell pool and an 8 by 8 board of 1-unit squares whose parent sits off
// the origin, set up as a scene would and run to its first frame.
class BoardWorld : public TestWorld {
public:
    static constexpr Vector3 kBoardOrigin{0.5f, -1.25f, 0};

    explicit BoardWorld(Vector2 cellmargin = {0, 0});

    // Fills the board from a picture, top row first: '.' is empty, a digit is a BlockColor.
    void Paint(const std::vector<std::string_view>& rowsTopFirst);
    Cell* At(int x, int y) const { return board->Cells[x][y]; }
    int Occupied() const;
    // A cell as a piece holds it: off the board, over the given square.
    Cell& HeldCell(Vector2Int over, BlockColor color = BlockColor::Red);
    // A tray piece of the given pattern with one cell per cube.
    Block& MakeBlock(const BlockPattern& pattern);
    const Material* MaterialOf(BlockColor color) const { return theme->GetCellMaterial(color); }

    Patterns patterns;
    std::array<Material*, 8> materials{};
    Theme* theme = nullptr;
    Pool* pool = nullptr;
    BoardController* board = nullptr;
    SceneObject* boardParent = nullptr;
    SceneObject* root = nullptr;
};

}  // namespace octo::test
