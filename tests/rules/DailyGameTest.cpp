/*
 * Tests that a date text parses to a day, that the day gives a fixed seed and the same text back,
 * and that malformed or impossible dates give no day.
 */
#include "rules/DailyGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace octo {
namespace {

struct Day {
    const char* date;
    // Worked out apart from the game, by the README's description of the function.
    std::uint64_t seed;
};

class ADailyDate : public testing::TestWithParam<Day> {};

TEST_P(ADailyDate, GivesTheDocumentedSeedAndReadsBackAsWritten) {
    const std::optional<std::chrono::sys_days> day = DailyGame::ParseDate(GetParam().date);
    // Stops here when nothing was parsed, as the next lines dereference the day.
    ASSERT_TRUE(day);
    EXPECT_EQ(DailyGame::Seed(*day), GetParam().seed);
    EXPECT_EQ(DailyGame::DateText(*day), GetParam().date);
}

// A leap day, both sides of the turn of a year, and the first day the headless clock shows.
INSTANTIATE_TEST_SUITE_P(Dates, ADailyDate,
                         testing::Values(Day{"2028-02-29", 15821899679523031562ULL},
                                         Day{"2026-12-31", 8363091678342315684ULL},
                                         Day{"2027-01-01", 3843565620101871960ULL},
                                         Day{"2024-06-01", 5761539908586878156ULL}));

TEST(DailyGame, NextDaysFollowTheCalendar) {
    using std::chrono::days;
    // The sum counts plain days; month and year are worked out when the text is written. 2028 has
    // a 29 February, 2027 does not.
    EXPECT_EQ(DailyGame::DateText(*DailyGame::ParseDate("2026-12-31") + days{1}), "2027-01-01");
    EXPECT_EQ(DailyGame::DateText(*DailyGame::ParseDate("2028-02-28") + days{1}), "2028-02-29");
    EXPECT_EQ(DailyGame::DateText(*DailyGame::ParseDate("2027-02-28") + days{1}), "2027-03-01");
}

class ABadDate : public testing::TestWithParam<const char*> {};

TEST_P(ABadDate, IsNoDay) {
    EXPECT_FALSE(DailyGame::ParseDate(GetParam()));
}

// The form is strict: "+027-01-01" has the right length but a sign, and another ends in a space.
// Others are well formed but not in the calendar: 2100 is no leap year, being divisible by 100 but
// not by 400, and April has 30 days.
INSTANTIATE_TEST_SUITE_P(Texts, ABadDate,
                         testing::Values("", "2027-1-01", "2027-01-1", "20270101", "2027/01/01", "2027-13-01",
                                         "2027-00-10", "2027-01-32", "2027-02-29", "2100-02-29",
                                         "2027-01-01 ", "+027-01-01", "2027-0a-01", "2027-04-31"));

}  // namespace
}  // namespace octo
