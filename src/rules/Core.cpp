/*
 * Finds the lines a set of squares would complete, looks for a square where a pattern fits, and
 * applies a drop to the board. MatchCheck and Drop share Match, which writes to the list it is
 * handed, so a drop leaves matchResults alone. Match adds the piece to the cubes already on the
 * board, so it has to run before the piece is placed.
 */
#include "rules/Core.h"

#include <cassert>
#include <cstdint>

#include "rules/Score.h"

namespace octo {

void Core::MatchCheck(std::span<const Vector2Int> squares) {
    Match(squares, matchResults);
}

void Core::Match(std::span<const Vector2Int> squares, std::vector<MatchResult>& found) {
    cells.clear();
    found.clear();
    for (Vector2Int square : squares) {
        cells.emplace_back(square);
    }
    for (CheckObject& record : cells) {
        // An earlier square may have settled this line; without the test, a full row under three
        // cells would be reported three times.
        if (!record.xCheck) {
            Fill(record, Result::Row, found);
        }
        if (!record.yCheck) {
            Fill(record, Result::Column, found);
        }
    }
}

// The line is full when the board's cubes on it and the piece's cubes on it fill it: the piece is
// not on the board yet.
void Core::Fill(CheckObject& record, Result kind, std::vector<MatchResult>& found) {
    const bool row = kind == Result::Row;
    (row ? record.xCheck : record.yCheck) = true;
    const Vector2Int at = record.square;
    auto onLine = [&](const CheckObject& other) {
        return row ? other.square.y == at.y : other.square.x == at.x;
    };
    int count = 0;
    for (const CheckObject& other : cells) {
        count += onLine(other) ? 1 : 0;
    }
    const Vector2Int size = board->Size();
    const int occupied = row ? board->RowCount(at.y) : board->ColumnCount(at.x);
    // With 6 cubes on a row of 8 and 2 piece cells over it, 6 + 2 = 8 and the row is full. A
    // square that was already occupied would be counted twice and spoil the sum.
    if (occupied + count != (row ? size.x : size.y)) {
        return;
    }
    for (CheckObject& other : cells) {
        if (onLine(other)) {
            (row ? other.xCheck : other.yCheck) = true;
        }
    }
    found.emplace_back(kind, at);
}

bool Core::MoveableScan(const BlockPattern& pattern, Block* block) {
    const Vector2Int size = board->Size();
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            if (MovealeCell(pattern, x, y)) {
                moveables.push_back({block, {x, y}});
                return true;
            }
        }
    }
    return false;
}

// Worked in 64 bits: a cube far from the anchor must land off the board, not wrap around onto it.
bool Core::MovealeCell(const BlockPattern& pattern, int x, int y) const {
    const std::vector<Vector2Int>& coordinates = pattern.coordinates;
    assert(!coordinates.empty());
    const Vector2Int anchor = coordinates[0];
    for (Vector2Int c : coordinates) {
        // Cells (1, 0) and (2, 0) tried at (4, 3) land on (4, 3) and (5, 3), as the anchor's own
        // offset is taken off.
        const std::int64_t cx = std::int64_t{c.x} - anchor.x + x;
        const std::int64_t cy = std::int64_t{c.y} - anchor.y + y;
        // The range tests come first, so the casts to int for Blank cannot lose anything.
        if (cx < 0 || cy < 0 || cx >= board->Size().x || cy >= board->Size().y ||
            !board->Blank({static_cast<int>(cx), static_cast<int>(cy)})) {
            return false;
        }
    }
    return true;
}

// The lines are all found before the first is cleared, so a row and a column that cross both go;
// their shared square is simply emptied twice. The result refers to drop_, which the next Drop
// overwrites.
const DropResult& Core::Drop(std::span<const Vector2Int> squares, BlockColor color) {
    Match(squares, drop_.lines);
    for (Vector2Int square : squares) {
        board->Set(square, color);
    }
    for (const MatchResult& line : drop_.lines) {
        ClearLine(line);
    }
    const int lines = static_cast<int>(drop_.lines.size());
    // Taken before the combo moves on, so it is the value the clear scores with.
    drop_.combo = board->combo;
    drop_.placementPoints = PlacementScore(static_cast<int>(squares.size()));
    drop_.clearPoints = lines > 0 ? ClearScore(board->combo, lines) : 0;
    board->score = AddPoints(board->score, drop_.placementPoints + drop_.clearPoints);
    if (lines > 0) {
        board->combo = NextCombo(board->combo);
    }
    return drop_;
}

void Core::ClearLine(const MatchResult& line) {
    const bool row = line.result == Result::Row;
    const int length = row ? board->Size().x : board->Size().y;
    for (int i = 0; i < length; ++i) {
        board->Set(row ? Vector2Int{i, line.coordinate.y} : Vector2Int{line.coordinate.x, i},
                   BlockColor::NONE);
    }
}

}  // namespace octo
