#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace octo {

// Names one voice of the mixer for as long as it lives; 0 names none.
using VoiceId = std::uint64_t;

// Per-channel loudness from 0 (silent) to 1.
struct StereoGain {
    float left = 1;
    float right = 1;

    bool operator==(const StereoGain&) const = default;
    bool Silent() const { return left <= 0 && right <= 0; }
};

// Where the mixer's voices sound. The mixer tells the device, on the frame thread, when a voice starts and
// from which position, how loud it is, whether it loops, and when it is moved, paused, resumed or ended, so
// that a device can mix in software or hand each voice to a sound library's own source. The game clock stays
// the authority: the mixer ends a voice when its clip has played on that clock. Without a device the mixer
// keeps the same time and plays into nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void StartVoice(VoiceId voice, const AudioClipRef& clip, double positionSeconds, bool loop,
                            StereoGain gain) = 0;
    virtual void SetGain(VoiceId voice, StereoGain gain) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double positionSeconds) = 0;
    virtual void PauseVoice(VoiceId voice) = 0;
    virtual void ResumeVoice(VoiceId voice) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
};

}  // namespace octo
