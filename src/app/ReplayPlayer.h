#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/TouchPath.h"
#include "rules/Replay.h"

namespace octo {

class GameController;
class PrefsStore;
class Session;

// Plays a recorded game again through the touch path a finger takes: at each recorded frame it picks
// the slot, drags the held piece's first cube onto each square (or off the board) and lets go, then
// waits for the game to end or settle and compares what it drew and scored with the replay. Between
// two frames it does what comes before the next one and returns, so that whoever owns the frames (the
// headless loop, the window at the recorded pace, the browser) can drive it.
class ReplayPlayer {
public:
    enum class Status { Playing, Matched, Differed };

    // The replay in the file, read whole through the text file limit; nothing when it cannot be read
    // or is damaged or foreign, and then `error` names the option, the file and, for its text, the line.
    static std::optional<Replay> Read(const std::filesystem::path& file, std::string& error,
                                      std::string_view option = "--replay");
    // The replay in a text read elsewhere (a link's), named in `error` as `source` when it is damaged or
    // foreign.
    static std::optional<Replay> ReadText(std::string_view source, std::string_view text, std::string& error);
    // A fresh install that has been through the tutorial, as a replayed game must start from, in memory
    // only: the player's own store is never touched.
    static std::unique_ptr<PrefsStore> FreshStore();

    ReplayPlayer(Session& session, Replay replay);

    // Playing: run one frame and call again. Once done it keeps answering the same.
    Status StepFrame();
    // What the last step answered.
    Status Current() const { return status_; }
    // The score the game reached, once done.
    int Score() const { return score_; }
    // Once done: empty when the game matched its replay, else the first thing that differed.
    const std::string& Difference() const { return difference_; }
    // Once done, the line that ends a replay's check wherever it plays: "checked: score N", or "this
    // replay does not check: " and the difference.
    std::string Verdict() const;
    const Replay& Recorded() const { return replay_; }

private:
    enum class Phase { WaitForStart, Steps, Settle, Done };

    // Tells the game how the recorded one began: its range of shapes and how its draw went.
    void Prepare(GameController& game) const;
    bool TakeStep(const Replay::Step& step);
    // Empty unless the replay says it is a daily game and does not start as that day's game does.
    std::string DailyDifference() const;
    bool Ended() const;
    void Finish(std::string difference);
    // The first draw the game made otherwise than recorded; empty when there is none so far (or at
    // all, once `whole`).
    std::string DrawDifference(bool whole) const;

    Session* session_;
    Replay replay_;
    TouchInput touch_;
    Phase phase_ = Phase::WaitForStart;
    Status status_ = Status::Playing;
    // The game frame the next run frame is, counted from the frame of the game's first draw.
    std::int64_t next_ = 0;
    std::size_t step_ = 0;
    int waited_ = 0;
    int score_ = 0;
    std::string difference_;
};

}  // namespace octo
