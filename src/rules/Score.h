#pragma once

namespace octo {

// The points of a turn, the one place they are worked out: 2 a placed cube, and for a clear the
// combo times the lines times 20, plus 25.
constexpr int PlacementScore(int cubes) {
    return 2 * cubes;
}

constexpr int ClearScore(int combo, int lines) {
    return combo * lines * 20 + 25;
}

}  // namespace octo
