#pragma once

#include <filesystem>

#include <vector>

#include "ads/SettingsContent.h"
#include "audio/myClip.h"
#include "rules/Patterns.h"
#include "scenes/SceneContent.h"

namespace octo {

// Everything authored that the scenes are built from, read once at start-up. It outlives every scene:
// the tray flips and turns the shapes of this list for as long as the program runs.
struct GameContent {
    Patterns patterns;
    SceneContent scene;
    std::vector<myClip> clips;
    SettingsContent settings;

    // ContentError naming the file and the entry when anything is missing or malformed. The sound
    // files are read from the streaming assets' Audios folder.
    static GameContent Load(const std::filesystem::path& assetsDirectory,
                            const std::filesystem::path& streamingAssetsDirectory);
    // The same without the clips, for a start that reads its sounds later (the page makes them first),
    // before the main scene is built.
    static GameContent LoadAllButSounds(const std::filesystem::path& assetsDirectory);
};

}  // namespace octo
