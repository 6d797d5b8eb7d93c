#pragma once

namespace octo {

// The clip table's sound numbers, by the moment each one marks.
namespace Sounds {
// The board starts clearing the full rows and columns of a drop.
inline constexpr int kClear = 0;
// The game-over panel starts counting up the score, and again the high score.
inline constexpr int kCountUp = 2;
inline constexpr int kLose = 3;
// A step of the game-over sweep turned cubes grey.
inline constexpr int kGreyRow = 4;
// A cube finished sliding onto the board.
inline constexpr int kLand = 5;
// A piece is picked up; also the board's show animation.
inline constexpr int kPick = 6;
// A piece goes back to the tray without being placed.
inline constexpr int kReturn = 7;
// New pieces in the tray, drawn or restored.
inline constexpr int kDraw = 8;
inline constexpr int kButtonClick = 10;
}  // namespace Sounds

}  // namespace octo
