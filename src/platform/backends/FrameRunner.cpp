/*
 * Rounds a time up to whole frames: one tick over a frame runs two.
 */
#include "platform/backends/FrameRunner.h"

#include "platform/core/Time.h"

namespace octo {

void FrameRunner::RunSeconds(float seconds) {
    const Ticks ticks = SecondsToTicks(seconds);
    RunFrames(static_cast<int>((ticks + kTicksPerFrame - 1) / kTicksPerFrame));
}

}  // namespace octo
