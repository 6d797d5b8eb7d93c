#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/RecordList.h"
#include "platform/core/Time.h"
#include "platform/core/WorldService.h"

namespace octo {

class AudioSource;
class World;

// The two ways a sound reaches the mixer: an engine audio source, or the native audio plug-in.
enum class AudioPath { Source, Native };

// One sound as it began, kept while recording so that tests and tools can read back what played.
struct SoundStart {
    std::string clip;
    AudioPath path;
    // Under its source's mute flag: it plays, silently.
    bool muted;
    // A source's volume times the one-shot scale, or the louder native channel; before any mute.
    float volume;
    // Per channel, before any mute.
    StereoGain channels;
    // The moment it began sounding, which for a delayed or scheduled play is its due time.
    Ticks time;
};

// How a voice follows its owner: a source's own clip reads the source's volume, mute and loop each frame;
// a one-shot reads the volume (times its scale) and mute but never loops; a native stream keeps the gain
// the plug-in gives it and plays once.
enum class VoiceKind { SourceClip, SourceOneShot, Native };

struct VoiceRequest {
    VoiceKind kind = VoiceKind::SourceClip;
    AudioClipRef clip;
    // For the source kinds; the source ends its voices before it goes.
    const AudioSource* source = nullptr;
    float volumeScale = 1;
    StereoGain gain;
    // On the world's clock; a time already past starts at once.
    Ticks startTime = 0;
    double offsetSeconds = 0;
};

// Owns every playing voice of the world, of sources and of the native path, and keeps them on the game
// clock: a voice waits for its start time, advances with the frames, and ends when its clip's length has
// played unless it loops. All on the frame thread. Advancing happens at the end of each frame, so a sound
// started during a frame is positioned from the moment it was started.
class AudioMixer : public WorldService {
public:
    explicit AudioMixer(World& world);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    VoiceId Start(VoiceRequest request);
    void Stop(VoiceId voice);
    // Started or still waiting to start, and not ended.
    bool IsAlive(VoiceId voice) const;
    // Seconds into the clip; 0 for a voice that is not alive.
    double Position(VoiceId voice) const;
    // Clamped to the clip.
    void Seek(VoiceId voice, double seconds);
    void SetGain(VoiceId voice, StereoGain gain);

    void StopAll(const AudioSource& source);
    // A paused voice keeps its place, and a voice still waiting keeps the rest of its wait.
    void SetPaused(const AudioSource& source, bool paused);
    // Some voice of the source is alive and not paused.
    bool IsPlaying(const AudioSource& source) const;
    std::size_t VoiceCount() const { return voices_.Size(); }

    // Voices already playing continue on the new device.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* Output() const { return output_.get(); }

    void SetRecording(bool recording) { recording_ = recording; }
    const std::vector<SoundStart>& Started() const { return started_; }
    void ClearStarted() { started_.clear(); }

    void EndFrame() override;
    // Every playing voice holds on the device while the world is paused; the world's clock, which
    // positions them, stands still meanwhile.
    void SetPaused(bool paused) override;

private:
    struct Voice;

    static void ReleaseVoice(Voice& voice);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Begin(Voice& voice, Ticks at);
    void Advance(Voice& voice, Ticks now);
    void SendChanges(Voice& voice);
    void Record(const Voice& voice, Ticks at);
    template <class Call>
    void ForEachOf(const AudioSource& source, Call&& call);

    World* world_;
    // Recycled, so that starting a sound allocates nothing once the game has warmed up.
    RecordList<Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::unique_ptr<AudioOutput> output_;
    bool recording_ = false;
    std::vector<SoundStart> started_;
};

}  // namespace octo
