#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "rules/BlockColor.h"
#include "rules/BlockPattern.h"

namespace octo {

class BlockSpawner;
class BoxCollider;
class Cell;

// One slot of the tray and the piece in it: picked by a press on its pick area, it rises and grows
// while it follows the finger, then drops its cells onto the board or flies back to its slot.
class Block : public Component {
public:
    static constexpr int minPickBox = 3;

    // pattern.coordinates[i] belongs to cells[i].
    BlockPattern pattern;
    BoxCollider* PickBox = nullptr;
    // The tray that made this slot and tells the game what the player does with its piece.
    BlockSpawner* tray = nullptr;
    // In pattern order; empty once the piece is placed or cleared.
    std::vector<Cell*> cells;
    Vector3 pickgrowDistance{0, 2, -1};
    float growsize = 1;
    float cellsize = 0;
    // Whether the tray lets its pieces be picked: an appear or return motion that ends while the tray
    // has switched selection off (a lost game, a restart) leaves the pick area off.
    bool selectable = true;
    bool isMatchCheck = false;
    bool isMatch = false;
    // What is still to come of the rise and of the growth.
    Vector3 cachegrow{};
    Vector3 cachescale{};
    Vector3 cachePosition{};

    // False before the piece has cells; otherwise every cell is over a free square.
    bool isOnboard() const;
    void SetShapePattern(float size);
    void EnableMotion();
    void DisableMotion();
    void Clear();
    BlockColor GetBlockColor() const;
    void SelectedUpdate(Vector2 delta, bool& b);
    void CellUpdate(bool& b);
    void SetCellsTransparency(bool b);
    void SetBlockToBoard();
    void SetGray();
    void SetColorBack();
    // Sends a held piece back to its slot without dropping it, as a release away from the board does.
    void LetGo();
    bool Held() const { return held_; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerCancel() override;

private:
    bool held_ = false;
    void ReturnToSlot();
};

}  // namespace octo
