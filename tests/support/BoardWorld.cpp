/*
 * Builds a small board scene by hand and gives tests short ways to fill and inspect it. The
 * constructor loads the patterns, makes one material per colour, then wires theme, pool and board
 * together before running a frame. Painting goes through the board's own cell creation, while held
 * cells and blocks draw their cells from the pool.
 */
#include "support/BoardWorld.h"

#include "platform/core/ObjectTemplate.h"

namespace octo::test {
namespace {

// Entry i names the material painted with patterns.colors[i], so the order here must follow the
// colours in the patterns file.
constexpr const char* kColorNames[] = {"Red",    "Yellow",    "Blue", "Green",
                                       "Purple", "LightBlue", "Pink", "Gray"};

}  // namespace

BoardWorld::BoardWorld(Vector2 cellmargin) : patterns(Patterns::Load(OCTO_ASSETS_DIR "/patterns.json")) {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        materials[i] = &world.CreateMaterial(kColorNames[i], patterns.colors[i].ToColor());
    }
    world.Construct([&] {
        theme = &world.CreateObject("theme").AddComponent<Theme>();
        theme->colordb = &patterns;
        theme->cellMats.assign(materials.begin(), materials.end());
        // The renderer is added before the cell because the cell keeps a pointer to it.
        theme->cellPrefab = ObjectTemplate("cell", [](SceneObject& object) {
            Renderer& renderer = object.AddComponent<Renderer>();
            object.AddComponent<Cell>().renderer = &renderer;
        });
        pool = &world.CreateObject("pool").AddComponent<Pool>();
        SceneObject& boardObject = world.CreateObject("board");
        boardParent = &world.CreateObject("board parent", &boardObject);
        boardParent->SetLocalPosition(kBoardOrigin);
        root = &world.CreateObject("root", &boardObject);
        board = &boardObject.AddComponent<BoardController>();
        // Eight unit squares with seven gaps between them: a margin of 0.1 gives a side of 8.7.
        board->boardArea = {8 + 7 * cellmargin.x, 8 + 7 * cellmargin.y};
        board->cellmargin = cellmargin;
        board->boardParent = boardParent;
        // Seen by no camera, the cubes stand straight on the board.
        board->cubeParent = boardParent;
        board->Root = root;
    });
    Frames(1);
}

void BoardWorld::Paint(const std::vector<std::string_view>& rowsTopFirst) {
    // The last row given lands on y 0, so a picture of three rows starts at y 2 and leaves the
    // rows above it untouched.
    int y = static_cast<int>(rowsTopFirst.size()) - 1;
    for (std::string_view row : rowsTopFirst) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[x] != '.') {
                board->CreateCellAndShow(x, y, static_cast<BlockColor>(row[x] - '0'));
            }
        }
        --y;
    }
}

int BoardWorld::Occupied() const {
    int count = 0;
    for (const auto& column : board->Cells) {
        for (const Cell* cell : column) {
            count += cell != nullptr ? 1 : 0;
        }
    }
    return count;
}

Cell& BoardWorld::HeldCell(Vector2Int over, BlockColor color) {
    Cell& cell = pool->GetCell(true, false);
    cell._CellColor(color);
    cell.coordinate = over;
    return cell;
}

Block& BoardWorld::MakeBlock(const BlockPattern& pattern) {
    Block& block = world.CreateObject("block").AddComponent<Block>();
    block.pattern = pattern;
    // Only the number of coordinates counts here: a pattern of three gets three cells, and this
    // loop sets neither their colour nor their coordinate.
    for (std::size_t i = 0; i < pattern.coordinates.size(); ++i) {
        Cell& cell = pool->GetCell(false, false);
        cell.Object().SetParent(&block.Object(), false);
        block.cells.push_back(&cell);
    }
    return block;
}

}  // namespace octo::test
