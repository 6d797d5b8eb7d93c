#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector.h"
#include "rules/BlockPattern.h"

namespace octo {

// The stored tray text: for each slot its piece's pattern text (BlockPattern::ToString, or "0" for an
// empty slot) followed by "|".
struct SavedTray {
    // The parts of a tray text split at every "|": one per slot and an empty one after the last.
    static std::vector<std::string> Split(const std::string& text);
    // The pieces of `slots` slots from the first `amount` entries. A slot without an entry stays empty
    // (the default pattern); so does one whose entry cannot be read or is damaged
    // (BlockPattern::FindStoredFault), with an error line naming the slot.
    static std::vector<BlockPattern> Restore(const std::vector<std::string>& savedata, int amount, int slots,
                                             Vector2Int boardSize);
};

}  // namespace octo
