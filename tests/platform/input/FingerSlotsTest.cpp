#include "platform/input/FingerSlots.h"

#include <gtest/gtest.h>

namespace octo {
namespace {

// The first finger down is touch 0 whatever id the platform gives it, and a lifted finger's slot
// goes to the next finger down, so that touch 0 is always the finger the game follows.
TEST(FingerSlots, EachFingerDownTakesTheLowestFreeSlotUntilItLifts) {
    FingerSlots slots;
    EXPECT_EQ(slots.SlotOf(9001, true), 0);
    EXPECT_EQ(slots.SlotOf(-1, true), 1);
    EXPECT_EQ(slots.SlotOf(9001, true), 0) << "a finger already down keeps its slot";
    EXPECT_EQ(slots.SlotOf(77, false), -1) << "a finger not down claims nothing without asking";
    slots.Free(0);
    EXPECT_FALSE(slots.Down(0));
    EXPECT_EQ(slots.SlotOf(9001, false), -1);
    EXPECT_EQ(slots.SlotOf(5, true), 0);
    EXPECT_EQ(slots.SlotOf(-1, false), 1);
}

TEST(FingerSlots, FingersBeyondTheSlotsAreIgnored) {
    FingerSlots slots;
    for (int finger = 0; finger < FingerSlots::kSlots; ++finger) {
        EXPECT_EQ(slots.SlotOf(100 + finger, true), finger);
    }
    EXPECT_EQ(slots.SlotOf(999, true), -1);
}

}  // namespace
}  // namespace octo
