#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "rules/BlockColor.h"

namespace octo {

class Random;

// The shape of a piece: its cubes on a small grid (x to the right, y upward, like the board) and its
// colour. A plain value: copying gives an independent pattern, and the transforms change the pattern
// they are applied to, keeping the order of the cubes (cube i is always the piece's i-th cell, and
// cube 0 is the anchor the fit scan tries on each square).
struct BlockPattern {
    Vector2Int Size{1, 1};  // the bounding box of the cubes
    std::vector<Vector2Int> coordinates;
    BlockColor color = BlockColor::NONE;

    // What the tray does to a shape before each draw: one random flip, then one random quarter turn.
    void RandomFlipAndRotation(Random& random);
    // One draw each: no change, HorizontalFlip or VerticalFlip, each one time in three. Returns the
    // number drawn (0, 1 or 2), as a replay records it.
    int RandomFlip(Random& random);
    // One draw each: no change, Rotate90, Rotate180 or Rotate270, each one time in four. Returns the
    // number drawn (0 to 3).
    int RandomRotation(Random& random);

    // The fixed transforms keep a tight bounding box tight. The quarter turns swap the size.
    void HorizontalFlip();
    void VerticalFlip();
    void Rotate90();
    void Rotate180();
    void Rotate270();

    // The one-line form of the saved tray: "count,x0,y0,...,width,height,colour".
    std::string ToString() const;
    // Reads the one-line form back. A text of at most one character is an empty tray slot and gives the
    // default pattern. A damaged text gives nothing, with an error line in the log saying why; fields
    // after the colour are ignored, and a negative count reads as no cubes.
    static std::optional<BlockPattern> Parse(std::string_view text);

    // Why this pattern could not be a piece at all: a size below one cell in either axis (so a pattern
    // without cubes still needs a real size), a cube outside the size or given twice, or a colour that
    // is no BlockColor. Nothing when it is well-formed.
    std::optional<std::string> FindFault() const;
    // Why the tray could not draw this shape: FindFault, or no cubes to anchor, or a size that is not
    // the bounding box of the cubes (the tray sizes and centres pieces by their size), or a size that
    // does not fit the game's board turned either way (no piece of it could ever be placed).
    std::optional<std::string> FindDrawableFault() const;
    // Why a saved tray piece could not be put back: FindFault, or cubes without a colour, or a cube
    // outside a board of this size (no piece ever fits there, and cubes that far apart would overflow
    // the fit scan's offsets).
    std::optional<std::string> FindStoredFault(Vector2Int boardSize) const;

    friend bool operator==(const BlockPattern&, const BlockPattern&) = default;
};

}  // namespace octo
