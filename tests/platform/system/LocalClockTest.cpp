/*
 * Checks that a headless world's clock reads a start time plus the time the world has stepped, so
 * the expected dates hold whatever the machine's own date is. Tests that step time build their own
 * world, so a start set in one does not reach another.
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
    // A frame lasts 1/60 s, so 1500 ms plus 16.67 ms is 1516.67 ms, which reads as .516: the
    // fraction is cut, not rounded.
    t.Frames(1);
    EXPECT_EQ(ToText(clock.Now()), "2024-06-01T09:00:01.516");
}

TEST(LocalClock, TheEarliestTimeIsTheFirstDayOfTheYearOne) {
    EXPECT_EQ(ToText(kMinLocalDateTime), "0001-01-01T00:00:00.000");
    EXPECT_GT(
        std::chrono::duration_cast<std::chrono::seconds>(LocalClock::kSimulatedStart - kMinLocalDateTime)
            .count(),
        30);
}

}  // namespace
}  // namespace octo

namespace octo {
namespace {

// A game that runs over midnight sees the next day come on the clock it was told to start from.
TEST(LocalClock, TheSimulatedDayTurnsAtMidnightFromTheStartItIsGiven) {
    using namespace std::chrono;
    test::TestWorld t;
    LocalClock& clock = t.world.Service<LocalClock>();
    EXPECT_EQ(clock.UtcToday(), sys_days{year{2024} / June / 1});
    // The start is a local time, yet the UTC day expected below is the same date: no zone offset
    // comes between them here.
    clock.StartAt(LocalDateTime{local_days{year{2026} / December / 31}} + hours{23} + minutes{59} +
                  seconds{59});
    EXPECT_EQ(clock.UtcToday(), sys_days{year{2026} / December / 31});
    // 23:59:59 plus 1.5 s is half a second past midnight, which turns day, month and year
    // together.
    t.Seconds(1.5f);
    EXPECT_EQ(clock.UtcToday(), sys_days{year{2027} / January / 1});
}

}  // namespace
}  // namespace octo
