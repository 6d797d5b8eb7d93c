/*
 * Checks the rectangle a banner takes on the screen, from a table of sizes, positions, screens and
 * densities. One parameterised test passes a row's inputs to BannerRect and compares the result
 * with the row's rectangle. Rectangles are given as two corners in pixels, lower left first, with
 * y growing upwards, so a banner at the bottom starts at y 0.
 */
#include "platform/ads/BannerLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioTestKit.h"

namespace octo {
namespace {

struct BannerCase {
    std::string name;
    // A smart banner spans the width of the screen and takes its height from the screen's height
    // in points. At 320 pixels an inch, 1920 pixels are 960 points, which gives 90 points or 180
    // pixels; 1280 are 640 points, which gives 100 pixels; 700 are 350 points, which gives 64.
    AdSize size;
    AdPosition position;
    Vector2 screen;
    float dpi;
    // A fixed 320 by 50 banner covers 640 by 100 pixels at that density. At the top right of a
    // 1080 by 1920 screen it starts at 1080 - 640 = 440 and 1920 - 100 = 1820; centred, half the
    // space left over gives 220 and 910.
    Rect expected;
};

class BannerLayout : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerLayout, PlacesTheBannerAtItsPositionInPixels) {
    const BannerCase& c = GetParam();
    EXPECT_EQ(BannerRect(c.size, c.position, c.screen, c.dpi), c.expected);
}

// At 320 pixels an inch a point is 2 pixels. A smart banner is 90 points high on a screen more than 720
// points high, 50 up to 720, 32 up to 400.
INSTANTIATE_TEST_SUITE_P(Table, BannerLayout,
                         ::testing::Values(BannerCase{"SmartAtTheBottomOfATallScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {1080, 1920},
                                                      320,
                                                      {{0, 0}, {1080, 180}}},
                                           BannerCase{"SmartAtTheTopOfAMiddleScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Top,
                                                      {720, 1280},
                                                      320,
                                                      {{0, 1180}, {720, 1280}}},
                                           BannerCase{"SmartOnAShortScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {800, 700},
                                                      320,
                                                      {{0, 0}, {800, 64}}},
                                           BannerCase{"FixedTopRight",
                                                      AdSize{320, 50},
                                                      AdPosition::TopRight,
                                                      {1080, 1920},
                                                      320,
                                                      {{440, 1820}, {1080, 1920}}},
                                           BannerCase{"FixedBottomLeft",
                                                      AdSize{320, 50},
                                                      AdPosition::BottomLeft,
                                                      {1080, 1920},
                                                      320,
                                                      {{0, 0}, {640, 100}}},
                                           BannerCase{"FixedCentred",
                                                      AdSize{320, 50},
                                                      AdPosition::Center,
                                                      {1080, 1920},
                                                      320,
                                                      {{220, 910}, {860, 1010}}}),
                         test::CaseName());

}  // namespace
}  // namespace octo
