#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "rules/BlockColor.h"

namespace octo {

// The board as the rules see it: the colour on each square (NONE for a free one), and the game's
// committed score and combo. It is the game's truth: a drop changes it at once, at the release, and
// the cubes on screen play the change out afterwards. Square (0, 0) is bottom left.
class BoardModel {
public:
    // The game's board: 8 by 8 squares.
    static constexpr Vector2Int kSize{8, 8};

    explicit BoardModel(Vector2Int size = kSize);

    Vector2Int Size() const { return size_; }
    bool OnBoard(Vector2Int square) const;
    // Off the board is never blank.
    bool Blank(Vector2Int square) const;
    // NONE off the board.
    BlockColor At(Vector2Int square) const;
    // The square must be on the board.
    void Set(Vector2Int square, BlockColor color);
    int RowCount(int y) const;
    int ColumnCount(int x) const;
    // Every square free again; the score and the combo stay.
    void Empty();
    // One digit per square, rows by increasing y: the stored board text.
    std::string Text() const;
    // The board of a stored board text. A text of another length, or a square that holds no colour
    // digit, is reported with an error line, and the squares it does not give stay free.
    static BoardModel FromText(std::string_view text, Vector2Int size);

    int score = 0;
    int combo = 1;

private:
    std::size_t Index(Vector2Int square) const;

    Vector2Int size_;
    std::vector<BlockColor> squares_;
};

}  // namespace octo
