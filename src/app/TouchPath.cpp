#include "app/TouchPath.h"

#include "app/Session.h"
#include "flow/GameController.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/Cell.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "rules/BoardController.h"

namespace octo {
namespace {

constexpr float kBoardDepth = 10;

}  // namespace

void TouchPath::Frame() {
    session_->frames->RunFrames(1);
}

void TouchPath::Press(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Press(pixel);
    Frame();
}

void TouchPath::Move(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Move(pixel);
    Frame();
}

void TouchPath::Release() {
    session_->world.Service<Input>().Release();
    Frame();
}

Vector2 TouchPath::ScreenOf(Vector3 worldPoint) const {
    const Vector3 screen = Camera::Main(session_->world)->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

// Where the input module sees a finger: on the plane of the board, 10 units in front of the camera.
Vector3 TouchPath::WorldOf(Vector2 pixel) const {
    return Camera::Main(session_->world)->ScreenToWorldPoint({pixel.x, pixel.y, kBoardDepth});
}

bool TouchPath::Pick(int slot) {
    const GameController* game = GameController::controller;
    if (game == nullptr || slot < 0 || slot >= static_cast<int>(game->Spawner().blockParents.size())) {
        return false;
    }
    const Block& block = *game->Spawner().blockParents[static_cast<std::size_t>(slot)];
    Press(ScreenOf(block.PickBox->WorldBounds().center));
    return true;
}

// Mirrors the piece's follow step: this move adds a fifth of the remaining rise and growth, so the
// finger moves by what is left for the first cube to land on the square's centre.
bool TouchPath::Drag(Vector2Int square) {
    const GameController* game = GameController::controller;
    if (game == nullptr || game->selectedBlock == nullptr || game->selectedBlock->cells.empty()) {
        return false;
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
    const Vector3 here = WorldOf(finger_);
    const Vector3 there{here.x + target.x - landing.x, here.y + target.y - landing.y, here.z};
    Move(ScreenOf(there));
    return true;
}

bool TouchPath::Tap(std::string_view name) {
    SceneObject* object = session_->world.Find(name);
    if (object == nullptr) {
        return false;
    }
    Vector2 pixel{};
    if (const auto* rect = object->GetComponent<RectTransform>()) {
        pixel = rect->ScreenRect().Center();
    } else if (const auto* collider = object->GetComponent<BoxCollider>()) {
        pixel = ScreenOf(collider->WorldBounds().center);
    } else {
        pixel = ScreenOf(object->Position());
    }
    Press(pixel);
    Release();
    return true;
}

}  // namespace octo
