// Writes every sound file that the clip table names, made by our own synthesiser, so that the game ships no
// sound from elsewhere. Run by the build: octoblock_synth <clip table> <output folder>.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Recipes.h"
#include "Synth.h"
#include "audio/ClipTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Content.h"

namespace {

int WriteSounds(const std::filesystem::path& table, const std::filesystem::path& folder) {
    const std::vector<std::string> files = octo::SoundFilesOf(octo::ReadClipTable(table));
    std::vector<std::string> missing;
    for (const std::string& file : files) {
        if (octo::synth::FindRecipe(file) == nullptr) {
            missing.push_back(file);
        }
    }
    for (const std::string& file : missing) {
        std::fprintf(stderr,
                     "octoblock_synth: %s names \"%s\", which has no recipe in tools/synth/Recipes.cpp\n",
                     table.c_str(), file.c_str());
    }
    if (!missing.empty()) {
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "octoblock_synth: cannot make %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (const std::string& file : files) {
        const octo::AudioClip clip(std::filesystem::path(file).stem().string(), 1, octo::synth::kSampleRate,
                                   octo::synth::Render(*octo::synth::FindRecipe(file)));
        if (!octo::SaveWavFile(clip, folder / file)) {
            std::fprintf(stderr, "octoblock_synth: cannot write %s\n", (folder / file).c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: octoblock_synth <clip table> <output folder>\n");
        return 2;
    }
    try {
        return WriteSounds(argv[1], argv[2]);
    } catch (const octo::ContentError& error) {
        std::fprintf(stderr, "octoblock_synth: %s\n", error.what());
        return 1;
    }
}
