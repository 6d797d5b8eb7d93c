/*
 * Checks where interface rectangles land in screen pixels and which of them a raycast finds under
 * a pixel. A rectangle's pivot is tied to an anchor point of its parent area, then shifted by a
 * position, with lengths in interface units that a scale turns into pixels. The first tests hand
 * area and scale to PixelRectIn; later ones let ScreenRect and Raycast follow the world's Screen,
 * so resizing it moves the results. Here y grows upwards, so max.y is a top edge.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCanvas.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

// Anchor and pivot are fractions, 0 for left or bottom and 1 for right or top, of the parent area
// and of the rectangle itself. Position and size are in units, `expected` in pixels with the lower
// left corner first.
struct Layout {
    // Ends the test's name, so GoogleTest needs it unique in the table and without spaces.
    const char* name;
    Vector2 anchor;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 size;
    float pixelsPerUnit;
    Rect expected;
};

class RectLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(RectLayout, PlacesTheRectangleOnTheScreen) {
    const Layout& layout = GetParam();
    test::TestWorld t;
    RectTransform& rect = t.world.CreateObject("rect").AddComponent<RectTransform>();
    rect.anchor = layout.anchor;
    rect.pivot = layout.pivot;
    rect.anchoredPosition = layout.anchoredPosition;
    rect.size = layout.size;
    // In the HangingFromTheTopRight row, x starts at the anchor, 480, moves by -10 and then back
    // by the whole width, as the pivot is the right edge: 370 to 470.
    EXPECT_EQ(rect.PixelRectIn({{0, 0}, {480, 800}}, layout.pixelsPerUnit), layout.expected);
}

// A 480 by 800 pixel screen.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        Layout{"CentredOnTheScreen", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}, 1, {{190, 375}, {290, 425}}},
        Layout{"FromTheBottomLeftCorner", {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {{10, 20}, {110, 70}}},
        Layout{"HangingFromTheTopRight", {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 1, {{370, 730}, {470, 780}}},
        Layout{"PivotAtTheBottomCentre", {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 40}, 1, {{140, 30}, {340, 70}}},
        // Two pixels a unit: the screen is 240 by 400 units, and every unit length doubles.
        Layout{"ScaledForADenseScreen", {0, 1}, {0, 1}, {5, -5}, {50, 25}, 2, {{10, 740}, {110, 790}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RectTransform, LaysOutInsideItsNearestAncestorRectangle) {
    test::TestWorld t;
    SceneObject& panel = t.world.CreateObject("panel");
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchor = {0, 0};
    panelRect.pivot = {0, 0};
    panelRect.anchoredPosition = {100, 200};
    panelRect.size = {200, 100};
    // A plain grouping object between the two does not count as a rectangle.
    SceneObject& group = t.world.CreateObject("group", &panel);
    RectTransform& button = t.world.CreateObject("button", &group).AddComponent<RectTransform>();
    button.anchor = {1, 1};
    button.pivot = {1, 1};
    button.size = {40, 20};
    // The panel covers (100, 200) to (300, 300), and the button's top right corner is pinned to
    // the panel's. Going back 40 by 20 gives (260, 280); laid out in the passed area instead, it
    // would end at (480, 800).
    EXPECT_EQ(button.PixelRectIn({{0, 0}, {480, 800}}, 1), (Rect{{260, 280}, {300, 300}}));
}

// A phone with a notch and a home indicator, 1170 by 2532 pixels with 141 of them under the notch and
// 102 under the indicator: the reference screen fits the 1170 by 2289 between them at 1170 / 1080 pixels
// a unit, and the rectangles hang from that area's edges, not the screen's.
TEST(RectTransform, LaysOutARootRectangleInsideTheScreensSafeArea) {
    test::TestWorld t;
    Screen& screen = t.world.Service<Screen>();
    screen.width = 1170;
    screen.height = 2532;
    screen.safeInsets = {.top = 141, .bottom = 102};
    const UiCanvas& canvas = t.world.Service<UiCanvas>();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1170.0f / 1080);
    RectTransform& top = t.world.CreateObject("top").AddComponent<RectTransform>();
    top.anchor = {0.5f, 1};
    top.pivot = {0.5f, 1};
    top.size = {1080, 100};
    const Rect shown = top.ScreenRect();
    EXPECT_FLOAT_EQ(shown.max.y, 2391);
    EXPECT_NEAR(shown.min.y, 2391 - 100 * 1170.0f / 1080, 1e-3f);
    // No size is set: with the pivot on the bottom edge, min.y does not depend on the height.
    RectTransform& bottom = t.world.CreateObject("bottom").AddComponent<RectTransform>();
    bottom.anchor = {0.5f, 0};
    bottom.pivot = {0.5f, 0};
    EXPECT_FLOAT_EQ(bottom.ScreenRect().min.y, 102);
    // Centred in the safe area, which sits a little above the screen's middle.
    RectTransform& middle = t.world.CreateObject("middle").AddComponent<RectTransform>();
    // Anchor and pivot are left alone, so this also relies on their defaults centring the
    // rectangle, at 1246.5.
    EXPECT_FLOAT_EQ(middle.ScreenRect().Center().y, (102 + 2391) / 2.0f);
    // One pixel below the top edge at 2391 hits; 2400 is already under the notch.
    EXPECT_EQ(canvas.Raycast({585, 2390}), &top);
    EXPECT_EQ(canvas.Raycast({585, 2400}), nullptr);
}

// With half-open edges, two rectangles that touch never both claim a pixel on the border between
// them.
TEST(Rect, OwnsItsBottomAndLeftEdgesButNotItsTopAndRightOnes) {
    const Rect rect{{10, 20}, {30, 40}};
    EXPECT_TRUE(rect.Contains({10, 20}));
    EXPECT_TRUE(rect.Contains({29.9f, 39.9f}));
    EXPECT_FALSE(rect.Contains({30, 30}));
    EXPECT_FALSE(rect.Contains({20, 40}));
    EXPECT_FALSE(rect.Contains({9.9f, 30}));
}

struct Raycasts : ::testing::Test {
    test::TestWorld t;
    // Initialised from `t`, so it has to be declared after it.
    UiCanvas& canvas = t.world.Service<UiCanvas>();

    // A raycast target covering the screen's pixels from `min` to `max`.
    RectTransform& Target(const char* name, Vector2 min, Vector2 max) {
        RectTransform& rect = t.world.CreateObject(name).AddComponent<RectTransform>();
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = min;
        rect.size = max - min;
        return rect;
    }
};

TEST_F(Raycasts, FindTheTargetUnderThePixelOrNone) {
    RectTransform& left = Target("left", {0, 0}, {100, 100});
    RectTransform& right = Target("right", {100, 0}, {200, 100});
    EXPECT_EQ(canvas.Raycast({50, 50}), &left);
    // Pixel 100 is the left target's right edge and the right target's left edge, so the right one
    // gets it.
    EXPECT_EQ(canvas.Raycast({100, 50}), &right);
    EXPECT_EQ(canvas.Raycast({250, 50}), nullptr);
}

TEST_F(Raycasts, TheNewerOfOverlappingTargetsIsOnTopUnlessAnOrderSaysOtherwise) {
    RectTransform& older = Target("older", {0, 0}, {100, 100});
    RectTransform& newer = Target("newer", {50, 50}, {150, 150});
    EXPECT_EQ(canvas.Raycast({75, 75}), &newer);
    // Creation order decides between equal sort orders; a higher order outranks it.
    older.sortOrder = 1;
    EXPECT_EQ(canvas.Raycast({75, 75}), &older);
}

TEST_F(Raycasts, PassOverWhatIsNoTargetOrIsSwitchedOff) {
    RectTransform& below = Target("below", {0, 0}, {100, 100});
    RectTransform& label = Target("label", {0, 0}, {100, 100});
    label.raycastTarget = false;
    EXPECT_EQ(canvas.Raycast({50, 50}), &below);

    // Newest of the three, so it would win whenever it is switched on.
    RectTransform& cover = Target("cover", {0, 0}, {100, 100});
    cover.Object().SetActive(false);
    EXPECT_EQ(canvas.Raycast({50, 50}), &below);
    cover.Object().SetActive(true);
    EXPECT_EQ(canvas.Raycast({50, 50}), &cover);
    cover.SetEnabled(false);
    EXPECT_EQ(canvas.Raycast({50, 50}), &below);
    // The label is still no target and the cover still disabled, so nothing is left to hit.
    t.world.Destroy(below.Object());
    EXPECT_EQ(canvas.Raycast({50, 50}), nullptr);
}

TEST_F(Raycasts, UseTheCanvasScale) {
    RectTransform& rect = Target("rect", {0, 0}, {100, 100});
    // Twice the reference screen each way.
    Screen& screen = t.world.Service<Screen>();
    screen.width = 2160;
    screen.height = 3840;
    // The rectangle was made before the screen grew, so its place must be worked out from the
    // current size. Pixel 150 is unit 75, inside; 210 is unit 105, outside.
    EXPECT_EQ(rect.ScreenRect(), (Rect{{0, 0}, {200, 200}}));
    EXPECT_EQ(canvas.Raycast({150, 150}), &rect);
    EXPECT_EQ(canvas.Raycast({210, 50}), nullptr);
}

}  // namespace
}  // namespace octo
