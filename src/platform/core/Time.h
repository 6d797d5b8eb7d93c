#pragma once

#include <cmath>
#include <cstdint>

namespace octo {

// Game time in integers, so that a delay lands on the same frame in every run and on every machine.
// One tick is a thousandth of a 60 Hz frame: the fixed clock steps exactly 1000 ticks a frame, and the
// real clock of a window converts its frame time at that resolution.
using Ticks = std::int64_t;

constexpr int kFramesPerSecond = 60;
constexpr Ticks kTicksPerFrame = 1000;
constexpr Ticks kTicksPerSecond = kFramesPerSecond * kTicksPerFrame;
// A day of game time: no wait, run of frames or recorded game is longer. Beyond it a number is a slip
// of the keyboard or damage, and a player stepping through it frame by frame would never end.
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kFramesPerDay = kSecondsPerDay * kFramesPerSecond;

inline Ticks SecondsToTicks(float seconds) {
    return static_cast<Ticks>(std::llround(static_cast<double>(seconds) * kTicksPerSecond));
}

inline float TicksToSeconds(Ticks ticks) {
    return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
}

// The clock that the frame loop, the routines and the tweens share. `eventTime` is the moment of the
// event being handled: a routine resumed or a tween finished keeps the time it was due, so that what
// it starts next begins on time instead of drifting by a frame.
struct WorldClock {
    Ticks frameTime = 0;
    Ticks eventTime = 0;
    Ticks delta = 0;
    std::int64_t frame = 0;
};

}  // namespace octo
