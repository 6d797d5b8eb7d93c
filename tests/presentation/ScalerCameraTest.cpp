#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TestCamera.h"
#include "presentation/ScalerCamera.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

struct FitCase {
    const char* name;
    int width;
    int height;
    float minFieldOfView;
    float maxFieldOfView;
    float fieldOfView;
};

// The reference screen is 480 by 854; the scene's camera starts at 60 degrees.
const FitCase kFits[] = {
    {"TallerPhoneWidens", 1080, 2340, 60, 94, 73.0679f},
    {"TabletIsClampedUpToTheLowerBound", 1536, 2048, 60, 94, 60},
    {"TabletWithinWiderBoundsNarrows", 1536, 2048, 30, 120, 44.9649f},
    {"ReferenceShapeKeepsTheView", 960, 1708, 60, 94, 60},
    {"VeryNarrowIsClampedDownToTheUpperBound", 720, 2400, 60, 94, 94},
};

class ScalerCameraFit : public ::testing::TestWithParam<FitCase> {
protected:
    test::TestWorld t;
    Screen& screen = t.world.Service<Screen>();
    Camera& camera = test::AddMainCamera(t.world);

    void SetUp() override {
        ScalerCamera& scaler = t.world.CreateObject("scaler").AddComponent<ScalerCamera>();
        scaler._camera = &camera;
        scaler.minFieldOfView = GetParam().minFieldOfView;
        scaler.maxFieldOfView = GetParam().maxFieldOfView;
    }
    void UseScreen(int width, int height) {
        screen.width = width;
        screen.height = height;
    }
};

TEST_P(ScalerCameraFit, TheFieldOfViewFitsTheScreenBeforeTheFirstFrame) {
    const FitCase& c = GetParam();
    UseScreen(c.width, c.height);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);

    t.Frames(1);
    EXPECT_NEAR(camera.fieldOfView, c.fieldOfView, 1e-3f);
    t.Frames(2);
    EXPECT_NEAR(camera.fieldOfView, c.fieldOfView, 1e-3f);
}

// A resized window or a turned phone is fitted from the scene's own field of view, as though the game
// had started at the new shape, not from the last fit.
TEST_P(ScalerCameraFit, AChangedScreenIsFittedAgainWithinAFrame) {
    const FitCase& c = GetParam();
    // A phone narrower than the reference: a fit of its own, above the lower bound.
    UseScreen(720, 1600);
    t.Frames(1);
    UseScreen(c.width, c.height);
    t.Frames(1);
    EXPECT_NEAR(camera.fieldOfView, c.fieldOfView, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, ScalerCameraFit, ::testing::ValuesIn(kFits),
                         [](const auto& row) { return std::string(row.param.name); });

struct SafeAreaCase {
    const char* name;
    int width;
    int height;
    ScreenInsets insets;
};

// Phones with a notch and a home indicator, upright and turned, and one whose safe area is wider than
// the reference, where the lower bound holds the view.
const SafeAreaCase kSafeAreas[] = {
    {"NotchAndHomeIndicator", 1170, 2532, {.top = 141, .bottom = 102}},
    {"TallerPhoneWithANotch", 1082, 2402, {.top = 123, .bottom = 89}},
    {"TurnedWithRoundedCorners", 2532, 1170, {.left = 141, .right = 141, .bottom = 63}},
    {"NotchOnly", 1080, 2340, {.top = 100}},
};

class ScalerCameraSafeArea : public ::testing::TestWithParam<SafeAreaCase> {};

// Where the points of the scene land on the screen: on a screen with insets, where they land on a
// screen of the safe area's size, moved to that area. The rest of the screen shows more of the same
// scene around it.
std::vector<Vector3> ScenePixels(int width, int height, ScreenInsets insets) {
    test::TestWorld t;
    Screen& screen = t.world.Service<Screen>();
    screen.width = width;
    screen.height = height;
    screen.safeInsets = insets;
    Camera& camera = test::AddMainCamera(t.world);
    camera.fieldOfView = 80;
    ScalerCamera& scaler = t.world.CreateObject("scaler").AddComponent<ScalerCamera>();
    scaler._camera = &camera;
    scaler.minFieldOfView = 80;
    t.Frames(1);
    std::vector<Vector3> pixels;
    for (const Vector3 point : {Vector3{-4.35f, -3.35f, 0}, Vector3{4.35f, 5.35f, 0},
                                Vector3{-3.55f, 6.95f, -1}, Vector3{3.4f, -7.6f, -0.5f}, Vector3{0, 1, 0}}) {
        pixels.push_back(camera.WorldToScreenPoint(point));
    }
    return pixels;
}

TEST_P(ScalerCameraSafeArea, TheViewFitsTheSafeAreaAsItWouldAWholeScreenOfItsShape) {
    const SafeAreaCase& c = GetParam();
    test::TestWorld t;
    Screen& shape = t.world.Service<Screen>();
    shape.width = c.width;
    shape.height = c.height;
    shape.safeInsets = c.insets;
    const Rect safe = shape.SafeRect();
    const std::vector<Vector3> alone =
        ScenePixels(static_cast<int>(safe.Size().x), static_cast<int>(safe.Size().y), {});
    const std::vector<Vector3> inside = ScenePixels(c.width, c.height, c.insets);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_NEAR(inside[i].x, alone[i].x + safe.min.x, 0.05f) << "point " << i;
        EXPECT_NEAR(inside[i].y, alone[i].y + safe.min.y, 0.05f) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScalerCameraSafeArea, ::testing::ValuesIn(kSafeAreas),
                         [](const auto& row) { return std::string(row.param.name); });

// A safe area that changes while the screen keeps its size (a phone told its insets late) is fitted
// again within a frame.
TEST(ScalerCameraSafeAreaChange, IsFittedAgainWithinAFrame) {
    test::TestWorld t;
    Screen& screen = t.world.Service<Screen>();
    screen.width = 1170;
    screen.height = 2532;
    Camera& camera = test::AddMainCamera(t.world);
    ScalerCamera& scaler = t.world.CreateObject("scaler").AddComponent<ScalerCamera>();
    scaler._camera = &camera;
    t.Frames(1);
    EXPECT_EQ(camera.lensShift, (Vector2{0, 0}));
    screen.safeInsets = {.top = 141, .bottom = 102};
    t.Frames(1);
    EXPECT_NEAR(camera.lensShift.y, (102 - 141) / 2.0f, 1e-3f);
}

}  // namespace
}  // namespace octo
