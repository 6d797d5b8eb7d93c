#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "rules/Core.h"
#include "support/BoardWorld.h"

namespace octo {
namespace {

enum Fill { kEmpty, kHalfFull, kNearlyFull };

constexpr std::string_view kLeftHalf = "1111....";
constexpr std::string_view kAllButOne = "11111.11";
constexpr std::string_view kFull = "11111111";

// A board and a held piece over free squares: a 2 by 2 square, or the one cube that fits a nearly
// full board (and completes its row and column).
struct Position {
    explicit Position(Fill fill) {
        if (fill == kHalfFull) {
            world.Paint(std::vector<std::string_view>(8, kLeftHalf));
        } else if (fill == kNearlyFull) {
            std::vector<std::string_view> rows(8, kFull);
            rows[5] = kAllButOne;
            world.Paint(rows);
        }
        const std::vector<Vector2Int> squares = fill == kNearlyFull
                                                    ? std::vector<Vector2Int>{{5, 2}}
                                                    : std::vector<Vector2Int>{{4, 3}, {5, 3}, {4, 4}, {5, 4}};
        for (Vector2Int square : squares) {
            held.push_back(&world.HeldCell(square));
        }
    }

    test::BoardWorld world;
    Core core{*world.board};
    std::vector<Cell*> held;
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
    LogCapture quiet;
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
    LogCapture quiet;
    Position position(static_cast<Fill>(state.range(0)));
    Block& block = position.world.MakeBlock(Square3());
    for (auto _ : state) {
        position.core.moveables.clear();
        benchmark::DoNotOptimize(position.core.MoveableScan(block));
    }
}
BENCHMARK(BM_CoreMoveableScan)->ArgName("fill")->Arg(kEmpty)->Arg(kHalfFull)->Arg(kNearlyFull);

}  // namespace
}  // namespace octo

BENCHMARK_MAIN();
