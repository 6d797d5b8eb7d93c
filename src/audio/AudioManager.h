#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/myClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace octo {

class NativeAudio;

// Owns every sound of the game: the clip table, one audio source per entry for the engine path, the native
// plug-in's files for native entries, and the persisted sound setting applied as a mute to both paths and
// to the vibrations, so that one switch silences the game. Game code plays a sound by its number, and a
// vibration by its pattern, through the static forms, which reach the registered manager.
class AudioManager : public Component {
public:
    // The manager created last; cleared when it goes.
    static AudioManager* manager;
    static constexpr std::string_view KEY_AUDIO_SOUND = "sound-";
    static constexpr int kNativeStreams = 16;

    std::vector<myClip> Clips;
    // Parallel to Clips once started: source i belongs to entry i.
    std::vector<AudioSource*> sources;
    bool mute = false;
    std::string AudioStreamFolder = "Audios/";

    // Each does nothing while no manager is registered.
    static void PlayOneShot(int index);
    static void Play(int index);
    static void PlayDelayed(int index, float delay);
    static void PlayScheduled(int index, float time);
    static void PlayOneShotFrom(int index, float start);
    static void Stop(int index);
    static void Pause(int index);
    static void UnPause(int index);
    // Through the device's haptics; nothing while muted.
    static void Vibrate(std::span<const int> patternMs);
    // On unless "sound-" holds a value other than 0. Without a manager there is no store to read: on.
    static bool EnableSound();
    static void EnableSound(bool value);

    // Engine entries play a one-shot on their source (muted sources play silently); native entries play
    // through the plug-in, and not at all while muted.
    void playOneShot(int index);
    void play(int index);
    void playDelayed(int index, float delay);
    // At `time` seconds of the world's clock, which is the audio clock.
    void playScheduled(int index, float time);
    void playOneShotFrom(int index, float start);
    void ButtonClick();

    void Awake() override { manager = this; }
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // What a native load completion reports from its worker thread to the frame thread. The callbacks share
    // it, so a load that completes after the manager has gone touches only this.
    struct ANALoadFlags {
        std::atomic<bool> completed{false};
    };

    static void ANALoadComplete(ANALoadFlags& flags, int id);
    void MakeSource(const myClip& entry);
    void LoadANAAudio();
    void LoadAndroidAudioFile(myClip& entry);
    void CheckANALoaded();
    void SetMute(bool state);
    void SetMuteANA(bool state);
    void LoadSingleAudio(myClip& entry);
    // None when the index is outside the table or the sources.
    AudioSource* SourceAt(int index) const;
    NativeAudio& Native() const;

    std::shared_ptr<ANALoadFlags> loadFlags_ = std::make_shared<ANALoadFlags>();
};

}  // namespace octo
