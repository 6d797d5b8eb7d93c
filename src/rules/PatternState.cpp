#include "rules/PatternState.h"

namespace octo {
namespace {

int Quarter(int turns) {
    return ((turns % 4) + 4) % 4;
}

void Turn(BlockPattern& pattern, int quarters) {
    for (int i = 0; i < Quarter(quarters); ++i) {
        pattern.Rotate90();
    }
}

}  // namespace

// A horizontal flip after k quarter turns is the flip followed by -k turns; a vertical flip is the
// horizontal one followed by a half turn.
PatternState PatternState::After(int drawnFlip, int drawnRotation, int drawnColor) const {
    PatternState next = *this;
    if (drawnFlip != 0) {
        next.flip = 1 - flip;
        next.turn = drawnFlip == 1 ? -turn : 2 - turn;
    }
    next.turn = Quarter(next.turn + drawnRotation);
    next.color = drawnColor;
    return next;
}

void PatternState::Undo(BlockPattern& pattern) const {
    Turn(pattern, -turn);
    if (flip != 0) {
        pattern.HorizontalFlip();
    }
}

void PatternState::Apply(BlockPattern& pattern) const {
    if (flip != 0) {
        pattern.HorizontalFlip();
    }
    Turn(pattern, turn);
    pattern.color = static_cast<BlockColor>(color);
}

}  // namespace octo
