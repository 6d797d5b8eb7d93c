#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "rules/BlockColor.h"
#include "rules/BlockPattern.h"

namespace octo {

// One coloured cube: a square of a tray piece while it is dragged, a square on the board once placed,
// or a ghost of the drop preview. Taken from and returned to the pool, never destroyed.
class Cell : public Component {
public:
    // Set by the cell template; the cell changes only its material and whether it is shown.
    Renderer* renderer = nullptr;
    // The board square under the cell while dragged, or the one it occupies once placed.
    Vector2Int coordinate{};
    // The square under the cell is on the board, empty and allowed.
    bool isOnboard = false;
    // The logical colour. The board and the grey sweep write it directly to colour the burst without
    // changing what the cube shows.
    BlockColor _cellColor = BlockColor::NONE;
    Vector2Int lastCoordinate{};
    // A colour tween of this cell, cancelled before any colour change.
    std::optional<TweenId> ltdColor;
    // The last match colour shown; NONE until the first.
    BlockColor cacheColor = BlockColor::NONE;
    // The match colour shown now instead of the logical one, or NONE.
    BlockColor cacheColor1 = BlockColor::NONE;

    BlockColor _CellColor() const { return _cellColor; }
    // Also shows the colour's material.
    void _CellColor(BlockColor value);

    // Finds the board square under this cell, the index-th of the pattern, with the piece's first
    // cell at vector3root; true when the square changed. A cube over a free square hides, since the
    // ghost shows it there.
    bool UpdatePosition(Vector3 vector3root, const BlockPattern& pattern, int index);

    void Hide(bool v);
    // Shown (false) or hidden (true).
    void SetCubeTransparency(bool b);
    // Only 255 shows the cube: there is no partial transparency.
    void SetCubeTransparency(std::uint8_t value);
    void SetCubeColor(const Material* material);

    // Stores the cell in the board at its coordinate and slides it there.
    void MoveToBoard();

    // Shows a match colour in place of the logical one; the logical colour stays.
    void ChangeColorMatch(BlockColor color);
    // The ghost's pulse was never animated: it stays as it is.
    void ChangeColorPingpong() {}
    void ChangeColor(BlockColor color, float duration);
    void ChangeColorBack();
    void CancelUpdateColor();
    // A transparency tween's step: the value truncated to a whole byte.
    void UpdateColorPingpong(float v);

    // At once without an effect when delay is 0; otherwise after the delay, with a swell and a burst.
    void Destroy(float delay);
    void ChangeGrayGC();
    void GC(bool isFx);

private:
    void MoveToBoardComplete();
    void GCWithFX();
};

}  // namespace octo
