#pragma once

#include <span>
#include <vector>

#include "rules/BlockColor.h"
#include "rules/BlockPattern.h"
#include "rules/BoardModel.h"
#include "rules/MatchResult.h"
#include "rules/MoveableBlock.h"

namespace octo {

// What one drop did to the game: its points, the lines it completed (cleared from the board at once)
// and the combo their clear scored with.
struct DropResult {
    int placementPoints = 0;
    int clearPoints = 0;
    int combo = 1;
    std::vector<MatchResult> lines;
};

// The rules of the puzzle, over the board model: which lines a held piece would complete, whether a
// piece fits anywhere, and what a drop changes. Its lists are reused from call to call.
class Core {
public:
    explicit Core(BoardModel& model) : board(&model) {}

    // The outcome of the last match check, in the order found.
    std::vector<MatchResult> matchResults;
    // Placements found by the fit scan; the scan only appends.
    std::vector<MoveableBlock> moveables;

    // The squares under the held piece's cells, in cell order; each must be free. Each full line is
    // reported once, at the first of the squares on it; per square, its row before its column.
    void MatchCheck(std::span<const Vector2Int> squares);
    // True when the pattern fits somewhere; the first placement in column-major order is appended to
    // moveables for the block. The pattern must have at least one cube.
    bool MoveableScan(const BlockPattern& pattern, Block* block);
    // Commits a drop onto free squares: the cubes land, the lines they complete leave the board, the
    // points are added and a clear moves the combo on.
    const DropResult& Drop(std::span<const Vector2Int> squares, BlockColor color);

    BoardModel& Board() const { return *board; }

private:
    struct CheckObject {
        explicit CheckObject(Vector2Int at) : square(at) {}
        Vector2Int square;
        // Its row, and its column, have been settled.
        bool xCheck = false;
        bool yCheck = false;
    };

    void Match(std::span<const Vector2Int> squares, std::vector<MatchResult>& found);
    void Fill(CheckObject& record, Result kind, std::vector<MatchResult>& found);
    // The first cube would land on (x, y) and every other cube at its pattern offset from it.
    bool MovealeCell(const BlockPattern& pattern, int x, int y) const;
    void ClearLine(const MatchResult& line);

    BoardModel* board;
    std::vector<CheckObject> cells;
    DropResult drop_;
};

}  // namespace octo
