#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "pieces/Block.h"
#include "platform/core/Log.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

// Row 0 lacks its first three squares; the middle slot holds a bar of three that fills them.
const std::string kRowToClear = BoardOf({"...11111"});
constexpr const char* kBar = "0|3,0,0,1,0,2,0,3,1,7|0|";

// How many simulated seconds the bot plays in a second of wall time.
void BM_HeadlessSimulationSpeed(benchmark::State& state) {
    LogCapture quiet;
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        GameWorld w(1, "{}");
        w.session.Start();
        std::ostringstream out;
        const std::int64_t startFrame = w.session.world.FrameCount();
        const auto start = std::chrono::steady_clock::now();
        Autoplay(w.session, out).Play(static_cast<int>(state.range(0)));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(w.session.world.FrameCount() - startFrame) / 60.0;
    }
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_HeadlessSimulationSpeed)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames of a held piece moving between board squares, after its first drag.
void BM_FrameWhileDragging(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, kRowToClear, kBar));
    w.StartGame();
    w.touch.Pick(1);
    w.touch.Drag({2, 4});
    w.touch.Drag({3, 5});
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    int step = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        w.touch.Drag({step % 5, 2 + step % 4});
        allocations += bench::AllocationCount() - before;
        ++frames;
        ++step;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWhileDragging);

// Frames from a drop that clears a row until its points and praise have been shown.
void BM_FramesWhileLinesClear(benchmark::State& state) {
    LogCapture quiet;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameWorld w(1, SavedGame(10, kRowToClear, kBar));
        w.StartGame();
        w.touch.Pick(1);
        w.touch.Drag({0, 0});
        w.touch.Release();
        state.ResumeTiming();
        for (int frame = 0; frame < 40; ++frame) {
            const std::uint64_t before = bench::AllocationCount();
            w.Frames(1);
            allocations += bench::AllocationCount() - before;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FramesWhileLinesClear)->Iterations(20);

}  // namespace
}  // namespace octo
