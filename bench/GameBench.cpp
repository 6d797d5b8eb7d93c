#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include "AllocationCounter.h"
#include "BenchWindow.h"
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
// Two bars and a cube that stays in the tray, so that no new tray is drawn.
constexpr const char* kTwoBars = "3,0,0,1,0,2,0,3,1,7|3,0,0,1,0,2,0,3,1,7|1,0,0,1,1,3|";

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
        Autoplay(w.session, out, std::cerr).Play(static_cast<int>(state.range(0)));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(w.session.world.FrameCount() - startFrame) / 60.0;
    }
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_HeadlessSimulationSpeed)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game whose frames are drawn in a 1080 by 2340 offscreen window when the benchmark's argument is 1,
// and only stepped when it is 0.
std::unique_ptr<bench::BenchWindow> Drawn(benchmark::State& state, GameWorld& w) {
    if (state.range(0) == 0) {
        return nullptr;
    }
    auto window = std::make_unique<bench::BenchWindow>(w, 1080, 2340);
    if (!window->Error().empty()) {
        state.SkipWithError(window->Error().c_str());
    }
    return window;
}

// Frames of a held piece moving between board squares, after its first drag.
void BM_FrameWhileDragging(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, kRowToClear, kBar));
    const auto window = Drawn(state, w);
    w.StartGame();
    w.touch.Pick(1);
    w.touch.Drag({2, 4});
    w.touch.Drag({3, 5});
    // Held past the start-up's last one-off work (the ads manager asks for its first interstitial 5 s
    // after it starts), so that only the drag is measured.
    w.session.frames->RunSeconds(3);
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
BENCHMARK(BM_FrameWhileDragging)->ArgName("drawn")->Arg(0)->Arg(1);

// The frames of a drop that clears a row, from its release until its points and praise have been
// shown, after a first identical clear has warmed the pools of cells, toasts and highlights.
void BM_FramesWhileLinesClear(benchmark::State& state) {
    LogCapture quiet;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameWorld w(1, SavedGame(10, BoardOf({"...11111", "...11111"}), kTwoBars));
        const auto window = Drawn(state, w);
        w.StartGame();
        w.Place(0, {0, 0});
        // Long enough for the first clear's toast to finish and be free again.
        w.Seconds(2.6f);
        w.touch.Pick(1);
        w.touch.Drag({0, 1});
        state.ResumeTiming();
        const std::uint64_t before = bench::AllocationCount();
        w.touch.Release();
        w.session.frames->RunFrames(40);
        allocations += bench::AllocationCount() - before;
        frames += 41;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FramesWhileLinesClear)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(20);

// One whole turn as the player makes it, headless: the pick, a drag onto the row it completes, the
// release, and every frame until the clear's points are shown and the game-over check has run.
void BM_WholeTurn(benchmark::State& state) {
    LogCapture quiet;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<GameWorld>(1, SavedGame(10, kRowToClear, kBar));
        w->StartGame();
        state.ResumeTiming();
        const std::int64_t startFrame = w->session.world.FrameCount();
        w->Place(1, {0, 0});
        w->RunUntil([&w] { return w->Game().IsSettled(); });
        frames += w->session.world.FrameCount() - startFrame;
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
}  // namespace octo
