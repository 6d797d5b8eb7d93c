#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "platform/ui/EventList.h"

namespace octo {

class Animator;
class SceneObject;
class Text3D;
class UIObject;

// The screens of the board scene: the elements at their fixed places, the game-start, restart and
// game-over sequences, and the score texts with their count-up.
class UIController : public Component {
public:
    enum class UIScene : std::int32_t { None = 0, Gameplay = 1, GameOver = 2 };

    // Places in UIObjects.
    enum Place : std::size_t {
        kTopBar = 0,
        kTopTexts = 1,
        kGameplayPanel = 2,
        kTopElement3 = 3,
        kTopElement4 = 4,
        kGameOverPanel = 5,
        kRootDeco = 6,
        kPlayButton = 7,
        kRatePopup = 8,
    };

    static UIController* ui;

    SceneObject* Fade = nullptr;
    Animator* fadeAnimator = nullptr;
    std::vector<UIObject*> UIObjects;
    UIScene uIScene = UIScene::None;
    Text3D* scoreText = nullptr;
    Text3D* highScoreText = nullptr;
    // Over a daily game: "Daily" and its day.
    SceneObject* dailyTitle = nullptr;
    Text3D* dailyDate = nullptr;
    // Told, just before the rate-us popup shows, whether the player asked for it (true) or the game
    // did: the popup reports who opened it when it logs its rating.
    EventList<bool> ratePopupShowing;

    void Awake() override { ui = this; }
    void Start() override { ResetUI(); }
    void OnDestroy() override;

    void ResetUI();
    void UIGameStart();
    void UIRestart();
    void ShowUIGameOver();
    Routine ShowIEGameOver();
    void SetScoreText(int score, int value, bool isRaiseUp);
    // Shows the day of a daily game, or nothing for an empty one.
    void ShowDaily(const std::string& day);
    void ShowTopBar();
    void ShowTopTexts();
    void ShowTopButtons();
    void HideTopUI();
    void ShowPlayButton();
    void HidePlayButton();
    void ShowGameOver();
    void HideGameOver();
    void ShowRootDeco();
    void HideRootDeco();
    void ShowRatePopup(bool isClick);
    void HideRatePopup();
    void SetFadeState(int v);

private:
    UIObject& At(Place place) const { return *UIObjects[place]; }
    Routine GameStartRoutine();
    Routine RestartRoutine();
    void UpdateScoreText(float v);
};

}  // namespace octo
