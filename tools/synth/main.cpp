// Writes every sound file that the clip table names, made by our own synthesiser, so that the game ships no
// sound from elsewhere. Run by the build: octoblock_synth <clip table> <output folder>.

#include <cstdio>
#include <string>

#include "SoundFiles.h"
#include "audio/ClipTable.h"
#include "platform/core/Content.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: octoblock_synth <clip table> <output folder>\n");
        return 2;
    }
    try {
        std::string error;
        if (!octo::synth::WriteSoundFiles(octo::SoundFilesOf(octo::ReadClipTable(argv[1])), argv[2], error)) {
            std::fprintf(stderr, "octoblock_synth: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        return 0;
    } catch (const octo::ContentError& error) {
        std::fprintf(stderr, "octoblock_synth: %s\n", error.what());
        return 1;
    }
}
