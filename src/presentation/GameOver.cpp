#include "presentation/GameOver.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "flow/GameController.h"
#include "flow/Player.h"
#include "platform/core/World.h"
#include "platform/render/Text3D.h"
#include "presentation/UIController.h"

namespace octo {

void GameOver::OnStart() {
    hiscore = Player::HighScore(GetWorld().Prefs());
    score = GameController::controller->Model().score;
    textScore->text = "0";
    textHiScore->text = std::to_string(hiscore);
    bestPending_ = true;
    UIController::ui->HidePlayButton();
}

void GameOver::Count() {
    AudioManager::PlayOneShot(Sounds::kCountUp);
    GetWorld()
        .Tweens()
        .Value(&Object(), 0.0f, static_cast<float>(score), 1.2f)
        .OnUpdate([this](float v) { CountUpdate(v); })
        .OnComplete([this] { CountComplete(); });
}

void GameOver::CountUpdate(float v) {
    textScore->text = std::to_string(static_cast<int>(v));
}

void GameOver::CountComplete() {
    bestPending_ = false;
    if (hiscore >= score) {
        UIController::ui->ShowPlayButton();
        return;
    }
    Player::HighScore(GetWorld().Prefs(), score);
    SwitchHiscore();
}

void GameOver::SwitchHiscore() {
    AudioManager::PlayOneShot(Sounds::kCountUp);
    GetWorld()
        .Tweens()
        .Value(&Object(), 0.0f, static_cast<float>(score), 1.2f)
        .OnUpdate([this](float v) { CountHiScoreUpdate(v); })
        .OnComplete([this] { AllDone(); });
}

void GameOver::CountHiScoreUpdate(float v) {
    textHiScore->text = std::to_string(static_cast<int>(v));
}

void GameOver::AllDone() {
    UIController::ui->ShowPlayButton();
}

void GameOver::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        KeepNewBest();
    }
}

void GameOver::KeepNewBest() {
    PrefsStore& prefs = GetWorld().Prefs();
    if (bestPending_ && score > Player::HighScore(prefs)) {
        Player::HighScore(prefs, score);
    }
}

}  // namespace octo
