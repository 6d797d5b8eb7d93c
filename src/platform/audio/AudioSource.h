#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace octo {

class AudioMixer;

// Plays clips on its object through the world's mixer, timed on the game clock. Its clip plays with Play and
// its siblings, one sound at a time; one-shots of any clip overlap it and each other. Volume, mute and loop
// are read every frame, so changing them affects what is already playing. Like an engine's source it plays
// its clip on enable when playOnAwake is set, stops everything when disabled, and plays nothing while
// disabled.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;
    bool mute = false;

    void OnEnable() override;
    void OnDisable() override;

    // From the position set with SetTime since the last play began, otherwise from the beginning.
    void Play();
    void PlayDelayed(float delaySeconds);
    // At an absolute time of the world's clock.
    void PlayScheduled(Ticks time);
    void PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    // Something is playing or waiting to, and the source is not paused.
    bool IsPlaying() const;

    // Seconds into the clip that Play plays.
    float Time() const;
    void SetTime(float seconds);

private:
    AudioMixer& Mixer() const;
    void StartClip(Ticks startTime);

    VoiceId clipVoice_ = 0;
    float startSeconds_ = 0;
};

}  // namespace octo
