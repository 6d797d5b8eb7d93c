/*
 * Turns a source's play, pause and stop calls into calls on the world's mixer, which owns the
 * voices and does the timing. The source keeps only the id of its clip's voice, so that a new Play
 * replaces it and Time can ask after it, and a start position that waits for the next play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"

namespace octo {

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    StartClip(GetWorld().Now());
}

void AudioSource::PlayDelayed(float delaySeconds) {
    StartClip(GetWorld().Now() + SecondsToTicks(std::max(delaySeconds, 0.0f)));
}

void AudioSource::PlayScheduled(Ticks time) {
    StartClip(time);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
    if (oneShotClip == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    Mixer().Start({VoiceKind::SourceOneShot, oneShotClip, this, volumeScale, {}, GetWorld().Now(), 0});
}

void AudioSource::Stop() {
    Mixer().StopAll(*this);
    clipVoice_ = 0;
    startSeconds_ = 0;
}

void AudioSource::Pause() {
    Mixer().SetPaused(*this, true);
}

void AudioSource::UnPause() {
    Mixer().SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const {
    return Mixer().IsPlaying(*this);
}

float AudioSource::Time() const {
    const AudioMixer& mixer = Mixer();
    return mixer.IsAlive(clipVoice_) ? static_cast<float>(mixer.Position(clipVoice_)) : startSeconds_;
}

void AudioSource::SetTime(float seconds) {
    startSeconds_ = std::max(seconds, 0.0f);
    Mixer().Seek(clipVoice_, startSeconds_);
}

AudioMixer& AudioSource::Mixer() const {
    return GetWorld().Service<AudioMixer>();
}

void AudioSource::StartClip(Ticks startTime) {
    if (clip == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    AudioMixer& mixer = Mixer();
    // Ends just the earlier clip voice; one-shots have ids that are not kept and play on.
    mixer.Stop(clipVoice_);
    clipVoice_ = mixer.Start({VoiceKind::SourceClip, clip, this, 1, {}, startTime, startSeconds_});
    // Used up by this play: after SetTime(3) the first Play starts at 3, the next at 0.
    startSeconds_ = 0;
}

}  // namespace octo
