/*
 * Takes over a clip's name and samples and asserts, in builds that keep asserts, that they form
 * whole frames.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

namespace octo {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    assert((channels_ == 1 || channels_ == 2) && "a clip is mono or stereo");
    assert(sampleRate_ > 0);
    // Five samples pass as mono but fail as stereo, where 5 % 2 leaves 1.
    assert(!samples_.empty() && samples_.size() % static_cast<std::size_t>(channels_) == 0 &&
           "a clip holds whole frames");
}

}  // namespace octo
