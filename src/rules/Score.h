#pragma once

#include <algorithm>
#include <cstdint>

namespace octo {

// The highest score and combo a game reaches: both stop there, so that no sum of points, however long
// the game or the combo, leaves the range of an int.
inline constexpr int kMaxScore = 999'999'999;
inline constexpr int kMaxCombo = 1'000'000;

// The points of a turn, the one place they are worked out: 2 a placed cube, and for a clear the
// combo times the lines times 20, plus 25.
constexpr int PlacementScore(int cubes) {
    return 2 * cubes;
}

constexpr int ClearScore(int combo, int lines) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{combo} * lines * 20 + 25, kMaxScore));
}

// A score with points added, up to the highest.
constexpr int AddPoints(int score, int points) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{score} + points, kMaxScore));
}

constexpr int NextCombo(int combo) {
    return std::min(combo, kMaxCombo - 1) + 1;
}

}  // namespace octo
