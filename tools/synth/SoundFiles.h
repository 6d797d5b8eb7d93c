#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace octo::synth {

// Makes each named sound file from its recipe into the folder, as WAV. False, with the reason, when a
// name has no recipe or a file cannot be written. The build runs it once; the browser build, whose
// page cannot run tools, at every start, into the page's own file system.
bool WriteSoundFiles(const std::vector<std::string>& files, const std::filesystem::path& folder,
                     std::string& error);

}  // namespace octo::synth
