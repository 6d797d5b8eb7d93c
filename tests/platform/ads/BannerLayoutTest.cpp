/*
 * Checks the arithmetic that turns a banner's size in points and its position into a pixel
 * rectangle inside the safe area. One parameterised test passes each row of the table to
 * BannerRect and compares the result with the row's rectangle. The rows need no world or ad
 * network, as the result depends on the four arguments alone. Rectangles are given as their min
 * and max corners, with y growing upwards, so a banner at the bottom starts at the safe area's
 * min.y.
 */
#include "platform/ads/BannerLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioTestKit.h"

namespace octo {
namespace {

// One row: the four arguments of BannerRect, in the order of its parameters, and the rectangle
// they must give.
struct BannerCase {
    std::string name;
    // In points, not pixels: {320, 50} at 320 dpi becomes 640 by 100 pixels. A smart banner takes
    // its size from the safe area instead.
    AdSize size;
    // Picks the edges the banner touches. TopRight in a 1080 by 1920 area puts a 640 by 100 banner
    // at x = 1080 - 640 = 440 and y = 1920 - 100 = 1820; Center halves what is left over, giving
    // 220 and 910.
    AdPosition position;
    // In pixels, and not always from the origin, so its min corner must be added to the result.
    // Its own height picks the smart height: from 63 to 1170 is 1107 pixels, 369 points at 480
    // dpi, so the banner is 32 points or 96 pixels high and ends at 63 + 96 = 159.
    Rect safeArea;
    // Pixels per point are dpi / 160, which the rows keep a whole number.
    float dpi;
    // In pixels. From 102 to 2391 at 480 dpi is 763 points, so a smart banner is 90 points or 270
    // pixels high: 102 to 372 at the bottom, 2121 to 2391 at the top.
    Rect expected;
};

class BannerLayout : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerLayout, PlacesTheBannerAtItsPositionInPixels) {
    const BannerCase& c = GetParam();
    // Compared without a tolerance, which works because the rows come out in whole pixels; a new
    // row with a fractional result may need one.
    EXPECT_EQ(BannerRect(c.size, c.position, c.safeArea, c.dpi), c.expected);
}

// At 320 pixels an inch a point is 2 pixels, at 480 3 pixels. A smart banner spans the safe area's width
// and is 90 points high on one more than 720 points high, 50 up to 720, 32 up to 400. On a phone with a
// notch and a home indicator (insets of 141 and 102 pixels) the banner lies between them, and on one
// turned on its side, inside the rounded corners.
INSTANTIATE_TEST_SUITE_P(Table, BannerLayout,
                         ::testing::Values(BannerCase{"SmartAtTheBottomOfATallScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {{0, 0}, {1080, 1920}},
                                                      320,
                                                      {{0, 0}, {1080, 180}}},
                                           BannerCase{"SmartAtTheTopOfAMiddleScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Top,
                                                      {{0, 0}, {720, 1280}},
                                                      320,
                                                      {{0, 1180}, {720, 1280}}},
                                           BannerCase{"SmartOnAShortScreen",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {{0, 0}, {800, 700}},
                                                      320,
                                                      {{0, 0}, {800, 64}}},
                                           BannerCase{"FixedTopRight",
                                                      AdSize{320, 50},
                                                      AdPosition::TopRight,
                                                      {{0, 0}, {1080, 1920}},
                                                      320,
                                                      {{440, 1820}, {1080, 1920}}},
                                           BannerCase{"FixedBottomLeft",
                                                      AdSize{320, 50},
                                                      AdPosition::BottomLeft,
                                                      {{0, 0}, {1080, 1920}},
                                                      320,
                                                      {{0, 0}, {640, 100}}},
                                           BannerCase{"FixedCentred",
                                                      AdSize{320, 50},
                                                      AdPosition::Center,
                                                      {{0, 0}, {1080, 1920}},
                                                      320,
                                                      {{220, 910}, {860, 1010}}},
                                           BannerCase{"SmartAboveTheHomeIndicator",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {{0, 102}, {1170, 2391}},
                                                      480,
                                                      {{0, 102}, {1170, 372}}},
                                           BannerCase{"SmartUnderTheNotch",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Top,
                                                      {{0, 102}, {1170, 2391}},
                                                      480,
                                                      {{0, 2121}, {1170, 2391}}},
                                           BannerCase{"SmartBetweenTheCornersOfATurnedPhone",
                                                      AdSize::SmartBanner(),
                                                      AdPosition::Bottom,
                                                      {{141, 63}, {2391, 1170}},
                                                      480,
                                                      {{141, 63}, {2391, 159}}},
                                           BannerCase{"FixedTopRightInsideTheCorner",
                                                      AdSize{320, 50},
                                                      AdPosition::TopRight,
                                                      {{141, 63}, {2391, 1170}},
                                                      320,
                                                      {{1751, 1070}, {2391, 1170}}}),
                         test::CaseName());

}  // namespace
}  // namespace octo
