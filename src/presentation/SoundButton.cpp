#include "presentation/SoundButton.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace octo {

void SoundButton::OnEnable() {
    Refresh();
    Log::Info(AudioManager::EnableSound() ? "True" : "False");
}

void SoundButton::SoundClick(bool b) {
    AudioManager::EnableSound(b);
}

void SoundButton::Refresh() {
    const bool on = AudioManager::EnableSound();
    if (On != nullptr) {
        On->SetActive(on);
    }
    if (Off != nullptr) {
        Off->SetActive(!on);
    }
}

}  // namespace octo
