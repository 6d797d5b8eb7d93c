#pragma once

#include <array>

namespace octo {

// What the player feels at the game's moments, as vibration patterns: milliseconds on, off, on...
namespace Vibrations {
// A piece's cubes land on the board: a tap under the finger that let go.
inline constexpr std::array<int, 1> kLand{20};
// The board starts clearing the drop's lines: longer than a landing, so that it reads as more.
inline constexpr std::array<int, 1> kClear{60};
// The game is over: two short beats and a long one.
inline constexpr std::array<int, 5> kLose{80, 60, 80, 60, 240};
}  // namespace Vibrations

}  // namespace octo
