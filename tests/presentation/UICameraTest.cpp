/*
 * Checks that the most recently added UICamera supplies the static interface camera, that
 * destroying an older one leaves it in place, and that both statics read null once the world is
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "presentation/UICamera.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

UICamera& AddUICamera(World& world, Camera& camera) {
    UICamera& ui = world.CreateObject("ui").AddComponent<UICamera>();
    ui.uiCamera = &camera;
    return ui;
}

TEST(UICameraRegistration, TheLastMadeNamesTheInterfaceCameraUntilItsWorldEnds) {
    {
        // The inner scope ends the world before the last two expectations, which read statics that
        // outlive it.
        test::TestWorld t;
        Camera& first = t.world.CreateObject("first").AddComponent<Camera>();
        Camera& second = t.world.CreateObject("second").AddComponent<Camera>();
        UICamera& older = AddUICamera(t.world, first);
        UICamera& latest = AddUICamera(t.world, second);
        EXPECT_EQ(UICamera::main(), &second);
        t.world.Destroy(older.Object());
        t.Frames(1);
        EXPECT_EQ(UICamera::uiCam, &latest);
    }
    EXPECT_EQ(UICamera::uiCam, nullptr);
    EXPECT_EQ(UICamera::main(), nullptr);
}

}  // namespace
}  // namespace octo
