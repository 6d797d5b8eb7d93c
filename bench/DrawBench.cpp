#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <GLES2/gl2.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "pieces/FXManager.h"
#include "platform/core/Log.h"
#include "platform/render/FrameMesh.h"
#include "platform/render/Screen.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;
using test::SavedGame;

// Every square taken but one, in all the colours; a single cube in the tray keeps the game going.
std::string FullBoard() {
    std::string board = "0";
    for (int i = 1; i < 64; ++i) {
        board += static_cast<char>('1' + i % 7);
    }
    return board;
}

// Three toasts and bursts of sparks in flight, started again before the last ones end.
void StirEffects(int frame) {
    FXManager& fx = *FXManager::manager;
    if (frame % 30 == 0) {
        fx.PushScoreToast("40", {1, 1, 1, 1});
        fx.TextToast("Great!", {1, 0.8f, 0.2f, 1});
        fx.PushScoreToast("80", {1, 1, 1, 1});
        for (int i = 0; i < 8; ++i) {
            fx.CubeExplosion({static_cast<float>(i) - 3.5f, 1, 0}, static_cast<BlockColor>(1 + i % 7));
        }
    }
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Each measured frame's wall time and heap allocations, reported alike by the drawn-frame benchmarks.
class FrameSamples {
public:
    template <typename Frame>
    void Measure(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t before = bench::AllocationCount();
        frame();
        allocations_ += bench::AllocationCount() - before;
        milliseconds_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double Median() const { return Percentile(milliseconds_, 0.5); }
    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = Median();
        state.counters["p95_ms"] = Percentile(milliseconds_, 0.95);
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations_) / static_cast<double>(milliseconds_.size());
    }

private:
    std::vector<double> milliseconds_;
    std::uint64_t allocations_ = 0;
};

// What every drawn frame pays however little it shows: the whole screen cleared, then flushed, presented
// and finished as the game's frame is. The game's last frame left its background as the clear colour and
// the whole drawable as the viewport.
void BareClearFrame(DesktopWindow& window) {
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    window.Present();
    glFinish();
}

// The floor under the game's frame below: the same window, driver and present path, only cleared. One
// game frame first sets the clear colour, and sixty bare frames let the driver settle.
void BM_DrawnFrameBareClear(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, FullBoard(), "1,0,0,1,1,3|0|0|"));
    bench::BenchWindow window(w, 1080, 2340);
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    w.StartGame();
    window.Backend().RunFrames(1);
    for (int frame = 0; frame < 60; ++frame) {
        BareClearFrame(window.Window());
    }
    FrameSamples bare;
    for (auto _ : state) {
        bare.Measure([&] { BareClearFrame(window.Window()); });
    }
    bare.Report(state);
}
BENCHMARK(BM_DrawnFrameBareClear)->Iterations(600)->Unit(benchmark::kMillisecond);

// One whole frame of the game in a 1080 by 2340 window on the offscreen driver: the world's step,
// the frame built, drawn and finished by the GL driver (Mesa's software renderer here).
void BM_DrawnFrameFullBoard(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, FullBoard(), "1,0,0,1,1,3|0|0|"));
    bench::BenchWindow window(w, 1080, 2340);
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    DesktopBackend& desktop = window.Backend();
    w.StartGame();
    // Three seconds of it first: the driver compiles its shader variants, the pools fill, and the start-up's
    // one-off work (the ads manager's first interstitial request, 5 s after it starts) is done.
    int frame = 0;
    for (; frame < 180; ++frame) {
        StirEffects(frame);
        desktop.RunFrames(1);
    }
    FrameSamples game;
    // A bare frame after each of the game's, in the same window: the ratio compares frames drawn at the same
    // moment, whatever else the machine is doing, and needs no other benchmark to have run first.
    FrameSamples bare;
    for (auto _ : state) {
        StirEffects(frame++);
        game.Measure([&] {
            desktop.RunFrames(1);
            glFinish();
        });
        state.PauseTiming();
        bare.Measure([&] { BareClearFrame(window.Window()); });
        state.ResumeTiming();
    }
    game.Report(state);
    state.counters["bare_median_ms"] = bare.Median();
    state.counters["ratio_to_bare"] = game.Median() / bare.Median();
}
BENCHMARK(BM_DrawnFrameFullBoard)->Iterations(600)->Unit(benchmark::kMillisecond);

// The CPU's part of that frame alone: the triangles of the full board with its effects, built headless.
void BM_FrameBuildFullBoard(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, FullBoard(), "1,0,0,1,1,3|0|0|"));
    Screen& screen = w.session.world.Service<Screen>();
    screen.width = 1080;
    screen.height = 2340;
    w.StartGame();
    const TextureAtlas atlas(FontAtlas::Load(OCTO_FONT_FILE, 140));
    FrameMesh frame;
    int step = 0;
    for (; step < 180; ++step) {
        StirEffects(step);
        w.Frames(1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        StirEffects(step++);
        w.Frames(1);
        state.ResumeTiming();
        frame.Build(w.session.world, atlas);
        benchmark::DoNotOptimize(frame.Vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(frame.Vertices().size());
    state.counters["draws"] = static_cast<double>(frame.Scene().size() + frame.Interface().size());
}
BENCHMARK(BM_FrameBuildFullBoard)->Unit(benchmark::kMicrosecond);

// The program itself, as a player starts it, in an offscreen window with a sound device that plays into
// nothing.
std::string GameCommand(const std::string& arguments) {
    return "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null exec '" + std::string(OCTO_GAME_BINARY) + "' " +
           arguments + " 2>/dev/null";
}

// From the program's start until its first frame is drawn: the script's dump comes right after it.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* game =
            popen(("printf 'frames 1\\ndump\\n' | " + GameCommand("--script - --seed 1")).c_str(), "r");
        std::array<char, 4096> line{};
        const bool dumped = game != nullptr && std::fgets(line.data(), line.size(), game) != nullptr;
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (game != nullptr) {
            pclose(game);
        }
        if (!dumped) {
            state.SkipWithError("the game printed no dump");
            return;
        }
    }
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// A field of /proc/PID/smaps_rollup, in megabytes; 0 once the process has gone.
double RollupMegabytes(pid_t process, std::string_view field) {
    std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
    std::string name;
    double kilobytes = 0;
    while (rollup >> name) {
        if (name == std::string(field) + ":" && rollup >> kilobytes) {
            return kilobytes / 1024;
        }
    }
    return 0;
}

struct Resident {
    double peak = 0;
    // The process's own pages at that peak, rather than shared libraries' (the software renderer's LLVM
    // is large).
    double own = 0;
};

// The most the command's process held while it ran, as the kernel counted it, and its own pages at the
// largest of the samples taken every 50 ms.
Resident PeakResident(const std::string& command) {
    const pid_t process = fork();
    if (process == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double sampled = 0;
    Resident most;
    int status = 0;
    rusage usage{};
    while (wait4(process, &status, WNOHANG, &usage) == 0) {
        const double now = RollupMegabytes(process, "Rss");
        if (now > sampled) {
            sampled = now;
            most.own = RollupMegabytes(process, "Anonymous");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    most.peak = static_cast<double>(usage.ru_maxrss) / 1024;
    return most;
}

void ReportResident(benchmark::State& state, const std::string& command) {
    Resident resident;
    for (auto _ : state) {
        resident = PeakResident(command);
    }
    state.counters["peak_resident_MB"] = resident.peak;
    state.counters["own_MB"] = resident.own;
}

// The bot's hundred games drawn in the window.
void BM_MemoryAfterHundredBotGames(benchmark::State& state) {
    ReportResident(state, GameCommand("--autoplay --games 100 --seed 1 >/dev/null"));
}
BENCHMARK(BM_MemoryAfterHundredBotGames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under that figure: a window drawn through the same renderer and driver, with no game.
void BM_MemoryOfABareWindow(benchmark::State& state) {
    ReportResident(state, "SDL_VIDEODRIVER=offscreen exec '" + std::string(OCTO_BARE_WINDOW_BINARY) + "'");
}
BENCHMARK(BM_MemoryOfABareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace octo
