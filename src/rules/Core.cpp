#include "rules/Core.h"

#include <cassert>

#include "pieces/Block.h"
#include "pieces/Cell.h"
#include "rules/BoardController.h"

namespace octo {

void Core::MatchCheck(const std::vector<Cell*>& pieceCells) {
    cells.clear();
    matchResults.clear();
    for (Cell* cell : pieceCells) {
        cells.emplace_back(cell);
    }
    for (CheckObject& record : cells) {
        if (!record.xCheck) {
            Fill(record, Result::Row);
        }
        if (!record.yCheck) {
            Fill(record, Result::Column);
        }
    }
}

// The line is full when the board's cubes on it and the piece's cells on it fill it: the piece is
// not on the board yet.
void Core::Fill(CheckObject& record, Result kind) {
    const bool row = kind == Result::Row;
    (row ? record.xCheck : record.yCheck) = true;
    const Vector2Int at = record.cell->coordinate;
    auto onLine = [&](const CheckObject& other) {
        return row ? other.cell->coordinate.y == at.y : other.cell->coordinate.x == at.x;
    };
    int count = 0;
    for (const CheckObject& other : cells) {
        count += onLine(other) ? 1 : 0;
    }
    const Vector2Int size = board->BoardSize();
    const int occupied = row ? BoardRowCount(at.y) : BoardColumnCount(at.x);
    if (occupied + count != (row ? size.x : size.y)) {
        return;
    }
    for (CheckObject& other : cells) {
        if (onLine(other)) {
            (row ? other.xCheck : other.yCheck) = true;
        }
    }
    matchResults.emplace_back(kind, at);
}

int Core::BoardRowCount(int y) const {
    int occupied = 0;
    for (int x = 0; x < board->BoardSize().x; ++x) {
        occupied += board->CoordinateCheck(x, y) && !board->BlankCellCheck(x, y) ? 1 : 0;
    }
    return occupied;
}

int Core::BoardColumnCount(int x) const {
    int occupied = 0;
    for (int y = 0; y < board->BoardSize().y; ++y) {
        occupied += board->CoordinateCheck(x, y) && !board->BlankCellCheck(x, y) ? 1 : 0;
    }
    return occupied;
}

bool Core::MoveableScan(Block& block) {
    const Vector2Int size = board->BoardSize();
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            if (MovealeCell(block, x, y)) {
                moveables.push_back({&block, {x, y}});
                return true;
            }
        }
    }
    return false;
}

bool Core::MovealeCell(const Block& block, int x, int y) const {
    const std::vector<Vector2Int>& coordinates = block.pattern.coordinates;
    assert(!coordinates.empty() && block.cells.size() <= coordinates.size());
    const Vector2Int offset = Vector2Int{x, y} - coordinates[0];
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
        if (!board->BlankCellCheck(coordinates[i] + offset)) {
            return false;
        }
    }
    return true;
}

}  // namespace octo
