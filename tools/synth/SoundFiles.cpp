/*
 * Checks every name for a recipe before rendering and saving any, so a missing recipe stops the
 * run with nothing written.
 */
#include "SoundFiles.h"

#include <system_error>

#include "Recipes.h"
#include "Synth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

namespace octo::synth {

bool WriteSoundFiles(const std::vector<std::string>& files, const std::filesystem::path& folder,
                     std::string& error) {
    for (const std::string& file : files) {
        if (FindRecipe(file) == nullptr) {
            error += "\"" + file + "\" has no recipe in tools/synth/Recipes.cpp\n";
        }
    }
    // Callers must pass an empty error, since text already in it would end the run here.
    if (!error.empty()) {
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // Tests the code, not the return value, which is also false when the folder already exists.
    if (made) {
        error = "cannot make " + folder.string() + ": " + made.message();
        return false;
    }
    for (const std::string& file : files) {
        const AudioClip clip(std::filesystem::path(file).stem().string(), 1, kSampleRate,
                             Render(*FindRecipe(file)));
        // A failure here leaves the earlier files in place.
        if (!SaveWavFile(clip, folder / file)) {
            error = "cannot write " + (folder / file).string();
            return false;
        }
    }
    return true;
}

}  // namespace octo::synth
