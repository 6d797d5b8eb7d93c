#include "presentation/GameOver.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "flow/GameController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Text3D.h"
#include "platform/system/ShareSheet.h"
#include "presentation/UIController.h"

namespace octo {

void GameOver::OnStart() {
    hiscore = GameController::controller->highScoreBefore;
    score = GameController::controller->Model().score;
    textScore->text = "0";
    textHiScore->text = std::to_string(hiscore);
    UIController::ui->HidePlayButton();
    OfferShare();
}

void GameOver::OfferShare() {
    shareButton->SetActive(GameController::controller->finishedGame.has_value());
}

void GameOver::Share() {
    const std::optional<Replay>& game = GameController::controller->finishedGame;
    if (game) {
        GetWorld().Service<ShareSheet>().Share({ShareText(game->score, ""), game->Write()});
    }
}

std::string GameOver::ShareText(int score, std::string_view daily) {
    std::string digits = std::to_string(score);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return daily.empty() ? "octoblock: " + digits : "octoblock daily " + std::string(daily) + ": " + digits;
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
    if (hiscore >= score) {
        UIController::ui->ShowPlayButton();
        return;
    }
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

}  // namespace octo
