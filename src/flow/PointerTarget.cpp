/*
 * Converts between places in the game and pointer pixels through the main camera. PickPixel and
 * SquarePixel answer for things at rest, while DragPixel works out one move for the piece being
 * held. They read the shared controller and board at the moment of the call and store nothing, so
 * an answer goes stale once the camera, the tray or the piece moves.
 */
#include "flow/PointerTarget.h"

#include <algorithm>

#include "flow/GameController.h"
#include "flow/InputModule.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "platform/core/SceneObject.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"

namespace octo {

Vector2 PointerTarget::ScreenOf(Vector3 worldPoint) const {
    const Vector3 screen = Camera::Main(*world_)->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

Vector3 PointerTarget::WorldOf(Vector2 pixel) const {
    return Camera::Main(*world_)->ScreenToWorldPoint({pixel.x, pixel.y, InputModule::kBoardDepth});
}

std::optional<Vector2> PointerTarget::PickPixel(int slot) const {
    const GameController* game = GameController::controller;
    if (game == nullptr || slot < 0 || slot >= static_cast<int>(game->Spawner().blockParents.size())) {
        return std::nullopt;
    }
    const Block& block = *game->Spawner().blockParents[static_cast<std::size_t>(slot)];
    return ScreenOf(block.PickBox->WorldBounds().center);
}

std::optional<Vector2> PointerTarget::SquarePixel(Vector2Int square) const {
    const BoardController* board = BoardController::board;
    if (board == nullptr || board->boardParent == nullptr) {
        return std::nullopt;
    }
    // GetCellPosition is relative to the board's parent, so the parent's position has to be added.
    return ScreenOf(board->boardParent->Position() + board->GetCellPosition(square));
}

// Mirrors the piece's follow step: the next move adds a fifth of the remaining rise and growth, so the
// pointer moves by what is left for the first cube to land on the square's centre.
std::optional<Vector2> PointerTarget::DragPixel(Vector2 pointer, Vector2Int square) const {
    const GameController* game = GameController::controller;
    if (game == nullptr || game->selectedBlock == nullptr || game->selectedBlock->cells.empty()) {
        return std::nullopt;
    }
    const Block& block = *game->selectedBlock;
    const BoardController& board = *BoardController::board;
    const Vector3 target = board.boardParent->Position() + board.GetCellPosition(square);
    const SceneObject& piece = block.Object();
    const Vector3 rise = block.cachegrow * 0.2f;
    // Capped at growsize just as Block::SelectedUpdate caps it. From scale 1 with cachescale 1 and
    // growsize 2 the next scale is 1.2, so a first cube at local x -0.5 will sit at -0.6.
    const float grown = std::min(piece.LocalScale().x + block.cachescale.x * 0.2f, block.growsize);
    const Vector3 firstCube = block.cells[0]->Object().LocalPosition() * grown;
    const Vector3 parent = piece.Parent() == nullptr ? Vector3{} : piece.Parent()->Position();
    const Vector3 landing = parent + piece.LocalPosition() + rise + firstCube;
    const Vector3 here = WorldOf(pointer);
    // Shifts the pointer by the gap between landing and square, since the piece follows the
    // pointer's movement and not its place; z stays on the board's plane.
    const Vector3 there{here.x + target.x - landing.x, here.y + target.y - landing.y, here.z};
    return ScreenOf(there);
}

}  // namespace octo
