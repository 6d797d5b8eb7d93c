/*
 * Plays the board's short effects with recycled objects. A toast is taken from the free list or
 * instantiated, dressed while inactive and queued; Update starts queued toasts half a second
 * apart, and each comes back through GCToast when its fade ends. A line highlight is handed out
 * through the match result's fx and stays out until RoundFxGC gets it back. Cube bursts use fixed
 * emitters, one per colour, and skip the queue.
 */
#include "pieces/FXManager.h"

#include <algorithm>

#include "pieces/BoardController.h"
#include "pieces/Theme.h"
#include "pieces/Toast.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"

namespace octo {
namespace {

struct Praise {
    const char* text;
    Color color;
};

constexpr Praise kCool{"Cool!", {0, 0.9921569f, 0.9184791f, 1}};
constexpr Praise kGreat{"Great!", {1, 0.6698078f, 0, 1}};
// A red light enough to read over the board's squares.
constexpr Praise kExcellent{"Excellent!", {1, 0.35f, 0.48f, 1}};
constexpr Vector3 kToastPosition{0, 2.28f, -2};
// Seconds between two starts. A toast runs for 2 seconds, so with a long queue about four are in
// flight at once.
constexpr float kToastGap = 0.5f;
// Half a clock tick: less than any frame can last, more than the rounding of summed frame times.
constexpr float kGapSlackSeconds = 0.5f / static_cast<float>(kTicksPerSecond);

}  // namespace

FXManager* FXManager::manager = nullptr;

void FXManager::OnDestroy() {
    if (manager == this) {
        manager = nullptr;
    }
}

void FXManager::Update() {
    // The delay runs down even while the queue is empty, so a toast pushed after a quiet half
    // second starts on the next Update.
    if (pushDelay > 0) {
        pushDelay -= GetWorld().DeltaTime();
        // The frame that uses up the gap starts the next toast, so toasts follow each other every half
        // second instead of every half second and a frame; summed frame times may miss zero by a hair.
        if (pushDelay > kGapSlackSeconds) {
            return;
        }
    }
    if (PushList.empty()) {
        return;
    }
    Toast& next = *PushList.front();
    next.Object().SetActive(true);
    next.MoveMotion();
    PushList.erase(PushList.begin());
    pushDelay = kToastGap;
}

void FXManager::PushComboText(int count) {
    if (count < 2) {
        return;
    }
    const Praise& praise = count == 2 ? kCool : count == 3 ? kGreat : kExcellent;
    TextToast(praise.text, praise.color);
}

void FXManager::PushScoreToast(const std::string& text, Color color) {
    Push(Prepare("+" + text, color, 0, 7.3f));
}

void FXManager::TextToast(const std::string& text, Color color) {
    Push(Prepare(text, color, 1, 10));
}

// The look indexes materialText: 0 for scores, 1 for words. ShowScore also undoes what a reused
// toast's last run left behind, its raised position and zero alpha.
Toast& FXManager::Prepare(const std::string& text, Color color, int look, float fontSize) {
    Toast* toast = nullptr;
    if (toasts.empty()) {
        toast = toastPrefab.Instantiate(GetWorld()).GetComponent<Toast>();
    } else {
        toast = toasts.front();
        toasts.erase(toasts.begin());
    }
    toast->Default(materialText[static_cast<std::size_t>(look)], fontSize);
    toast->Object().SetPosition(kToastPosition);
    toast->Object().SetActive(false);
    toast->ShowScore(text, color);
    return *toast;
}

void FXManager::Push(Toast& toast) {
    PushList.push_back(&toast);
}

// Must get a toast only once per showing: a second entry in the free list would hand one object to
// two messages.
void FXManager::GCToast(Toast& toast) {
    toast.Object().SetActive(false);
    toasts.push_back(&toast);
}

void FXManager::MatchHighlight(MatchResult& result, int value) {
    SceneObject* highlight = nullptr;
    if (RoundFxList.empty()) {
        highlight = &roundPrefab.Instantiate(GetWorld(), &Object());
    } else {
        highlight = RoundFxList.front();
        RoundFxList.erase(RoundFxList.begin());
    }
    result.fx = highlight;
    const BoardController& board = *BoardController::board;
    // Cell positions are relative to the board's parent, so its height is added; x is used as it
    // stands, which counts on the parent being at x 0.
    const float boardY = board.boardParent->Position().y;
    if (result.result == Result::Row) {
        highlight->SetPosition({0, board.GetCellPosition({0, value}).y + boardY, kHighlightZ});
        highlight->SetLocalEulerAngles({0, 0, 0});
    } else {
        highlight->SetPosition({board.GetCellPosition({value, 0}).x, boardY, kHighlightZ});
        highlight->SetLocalEulerAngles({0, 0, 90});
    }
    highlight->SetActive(true);
}

void FXManager::RoundFxGC(SceneObject* obj) {
    // Null and repeated returns are ignored: an object listed twice would be given to two lines,
    // and placing the second would move the first's highlight.
    if (obj == nullptr || std::find(RoundFxList.begin(), RoundFxList.end(), obj) != RoundFxList.end()) {
        return;
    }
    obj->SetActive(false);
    RoundFxList.push_back(obj);
}

void FXManager::CubeExplosion(Vector3 position, BlockColor color) {
    // Emitters count from 0, so Red uses slot 0, and the range check below drops NONE.
    const int index = static_cast<int>(color) - 1;
    if (index < 0 || index >= static_cast<int>(cubeExplosion.size()) ||
        cubeExplosion[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    ParticleEmitter& emitter = *cubeExplosion[static_cast<std::size_t>(index)];
    // The palette may have changed since the last burst.
    if (Theme::theme != nullptr) {
        emitter.color = Theme::theme->GetCellColor(color).ToColor();
    }
    const Vector3 at{position.x, position.y, position.z - 1};
    emitter.Object().SetPosition(at);
    emitter.Emit(6, at);
}

}  // namespace octo
