#include "ColourDifference.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace octo::palette {
namespace {

struct SharmaPair {
    const char* name;
    Lab first;
    Lab second;
    double difference;

    friend void PrintTo(const SharmaPair& row, std::ostream* out) { *out << row.name; }
};

class Ciede2000Pairs : public ::testing::TestWithParam<SharmaPair> {};

// Rows of the test data of Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations", Table 1, given to four
// decimals: the formula's hue wrap, its mean hue across 0 degrees and its blue-region rotation included.
// Either way round the pair differs alike.
TEST_P(Ciede2000Pairs, MatchesThePublishedDifferenceEitherWayRound) {
    const SharmaPair& row = GetParam();
    EXPECT_NEAR(Ciede2000(row.first, row.second), row.difference, 5e-5);
    EXPECT_NEAR(Ciede2000(row.second, row.first), row.difference, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Sharma, Ciede2000Pairs,
    ::testing::Values(SharmaPair{"Pair1BlueRotation", {50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                      SharmaPair{"Pair4", {50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
                      SharmaPair{"Pair7NeutralToChromatic", {50, 0, 0}, {50, -1, 2}, 2.3669},
                      SharmaPair{"Pair13HueWrapBelow180", {50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
                      SharmaPair{"Pair15HueWrapAbove180", {50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
                      SharmaPair{"Pair17LargeDifference", {50, 2.5, 0}, {73, 25, -18}, 27.1492},
                      SharmaPair{"Pair20", {50, 2.5, 0}, {58, 24, 15}, 19.4535},
                      SharmaPair{
                          "Pair25", {60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                      SharmaPair{"Pair34", {22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373}),
    [](const ::testing::TestParamInfo<SharmaPair>& row) { return std::string(row.param.name); });

// sRGB's white is CIELAB's white under D65, and its black is black.
TEST(SrgbToLab, WhiteAndBlackLieAtTheEndsOfTheLightnessAxis) {
    const Lab white = ToLab(ToLinear({255, 255, 255, 255}));
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-2);
    EXPECT_NEAR(white.b, 0, 1e-2);
    const Lab black = ToLab(ToLinear({0, 0, 0, 255}));
    EXPECT_NEAR(black.L, 0, 1e-9);
    // sRGB red as the standard gives it.
    const Lab red = ToLab(ToLinear({255, 0, 0, 255}));
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
}

}  // namespace
}  // namespace octo::palette
