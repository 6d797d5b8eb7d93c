#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/World.h"
#include "scenes/GameContent.h"

namespace octo {

// One run of the game on the headless back end: the world, its clock, and the scenes built from the
// content. The content outlives the world.
class Session {
public:
    // With a data directory the analytics events go to its analytics.jsonl and the finished games to its
    // replays folder; adsMode picks how the
    // local ad network answers ("house", "none", "fail"; the settings' own when empty).
    Session(GameContent& content, std::unique_ptr<PrefsStore> prefs, std::uint64_t seed,
            const std::optional<std::filesystem::path>& dataDirectory = std::nullopt,
            std::optional<AdNetworkMode> adsMode = std::nullopt);

    // Opens the loading scene, as the application does at start.
    void Start();

    World world;
    HeadlessBackend backend;
    // What scripts and the bot step the frames with: the headless back end unless a window draws them.
    FrameRunner* frames = &backend;
    const std::uint64_t seed;
};

}  // namespace octo
