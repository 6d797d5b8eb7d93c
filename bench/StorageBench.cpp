#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/Session.h"
#include "platform/core/Log.h"
#include "scenes/GameContent.h"
#include "support/ScratchFolder.h"

namespace octo {
namespace {

// Past the start-up's one-off work, as the program runs them before the bot begins.
constexpr int kFirstFrames = 300;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A session as the program makes it, with a data folder (the store, the replays and the analytics on
// the disk) when the benchmark's argument is 1, and without when it is 0.
struct Run {
    explicit Run(benchmark::State& state)
        : content(GameContent::Load(OCTO_ASSETS_DIR, OCTO_STREAMING_ASSETS_DIR)),
          folder("storage-bench"),
          data(state.range(0) != 0 ? std::optional(folder.Path()) : std::nullopt),
          session(
              content,
              std::make_unique<PrefsStore>(data ? PrefsStore::InDirectory(*data) : PrefsStore::InMemory()), 1,
              data) {
        session.Start();
        session.frames->RunFrames(kFirstFrames);
    }

    GameContent content;
    test::ScratchFolder folder;
    std::optional<std::filesystem::path> data;
    Session session;
};

// The bot's games a second of wall time, the quit's wait for the disk included: a data folder should
// cost little once the disk is written off the frame.
void BM_BotGamesPerSecond(benchmark::State& state) {
    LogCapture quiet;
    constexpr int kGames = 20;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(state);
        std::ostringstream out;
        std::ostringstream err;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Autoplay(run.session, out, err).Play(kGames);
        run.session.world.Quit();
        wall += SecondsSince(start);
    }
    state.counters["games_per_s"] = kGames * static_cast<double>(state.iterations()) / wall;
}
BENCHMARK(BM_BotGamesPerSecond)
    ->ArgName("data_dir")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Each frame of the bot's turns timed on its own: picks, drags, drops and clears, with the saves that
// follow them. The slowest frame and the 99th percentile are what a player would feel.
void BM_TurnFrames(benchmark::State& state) {
    LogCapture quiet;
    std::vector<double> frameMs;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(state);
        std::ostringstream out;
        std::ostringstream err;
        Autoplay bot(run.session, out, err);
        bot.Begin(5);
        state.ResumeTiming();
        while (bot.StepFrame() == Autoplay::Status::Playing) {
            const auto start = std::chrono::steady_clock::now();
            run.session.frames->RunFrames(1);
            frameMs.push_back(SecondsSince(start) * 1000);
        }
        run.session.world.Quit();
    }
    std::sort(frameMs.begin(), frameMs.end());
    const std::size_t p99 = std::min(frameMs.size() - 1, frameMs.size() * 99 / 100);
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["slowest_ms"] = frameMs.back();
    state.counters["p99_ms"] = frameMs[p99];
}
BENCHMARK(BM_TurnFrames)->ArgName("data_dir")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace octo
