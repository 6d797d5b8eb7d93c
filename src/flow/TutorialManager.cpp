#include "flow/TutorialManager.h"

#include <algorithm>
#include <string_view>

#include "flow/GameController.h"
#include "flow/Player.h"
#include "pieces/BoardController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

struct Puzzle {
    std::string_view tray;
    std::string_view board;
    std::vector<Vector2Int> area;
};

const Puzzle& PuzzleOf(std::uint8_t step) {
    static const Puzzle kPuzzles[] = {
        {"0|3,2,0,1,0,0,0,3,1,7|0|",
         "0022200000222000002220000033300000000000002220000022200000222000",
         {{2, 4}, {3, 4}, {4, 4}}},
        {"0|3,0,2,0,1,0,0,1,3,1|0|",
         "0000000000000000000000005540455555404555554045550000000000000000",
         {{3, 3}, {3, 4}, {3, 5}}},
        {"0|4,0,0,1,0,0,1,1,1,2,2,5|0|",
         "0001100000011000000330004430034444300344000330000001100000011000",
         {{3, 3}, {3, 4}, {4, 3}, {4, 4}}},
    };
    static const Puzzle kNone{"", "", {}};
    return step >= 1 && step <= 3 ? kPuzzles[step - 1] : kNone;
}

// Whether touch 0 went down or came up in this frame.
bool TouchIn(const Input& input, bool down) {
    if (input.touchCount() == 0) {
        return false;
    }
    const TouchPhase phase = input.GetTouch(0).phase;
    return down ? phase == TouchPhase::Began : phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void TutorialManager::OnEnable() {
    tutStep = 1;
    cacheStep = 0;
    delay = -1;
}

void TutorialManager::OnDestroy() {
    if (GameController::controller != nullptr && GameController::controller->tutorial == this) {
        GameController::controller->tutorial = nullptr;
    }
}

void TutorialManager::Update() {
    if (tutStep != cacheStep && delay <= 0) {
        cacheStep = tutStep;
        TurnOnStep(tutStep);
    }
    if (tutStep != 0 && delay <= 0) {
        UpdateStep1();
    }
    if (Object().IsDestroyed()) {
        return;
    }
    if (delay > 0) {
        delay -= GetWorld().DeltaTime();
    }
    const Input& input = GetWorld().Service<Input>();
    if (TouchIn(input, true)) {
        pieceHeld_ = false;
        GetWorld().Tweens().CancelAll(Object());
        HideHand();
    }
    if (GameController::controller->selectedBlock != nullptr) {
        pieceHeld_ = true;
    }
    if (TouchIn(input, false)) {
        if (!pieceHeld_) {
            ShowHandLater();
        }
        pieceHeld_ = false;
    }
}

void TutorialManager::TurnOnStep(std::uint8_t step) {
    const Puzzle& puzzle = PuzzleOf(step);
    MatchAreaList = puzzle.area;
    PrefsStore& prefs = GetWorld().Prefs();
    Player::SaveBlock(prefs, puzzle.tray);
    Player::SaveBoard(prefs, puzzle.board);
    Player::LoadBlock(prefs, GameController::controller->Spawner());
    Player::LoadBoard(prefs, BoardController::board->BoardSize());
    ShowHandLater();
}

void TutorialManager::UpdateStep1() {
    for (const auto& column : BoardController::board->Cells) {
        if (std::any_of(column.begin(), column.end(), [](const Cell* cell) { return cell != nullptr; })) {
            return;
        }
    }
    tutStep += 1;
    GetWorld().Tweens().CancelAll(Object());
    HideHand();
    delay = 1.0f;
    if (tutStep >= 4) {
        Destroy();
    }
}

void TutorialManager::Destroy() {
    GetWorld().Destroy(Object());
}

bool TutorialManager::BlockMatchArea(Vector2Int cell) const {
    return std::find(MatchAreaList.begin(), MatchAreaList.end(), cell) != MatchAreaList.end();
}

void TutorialManager::ShowHandLater() {
    GetWorld().Tweens().DelayedCall(&Object(), 0.5f, [this] { hand->SetActive(true); });
}

void TutorialManager::HideHand() {
    hand->SetActive(false);
}

}  // namespace octo
