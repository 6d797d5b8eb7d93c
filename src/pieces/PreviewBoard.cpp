/*
 * Shows where the held piece would land by letting ghost i follow the piece's cell i. SetPreview
 * readies the ghosts and stores the piece, Update then places them every frame, and EndPreview
 * stops that and puts them away. The ghosts are kept between pieces; Hide and their position
 * decide whether they are seen.
 */
#include "pieces/PreviewBoard.h"

#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/Pool.h"
#include "platform/core/SceneObject.h"

namespace octo {
namespace {

constexpr Vector3 kOutOfView{-100, -100, -100};

}  // namespace

PreviewBoard* PreviewBoard::preview = nullptr;

void PreviewBoard::OnDestroy() {
    if (preview == this) {
        preview = nullptr;
    }
}

void PreviewBoard::Update() {
    if (previewBlock != nullptr) {
        UpdatePreview();
    }
}

void PreviewBoard::SetPreview(Block& block) {
    status = PreviewStatus::None;
    for (Cell* ghost : cells) {
        ghost->Hide(true);
    }
    // Signed, because a smaller piece makes this negative: 4 cells against 9 ghosts give -5, and
    // nothing is added.
    const int missing = static_cast<int>(block.cells.size()) - static_cast<int>(cells.size());
    if (missing > 0) {
        AddPreviewCell(missing);
    }
    SetCellsHide(true);
    // New ghosts must be in the list by now, so that they get the colour too.
    SetCellsColor(block.GetBlockColor());
    previewBlock = &block;
    for (Cell* cell : block.cells) {
        cell->coordinate = {-100, -100};
    }
}

// Call this before the held block is destroyed: Update follows the plain pointer every frame until
// it is cleared.
void PreviewBoard::EndPreview() {
    previewBlock = nullptr;
    SetCellsHide(true);
}

void PreviewBoard::UpdatePreview() {
    // Readiness first: it shows every ghost, and the placing below hides again the ghosts that a
    // smaller piece leaves spare, so that none of them is ever in sight.
    if (previewBlock->isOnboard() && status != PreviewStatus::BoardReady) {
        // Reached once per held piece, as only SetPreview resets the status.
        status = PreviewStatus::BoardReady;
        ChangeTransparency(255);
    }
    const std::vector<Cell*>& held = previewBlock->cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& ghost = *cells[i];
        if (i < held.size() && held[i]->isOnboard) {
            ghost.Object().SetLocalPosition(BoardController::board->GetCellPosition(held[i]->coordinate));
            ghost.Hide(false);
            ghost.SetCubeTransparency(std::uint8_t{255});
        } else {
            ghost.Hide(true);
        }
    }
}

void PreviewBoard::AddPreviewCell(int cout) {
    for (int i = 0; i < cout; ++i) {
        Cell& ghost = Pool::Instance->GetCell(true, true);
        ghost.Object().SetParent(parent, false);
        cells.push_back(&ghost);
    }
}

// Moves the ghosts away whatever b is, so even an unhidden one stays off the board until
// UpdatePreview places it.
void PreviewBoard::SetCellsHide(bool b) {
    for (Cell* ghost : cells) {
        ghost->Hide(b);
        ghost->Object().SetLocalPosition(kOutOfView);
    }
}

void PreviewBoard::SetCellsColor(BlockColor color) {
    for (Cell* ghost : cells) {
        ghost->_CellColor(color);
        ghost->SetCubeTransparency(std::uint8_t{255});
    }
}

void PreviewBoard::ChangeTransparency(std::uint8_t value) {
    for (Cell* ghost : cells) {
        ghost->CancelUpdateColor();
        ghost->SetCubeTransparency(value);
    }
}

}  // namespace octo
