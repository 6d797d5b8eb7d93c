#include "flow/TutorialManager.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "flow/GameController.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"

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

// Every step's piece lies in the tray's middle slot.
constexpr std::size_t kPieceSlot = 1;

// How far the hand is from the piece (0) to the squares (1), and how large it is.
struct HandPose {
    float along;
    float scale;
};

// A stage of the hand's round: how long it takes and where it ends; each starts where the one before
// ended.
struct HandStage {
    float seconds;
    HandPose end;
};

// A press shows as the hand shrinking a little about its fingertip, as if it went down into the screen.
constexpr float kPressedScale = 0.85f;
constexpr HandStage kHandStages[] = {
    {0.35f, {0, 1}},              // Rests on the piece.
    {0.15f, {0, kPressedScale}},  // Presses it.
    {1.0f, {1, kPressedScale}},   // Drags it to the squares.
    {0.15f, {1, 1}},              // Lets go.
    {0.35f, {1, 1}},              // Waits there.
    {0.6f, {0, 1}},               // Goes back to the piece.
};

constexpr float RoundSeconds() {
    float seconds = 0;
    for (const HandStage& stage : kHandStages) {
        seconds += stage.seconds;
    }
    return seconds;
}
static_assert(RoundSeconds() == TutorialManager::kHandRoundSeconds);

HandPose HandAt(float seconds) {
    HandPose from{0, 1};
    for (const HandStage& stage : kHandStages) {
        if (seconds < stage.seconds) {
            const float t = Evaluate(Ease::InOutQuad, std::max(seconds, 0.0f) / stage.seconds);
            return {from.along + (stage.end.along - from.along) * t,
                    from.scale + (stage.end.scale - from.scale) * t};
        }
        seconds -= stage.seconds;
        from = stage.end;
    }
    return from;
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
    GetWorld().Tweens().DelayedCall(&Object(), 0.5f, [this] { ShowHand(); });
}

// A touch that began before a step was set up can come up after it, so a second showing may come while
// the hand is shown: it starts the round over rather than running two at once.
void TutorialManager::ShowHand() {
    GetWorld().Tweens().Cancel(handRound_);
    hand->SetActive(true);
    StartHandRound();
}

void TutorialManager::StartHandRound() {
    PlaceHand(0);
    handRound_ = GetWorld()
                     .Tweens()
                     .Value(&Object(), 0, kHandRoundSeconds, kHandRoundSeconds)
                     .OnUpdate([this](float seconds) { PlaceHand(seconds); })
                     .OnComplete([this] { StartHandRound(); })
                     .Id();
}

void TutorialManager::PlaceHand(float seconds) {
    const Camera* camera = Camera::Main(GetWorld());
    assert(camera != nullptr && "the board scene has a main camera");
    if (camera == nullptr) {
        return;
    }
    const HandPose at = HandAt(seconds);
    const Vector3 piece = camera->WorldToScreenPoint(PiecePlace());
    const Vector3 squares = camera->WorldToScreenPoint(SquaresPlace());
    const Vector3 screen = Vector3::Lerp(piece, squares, at.along);
    hand->SetPosition(
        camera->ScreenToWorldPoint({screen.x, screen.y, std::min(piece.z, squares.z) - kHandLift}));
    hand->SetLocalScale(Vector3::One() * at.scale);
}

Vector3 TutorialManager::PiecePlace() const {
    return GameController::controller->Spawner().blockParents[kPieceSlot]->Object().Position();
}

// The middle of the step's squares, where the piece's middle lands when it solves the puzzle.
Vector3 TutorialManager::SquaresPlace() const {
    const BoardController& board = *BoardController::board;
    Vector3 sum{};
    for (const Vector2Int square : MatchAreaList) {
        sum = sum + board.GetCellPosition(square);
    }
    return board.boardParent->Position() + sum * (1 / static_cast<float>(MatchAreaList.size()));
}

void TutorialManager::HideHand() {
    hand->SetActive(false);
}

}  // namespace octo
