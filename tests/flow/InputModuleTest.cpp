/*
 * Drives an InputModule with simulated touches and checks what reaches its receiver, as text
 * compared call by call. Touches go in through Input and are picked up as the world runs frames;
 * the held mouse pointer is stepped by calling the module's handlers directly. The two paths judge
 * a gesture differently: a touch becomes a MOVE after a single pixel, while the pointer has a
 * click radius to leave first. The receiver, gesture state and registered instance are reached
 * through InputModule itself rather than one object, so a test that makes a second module or world
 * affects what the first one's test sees.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/IInput.h"
#include "flow/InputModule.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TestCamera.h"
#include "support/TestWorld.h"

namespace octo {

// Runs the held mouse pointer's steps, which no frame does by itself.
struct InputModuleSteps {
    // Both steps take screen pixels and let no time pass; a test runs frames between them when it
    // needs some.
    static void Press(InputModule& module, Vector2 pixel) { module.OnMouseDown(pixel); }
    static void Drag(InputModule& module, Vector2 pixel) { module.OnMouse(pixel); }
};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Patterns with fewer than three placeholders are fine, since printf ignores surplus arguments.
// Text beyond 95 characters would be cut off, not overflow the buffer.
std::string Format(const char* pattern, float a, float b, float c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, static_cast<double>(a), static_cast<double>(b),
                  static_cast<double>(c));
    return text;
}

const char* StateName(MouseState state) {
    switch (state) {
        case MouseState::BLOCK:
            return "BLOCK";
        case MouseState::CLICK:
            return "CLICK";
        case MouseState::MOVE:
            return "MOVE";
    }
    return "?";
}

// Writes down every call it receives, positions to three decimals.
class Recorder : public IInput {
public:
    void OnMouseDown(Vector3 p) override { calls.push_back(Format("Down(%.3f,%.3f,%.3f)", p.x, p.y, p.z)); }
    void OnMouse(Vector3 p, Vector2 delta, float dttime) override {
        calls.push_back(Format("Mouse(%.3f,%.3f,%.3f)", p.x, p.y, p.z) +
                        Format(" delta(%.3f,%.3f)", delta.x, delta.y) + Format(" dt %.4f", dttime, 0));
    }
    void OnMouseUp(Vector3 p, MouseState state) override {
        calls.push_back(Format("Up(%.3f,%.3f,%.3f) ", p.x, p.y, p.z) + StateName(state));
    }
    void BackPress() override { calls.push_back("Back"); }

    std::vector<std::string> calls;
};

// The centre of the portrait screen looks at the board's origin; 96 pixels there are 0.577 units.
constexpr Vector2 kCentre{540, 960};

struct InputModuleFixture : ::testing::Test {
    InputModuleFixture() {
        test::AddMainCamera(t.world);
        module = &t.world.CreateObject("input").AddComponent<InputModule>();
        InputModule::SetInputReceiver(&receiver);
    }

    // Each helper runs one frame after its event, so the module meets events one at a time. That
    // frame also counts towards the dt of the next reported move.
    void Press(Vector2 pixel, int fingerId = 0) {
        input.Press(pixel, fingerId);
        t.Frames(1);
    }
    void Move(Vector2 pixel, int fingerId = 0) {
        input.Move(pixel, fingerId);
        t.Frames(1);
    }
    void Release(int fingerId = 0) {
        input.Release(fingerId);
        t.Frames(1);
    }

    // Outlives the world, whose module points at it.
    Recorder receiver;
    test::TestWorld t;
    // Bound from the world, so it has to be declared after t: members are initialised in
    // declaration order.
    Input& input = t.world.Service<Input>();
    InputModule* module = nullptr;
};

TEST_F(InputModuleFixture, ATapIsAPressAndAReleaseWithoutAMove) {
    Press(kCentre);
    Release();
    EXPECT_THAT(receiver.calls, ElementsAre("Down(0.000,0.000,0.000)", "Up(0.000,0.000,0.000) CLICK"));
}

// Frames without movement report nothing but their time adds up: the press frame's successors are
// two idle frames and the move's own, so the first dt is 3/60 = 0.05 and the next 1/60. The
// release repeats the last position.
TEST_F(InputModuleFixture, ADragReportsWorldPositionsAndTheStepsBetweenThem) {
    Press(kCentre);
    t.Frames(2);
    Move({kCentre.x + 96, kCentre.y + 192});
    Move({kCentre.x + 96, kCentre.y});
    Release();
    EXPECT_THAT(
        receiver.calls,
        ElementsAre("Down(0.000,0.000,0.000)", "Mouse(0.577,1.155,0.000) delta(0.577,1.155) dt 0.0500",
                    "Mouse(0.577,0.000,0.000) delta(0.000,-1.155) dt 0.0167", "Up(0.577,0.000,0.000) MOVE"));
}

TEST_F(InputModuleFixture, AMoveOfOnePixelMakesTheGestureAMove) {
    Press(kCentre);
    Move({kCentre.x, kCentre.y + 1});
    Release();
    // Stops the test here if calls are missing, because back() on an empty vector is undefined.
    ASSERT_EQ(receiver.calls.size(), 3u);
    EXPECT_EQ(receiver.calls.back(), "Up(0.000,0.006,0.000) MOVE");
}

TEST_F(InputModuleFixture, ASecondFingerIsNotFollowed) {
    Press(kCentre, 0);
    Press({100, 100}, 1);
    Move({200, 200}, 1);
    Release(1);
    EXPECT_THAT(receiver.calls, ElementsAre("Down(0.000,0.000,0.000)"));
}

TEST_F(InputModuleFixture, ACancelledTouchIsNeverReleased) {
    Press(kCentre);
    input.Cancel();
    // Gives a late Up two frames in which to show itself.
    t.Frames(2);
    EXPECT_THAT(receiver.calls, ElementsAre("Down(0.000,0.000,0.000)"));
}

TEST_F(InputModuleFixture, BlockedTouchesAreNotReadButTheBackKeyStillIs) {
    InputModule::State(MouseState::BLOCK);
    Press(kCentre);
    Move({0, 0});
    input.PressBackKey();
    Release();
    EXPECT_THAT(receiver.calls, ElementsAre("Back"));
    EXPECT_EQ(InputModule::State(), MouseState::BLOCK);
}

// Without a receiver the state and delta still advance, but the move and the back key are dropped,
// not queued: the reattached receiver gets just the Up, at the position reached meanwhile.
TEST_F(InputModuleFixture, ADetachedModuleKeepsFollowingTheGestureForTheNextReceiver) {
    Press(kCentre);
    InputModule::SetInputReceiver(nullptr);
    EXPECT_EQ(InputModule::State(), MouseState::CLICK);
    Move({kCentre.x + 96, kCentre.y});
    input.PressBackKey();
    t.Frames(1);
    EXPECT_EQ(InputModule::State(), MouseState::MOVE);
    EXPECT_NEAR(module->delta.x, 0.577f, 1e-3f);

    InputModule::SetInputReceiver(&receiver);
    Release();
    EXPECT_THAT(receiver.calls, ElementsAre("Down(0.000,0.000,0.000)", "Up(0.577,0.000,0.000) MOVE"));
}

// Destroying the older module must leave the newer one's registration alone. A module in another
// world takes the registration over, and when that world ends it becomes null instead of returning
// to the earlier module.
TEST_F(InputModuleFixture, TheRegisteredModuleIsTheLastMadeUntilItsWorldEnds) {
    InputModule* older = module;
    InputModule& newer = t.world.CreateObject("input 2").AddComponent<InputModule>();
    EXPECT_EQ(InputModule::instance, &newer);
    t.world.Destroy(older->Object());
    t.Frames(1);
    EXPECT_EQ(InputModule::instance, &newer);
    {
        test::TestWorld other;
        other.world.CreateObject("input").AddComponent<InputModule>();
    }
    EXPECT_EQ(InputModule::instance, nullptr);
}

// A held mouse pointer on a screen where one pixel is exactly 1/1280 world unit, so that 128 pixels
// land on the click radius itself.
struct HeldPointer : InputModuleFixture {
    HeldPointer() {
        Screen& screen = t.world.Service<Screen>();
        screen.width = 1024;
        screen.height = 2048;
        Camera* camera = Camera::Main(t.world);
        camera->orthographic = true;
        // Half the view's height, so 1.6 units span 2048 pixels: 1/1280 each, and 128 pixels make
        // 0.1 unit.
        camera->orthographicSize = 0.8f;
    }
    static constexpr Vector2 kStart{512, 1024};
};

struct DragCase {
    const char* name;
    // Pixels from kStart, not from the previous offset: {64, 0} then {-90, 0} is a step of 154
    // pixels.
    std::vector<Vector2> offsets;
    MouseState state;
};

class HeldPointerDrag : public HeldPointer, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HeldPointerDrag, BecomesAMoveOnlyPastTheClickRadius) {
    InputModuleSteps::Press(*module, kStart);
    for (Vector2 offset : GetParam().offsets) {
        InputModuleSteps::Drag(*module, kStart + offset);
    }
    EXPECT_EQ(InputModule::State(), GetParam().state);
}

// Both long steps cover 154 pixels and end 90 from the start, inside the radius of 128. Across,
// the step's length alone makes it a move; upwards it stays a click.
INSTANTIATE_TEST_SUITE_P(
    Table, HeldPointerDrag,
    ::testing::Values(
        DragCase{"ExactlyTheRadiusUpStaysAClick", {{0, 128}}, MouseState::CLICK},
        DragCase{"ExactlyTheRadiusAcrossStaysAClick", {{-128, 0}}, MouseState::CLICK},
        DragCase{"JustPastTheRadiusIsAMove", {{0, 129}}, MouseState::MOVE},
        DragCase{"ALongStepAcrossIsAMoveEvenBackNearTheStart", {{64, 0}, {-90, 0}}, MouseState::MOVE},
        DragCase{"ALongStepUpIsJudgedOnlyByTheDistance", {{0, 64}, {0, -90}}, MouseState::CLICK}),
    [](const auto& row) { return std::string(row.param.name); });

// The first step reports no time although a frame has passed since the press; the second reports
// the one frame between the steps. Ten pixels are 10/1280 = 0.0078 units, shown as 0.008.
TEST_F(HeldPointer, EachStepCarriesTheTimeDraggedBeforeIt) {
    InputModuleSteps::Press(*module, kStart);
    t.Frames(1);
    InputModuleSteps::Drag(*module, {kStart.x, kStart.y + 10});
    t.Frames(1);
    InputModuleSteps::Drag(*module, {kStart.x, kStart.y + 20});
    EXPECT_THAT(receiver.calls, ElementsAre("Down(0.000,0.000,0.000)",
                                            "Mouse(0.000,0.008,0.000) delta(0.000,0.008) dt 0.0000",
                                            "Mouse(0.000,0.016,0.000) delta(0.000,0.008) dt 0.0167"));
}

}  // namespace
}  // namespace octo
