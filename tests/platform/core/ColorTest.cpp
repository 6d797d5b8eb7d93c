#include "platform/core/Color.h"

#include <gtest/gtest.h>

namespace octo {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct ContrastCase {
    const char* name;
    Color a;
    Color b;
    float ratio;
};

class ColorContrast : public ::testing::TestWithParam<ContrastCase> {};

// Figures as WCAG's own examples give them; the order of the two colours does not matter.
TEST_P(ColorContrast, IsCountedAsWcagCountsIt) {
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f);
    EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorContrast,
                         ::testing::Values(ContrastCase{"BlackOnWhite", kBlack, kWhite, 21},
                                           ContrastCase{"SameColour", Color32{0x2B, 0x2D, 0x42}.ToColor(),
                                                        Color32{0x2B, 0x2D, 0x42}.ToColor(), 1},
                                           // The lightest grey that still reads on white.
                                           ContrastCase{"Grey76OnWhite", Color32{0x76, 0x76, 0x76}.ToColor(),
                                                        kWhite, 4.54f},
                                           ContrastCase{"PureRedOnWhite", {1, 0, 0, 1}, kWhite, 4.00f},
                                           ContrastCase{"PureGreenOnBlack", {0, 1, 0, 1}, kBlack, 15.30f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ColorLightened, KeepsAColourThatReadsAndMixesADarkOneWithWhiteJustEnough) {
    const Color backdrop = Color32{0x28, 0x2A, 0x3C}.ToColor();
    const Color yellow = Color32{0xFD, 0xD8, 0x35}.ToColor();
    EXPECT_EQ(Lightened(yellow, backdrop, 4.5f), yellow);

    const Color purple = Color32{0x8E, 0x24, 0xAA, 0x80}.ToColor();
    const Color lighter = Lightened(purple, backdrop, 4.5f);
    EXPECT_GE(ContrastRatio(lighter, backdrop), 4.5f);
    EXPECT_EQ(lighter.a, purple.a);
    // A twentieth less white would not do.
    const float share = (lighter.r - purple.r) / (1 - purple.r);
    EXPECT_LT(ContrastRatio(Color::Lerp(purple, {1, 1, 1, purple.a}, share - 0.05f), backdrop), 4.5f);

    // Not even white reads on a grey this light: white comes nearest.
    const Color grey = Color32{0x77, 0x77, 0x77}.ToColor();
    EXPECT_EQ(Lightened(purple, grey, 4.5f), (Color{1, 1, 1, purple.a}));
}

}  // namespace
}  // namespace octo
