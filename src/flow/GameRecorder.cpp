#include "flow/GameRecorder.h"

#include <utility>

namespace octo {
namespace {

// Events at a frame's start come at its time; a draw in a delayed call may come between two frames,
// and belongs to the frame that runs it, the next one.
std::int64_t WholeFrames(Ticks time) {
    return (time + kTicksPerFrame - 1) / kTicksPerFrame;
}

}  // namespace

void GameRecorder::Arm(std::uint64_t seed, float rate, std::vector<PatternState> list, std::string daily) {
    game_ = Replay{};
    game_.seed = seed;
    game_.daily = std::move(daily);
    game_.rate = rate;
    game_.list = std::move(list);
    armed_ = true;
    started_ = false;
    holding_ = false;
}

std::int64_t GameRecorder::FrameAt(Ticks now) const {
    return WholeFrames(now) - startFrame_;
}

void GameRecorder::Draw(const Replay::Draw& draw, Ticks now) {
    if (armed_ && !started_) {
        started_ = true;
        startFrame_ = WholeFrames(now);
    }
    if (started_) {
        game_.draws.push_back(draw);
    }
}

void GameRecorder::Pick(int slot, Ticks now) {
    if (started_ && !holding_) {
        holding_ = true;
        Add({Replay::Step::Kind::Pick, 0, slot, {}}, now);
    }
}

void GameRecorder::Square(std::optional<Vector2Int> square, Ticks now) {
    if (!started_ || !holding_) {
        return;
    }
    const Replay::Step step{square ? Replay::Step::Kind::Square : Replay::Step::Kind::Off, 0, 0,
                            square.value_or(Vector2Int{})};
    // Moving about off the board changes nothing in the game: one line says the piece left it.
    const Replay::Step& last = game_.steps.back();
    if (last.kind == step.kind && last.square == step.square) {
        return;
    }
    Add(step, now);
}

void GameRecorder::Release(Ticks now) {
    if (started_ && holding_) {
        holding_ = false;
        Add({Replay::Step::Kind::Release, 0, 0, {}}, now);
    }
}

void GameRecorder::Cancel(Ticks now) {
    if (started_ && holding_) {
        holding_ = false;
        Add({Replay::Step::Kind::Cancel, 0, 0, {}}, now);
    }
}

void GameRecorder::Add(Replay::Step step, Ticks now) {
    step.frame = FrameAt(now);
    game_.steps.push_back(step);
}

std::optional<Replay> GameRecorder::Finish(int score) {
    const bool recorded = started_;
    armed_ = false;
    started_ = false;
    if (!recorded) {
        return std::nullopt;
    }
    // A game that ends under a held piece sends it back: a replay ends with nothing held.
    if (holding_) {
        holding_ = false;
        game_.steps.push_back({Replay::Step::Kind::Cancel, game_.steps.back().frame, 0, {}});
    }
    game_.score = score;
    return game_;
}

}  // namespace octo
