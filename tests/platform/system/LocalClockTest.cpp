/*
 * Checks that simulated local time moves only with the world's frames, and that the earliest time
 * can be printed and subtracted.
 */
#include "platform/system/LocalClock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/TestWorld.h"

namespace octo {
namespace {

using std::chrono::milliseconds;

TEST(LocalClock, AHeadlessRunReadsAFixedStartPlusTheWorldsClock) {
    test::TestWorld t;
    const LocalClock& clock = t.world.Service<LocalClock>();
    EXPECT_EQ(clock.Now(), LocalClock::kSimulatedStart);
    EXPECT_EQ(ToText(clock.Now()), "2024-06-01T09:00:00.000");
    t.Seconds(1.5f);
    EXPECT_EQ(clock.Now() - LocalClock::kSimulatedStart, milliseconds{1500});
    t.Frames(1);
    // Frame 91 is at 1.51667 s, and the text cuts the milliseconds to 516 rather than rounding to
    // 517.
    EXPECT_EQ(ToText(clock.Now()), "2024-06-01T09:00:01.516");
}

TEST(LocalClock, TheEarliestTimeIsTheFirstDayOfTheYearOne) {
    EXPECT_EQ(ToText(kMinLocalDateTime), "0001-01-01T00:00:00.000");
    // The gap is over 2000 years, which 64-bit nanoseconds, good for about 292, could not hold.
    EXPECT_GT(
        std::chrono::duration_cast<std::chrono::seconds>(LocalClock::kSimulatedStart - kMinLocalDateTime)
            .count(),
        30);
}

}  // namespace
}  // namespace octo
