/*
 * Plays the game's sounds by table index over two paths, an engine audio source per entry and the
 * native plug-in. The static calls forward to the registered manager, and the instance methods
 * look the source up through SourceAt, which turns a bad index into a call that does nothing.
 * Start reads the mute setting, builds the sources and then issues the native loads. A finished
 * load only raises a shared flag, which Update takes up on a later frame to apply the mute to the
 * plug-in.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <filesystem>

#include "audio/Sounds.h"
#include "platform/audio/NativeAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/system/Haptics.h"

namespace octo {

AudioManager* AudioManager::manager = nullptr;

void AudioManager::PlayOneShot(int index) {
    if (manager != nullptr) {
        manager->playOneShot(index);
    }
}

void AudioManager::Play(int index) {
    if (manager != nullptr) {
        manager->play(index);
    }
}

void AudioManager::PlayDelayed(int index, float delay) {
    if (manager != nullptr) {
        manager->playDelayed(index, delay);
    }
}

void AudioManager::PlayScheduled(int index, float time) {
    if (manager != nullptr) {
        manager->playScheduled(index, time);
    }
}

void AudioManager::PlayOneShotFrom(int index, float start) {
    if (manager != nullptr) {
        manager->playOneShotFrom(index, start);
    }
}

void AudioManager::Stop(int index) {
    // The source is null both without a manager and for an index outside the table, so one test
    // covers the two. Stop, Pause and UnPause reach the entry's engine source only, not a play
    // started through the plug-in.
    if (AudioSource* source = manager != nullptr ? manager->SourceAt(index) : nullptr) {
        source->Stop();
    }
}

void AudioManager::Pause(int index) {
    if (AudioSource* source = manager != nullptr ? manager->SourceAt(index) : nullptr) {
        source->Pause();
    }
}

void AudioManager::UnPause(int index) {
    if (AudioSource* source = manager != nullptr ? manager->SourceAt(index) : nullptr) {
        source->UnPause();
    }
}

void AudioManager::Vibrate(std::span<const int> patternMs) {
    if (manager != nullptr && !manager->mute) {
        manager->GetWorld().Service<Haptics>().Vibrate(patternMs);
    }
}

bool AudioManager::EnableSound() {
    // The manager is tested first, so the preferences are not reached through a null pointer. The
    // stored number is inverted, 0 for on, so that a key never written, which reads as the default
    // 0, means sound on.
    return manager == nullptr || manager->GetWorld().Prefs().GetInt(KEY_AUDIO_SOUND, 0) == 0;
}

void AudioManager::EnableSound(bool value) {
    if (manager == nullptr) {
        return;
    }
    manager->GetWorld().Prefs().SetInt(KEY_AUDIO_SOUND, value ? 0 : 1);
    // The field comes along with the sources because playOneShot and Vibrate test it directly;
    // SetMute changes only the sources and the loaded native entries.
    manager->mute = !value;
    manager->SetMute(manager->mute);
}

void AudioManager::playOneShot(int index) {
    AudioSource* source = SourceAt(index);
    if (source == nullptr) {
        return;
    }
    const myClip& entry = Clips[static_cast<std::size_t>(index)];
    // There is nothing to play on either path: no clip, and an id still at -1. SourceAt has
    // already checked the index, which is why Clips is subscripted above without another test.
    if (entry.Clip == nullptr && entry.ANAID == -1) {
        return;
    }
    if (!entry.isANA) {
        source->PlayOneShot(entry.Clip);
        return;
    }
    // A muted native sound is not started at all: the plug-in has no mute of its own.
    if (mute) {
        return;
    }
    Native().Play(entry.ANAID, entry.Volume, -1);
}

void AudioManager::play(int index) {
    if (AudioSource* source = SourceAt(index)) {
        if (Clips[static_cast<std::size_t>(index)].BGM) {
            source->Stop();
        }
        source->Play();
    }
}

void AudioManager::playDelayed(int index, float delay) {
    if (AudioSource* source = SourceAt(index)) {
        source->PlayDelayed(delay);
    }
}

void AudioManager::playScheduled(int index, float time) {
    if (AudioSource* source = SourceAt(index)) {
        source->PlayScheduled(SecondsToTicks(time));
    }
}

void AudioManager::playOneShotFrom(int index, float start) {
    if (AudioSource* source = SourceAt(index)) {
        // This sets the position of the entry's own source and plays that, rather than layering a
        // one-shot, so the source's loop flag applies and a sound already playing on it is
        // affected.
        source->SetTime(start);
        source->Play();
    }
}

void AudioManager::ButtonClick() {
    PlayOneShot(Sounds::kButtonClick);
}

void AudioManager::Start() {
    // This must come before the sources are made: MakeSource copies the mute into each one and may
    // start it on the spot. Awake has registered the manager by now, so the stored setting is
    // read.
    mute = !EnableSound();
    for (const myClip& entry : Clips) {
        MakeSource(entry);
    }
    LoadANAAudio();
}

void AudioManager::Update() {
    // Reading and clearing are one atomic step, so a completion that arrives during the check
    // raises the flag again for the next frame. Several completions between two frames give one
    // check, which is enough because it looks at the whole table.
    if (loadFlags_->completed.exchange(false, std::memory_order_acq_rel)) {
        CheckANALoaded();
    }
}

void AudioManager::OnApplicationQuit() {
    for (const myClip& entry : Clips) {
        if (entry.isANA && entry.ANAID != -1) {
            Native().Unload(entry.ANAID);
        }
    }
}

void AudioManager::OnDestroy() {
    // Awake of a newer manager replaces the registration, so an older one that goes later must not
    // clear it.
    if (manager == this) {
        manager = nullptr;
    }
}

void AudioManager::ANALoadComplete(ANALoadFlags& flags, int /*id*/) {
    flags.completed.store(true, std::memory_order_release);
}

// Every entry gets a source, an entry with neither clip nor native flag an empty one, so that source i
// always belongs to entry i and a gap in the table cannot shift the sound numbers after it.
void AudioManager::MakeSource(const myClip& entry) {
    SceneObject& holder =
        GetWorld().CreateObject(entry.Clip != nullptr ? entry.Clip->Name() : "AudioSource", &Object());
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.clip = entry.Clip;
    source.playOnAwake = entry.PlayOnWake;
    source.loop = entry.Loop;
    source.volume = entry.Volume;
    source.mute = mute;
    sources.push_back(&source);
    if (source.playOnAwake) {
        source.Play();
    }
}

void AudioManager::LoadANAAudio() {
    Native().MakePool(kNativeStreams);
    for (myClip& entry : Clips) {
        if (entry.isANA && !entry.Name.empty()) {
            LoadAndroidAudioFile(entry);
        }
    }
}

void AudioManager::LoadAndroidAudioFile(myClip& entry) {
    // The id comes from Load's return value and not from the callback, so the callback never
    // writes to the table. The path is plain string concatenation, so the folder has to keep its
    // trailing slash: "Audios/" and "a.wav" give "Audios/a.wav".
    entry.ANAID = Native().Load(AudioStreamFolder + entry.Name,
                                [flags = loadFlags_](int id) { ANALoadComplete(*flags, id); });
}

// The completion's own check, run on the frame thread once a completion has been reported.
void AudioManager::CheckANALoaded() {
    const bool allLoaded = std::all_of(Clips.begin(), Clips.end(),
                                       [](const myClip& entry) { return !entry.isANA || entry.ANAID != -1; });
    // Start sets the field and the engine sources but not the plug-in's volumes, so a game that
    // begins muted has its native sounds turned down here.
    if (allLoaded && mute) {
        SetMuteANA(true);
    }
}

void AudioManager::SetMute(bool state) {
    for (AudioSource* source : sources) {
        source->mute = state;
    }
    SetMuteANA(state);
}

void AudioManager::SetMuteANA(bool state) {
    for (const myClip& entry : Clips) {
        if (entry.isANA && entry.ANAID != -1) {
            Native().SetVolume(entry.ANAID, state ? 0.0f : 1.0f, -1);
        }
    }
}

// Reads the entry's file through the engine, at once, instead of through the plug-in.
void AudioManager::LoadSingleAudio(myClip& entry) {
    const std::filesystem::path file = Native().StreamingAssets() / AudioStreamFolder / entry.Name;
    WavResult read = LoadWavFile(file);
    if (!read) {
        Log::Error(read.error);
        return;
    }
    entry.Clip = read.clip;
    entry.ANAID = 1;
}

AudioSource* AudioManager::SourceAt(int index) const {
    // Both sizes are checked because the sources are empty until Start: with 11 clips and no
    // sources yet, index 0 gives null and the sound is dropped. A non-null result therefore also
    // tells the caller that the index is valid for Clips.
    if (index < 0 || static_cast<std::size_t>(index) >= Clips.size() ||
        static_cast<std::size_t>(index) >= sources.size()) {
        return nullptr;
    }
    return sources[static_cast<std::size_t>(index)];
}

NativeAudio& AudioManager::Native() const {
    return GetWorld().Service<NativeAudio>();
}

}  // namespace octo
