#pragma once

#include <vector>

#include "rules/MatchResult.h"
#include "rules/MoveableBlock.h"

namespace octo {

class Block;
class BoardController;
class Cell;

// The two rules of the puzzle: which lines a held piece would complete, and whether a piece fits
// anywhere. Reads the board and changes nothing on it; its lists are reused from call to call.
class Core {
public:
    explicit Core(BoardController& boardController) : board(&boardController) {}

    // The outcome of the last match check, in the order found.
    std::vector<MatchResult> matchResults;
    // Placements found by the fit scan; the scan only appends.
    std::vector<MoveableBlock> moveables;

    // Every cell must lie over a free board square (its coordinate). Each full line is reported once,
    // at the first cell of the piece on it; per cell, its row before its column.
    void MatchCheck(const std::vector<Cell*>& cells);
    // True when the block's pattern fits somewhere; the first placement in column-major order is
    // appended to moveables. The pattern must have at least one cube.
    bool MoveableScan(Block& block);

private:
    struct CheckObject {
        explicit CheckObject(Cell* c) : cell(c) {}
        Cell* cell;
        // Its row, and its column, have been settled.
        bool xCheck = false;
        bool yCheck = false;
    };

    void Fill(CheckObject& record, Result kind);
    int BoardRowCount(int y) const;
    int BoardColumnCount(int x) const;
    // The first cube would land on (x, y) and every other cube at its pattern offset from it.
    bool MovealeCell(const Block& block, int x, int y) const;

    BoardController* board;
    std::vector<CheckObject> cells;
};

}  // namespace octo
