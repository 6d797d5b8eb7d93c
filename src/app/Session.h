#pragma once

#include <cstdint>
#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/World.h"
#include "scenes/GameContent.h"

namespace octo {

// One run of the game on the headless back end: the world, its clock, and the scenes built from the
// content. The content outlives the world.
class Session {
public:
    Session(GameContent& content, std::unique_ptr<PrefsStore> prefs, std::uint64_t seed);

    // Opens the loading scene, as the application does at start.
    void Start();

    World world;
    HeadlessBackend backend;
    const std::uint64_t seed;
};

}  // namespace octo
