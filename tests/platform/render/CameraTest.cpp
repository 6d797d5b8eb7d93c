/*
 * Checks a camera's arithmetic between screen pixels and world points, then the rule that picks a
 * world's main camera. A table of poses, screen sizes, projections and lens shifts drives the
 * conversion tests: a rig sets up the screen and camera for one row, and the point, its inverse
 * and the ray through the pixel are compared with that row. Drag tests turn pixel distances into
 * world distances on one plane. The remaining tests add, disable, destroy and separate cameras and
 * ask after each step which one is main.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TestCamera.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

constexpr float kTolerance = 1e-4f;

// Compares each component on its own, so one failure doesn't hide the others. Pixel comparisons
// need a looser tolerance than the default: between 1024 and 2048 neighbouring floats are already
// about 0.00012 apart.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// World units one pixel spans on the plane 10 units in front of the 60-degree camera, 1920 pixels high.
const double kUnitsPerPixelAtTen = 2 * 10 * std::tan(std::numbers::pi / 6) / 1920;

struct ConversionCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int screenWidth;
    int screenHeight;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    // Pixels from the bottom left corner, with z the depth in front of the camera. Depth 5 from a
    // camera at z = -10 gives world z = -5 and half the extents seen at depth 10.
    Vector3 screen;
    Vector3 world;
    // In pixels, and zero when a row leaves it out. A shift of {20, -20} moves the axis of a 1080
    // by 1920 screen from (540, 960) to (560, 940).
    Vector2 lensShift{};
};

// The 60-degree camera at depth 10 sees 5.7735 units above and below its centre; a portrait screen's
// half width is 540 of its pixels.
const ConversionCase kConversions[] = {
    {"CentreAtTheBoard", 1080, 1920, {0, 0, -10}, {}, false, {540, 960, 10}, {0, 0, 0}},
    {"TopRightAtTheBoard", 1080, 1920, {0, 0, -10}, {}, false, {1080, 1920, 10}, {3.24760f, 5.77350f, 0}},
    {"BottomLeftHalfWay", 1080, 1920, {0, 0, -10}, {}, false, {0, 0, 5}, {-1.62380f, -2.88675f, -5}},
    {"LandscapeSeesWider", 1920, 1080, {0, 0, -10}, {}, false, {1920, 1080, 10}, {10.26400f, 5.77350f, 0}},
    {"TurnedToLookAlongX", 1080, 1920, {1, 2, -10}, {0, 90, 0}, false, {1080, 960, 10}, {11, 2, -13.24760f}},
    {"OrthographicIgnoresDepth", 1080, 1920, {0, 0, -10}, {}, true, {1080, 0, 3}, {2.8125f, -5, -7}},
    // A shifted lens moves the picture on the screen, not what the camera sees from where it stands.
    {"ShiftedAxisAtTheBoard", 1080, 1920, {0, 0, -10}, {}, false, {560, 940, 10}, {0, 0, 0}, {20, -20}},
    {"ShiftedTopRightAtTheBoard",
     1080,
     1920,
     {0, 0, -10},
     {},
     false,
     {1100, 1900, 10},
     {3.24760f, 5.77350f, 0},
     {20, -20}},
    {"ShiftedOrthographic", 1080, 1920, {0, 0, -10}, {}, true, {1100, -20, 3}, {2.8125f, -5, -7}, {20, -20}},
};

class CameraConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    Camera& Rig(const ConversionCase& c) {
        Screen& screen = t.world.Service<Screen>();
        screen.width = c.screenWidth;
        screen.height = c.screenHeight;
        Camera& camera = test::AddMainCamera(t.world, c.position);
        camera.Object().SetLocalEulerAngles(c.euler);
        camera.orthographic = c.orthographic;
        camera.lensShift = c.lensShift;
        return camera;
    }

    // A member rather than a local of Rig, because the camera Rig returns by reference lives in
    // this world.
    test::TestWorld t;
};

TEST_P(CameraConversion, ScreenPointAtADepthIsThatWorldPointAndBack) {
    const ConversionCase& c = GetParam();
    const Camera& camera = Rig(c);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
    // The table's world points are rounded to five decimals, which alone can move the result by
    // nearly 0.001 pixel. The round trip below skips the table and is held to a tighter bound.
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
    ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(c.screen)), c.screen, 1e-3f);
}

TEST_P(CameraConversion, TheRayThroughAPixelStartsOnTheNearPlaneAndPassesThroughItsWorldPoint) {
    const ConversionCase& c = GetParam();
    const Camera& camera = Rig(c);
    const Ray ray = camera.ScreenPointToRay({c.screen.x, c.screen.y});
    EXPECT_NEAR(Length(ray.direction), 1, kTolerance);
    ExpectNear(ray.origin, camera.ScreenToWorldPoint({c.screen.x, c.screen.y, camera.nearClipPlane}));
    // The distance along the ray, not the depth, which is shorter away from the axis. It is never
    // negative, so a row's point must lie beyond the near plane.
    const float along = Length(c.world - ray.origin);
    ExpectNear(ray.origin + ray.direction * along, c.world, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& row) { return std::string(row.param.name); });

struct DragCase {
    Vector2 from;
    Vector2 pixels;
};

class CameraDrag : public ::testing::TestWithParam<DragCase> {};

// Relies on the default rig: depth 10 must land on z = 0 and the screen must be 1920 pixels high.
// A drag of {30, -40} is 50 pixels, about 0.3007 units.
TEST_P(CameraDrag, ADragOnTheBoardPlaneCoversItsPixelsInWorldUnits) {
    test::TestWorld t;
    const Camera& camera = test::AddMainCamera(t.world);
    const DragCase& c = GetParam();
    const Vector3 start = camera.ScreenToWorldPoint({c.from.x, c.from.y, 10});
    const Vector3 end = camera.ScreenToWorldPoint({c.from.x + c.pixels.x, c.from.y + c.pixels.y, 10});
    EXPECT_NEAR(end.z, 0, kTolerance);
    const double expected = std::hypot(c.pixels.x, c.pixels.y) * kUnitsPerPixelAtTen;
    // The tolerance scales with the drag, since a fixed 0.0001 would forgive over 1% of the
    // one-pixel case.
    EXPECT_NEAR(Length(end - start), expected, expected * 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraDrag,
                         ::testing::Values(DragCase{{540, 960}, {1, 0}}, DragCase{{540, 960}, {0, 192}},
                                           DragCase{{0, 0}, {1080, 1920}}, DragCase{{1000, 100}, {-960, 0}},
                                           DragCase{{300, 1500}, {30, -40}}));

struct MainCamera : ::testing::Test {
    test::TestWorld t;
};

TEST_F(MainCamera, IsTheFirstEnabledCameraMarkedMainOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(t.world), nullptr);
    t.world.CreateObject("ui").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(t.world), nullptr);

    Camera& first = test::AddMainCamera(t.world);
    Camera& second = test::AddMainCamera(t.world);
    EXPECT_EQ(Camera::Main(t.world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(t.world), &second);
    // Enabled again first, so that only the inactive object can explain why the second camera is
    // chosen.
    first.SetEnabled(true);
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(t.world), &second);
}

TEST_F(MainCamera, ADestroyedCameraIsGoneAtOnce) {
    Camera& first = test::AddMainCamera(t.world);
    Camera& second = test::AddMainCamera(t.world);
    t.world.Destroy(first.Object());
    EXPECT_EQ(Camera::Main(t.world), &second);
    t.Frames(1);
    EXPECT_EQ(Camera::Main(t.world), &second);
}

TEST_F(MainCamera, BelongsToItsOwnWorld) {
    Camera& mine = test::AddMainCamera(t.world);
    {
        test::TestWorld other;
        Camera& theirs = test::AddMainCamera(other.world);
        EXPECT_EQ(Camera::Main(other.world), &theirs);
        EXPECT_EQ(Camera::Main(t.world), &mine);
    }
    // Created after the other world is gone, to show that no camera carries over from a destroyed
    // world.
    test::TestWorld fresh;
    EXPECT_EQ(Camera::Main(fresh.world), nullptr);
    EXPECT_EQ(Camera::Main(t.world), &mine);
}

}  // namespace
}  // namespace octo
