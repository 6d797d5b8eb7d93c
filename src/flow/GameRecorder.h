#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Vector.h"
#include "rules/PatternState.h"
#include "rules/Replay.h"

namespace octo {

// Writes down a game as the game controller sees it, whatever device plays it: the draws, the pick,
// each square the held piece's first cube moves onto (or off the board), and the release, each at its
// frame. A game is armed with its seed, its tray's range of shapes and the states of the shapes when it
// begins and starts at its first draw, from whose frame the frames count; a game that was never armed (the
// tutorial's, one resumed from an earlier run) records nothing.
class GameRecorder {
public:
    // A daily game is armed with its day, "YYYY-MM-DD".
    void Arm(std::uint64_t seed, float rate, std::vector<PatternState> list = {}, std::string daily = {});
    bool Recording() const { return started_; }
    // The game under way, or the last one finished.
    const Replay& Game() const { return game_; }
    // The game's frames since the frame of its first draw, at the game time `now`.
    std::int64_t FrameAt(Ticks now) const;

    void Draw(const Replay::Draw& draw, Ticks now);
    void Pick(int slot, Ticks now);
    // The first cube's square, or none when it is off the board.
    void Square(std::optional<Vector2Int> square, Ticks now);
    void Release(Ticks now);
    void Cancel(Ticks now);
    // The game with its final score, once; nothing when no game was recorded.
    std::optional<Replay> Finish(int score);

private:
    void Add(Replay::Step step, Ticks now);

    Replay game_;
    bool armed_ = false;
    bool started_ = false;
    bool holding_ = false;
    // The first draw's frame, in whole game frames.
    std::int64_t startFrame_ = 0;
};

}  // namespace octo
