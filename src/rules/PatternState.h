#pragma once

#include "rules/BlockPattern.h"

namespace octo {

// What the tray's draws have left on a shape of the list: mirrored left to right or not, then turned
// a number of quarter turns (Rotate90) from its authored form, and the colour of its last draw. Any
// row of flips and turns comes to one of these eight, since a flip after a turn is the opposite turn
// after the flip.
struct PatternState {
    int flip = 0;  // 0 or 1
    int turn = 0;  // 0 to 3
    int color = 0;

    bool operator==(const PatternState&) const = default;

    // The state after a draw flips (0 to 2, as BlockPattern::RandomFlip draws) and turns (0 to 3) the
    // shape and colours it.
    PatternState After(int drawnFlip, int drawnRotation, int drawnColor) const;
    // Brings `pattern`, which is in this state, back to its authored form (its colour aside).
    void Undo(BlockPattern& pattern) const;
    // Puts `pattern`, in its authored form, into this state.
    void Apply(BlockPattern& pattern) const;
};

}  // namespace octo
