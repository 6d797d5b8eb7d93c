#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "rules/Core.h"

namespace octo {
namespace {

enum Fill { kEmpty, kHalfFull, kNearlyFull };

constexpr std::string_view kLeftHalf = "1111....";
constexpr std::string_view kAllButOne = "11111.11";
constexpr std::string_view kFull = "11111111";

// A board model and the squares of a held piece over free ones: a 2 by 2 square, or the one cube
// that fits a nearly full board (and completes its row and column). No scene and no world: the
// rules on their own.
struct Position {
    explicit Position(Fill fill) {
        for (int y = 0; y < 8; ++y) {
            std::string_view row = fill == kHalfFull ? kLeftHalf : fill == kNearlyFull ? kFull : "........";
            if (fill == kNearlyFull && y == 2) {
                row = kAllButOne;
            }
            for (int x = 0; x < 8; ++x) {
                if (row[static_cast<std::size_t>(x)] != '.') {
                    model.Set({x, y}, BlockColor::Red);
                }
            }
        }
        held = fill == kNearlyFull ? std::vector<Vector2Int>{{5, 2}}
                                   : std::vector<Vector2Int>{{4, 3}, {5, 3}, {4, 4}, {5, 4}};
    }

    BoardModel model;
    Core core{model};
    std::vector<Vector2Int> held;
};

BlockPattern Square3() {
    BlockPattern pattern;
    pattern.Size = {3, 3};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            pattern.coordinates.push_back({x, y});
        }
    }
    return pattern;
}

void BM_CoreMatchCheck(benchmark::State& state) {
    Position position(static_cast<Fill>(state.range(0)));
    for (auto _ : state) {
        position.core.MatchCheck(position.held);
        benchmark::DoNotOptimize(position.core.matchResults.data());
    }
}
BENCHMARK(BM_CoreMatchCheck)->ArgName("fill")->Arg(kEmpty)->Arg(kHalfFull)->Arg(kNearlyFull);

// The scan for a 3 by 3 square: at once on an empty board, after half the anchors on a half-full
// one, and through every anchor without success on a nearly full one.
void BM_CoreMoveableScan(benchmark::State& state) {
    Position position(static_cast<Fill>(state.range(0)));
    const BlockPattern square = Square3();
    for (auto _ : state) {
        position.core.moveables.clear();
        benchmark::DoNotOptimize(position.core.MoveableScan(square, nullptr));
    }
}
BENCHMARK(BM_CoreMoveableScan)->ArgName("fill")->Arg(kEmpty)->Arg(kHalfFull)->Arg(kNearlyFull);

// A drop committed to the model: the match, the landing, the lines leaving and the points. On the
// nearly full board the cube clears a row and a column. The board is put back after each drop by a
// copy, which allocates nothing once the model has its squares.
void BM_CoreDrop(benchmark::State& state) {
    Position position(static_cast<Fill>(state.range(0)));
    const BoardModel before = position.model;
    for (auto _ : state) {
        benchmark::DoNotOptimize(position.core.Drop(position.held, BlockColor::Blue).clearPoints);
        position.model = before;
    }
}
BENCHMARK(BM_CoreDrop)->ArgName("fill")->Arg(kEmpty)->Arg(kNearlyFull);

}  // namespace
}  // namespace octo

BENCHMARK_MAIN();
