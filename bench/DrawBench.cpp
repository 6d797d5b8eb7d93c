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
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchWindow.h"
#include "FrameMedian.h"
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

// Every other square taken, as a chessboard's dark squares, in all the colours: half the board, and no
// row or column whole, so nothing clears.
std::string HalfBoard() {
    std::string board;
    for (int i = 0; i < 64; ++i) {
        board += (i % 8 + i / 8) % 2 == 0 ? static_cast<char>('1' + i % 7) : '0';
    }
    return board;
}

constexpr const char* kOneCube = "1,0,0,1,1,3|0|0|";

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

// Frames timed in each run, of the game's and of the bare program's alike.
constexpr int kTimedFrames = 300;

// The median of one run of the game's whole frame, in a window of its own opened for the run: the
// world's step, the frame built, drawn, presented and finished by the GL driver, with the effects
// stirred. Three seconds of it first: the driver compiles its shader variants, the pools fill, and the
// start-up's one-off work (the ads manager's first interstitial request, 5 s after it starts) is done.
// None, with the reason, when no window opens.
std::optional<double> GameMedian(const std::string& stored, int width, int height, std::string& error) {
    GameWorld w(1, stored);
    bench::BenchWindow window(w, width, height);
    if (!window.Error().empty()) {
        error = window.Error();
        return std::nullopt;
    }
    DesktopBackend& desktop = window.Backend();
    w.StartGame();
    int frame = 0;
    return bench::MedianFrameMilliseconds(180, kTimedFrames, [&] {
        StirEffects(frame++);
        desktop.RunFrames(1);
        glFinish();
    });
}

// The median of one run of the bare program: its own process, window and driver, only clearing. None,
// with the reason, when it printed no median.
std::optional<double> BareMedian(int width, int height, std::string& error) {
    const std::string command = "SDL_VIDEODRIVER=offscreen exec '" + std::string(OCTO_BARE_WINDOW_BINARY) +
                                "' --size " + std::to_string(width) + "x" + std::to_string(height) +
                                " --clear-frames " + std::to_string(kTimedFrames);
    FILE* bare = popen(command.c_str(), "r");
    double median = 0;
    const bool read = bare != nullptr && std::fscanf(bare, "%lf", &median) == 1;
    if (bare != nullptr) {
        pclose(bare);
    }
    if (!read) {
        error = "the bare window printed no median";
        return std::nullopt;
    }
    return median;
}

struct Board {
    const char* name;
    std::string stored;
};

// The game's drawn frame over its floor, a bare program alone at the same size: each iteration is one
// pair, the bare program's run and then the game's, so that a load that comes and goes falls on both
// alike; the spread of the pairs' ratios shows how much it did. The time column is a whole pair's.
void BM_DrawnFrameOverBare(benchmark::State& state, const Board& board, int width, int height) {
    LogCapture quiet;
    std::vector<double> games;
    std::vector<double> bares;
    std::vector<double> ratios;
    for (auto _ : state) {
        std::string error;
        const std::optional<double> bare = BareMedian(width, height, error);
        const std::optional<double> game =
            bare ? GameMedian(board.stored, width, height, error) : std::nullopt;
        if (!game) {
            state.SkipWithError(error.c_str());
            return;
        }
        bares.push_back(*bare);
        games.push_back(*game);
        ratios.push_back(*game / *bare);
    }
    const double game = bench::Median(games);
    const double bare = bench::Median(bares);
    state.counters["game_median_ms"] = game;
    state.counters["bare_median_ms"] = bare;
    state.counters["ratio"] = game / bare;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["pairs"] = static_cast<double>(ratios.size());
}

// An empty board (a fresh game), a half full one and a nearly full one, each at a small phone's size
// and at a large one's, named by board, size and "effects" for the toasts and bursts stirred in them.
const bool kDrawnFramesRegistered = [] {
    const std::vector<Board> boards = {{"empty", GameWorld::kTutorialDone},
                                       {"half", SavedGame(10, HalfBoard(), kOneCube)},
                                       {"full", SavedGame(10, FullBoard(), kOneCube)}};
    for (const Board& board : boards) {
        for (const auto& [width, height] : {std::pair{480, 854}, std::pair{1080, 2340}}) {
            const std::string name = "BM_DrawnFrameOverBare/" + std::string(board.name) + "/" +
                                     std::to_string(width) + "x" + std::to_string(height) + "/effects";
            benchmark::RegisterBenchmark(name.c_str(), BM_DrawnFrameOverBare, board, width, height)
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

// The CPU's part of that frame alone: the triangles of the full board with its effects, built headless.
void BM_FrameBuildFullBoard(benchmark::State& state) {
    LogCapture quiet;
    GameWorld w(1, SavedGame(10, FullBoard(), kOneCube));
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
    state.counters["median_ms"] = bench::Median(milliseconds);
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
