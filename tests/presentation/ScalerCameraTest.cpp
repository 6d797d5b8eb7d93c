#include <gtest/gtest.h>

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

}  // namespace
}  // namespace octo
