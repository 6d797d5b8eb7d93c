#include "presentation/GameOver.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "flow/DailyRecord.h"
#include "flow/GameController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Text3D.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/UiText.h"
#include "presentation/UIController.h"

namespace octo {
namespace {

// How long the share control's label says what came of a share before it reads Share again.
constexpr float kSaidSeconds = 2;

// How far the best and the day's best stand to either side of the panel's middle, side by side.
constexpr float kBesideDailyBest = 1.2f;

void SetX(SceneObject& object, float x) {
    const Vector3 at = object.LocalPosition();
    object.SetLocalPosition({x, at.y, at.z});
}

}  // namespace

void GameOver::OnStart() {
    hiscore = GameController::controller->highScoreBefore;
    score = GameController::controller->Model().score;
    textScore->text = "0";
    textHiScore->text = std::to_string(hiscore);
    ShowDailyBest();
    UIController::ui->HidePlayButton();
    OfferShare();
}

void GameOver::OfferShare() {
    shareButton->SetActive(GameController::controller->finishedGame.has_value());
}

void GameOver::Share() {
    const std::optional<Replay>& game = GameController::controller->finishedGame;
    if (!game) {
        return;
    }
    const std::string said =
        GetWorld().Service<ShareSheet>().Share({ShareText(game->score, game->daily), game->Write()});
    if (!said.empty()) {
        SayOnShareButton(said);
    }
}

// The control's own label tells the player what came of it, for a moment, where the player looks.
void GameOver::SayOnShareButton(const std::string& said) {
    UiText& label = *shareButton->GetComponent<UiText>();
    label.text = said;
    GetWorld().Tweens().CancelAll(*shareButton);
    GetWorld().Tweens().DelayedCall(shareButton, kSaidSeconds, [&label] { label.text = kShareLabel; });
}

std::string GameOver::ShareText(int score, std::string_view daily) {
    std::string digits = std::to_string(score);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return daily.empty() ? "octoblock: " + digits : "octoblock daily " + std::string(daily) + ": " + digits;
}

// The day's best is stored at the game over, this game's score counted in.
void GameOver::ShowDailyBest() {
    const std::string& day = GameController::controller->daily;
    const bool daily = !day.empty();
    dailyBest->SetActive(daily);
    SetX(*bestLabel, daily ? -kBesideDailyBest : 0);
    SetX(textHiScore->Object(), daily ? -kBesideDailyBest : 0);
    if (daily) {
        SetX(*dailyBest, kBesideDailyBest);
        textDailyBest->text = std::to_string(DailyRecord::Best(GetWorld().Prefs(), day));
    }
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
    // A tie is no new best: with 500 before and 500 now the button comes at once, while 501 goes
    // on to the second count.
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
