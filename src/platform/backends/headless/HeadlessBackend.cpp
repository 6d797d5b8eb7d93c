#include "platform/backends/headless/HeadlessBackend.h"

namespace octo {

void HeadlessBackend::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(kTicksPerFrame);
    }
}

void HeadlessBackend::RunSeconds(float seconds) {
    const Ticks ticks = SecondsToTicks(seconds);
    RunFrames(static_cast<int>((ticks + kTicksPerFrame - 1) / kTicksPerFrame));
}

}  // namespace octo
