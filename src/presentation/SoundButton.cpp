/*
 * Shows the face that matches the audio manager's sound setting, logs that setting whenever the
 * component is enabled, and passes toggle values on.
 */
#include "presentation/SoundButton.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "presentation/ToggleFaces.h"

namespace octo {

void SoundButton::OnEnable() {
    Refresh();
    Log::Info(AudioManager::EnableSound() ? "True" : "False");
}

void SoundButton::SoundClick(bool b) {
    AudioManager::EnableSound(b);
}

void SoundButton::Refresh() {
    ShowToggleFace(On, Off, AudioManager::EnableSound());
}

}  // namespace octo
