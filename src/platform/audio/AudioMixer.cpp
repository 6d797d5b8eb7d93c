/*
 * Keeps voices in time with the world's clock and mirrors them to an optional output device. Start
 * fills a record and begins it at once or leaves it waiting; EndFrame then advances the voices,
 * stops those that ended, sends changed gains and loops, and drops the ended records. Positions
 * are counted here and never read back from the device, so timing is the same with none. A voice
 * is known to the device only once its started flag is set, which the calls made to the device
 * depend on.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace octo {
namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// Level, Muted and Loops read the source afresh whenever called, so the source must outlive its
// voices; only native voices have none.
struct AudioMixer::Voice {
    VoiceId id = 0;
    VoiceKind kind = VoiceKind::SourceClip;
    AudioClipRef clip;
    const AudioSource* source = nullptr;
    float volumeScale = 1;
    StereoGain gain;
    Ticks startTime = 0;
    // Clock time up to which position has been counted; Advance adds only what lies beyond it.
    Ticks advancedTo = 0;
    // In units of 1 / (kTicksPerSecond * sample rate) seconds, the clip's own exact measure.
    std::int64_t position = 0;
    bool started = false;
    bool paused = false;
    bool ended = false;
    // What the device was last told, so that only changes are sent.
    StereoGain sentGain;
    bool sentLoop = false;

    StereoGain Level() const {
        if (kind == VoiceKind::Native) {
            return gain;
        }
        // Source volume 0.5 with a one-shot scale of 0.5 gives 0.25, while 1 with a scale of 3 is
        // held at 1.
        const float volume =
            Clamp01(source->volume * (kind == VoiceKind::SourceOneShot ? volumeScale : 1.0f));
        return {volume, volume};
    }
    bool Muted() const { return kind != VoiceKind::Native && source->mute; }
    StereoGain DeviceGain() const { return Muted() ? StereoGain{0, 0} : Level(); }
    bool Loops() const { return kind == VoiceKind::SourceClip && source->loop; }
    std::int64_t Scale() const { return clip->SampleRate(); }
    double Seconds() const {
        return static_cast<double>(position) / static_cast<double>(kTicksPerSecond * Scale());
    }
    // To the nearest tick, so that a position given in seconds of float lands where the clock would put it.
    void SeekTo(double seconds) {
        const std::int64_t ticks =
            std::llround(std::max(0.0, seconds) * static_cast<double>(kTicksPerSecond));
        // A position past the end becomes the full length, so the next unpaused Advance of a
        // started voice ends it or, if it loops, wraps it to 0.
        position = std::min(ticks * Scale(), clip->LengthScaled());
    }
};

// A recycled voice lets go of its clip at once.
void AudioMixer::ReleaseVoice(Voice& voice) {
    voice.clip.reset();
}

AudioMixer::AudioMixer(World& world) : world_(&world) {}

AudioMixer::~AudioMixer() = default;

VoiceId AudioMixer::Start(VoiceRequest request) {
    assert(request.clip != nullptr && "a voice plays a clip");
    assert((request.kind == VoiceKind::Native) == (request.source == nullptr) &&
           "source voices name their source");
    // The slot may have served an earlier voice, whose started, paused or ended flags would carry
    // over without the reset.
    Voice* voice = &voices_.Add();
    *voice = Voice{};
    voice->id = nextVoice_++;
    voice->kind = request.kind;
    voice->clip = std::move(request.clip);
    voice->source = request.source;
    voice->volumeScale = request.volumeScale;
    voice->gain = {Clamp01(request.gain.left), Clamp01(request.gain.right)};
    const Ticks now = world_->Now();
    voice->startTime = std::max(request.startTime, now);
    voice->advancedTo = now;
    // The clip must be set by now: SeekTo takes the sample rate and length from it.
    voice->SeekTo(request.offsetSeconds);
    Voice& added = *voice;
    if (added.startTime == now) {
        Begin(added, now);
    }
    return added.id;
}

void AudioMixer::Stop(VoiceId id) {
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return;
    }
    if (voice->started && output_) {
        output_->StopVoice(id);
    }
    voices_.RemoveIf([id](const Voice& v) { return v.id == id; }, ReleaseVoice);
}

bool AudioMixer::IsAlive(VoiceId id) const {
    return Find(id) != nullptr;
}

double AudioMixer::Position(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice == nullptr ? 0.0 : voice->Seconds();
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return;
    }
    voice->SeekTo(seconds);
    if (voice->started && output_) {
        output_->Seek(id, voice->Seconds());
    }
}

void AudioMixer::SetGain(VoiceId id, StereoGain gain) {
    if (Voice* voice = Find(id)) {
        voice->gain = {Clamp01(gain.left), Clamp01(gain.right)};
    }
}

// Native voices have a null source and so never match. Removal is left until the walk is over, as
// in StopAll.
template <class Call>
void AudioMixer::ForEachOf(const AudioSource& source, Call&& call) {
    for (const auto& voice : voices_) {
        if (voice->source == &source) {
            call(*voice);
        }
    }
}

void AudioMixer::StopAll(const AudioSource& source) {
    ForEachOf(source, [this](Voice& voice) {
        if (voice.started && output_) {
            output_->StopVoice(voice.id);
        }
    });
    voices_.RemoveIf([&source](const Voice& v) { return v.source == &source; }, ReleaseVoice);
}

void AudioMixer::SetPaused(const AudioSource& source, bool paused) {
    ForEachOf(source, [this, paused](Voice& voice) {
        if (voice.paused == paused) {
            return;
        }
        // Kept for a waiting voice too: Advance reads it to push the start time back.
        voice.paused = paused;
        if (voice.started && output_) {
            paused ? output_->PauseVoice(voice.id) : output_->ResumeVoice(voice.id);
        }
    });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&source](const auto& v) { return v->source == &source && !v->paused; });
}

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (!output_) {
        return;
    }
    for (auto& voice : voices_) {
        // Waiting voices are left to Begin. For the others the sent values are renewed, as
        // SendChanges must compare with what this device was told.
        if (voice->started) {
            voice->sentGain = voice->DeviceGain();
            voice->sentLoop = voice->Loops();
            output_->StartVoice(voice->id, voice->clip, voice->Seconds(), voice->sentLoop, voice->sentGain);
            if (voice->paused) {
                output_->PauseVoice(voice->id);
            }
        }
    }
}

void AudioMixer::SetPaused(bool paused) {
    if (!output_) {
        return;
    }
    for (auto& voice : voices_) {
        // A voice paused by its source is skipped, or resuming the world would set it sounding on
        // the device.
        if (!voice->started || voice->paused || voice->ended) {
            continue;
        }
        if (paused) {
            output_->PauseVoice(voice->id);
        } else {
            output_->ResumeVoice(voice->id);
        }
    }
}

void AudioMixer::EndFrame() {
    const Ticks now = world_->Now();
    for (auto& voice : voices_) {
        Advance(*voice, now);
    }
    for (auto& voice : voices_) {
        if (voice->ended && output_) {
            output_->StopVoice(voice->id);
        } else if (voice->started) {
            SendChanges(*voice);
        }
    }
    voices_.RemoveIf([](const Voice& v) { return v.ended; }, ReleaseVoice);
}

// Ids start at 1, so 0 finds nothing, like the id of an ended voice.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [id](const auto& v) { return v->id == id; });
    return found == voices_.end() ? nullptr : found->get();
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    auto found = std::find_if(voices_.begin(), voices_.end(), [id](const auto& v) { return v->id == id; });
    return found == voices_.end() ? nullptr : found->get();
}

void AudioMixer::Begin(Voice& voice, Ticks at) {
    voice.started = true;
    // Records the due time passed in, which for a delayed voice can lie before the current frame's
    // time.
    Record(voice, at);
    voice.sentGain = voice.DeviceGain();
    voice.sentLoop = voice.Loops();
    if (output_) {
        output_->StartVoice(voice.id, voice.clip, voice.Seconds(), voice.sentLoop, voice.sentGain);
    }
}

void AudioMixer::Advance(Voice& voice, Ticks now) {
    Ticks from = voice.advancedTo;
    voice.advancedTo = now;
    if (voice.paused) {
        if (!voice.started) {
            // Moves the start by the time spent paused: due at 105 and paused from 100 to 110, it
            // becomes due at 115.
            voice.startTime += now - from;
        }
        return;
    }
    if (!voice.started) {
        if (now < voice.startTime) {
            return;
        }
        Begin(voice, voice.startTime);
        // Only the time since the due moment counts: last advanced at 100, due at 105 and now 110,
        // the voice moves on 5 ticks, not 10.
        from = voice.startTime;
    }
    voice.position += (now - from) * voice.Scale();
    const std::int64_t length = voice.clip->LengthScaled();
    if (voice.position >= length) {
        if (voice.Loops()) {
            // Keeps the overshoot so the loop stays in time: position 250 in a length of 100
            // becomes 50.
            voice.position %= length;
        } else {
            voice.ended = true;
        }
    }
}

void AudioMixer::SendChanges(Voice& voice) {
    const StereoGain gain = voice.DeviceGain();
    const bool loop = voice.Loops();
    if (output_ && gain != voice.sentGain) {
        output_->SetGain(voice.id, gain);
    }
    if (output_ && loop != voice.sentLoop) {
        output_->SetLoop(voice.id, loop);
    }
    voice.sentGain = gain;
    voice.sentLoop = loop;
}

void AudioMixer::Record(const Voice& voice, Ticks at) {
    if (!recording_) {
        return;
    }
    // Taken before mute, so a muted sound still shows how loud it would have been.
    const StereoGain level = voice.Level();
    started_.push_back({voice.clip->Name(),
                        voice.kind == VoiceKind::Native ? AudioPath::Native : AudioPath::Source,
                        voice.Muted(), std::max(level.left, level.right), level, at});
}

}  // namespace octo
