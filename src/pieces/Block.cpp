/*
 * Runs a tray piece from its appearance to its drop. SetShapePattern lays the cells out at tray
 * size and fades the piece in by scale. A press then starts a drag, SelectedUpdate moves and
 * enlarges the piece while its cells look for squares, and a release either hands the cells to the
 * board or sends the piece back to its slot. The pick area stays off while the piece appears, is
 * held or glides home, so a press finds it at rest at scale one. After a drop the block itself
 * remains, without cells.
 */
#include "pieces/Block.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "platform/core/World.h"
#include "platform/input/BoxCollider.h"

namespace octo {
namespace {

// Negative on both axes, so it never equals a square of the board.
constexpr Vector2Int kNowhere{-100, -100};

}  // namespace

// True for a block without cells as well, so OnPointerUp rules that case out before it asks.
bool Block::isOnboard() const {
    return std::all_of(cells.begin(), cells.end(), [](const Cell* cell) { return cell->isOnboard; });
}

void Block::SetShapePattern(float size) {
    // Growing the whole block by this undoes the shrinking of its cells: at size 0.5 the held
    // piece reaches scale 2. A size of zero has no such inverse.
    growsize = 1 / size;
    cellsize = size;
    const Vector2Int box = pattern.Size;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SceneObject& object = cells[i]->Object();
        const Vector2Int c = pattern.coordinates[i];
        object.SetLocalScale(object.LocalScale() * size);
        // Centres the pattern's box on the block's origin: three columns at size 0.5 land at -0.5,
        // 0 and 0.5.
        object.SetLocalPosition({static_cast<float>(c.x) * size - static_cast<float>(box.x - 1) * size * 0.5f,
                                 static_cast<float>(c.y) * size - static_cast<float>(box.y - 1) * size * 0.5f,
                                 0});
        object.SetActive(true);
    }
    PickBox->size.x = static_cast<float>(std::max(minPickBox, std::max(box.x, box.y))) * size;
    Object().SetLocalScale({0, 0, 0});
    EnableMotion();
}

void Block::EnableMotion() {
    PickBox->SetEnabled(false);
    Vector3 position = Object().LocalPosition();
    position.z = -1;
    Object().SetLocalPosition(position);
    TweenService& tweens = GetWorld().Tweens();
    // Reads selectable when the growth ends, so a change made during it still counts.
    tweens.Scale(Object(), Vector3::One(), 0.3f).OnComplete([this] { PickBox->SetEnabled(selectable); });
    tweens.MoveLocalZ(Object(), 0, 0.3f);
}

void Block::DisableMotion() {
    PickBox->SetEnabled(false);
    // The cells stay until the slide has ended; only then are they given up.
    GetWorld().Tweens().MoveLocalZ(Object(), -1, 0.3f).OnComplete([this] { Clear(); });
}

void Block::Clear() {
    while (!cells.empty()) {
        cells.front()->GC(false);
        cells.erase(cells.begin());
    }
}

BlockColor Block::GetBlockColor() const {
    return cells.empty() ? BlockColor::NONE : cells[0]->_CellColor();
}

void Block::SelectedUpdate(Vector2 delta, bool& b) {
    b = false;
    // Each call spends a fifth of the lift and growth still left, so the piece starts fast and
    // settles gently. With growsize 2 the scale runs 1, 1.2, 1.36, 1.488 and so on towards 2. The
    // pace follows the number of calls, not the time passed.
    const Vector3 sg = cachegrow * 0.2f;
    const Vector3 ss = cachescale * 0.2f;
    cachegrow = cachegrow - sg;
    cachescale = cachescale - ss;
    cachegrow.y = std::max(cachegrow.y, 0.0f);
    cachegrow.z = std::min(cachegrow.z, 0.0f);
    const Vector3 position = Object().LocalPosition();
    Object().SetLocalPosition(Vector3{position.x + delta.x, position.y + delta.y, position.z} + sg);
    const Vector3 scale = Object().LocalScale() + ss;
    Object().SetLocalScale(scale.x > growsize ? Vector3{growsize, growsize, growsize} : scale);
    CellUpdate(b);
    if (b) {
        isMatchCheck = false;
    }
}

void Block::CellUpdate(bool& b) {
    b = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Every cell is updated even after one has reported a change, and all are measured from
        // the first cell, which keeps the piece's shape together.
        if (cells[i]->UpdatePosition(cells[0]->Object().Position(), pattern, static_cast<int>(i))) {
            b = true;
        }
    }
}

void Block::SetCellsTransparency(bool /*b*/) {
    for (Cell* cell : cells) {
        cell->SetCubeTransparency(std::uint8_t{255});
    }
}

void Block::SetBlockToBoard() {
    BoardController& board = *BoardController::board;
    // A piece that was grey while it fitted nowhere lands in its own colour.
    SetColorBack();
    for (Cell* cell : cells) {
        cell->Object().SetParent(board.cubeParent, true);
        cell->MoveToBoard();
        cell->SetCubeTransparency(std::uint8_t{255});
    }
    const int cellcount = static_cast<int>(cells.size());
    const BlockColor color = cells[0]->_CellColor();
    // Count and colour are taken before this, as the list is empty by the time the tray's
    // listeners hear of the drop.
    cells.clear();
    if (tray != nullptr) {
        tray->dropped.Invoke(cellcount, color);
    }
}

void Block::SetGray() {
    for (Cell* cell : cells) {
        cell->ChangeColorMatch(BlockColor::Gray);
    }
}

void Block::SetColorBack() {
    for (Cell* cell : cells) {
        cell->ChangeColorBack();
    }
}

// A second pointer on the screen (a finger while the keys hold a piece) picks nothing more.
void Block::OnPointerDown() {
    if (cells.empty() || (tray != nullptr && tray->Holds())) {
        return;
    }
    held_ = true;
    cachePosition = Object().LocalPosition();
    cachegrow = pickgrowDistance;
    // The growth still to come, counted from the slot's scale of one.
    cachescale = Vector3::One() * (growsize - 1);
    // Cells come back from the pool remembering their last drag: forget it, so that neither a tap nor
    // a first move can act on an old square.
    for (Cell* cell : cells) {
        cell->coordinate = kNowhere;
        cell->lastCoordinate = kNowhere;
        cell->isOnboard = false;
    }
    PickBox->SetEnabled(false);
    AudioManager::PlayOneShot(Sounds::kPick);
    if (tray != nullptr) {
        tray->picked.Invoke(*this);
    }
}

void Block::OnPointerUp() {
    if (!held_) {
        return;
    }
    held_ = false;
    if (cells.empty()) {
        return;
    }
    if (isOnboard()) {
        SetBlockToBoard();
    } else {
        SetCellsTransparency(false);
        AudioManager::PlayOneShot(Sounds::kReturn);
    }
    // Runs after a drop too: the emptied block goes back to its slot.
    ReturnToSlot();
}

void Block::OnPointerCancel() {
    LetGo();
}

void Block::LetGo() {
    if (!held_) {
        return;
    }
    held_ = false;
    SetCellsTransparency(false);
    AudioManager::PlayOneShot(Sounds::kReturn);
    ReturnToSlot();
    if (tray != nullptr) {
        tray->letGo.Invoke();
    }
}

void Block::ReturnToSlot() {
    TweenService& tweens = GetWorld().Tweens();
    tweens.MoveLocal(Object(), cachePosition, 0.15f);
    tweens.Scale(Object(), Vector3::One(), 0.15f).OnComplete([this] { PickBox->SetEnabled(selectable); });
}

}  // namespace octo
