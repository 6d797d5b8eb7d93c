#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace octo {

// The outcome of reading a WAV: a clip, or the reason there is none.
struct WavResult {
    AudioClipRef clip;
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
};

// Reads RIFF/WAVE with 16-bit PCM samples, mono or stereo. No size field is trusted: a damaged file or one
// of another kind is reported as a failure with its reason, never read past its end.
WavResult ParseWav(std::string name, std::span<const std::uint8_t> bytes);
// The clip is named after the file without its extension; the error starts with the path. Only a regular
// file of at most 64 MiB is read (ReadRegularFile).
WavResult LoadWavFile(const std::filesystem::path& file);

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
// False when the file cannot be written whole.
bool SaveWavFile(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace octo
