#include "pieces/Cell.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "pieces/BoardController.h"
#include "pieces/FXManager.h"
#include "pieces/Pool.h"
#include "pieces/Theme.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace octo {
namespace {

constexpr std::uint8_t kShown = 255;
constexpr std::uint8_t kHidden = 35;
constexpr float kLandSeconds = 0.2f;

}  // namespace

void Cell::_CellColor(BlockColor value) {
    _cellColor = value;
    renderer->SetMaterial(Theme::theme->GetCellMaterial(value));
}

bool Cell::UpdatePosition(Vector3 vector3root, const BlockPattern& pattern, int index) {
    const bool wasOnboard = isOnboard;
    const Vector2Int c = pattern.coordinates[static_cast<std::size_t>(index)];
    const Vector2Int c0 = pattern.coordinates[0];
    BoardController& board = *BoardController::board;
    // One board spacing per pattern step from the first cell, whatever the piece's scale.
    const Vector2 space = board.CellSpace();
    // The first cell of the pattern is the anchor: with a spacing of 1.1 and the root at (0.5,
    // 0.3), a cell two right and one up of it probes (2.7, 1.4).
    const Vector2 probe{vector3root.x + space.x * static_cast<float>(c.x - c0.x),
                        vector3root.y + space.y * static_cast<float>(c.y - c0.y)};
    coordinate = board.GetCellCoordinate(probe, isOnboard);
    // The renderer is touched only when the answer flips, not on every move of the finger.
    if (isOnboard != wasOnboard) {
        SetCubeTransparency(isOnboard);
    }
    if (coordinate == lastCoordinate) {
        return false;
    }
    lastCoordinate = coordinate;
    return true;
}

void Cell::Hide(bool v) {
    renderer->SetEnabled(!v);
}

void Cell::SetCubeTransparency(bool b) {
    SetCubeTransparency(b ? kHidden : kShown);
}

void Cell::SetCubeTransparency(std::uint8_t value) {
    renderer->SetEnabled(value == kShown);
}

void Cell::SetCubeColor(const Material* material) {
    renderer->SetMaterial(material);
}

// Truncated, then its low byte, as a byte cast takes it; a value that is no number hides the cube.
void Cell::UpdateColorPingpong(float v) {
    // 300.7 becomes 300, then 44, and hides the cube; 511 becomes 255 and shows it. The remainder
    // is taken before the cast so that a huge value still fits an int.
    const double whole = std::isfinite(v) ? std::fmod(std::trunc(static_cast<double>(v)), 256.0) : 0;
    SetCubeTransparency(static_cast<std::uint8_t>(static_cast<int>(whole) & 0xff));
}

void Cell::MoveToBoard() {
    BoardController& board = *BoardController::board;
    if (!isOnboard) {
        Log::Error("out of board");
    }
    // A cube that cannot land must not write outside the grid or over another cube: it leaves play.
    if (!board.BlankCellCheck(coordinate)) {
        GC(false);
        return;
    }
    board.SetCellToBoard(*this);
    // The cube grows or shrinks from its size in the piece to its size on the board as it slides, so that
    // it reaches its square at the size it stays there, without a jump.
    TweenService& tweens = GetWorld().Tweens();
    tweens.Scale(Object(), Vector3::One(), kLandSeconds);
    tweens.MoveLocal(Object(), board.GetCellPosition(coordinate), kLandSeconds).OnComplete([this] {
        MoveToBoardComplete();
    });
}

void Cell::MoveToBoardComplete() {
    AudioManager::PlayOneShot(Sounds::kLand);
}

void Cell::ChangeColorMatch(BlockColor color) {
    CancelUpdateColor();
    cacheColor1 = _cellColor;
    // A cube that already has the match colour needs no tint; cacheColor1 equal to the logical
    // colour tells ChangeColorBack to leave it alone.
    if (color == _cellColor) {
        return;
    }
    cacheColor = color;
    cacheColor1 = color;
    ChangeColor(color, 0);
}

void Cell::ChangeColor(BlockColor color, float /*duration*/) {
    renderer->SetMaterial(Theme::theme->GetCellMaterial(color));
}

void Cell::ChangeColorBack() {
    CancelUpdateColor();
    // Nothing to undo if no tint was shown or it is already off. A tinted cube taken by a clear of
    // that same colour also stops here, since the clear made it the logical colour, and so keeps
    // the tint until it bursts.
    if (cacheColor == BlockColor::NONE || cacheColor1 == BlockColor::NONE || cacheColor1 == _cellColor) {
        return;
    }
    ChangeColor(_cellColor, 0);
    cacheColor1 = BlockColor::NONE;
}

void Cell::CancelUpdateColor() {
    if (ltdColor) {
        GetWorld().Tweens().Cancel(*ltdColor);
        ltdColor.reset();
    }
}

void Cell::Destroy(float delay) {
    if (delay == 0) {
        GC(false);
        return;
    }
    // The timer is tied to the cube's object, which lets ResetBoard cancel it.
    GetWorld().Tweens().DelayedCall(&Object(), delay, [this] { GCWithFX(); });
}

void Cell::GCWithFX() {
    GetWorld().Tweens().Scale(Object(), {1.1f, 1.1f, 1.1f}, 0.1f).OnComplete([this] { GC(true); });
}

void Cell::ChangeGrayGC() {
    // Set before the burst, so the explosion is grey too; it comes 0.4 s plus the 0.1 s swell from
    // now.
    _cellColor = BlockColor::Gray;
    CancelUpdateColor();
    ChangeColor(BlockColor::Gray, 0);
    Destroy(0.4f);
}

void Cell::GC(bool isFx) {
    if (isFx && FXManager::manager != nullptr) {
        FXManager::manager->CubeExplosion(Object().Position(), _cellColor);
    }
    // A shrink ends at scale 0 and a swell at 1.1, so the scale is restored before the cube goes
    // back for reuse. The burst above reads position and colour while the cube is still this
    // one's.
    Object().SetLocalScale(Vector3::One());
    Pool::Instance->GCCell(*this);
}

}  // namespace octo
