/*
 * Keeps the board's colours in one flat list, row after row from the bottom, and turns that list
 * into a text and back. Index does no range check, so a square has to pass OnBoard before it is
 * looked up.
 */
#include "rules/BoardModel.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"

namespace octo {

// A negative side counts as 0, so it cannot turn into a huge unsigned length; such a board has no
// squares.
BoardModel::BoardModel(Vector2Int size)
    : size_(size),
      squares_(static_cast<std::size_t>(std::max(size.x, 0)) * static_cast<std::size_t>(std::max(size.y, 0)),
               BlockColor::NONE) {}

bool BoardModel::OnBoard(Vector2Int square) const {
    return square.x >= 0 && square.x < size_.x && square.y >= 0 && square.y < size_.y;
}

bool BoardModel::Blank(Vector2Int square) const {
    return OnBoard(square) && squares_[Index(square)] == BlockColor::NONE;
}

BlockColor BoardModel::At(Vector2Int square) const {
    return OnBoard(square) ? squares_[Index(square)] : BlockColor::NONE;
}

void BoardModel::Set(Vector2Int square, BlockColor color) {
    assert(OnBoard(square));
    squares_[Index(square)] = color;
}

// A row off the board counts as full, because Blank is false there: y = -1 on an 8 by 8 board
// gives 8.
int BoardModel::RowCount(int y) const {
    int occupied = 0;
    for (int x = 0; x < size_.x; ++x) {
        occupied += Blank({x, y}) ? 0 : 1;
    }
    return occupied;
}

int BoardModel::ColumnCount(int x) const {
    int occupied = 0;
    for (int y = 0; y < size_.y; ++y) {
        occupied += Blank({x, y}) ? 0 : 1;
    }
    return occupied;
}

void BoardModel::Empty() {
    std::fill(squares_.begin(), squares_.end(), BlockColor::NONE);
}

std::string BoardModel::Text() const {
    std::string text;
    text.reserve(squares_.size());
    for (BlockColor color : squares_) {
        // Colours run from 0 to 8, so one character each is enough; Gray becomes '8'.
        text += static_cast<char>('0' + static_cast<int>(color));
    }
    return text;
}

BoardModel BoardModel::FromText(std::string_view text, Vector2Int size) {
    BoardModel board(size);
    if (text.size() != board.squares_.size()) {
        Log::Error("the saved board has " + std::to_string(text.size()) + " squares instead of " +
                   std::to_string(board.squares_.size()) + "; the missing ones stay empty");
    }
    // On an 8 by 8 board, 60 characters fill positions 0 to 59, and of 70 the last 6 are ignored.
    for (std::size_t at = 0; at < std::min(text.size(), board.squares_.size()); ++at) {
        const char square = text[at];
        if (square < '0' || square > '8') {
            Log::Error(std::string("the saved board holds '") + square + "' at square " + std::to_string(at) +
                       "; it stays empty");
            continue;
        }
        board.squares_[at] = static_cast<BlockColor>(square - '0');
    }
    return board;
}

// On a board 8 wide, (3, 2) is at 3 + 2 * 8 = 19.
std::size_t BoardModel::Index(Vector2Int square) const {
    return static_cast<std::size_t>(square.x) +
           static_cast<std::size_t>(square.y) * static_cast<std::size_t>(size_.x);
}

}  // namespace octo
