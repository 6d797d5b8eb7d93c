#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio/myClip.h"

namespace octo {

// The sound numbers the game plays run up to 10.
constexpr std::size_t kMinClipCount = 11;

// An entry of the authored clip table (assets/clips.json, laid out in assets/README.md) as the file gives it:
// the engine-path clip is named by its file, not yet read.
struct AuthoredClip {
    myClip entry;
    // Under the streaming assets' "Audios/", like a native entry's Name; empty when the entry has no clip.
    std::string clipFile;
};

// ContentError naming the file and the entry when the file is missing or any entry is malformed.
std::vector<AuthoredClip> ReadClipTable(const std::filesystem::path& file);
// The same from the file's text, named for the messages.
std::vector<AuthoredClip> ParseClipTable(const std::filesystem::path& name, std::string_view text);
// The table with every engine-path clip read from the folder; ContentError when one cannot be read, since
// the build makes them all.
std::vector<myClip> LoadClipTable(const std::filesystem::path& file,
                                  const std::filesystem::path& audiosFolder);
// Every sound file the table names, each once, in table order: what the build has to make.
std::vector<std::string> SoundFilesOf(const std::vector<AuthoredClip>& table);

}  // namespace octo
