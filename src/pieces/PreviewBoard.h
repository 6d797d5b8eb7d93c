#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "rules/BlockColor.h"

namespace octo {

class Block;
class Cell;
class SceneObject;

// While a piece is held, a ghost of its colour sits in every free board square under one of its
// cells, so that the piece seems to snap into the board square by square.
class PreviewBoard : public Component {
public:
    enum class PreviewStatus : std::int32_t { Slot = 0, BoardReady = 1, Match = 2, None = 3 };

    static PreviewBoard* preview;

    Block* previewBlock = nullptr;
    // Only grows, to the largest piece held so far; never returned to the pool.
    std::vector<Cell*> cells;
    // Shares the placement of the board's cell parent.
    SceneObject* parent = nullptr;
    PreviewStatus status = PreviewStatus::None;

    void Start() override { preview = this; }
    void Update() override;
    void OnDestroy() override;

    void SetPreview(Block& block);
    void EndPreview();
    void UpdatePreview();
    void AddPreviewCell(int cout);
    void SetCellsHide(bool b);
    void SetCellsColor(BlockColor color);
    void ChangeTransparency(std::uint8_t value);
};

}  // namespace octo
