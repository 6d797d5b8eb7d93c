#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace octo {

// One entry of the clip table, played by its index. An entry sounds on the engine path through its own
// audio source, or, when isANA is set, through the native audio plug-in from the file Name.
struct myClip {
    // The engine path's sound; may be empty for a native entry.
    AudioClipRef Clip;
    // The file under "Audios/" of the streaming assets, for the native path.
    std::string Name;
    // Only a clip loaded through the engine by file name reads it.
    AudioType audioType = AudioType::WAV;
    bool PlayOnWake = false;
    bool Loop = false;
    // Carried with the entry; playback does not apply it.
    std::int32_t Priority = 128;
    // The source's volume, or the left volume of each native play.
    float Volume = 1.0f;
    bool isANA = false;
    // What the plug-in's load returned; -1 while not loaded.
    std::int32_t ANAID = -1;
    // Play restarts the entry's sound instead of layering on a playing one.
    bool BGM = false;
};

}  // namespace octo
