#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace octo {

// How a sound file is encoded. The engine decodes WAV; UNKNOWN lets the reader tell by the contents.
enum class AudioType { UNKNOWN, WAV };

// A named sound held in memory: 16-bit samples, mono or stereo (left, right interleaved), at a rate.
// Clips are shared and never change, so a playing voice keeps its clip alive whoever drops it.
class AudioClip {
public:
    // Samples must hold at least one whole frame and a whole number of frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::span<const std::int16_t> Samples() const { return samples_; }
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    // In seconds; exact comparisons use LengthScaled.
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    // The length in units of 1 / (kTicksPerSecond * sample rate) seconds: whole numbers for both the clock
    // and the samples, so a clip ends on the same tick in every run.
    std::int64_t LengthScaled() const { return FrameCount() * kTicksPerSecond; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace octo
