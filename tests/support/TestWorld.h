#pragma once

#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace octo::test {

// A world on the fixed clock with an in-memory store and a fixed seed, as every test starts from.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1)
        : world(std::make_unique<PrefsStore>(PrefsStore::InMemory()), seed), backend(world) {}

    void Frames(int count) { backend.RunFrames(count); }
    void Seconds(float seconds) { backend.RunSeconds(seconds); }

    World world;
    HeadlessBackend backend;
};

}  // namespace octo::test
