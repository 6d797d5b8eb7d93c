#pragma once

#include <string>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// The facts about the running application that the game asks the platform for.
class Application : public WorldService {
public:
    // The back end's own pace.
    static constexpr int kDefaultFrameRate = -1;

    explicit Application(World& /*world*/) {}

    // The store's web page of the game, for the store's name of it ("com.octoblock.game"), from the
    // settings.
    std::string storePage;
    // Frames a second the back end aims for; a back end with a fixed clock has no use for it.
    int targetFrameRate = kDefaultFrameRate;

    // The device's operating system in words, as analytics reports it: "Linux 6.1.0-18-amd64 (x86_64)".
    static std::string OperatingSystem();
};

}  // namespace octo
