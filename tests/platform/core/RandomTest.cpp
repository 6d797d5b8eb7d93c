/*
 * Pins down the generator's contract: equal seeds repeat equal sequences, and Range(lo, hi) draws
 * evenly from lo up to but not including hi.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace octo {
namespace {

std::vector<int> Draw(Random& random, int count, int lo, int hi) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Range(lo, hi));
    }
    return values;
}

TEST(Random, TheSameSeedGivesTheSameGame) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto first = Draw(a, 50, 0, 1000);
    EXPECT_EQ(first, Draw(b, 50, 0, 1000));
    EXPECT_NE(first, Draw(c, 50, 0, 1000));
    // By now a has moved on by 50 draws; seeding again takes it back to the start.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 50, 0, 1000));
    EXPECT_EQ(a.SeedInUse(), 42u);
}

TEST(Random, RangeIsUniformOverLowerInclusiveToUpperExclusive) {
    Random random(7);
    std::array<int, 7> counts{};
    constexpr int kDraws = 70000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.Range(1, 8);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 8);
        ++counts[v - 1];
    }
    for (int count : counts) {
        // 70000 / 7 = 10000 expected, give or take 10000 / 20 = 500.
        EXPECT_NEAR(count, kDraws / 7, kDraws / 7 / 20);
    }
}

TEST(Random, EdgesOfTheRange) {
    Random random(3);
    // An empty or reversed range gives its first argument instead of failing.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(-3, -2), -3);
    for (int v : Draw(random, 100, -2, 1)) {
        EXPECT_TRUE(v >= -2 && v < 1);
    }
    // The width, 2^32 - 1, does not fit in a signed 32-bit int.
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
}  // namespace octo
