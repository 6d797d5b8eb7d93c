#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace octo {

// The desktop's sound device: each voice of the mixer plays on an OpenAL source of its own, from its clip
// uploaded once into an OpenAL buffer. The mixer stays the clock; the device only follows what it is told.
// A mono voice is panned by placing its source around the listener, a stereo one plays its channels as they
// are, louder channel setting the volume. Running out of sources or failing to upload a clip costs that one
// sound, never the game. All on the frame thread, one output at a time: OpenAL has one current context per
// process.
class OpenAlOutput : public AudioOutput {
public:
    // The default device. Without one, or when OpenAL cannot start on it, it says once in the log that the
    // game plays silently and returns nullptr; the mixer then keeps time without a device.
    static std::unique_ptr<OpenAlOutput> Open();
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void StartVoice(VoiceId voice, const AudioClipRef& clip, double positionSeconds, bool loop,
                    StereoGain gain) override;
    void SetGain(VoiceId voice, StereoGain gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double positionSeconds) override;
    void PauseVoice(VoiceId voice) override;
    void ResumeVoice(VoiceId voice) override;
    void StopVoice(VoiceId voice) override;

private:
    struct Voice {
        VoiceId id = 0;
        ALuint source = 0;
        ALuint buffer = 0;
        bool mono = true;
        bool loop = false;
        bool paused = false;
        double lengthSeconds = 0;
        // The source stands stopped with a position set, to be played from there when the voice resumes.
        bool playOnResume = false;
    };
    // The clip is kept with its buffer so that its address, the key, cannot name another clip later.
    struct CachedClip {
        AudioClipRef clip;
        // 0 when the upload failed, so that a broken clip is reported once and then skipped.
        ALuint buffer = 0;
        std::uint64_t lastUse = 0;
    };

    // The game has about a dozen clips; past this many, buffers no voice plays give way, oldest first.
    static constexpr std::size_t kMaxCachedClips = 32;

    OpenAlOutput(ALCdevice* device, ALCcontext* context);

    Voice* Find(VoiceId voice);
    ALuint BufferFor(const AudioClipRef& clip);
    void EvictOneClip();
    std::optional<ALuint> TakeSource();
    void ReleaseSource(ALuint source);
    void ApplyGain(const Voice& voice, StereoGain gain);
    void PlaceAt(Voice& voice, double positionSeconds);

    ALCdevice* device_;
    ALCcontext* context_;
    bool directChannels_ = false;
    std::vector<Voice> voices_;
    // Sources of ended voices, kept for the next ones: making sources is slow on some devices and limited.
    std::vector<ALuint> freeSources_;
    std::vector<CachedClip> clips_;
    std::uint64_t useCounter_ = 0;
    bool reportedNoSources_ = false;
};

}  // namespace octo
