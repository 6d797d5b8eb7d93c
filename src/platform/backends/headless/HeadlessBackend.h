#pragma once

#include "platform/core/World.h"

namespace octo {

// Runs a world without a window on the fixed clock: every frame is exactly 1/60 s, so a run with the
// same seed and the same input is the same run.
class HeadlessBackend {
public:
    explicit HeadlessBackend(World& world) : world_(&world) {}

    void RunFrames(int frames);
    // Runs the whole frames that cover the time: a wait that ends within the time has ended after it.
    void RunSeconds(float seconds);

private:
    World* world_;
};

}  // namespace octo
