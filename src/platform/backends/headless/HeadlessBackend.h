#pragma once

#include "platform/backends/FrameRunner.h"
#include "platform/core/World.h"

namespace octo {

// Runs a world without a window on the fixed clock: every frame is exactly 1/60 s, so a run with the
// same seed and the same input is the same run.
class HeadlessBackend : public FrameRunner {
public:
    explicit HeadlessBackend(World& world) : world_(&world) {}

    void RunFrames(int frames) override;

private:
    World* world_;
};

}  // namespace octo
