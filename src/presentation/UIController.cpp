/*
 * Runs the interface's transitions between play, restart and game over by showing and hiding
 * UIObjects found by their Place. The public entry points start routines whose waits space out the
 * animations before control goes back to GameController. The game-over routine records its scene
 * in uIScene, which the next game start reads to decide whether a panel must leave first. The top
 * bar and top texts share one slot and pass it on through their HideComplete events.
 */
#include "presentation/UIController.h"

#include <string>

#include "flow/GameController.h"
#include "flow/Player.h"
#include "pieces/BlockSpawner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Text3D.h"
#include "presentation/UIObject.h"

namespace octo {

UIController* UIController::ui = nullptr;

void UIController::OnDestroy() {
    // A newer controller may have registered itself already, so only this one's own registration
    // is cleared.
    if (ui == this) {
        ui = nullptr;
    }
}

void UIController::ResetUI() {
    for (UIObject* element : UIObjects) {
        element->ResetObject();
    }
}

void UIController::UIGameStart() {
    StartRoutine(GameStartRoutine());
}

void UIController::UIRestart() {
    StartRoutine(RestartRoutine());
}

void UIController::ShowUIGameOver() {
    StartRoutine(ShowIEGameOver());
}

// Drawing starts 1.14 seconds after the gameplay panel is shown, and 0.5 seconds later still when
// the game-over panel has to go first.
Routine UIController::GameStartRoutine() {
    if (uIScene == UIScene::GameOver) {
        At(kGameOverPanel).Hide();
        co_await Wait{0.5f};
    }
    uIScene = UIScene::Gameplay;
    At(kGameplayPanel).Show();
    ShowRootDeco();
    co_await Wait{0.64f};
    ShowTopBar();
    co_await Wait{0.5f};
    GameController::controller->StartDrawBlock();
}

Routine UIController::RestartRoutine() {
    At(kTopElement4).Hide();
    ShowTopBar();
    co_await Wait{0.5f};
    GameController::controller->Spawner().DrawPatternBlock();
    co_await Wait{0.3f};
    GameController::controller->RestartDone();
}

Routine UIController::ShowIEGameOver() {
    uIScene = UIScene::GameOver;
    At(kGameplayPanel).Hide();
    HideRootDeco();
    HideTopUI();
    co_await Wait{0.3f};
    ShowGameOver();
}

// The count-ups are bound to the score text: a score written at once (a new game, a restart) ends
// them, or an old game's count-up would go on writing its points over the new score.
void UIController::SetScoreText(int score, int value, bool isRaiseUp) {
    TweenService& tweens = GetWorld().Tweens();
    if (!isRaiseUp) {
        tweens.CancelAll(scoreText->Object());
        scoreText->text = std::to_string(score + value);
        return;
    }
    // Counts from the old score to the new one: score 120 with value 30 runs from 120 to 150,
    // fractions cut off on the way.
    tweens.Value(&scoreText->Object(), static_cast<float>(score), static_cast<float>(score + value), 0.3f)
        .OnUpdate([this](float v) { UpdateScoreText(v); });
}

void UIController::ShowDaily(const std::string& day) {
    // An empty day stands for a game that is not a daily one: the title is switched off and the
    // date goes blank.
    dailyTitle->SetActive(!day.empty());
    dailyDate->text = day;
}

void UIController::UpdateScoreText(float v) {
    scoreText->text = std::to_string(static_cast<int>(v));
}

// The top bar and the top texts are shown one at a time: a switch hides the other one first and
// goes on from the end of that hide.
void UIController::ShowTopBar() {
    UIObject& texts = At(kTopTexts);
    if (texts.Object().ActiveInHierarchy()) {
        // Clearing first keeps repeated calls during one hide from piling up listeners. The call
        // made when the hide ends must find the texts inactive, or it would hide them again
        // instead of showing the bar.
        texts.HideComplete.RemoveAllListeners();
        texts.HideComplete.AddListener([this] { ShowTopBar(); });
        texts.Hide();
        return;
    }
    highScoreText->text = std::to_string(Player::HighScore(GetWorld().Prefs()));
    At(kTopBar).Show();
}

void UIController::ShowTopButtons() {
    UIObject& bar = At(kTopBar);
    if (!bar.Object().ActiveInHierarchy()) {
        At(kTopTexts).Show();
        return;
    }
    bar.HideComplete.RemoveAllListeners();
    bar.HideComplete.AddListener([this] { ShowTopButtons(); });
    bar.Hide();
}

void UIController::ShowTopTexts() {
    At(kTopTexts).Show();
}

void UIController::HideTopUI() {
    // A pending switch is dropped before the hides begin, or the end of one would bring the bar or
    // the texts back over the game-over panel.
    At(kTopBar).HideComplete.RemoveAllListeners();
    At(kTopTexts).HideComplete.RemoveAllListeners();
    for (Place place : {kTopBar, kTopTexts, kTopElement3, kTopElement4}) {
        At(place).Hide();
    }
}

void UIController::ShowPlayButton() {
    At(kPlayButton).Show();
}
void UIController::HidePlayButton() {
    At(kPlayButton).Hide();
}
void UIController::ShowGameOver() {
    At(kGameOverPanel).Show();
}
void UIController::HideGameOver() {
    At(kGameOverPanel).Hide();
}
void UIController::ShowRootDeco() {
    At(kRootDeco).Show();
}
void UIController::HideRootDeco() {
    At(kRootDeco).Hide();
}
void UIController::ShowRatePopup(bool isClick) {
    // Listeners learn whether a click asked for the popup before it is shown.
    ratePopupShowing.Invoke(isClick);
    At(kRatePopup).Show();
}
void UIController::HideRatePopup() {
    At(kRatePopup).Hide();
}

void UIController::SetFadeState(int v) {
    fadeAnimator->SetInteger("in", v);
}

}  // namespace octo
