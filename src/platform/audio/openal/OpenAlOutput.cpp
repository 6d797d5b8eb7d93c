#include "platform/audio/openal/OpenAlOutput.h"

// The browser's OpenAL has no extensions header, and none of its extensions.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Log.h"

namespace octo {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

ALenum ClipFormat(const AudioClip& clip) {
    return clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning("OpenAL finds no sound device; the game plays silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        Log::Warning("OpenAL cannot start on the sound device; the game plays silently");
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context)
    : device_(device),
      context_(context),
      // Without it, on surround or headphone output, a stereo clip plays through two virtual speakers, each
      // heard a little on both sides.
      directChannels_(alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) {}

OpenAlOutput::~OpenAlOutput() {
    for (const Voice& voice : voices_) {
        ReleaseSource(voice.source);
    }
    if (!freeSources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
    for (const CachedClip& cached : clips_) {
        if (cached.buffer != 0) {
            alDeleteBuffers(1, &cached.buffer);
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlOutput::StartVoice(VoiceId id, const AudioClipRef& clip, double positionSeconds, bool loop,
                              StereoGain gain) {
    StopVoice(id);
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) {
        return;
    }
    const std::optional<ALuint> source = TakeSource();
    if (!source) {
        return;
    }
    Voice& voice = voices_.emplace_back();
    voice.id = id;
    voice.source = *source;
    voice.buffer = buffer;
    voice.mono = clip->Channels() == 1;
    voice.loop = loop;
    voice.lengthSeconds = clip->Length();
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ApplyGain(voice, gain);
    PlaceAt(voice, positionSeconds);
}

void OpenAlOutput::SetGain(VoiceId id, StereoGain gain) {
    if (Voice* voice = Find(id)) {
        ApplyGain(*voice, gain);
    }
}

void OpenAlOutput::SetLoop(VoiceId id, bool loop) {
    if (Voice* voice = Find(id)) {
        voice->loop = loop;
        alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlOutput::Seek(VoiceId id, double positionSeconds) {
    if (Voice* voice = Find(id)) {
        PlaceAt(*voice, positionSeconds);
    }
}

void OpenAlOutput::PauseVoice(VoiceId id) {
    if (Voice* voice = Find(id)) {
        voice->paused = true;
        alSourcePause(voice->source);
    }
}

void OpenAlOutput::ResumeVoice(VoiceId id) {
    Voice* voice = Find(id);
    if (voice == nullptr || !voice->paused) {
        return;
    }
    voice->paused = false;
    // A source that played to its end while paused stays silent; playing it again would start it over.
    if (SourceState(voice->source) == AL_PAUSED || voice->playOnResume) {
        alSourcePlay(voice->source);
    }
    voice->playOnResume = false;
}

void OpenAlOutput::StopVoice(VoiceId id) {
    auto found =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.id == id; });
    if (found == voices_.end()) {
        return;
    }
    ReleaseSource(found->source);
    voices_.erase(found);
}

OpenAlOutput::Voice* OpenAlOutput::Find(VoiceId id) {
    auto found =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.id == id; });
    return found == voices_.end() ? nullptr : &*found;
}

ALuint OpenAlOutput::BufferFor(const AudioClipRef& clip) {
    const std::uint64_t use = ++useCounter_;
    auto found =
        std::find_if(clips_.begin(), clips_.end(), [&clip](const CachedClip& c) { return c.clip == clip; });
    if (found != clips_.end()) {
        found->lastUse = use;
        return found->buffer;
    }
    if (clips_.size() >= kMaxCachedClips) {
        EvictOneClip();
    }
    CachedClip& cached = clips_.emplace_back(CachedClip{clip, 0, use});
    // Errors left over from earlier calls would be taken for this upload's.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("OpenAL cannot make a buffer for " + clip->Name() + " (error " + std::to_string(error) +
                   "); it plays silently");
        return 0;
    }
    const auto samples = clip->Samples();
    alBufferData(buffer, ClipFormat(*clip), samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                 static_cast<ALsizei>(clip->SampleRate()));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("OpenAL refuses the samples of " + clip->Name() + " (error " + std::to_string(error) +
                   "); it plays silently");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    cached.buffer = buffer;
    return buffer;
}

void OpenAlOutput::EvictOneClip() {
    auto oldest = clips_.end();
    for (auto it = clips_.begin(); it != clips_.end(); ++it) {
        const bool playing =
            it->buffer != 0 && std::any_of(voices_.begin(), voices_.end(),
                                           [&](const Voice& voice) { return voice.buffer == it->buffer; });
        if (!playing && (oldest == clips_.end() || it->lastUse < oldest->lastUse)) {
            oldest = it;
        }
    }
    // With every cached clip playing, the cache grows rather than cutting a sound short.
    if (oldest == clips_.end()) {
        return;
    }
    if (oldest->buffer != 0) {
        alDeleteBuffers(1, &oldest->buffer);
    }
    clips_.erase(oldest);
}

std::optional<ALuint> OpenAlOutput::TakeSource() {
    if (!freeSources_.empty()) {
        const ALuint source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!reportedNoSources_) {
            Log::Warning("OpenAL has no more sources (" + std::to_string(voices_.size()) +
                         " playing); sounds beyond that many at once are skipped");
            reportedNoSources_ = true;
        }
        return std::nullopt;
    }
    // Every voice is heard from one unit away whatever its pan, so distance never changes its volume.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
#ifdef AL_DIRECT_CHANNELS_SOFT
    if (directChannels_) {
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
#endif
    return source;
}

// Stopped and emptied, so that its buffer can be deleted while the source waits for its next voice.
void OpenAlOutput::ReleaseSource(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
}

void OpenAlOutput::ApplyGain(const Voice& voice, StereoGain gain) {
    const float left = std::clamp(gain.left, 0.0f, 1.0f);
    const float right = std::clamp(gain.right, 0.0f, 1.0f);
    alSourcef(voice.source, AL_GAIN, std::max(left, right));
    if (!voice.mono) {
        return;
    }
    // The channels read as a constant-power pan, cos and sin of one angle from hard left (0) to hard right
    // (a quarter turn); that angle, doubled, places the source on a unit circle from the listener's left
    // through straight ahead to the right. Equal channels, or none, are straight ahead.
    const float angle = left > 0 || right > 0 ? std::atan2(right, left) : kQuarterTurn / 2;
    const float azimuth = 2 * angle - kQuarterTurn;
    alSource3f(voice.source, AL_POSITION, std::sin(azimuth), 0, -std::cos(azimuth));
}

void OpenAlOutput::PlaceAt(Voice& voice, double positionSeconds) {
    double seconds = std::max(0.0, positionSeconds);
    voice.playOnResume = false;
    if (seconds >= voice.lengthSeconds) {
        if (!voice.loop) {
            // Nothing is left to play; the mixer ends the voice on its own clock.
            alSourceStop(voice.source);
            return;
        }
        seconds = std::fmod(seconds, voice.lengthSeconds);
    }
    alSourcef(voice.source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
    const ALint state = SourceState(voice.source);
    if (state == AL_PLAYING || state == AL_PAUSED) {
        return;
    }
    // A stopped source keeps the position for its next play, which is now, or when the voice resumes.
    if (voice.paused) {
        voice.playOnResume = true;
    } else {
        alSourcePlay(voice.source);
    }
}

}  // namespace octo
