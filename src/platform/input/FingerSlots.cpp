/*
 * Looks a finger up in two passes: first the slot it already holds, so claiming again changes
 * nothing, then, only when claiming, the lowest free slot.
 */
#include "platform/input/FingerSlots.h"

namespace octo {

int FingerSlots::SlotOf(std::int64_t finger, bool claim) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (down_[i] && fingers_[i] == finger) {
            return static_cast<int>(i);
        }
    }
    if (!claim) {
        return -1;
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!down_[i]) {
            down_[i] = true;
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace octo
