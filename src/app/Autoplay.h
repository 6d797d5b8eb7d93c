#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/TouchPath.h"

namespace octo {

class Session;

// A bot that plays through the same touch path as a finger: it places a piece that fits, preferring
// placements that clear the most lines, and after a game over waits for the panel and taps its play
// control, closing any interstitial that covers it; it closes the rate card whenever that asks.
// Prints one line per game and a summary; asked to, also a line per game with the heap in use once the
// game-over panel is up, for soak runs to see whether memory grows with the games. A game it cannot play,
// one whose board stands still for a minute of the game's clock, it gives up: it says so on its error
// stream and in the summary, and stops.
//
// Between two frames it does what it would do before the next one and returns, so that whoever owns
// the frame loop can drive it: a browser, which calls us once per animation frame, or Play's loop.
class Autoplay {
public:
    // Playing: run one frame and call StepFrame again.
    enum class Status { Playing, Finished, Failed };

    Autoplay(Session& session, std::ostream& out, std::ostream& err)
        : session_(&session), out_(&out), err_(&err), touch_(session) {}

    // After each game: "heap after game N: B bytes".
    void ReportHeapAfterEachGame() { reportHeap_ = true; }

    // Plays the games to their end, running the frames itself; false when the game stopped answering
    // (no move possible and no game over within a long time), a game made no progress or did not start.
    bool Play(int games);

    // Starts playing the games from the session's current frame.
    void Begin(int games);
    // Does what the bot does before the next frame (at most one press, move or release) and says
    // whether the caller should run that frame and call again. Once the games are over it prints the
    // summary (or what went wrong) and keeps answering Finished (or Failed).
    Status StepFrame();

    // A placement: the tray slot, the square of the piece's first cube and the lines it completes.
    struct Move {
        int slot = -1;
        Vector2Int square{};
        int lines = -1;
    };
    // Where the bot would play now: the placement that completes the most lines, the first found of
    // equals; slot -1 when no piece that can be picked fits anywhere.
    static Move Choose();

private:
    // Where the bot is between two frames.
    enum class Step {
        WaitForTurn,
        Drag,
        Release,
        ReleaseClose,
        WaitForPanel,
        StartNextGame,
        ReleaseTap,
        AfterTap,
        Done,
    };

    // One step of the bot; true when a frame has to run before the next step.
    bool Advance();
    // Counts one more frame of waiting; once the wait has run out of time it says so, stops the bot
    // and returns false.
    bool KeepWaiting();
    // Whether the current game's board has stood still for too long.
    bool Stalled();
    // Always false: no frame is needed once the bot has stopped.
    bool Stop(Status status);
    // Says what went wrong, on the error stream and in the summary, and stops: always false.
    bool GiveUp(const std::string& problem);
    void BeginGame();
    void EndGame();
    bool DeclineRating();
    bool TapToStart();
    void PrintHeap() const;
    // After the problem that stopped the bot, when there is one.
    void PrintSummary(const std::string& problem = {}) const;

    Session* session_;
    std::ostream* out_;
    std::ostream* err_;
    TouchInput touch_;
    bool reportHeap_ = false;

    Step step_ = Step::Done;
    Status status_ = Status::Finished;
    int games_ = 0;
    int game_ = 0;
    // Frames waited for the current condition, or rounds of tapping for the next game to start.
    int waited_ = 0;
    Move move_;
    std::int64_t firstFrame_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    std::int64_t gameFirstFrame_ = 0;
    // The board when it last changed, and the frame it did.
    std::string progressBoard_;
    std::int64_t progressFrame_ = 0;
    int finished_ = 0;
    int pieces_ = 0;
    int lines_ = 0;
    double best_ = 0;
    double total_ = 0;
};

}  // namespace octo
