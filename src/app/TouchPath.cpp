#include "app/TouchPath.h"

#include "app/Session.h"
#include "flow/GameController.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace octo {
namespace {

constexpr float kBoardDepth = 10;

}  // namespace

void TouchInput::Press(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Press(pixel);
}

void TouchInput::Move(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Move(pixel);
}

void TouchInput::Release() {
    session_->world.Service<Input>().Release();
}

void TouchInput::Cancel() {
    session_->world.Service<Input>().Cancel();
}

Vector2 TouchInput::ScreenOf(Vector3 worldPoint) const {
    const Vector3 screen = Camera::Main(session_->world)->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

// Where the input module sees a finger: on the plane of the board, 10 units in front of the camera.
Vector3 TouchInput::WorldOf(Vector2 pixel) const {
    return Camera::Main(session_->world)->ScreenToWorldPoint({pixel.x, pixel.y, kBoardDepth});
}

std::optional<Vector2> TouchInput::PickPixel(int slot) const {
    const GameController* game = GameController::controller;
    if (game == nullptr || slot < 0 || slot >= static_cast<int>(game->Spawner().blockParents.size())) {
        return std::nullopt;
    }
    const Block& block = *game->Spawner().blockParents[static_cast<std::size_t>(slot)];
    return ScreenOf(block.PickBox->WorldBounds().center);
}

bool TouchInput::Pick(int slot) {
    const std::optional<Vector2> pixel = PickPixel(slot);
    if (pixel) {
        Press(*pixel);
    }
    return pixel.has_value();
}

std::optional<Vector2> TouchInput::SquarePixel(Vector2Int square) const {
    const BoardController* board = BoardController::board;
    if (board == nullptr || board->boardParent == nullptr) {
        return std::nullopt;
    }
    return ScreenOf(board->boardParent->Position() + board->GetCellPosition(square));
}

bool TouchInput::Drag(Vector2Int square) {
    const std::optional<Vector2> pixel = DragPixel(finger_, square);
    if (pixel) {
        Move(*pixel);
    }
    return pixel.has_value();
}

// Mirrors the piece's follow step: the next move adds a fifth of the remaining rise and growth, so the
// finger moves by what is left for the first cube to land on the square's centre.
std::optional<Vector2> TouchInput::DragPixel(Vector2 finger, Vector2Int square) const {
    const GameController* game = GameController::controller;
    if (game == nullptr || game->selectedBlock == nullptr || game->selectedBlock->cells.empty()) {
        return std::nullopt;
    }
    const Block& block = *game->selectedBlock;
    const BoardController& board = *BoardController::board;
    const Vector3 target = board.boardParent->Position() + board.GetCellPosition(square);
    const SceneObject& piece = block.Object();
    const Vector3 rise = block.cachegrow * 0.2f;
    const float grown = std::min(piece.LocalScale().x + block.cachescale.x * 0.2f, block.growsize);
    const Vector3 firstCube = block.cells[0]->Object().LocalPosition() * grown;
    const Vector3 parent = piece.Parent() == nullptr ? Vector3{} : piece.Parent()->Position();
    const Vector3 landing = parent + piece.LocalPosition() + rise + firstCube;
    const Vector3 here = WorldOf(finger);
    const Vector3 there{here.x + target.x - landing.x, here.y + target.y - landing.y, here.z};
    return ScreenOf(there);
}

std::optional<Vector2> TouchInput::TapPixel(std::string_view name) const {
    SceneObject* object = session_->world.Find(name);
    if (object == nullptr) {
        return std::nullopt;
    }
    if (const auto* rect = object->GetComponent<RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    if (const auto* collider = object->GetComponent<BoxCollider>()) {
        return ScreenOf(collider->WorldBounds().center);
    }
    return ScreenOf(object->Position());
}

void TouchPath::Frame() {
    session_->frames->RunFrames(1);
}

void TouchPath::Press(Vector2 pixel) {
    input_.Press(pixel);
    Frame();
}

void TouchPath::Move(Vector2 pixel) {
    input_.Move(pixel);
    Frame();
}

void TouchPath::Release() {
    input_.Release();
    Frame();
}

bool TouchPath::Pick(int slot) {
    if (!input_.Pick(slot)) {
        return false;
    }
    Frame();
    return true;
}

bool TouchPath::Drag(Vector2Int square) {
    if (!input_.Drag(square)) {
        return false;
    }
    Frame();
    return true;
}

bool TouchPath::Tap(std::string_view name) {
    const std::optional<Vector2> pixel = input_.TapPixel(name);
    if (!pixel) {
        return false;
    }
    Press(*pixel);
    Release();
    return true;
}

}  // namespace octo
