/*
 * Checks how the light setting is stored and how the ground, its texts and the lamp follow it. The
 * static Enable reads the setting from the prefs or writes it there, and on a write the controller
 * registered in LightController::light switches the lamp at once and fades the two materials over
 * the next frames. Tests therefore step the world a counted number of frames and compare colours
 * on the way. A setting meant to be found at start has to be stored before Build.
 */
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "presentation/LightController.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

// Divisible by 2 and by 3, so halfway and a third of the way fall on whole frames.
constexpr int kFadeFrames = 18;  // 0.3 s on the fixed clock

const Color kLit = LightController::kGroundLightOn.ToColor();
const Color kDark = LightController::kGroundLightOff.ToColor();

// For colours in mid-fade, where float rounding creeps in; the ends of a fade are compared
// exactly.
void ExpectNear(Color actual, Color expected, const char* when) {
    constexpr float kTolerance = 1e-5f;
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << when;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << when;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << when;
    EXPECT_NEAR(actual.a, expected.a, kTolerance) << when;
}

// Build is called by the tests rather than in a SetUp, so that a test can store a setting first or
// do without a controller.
struct LightControllerFade : ::testing::Test {
    // The ground starts in a colour of neither setting, so that only the controller can explain it.
    LightController& Build() {
        SceneObject& object = t.world.CreateObject("Light");
        LightController& controller = object.AddComponent<LightController>();
        controller.groundMaterial = &ground;
        controller.Lamp = &lamp;
        controller.groundTextMaterial = &groundText;
        controller.groundTextLightOn = kInk;
        controller.groundTextLightOff = kChalk;
        // The materials are assigned after AddComponent has returned, so the controller needs a
        // frame to put the stored setting on them.
        t.Frames(1);
        return controller;
    }

    static constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
    static constexpr Color kChalk{0.9f, 0.9f, 0.8f, 1};
    // Declared before the materials and the lamp, whose initialisers use its world.
    test::TestWorld t;
    Material& ground = t.world.CreateMaterial("ground", {0.2f, 0.4f, 0.6f, 1});
    Material& groundText = t.world.CreateMaterial("ground font", {0.5f, 0.5f, 0.5f, 1});
    SceneObject& lamp = t.world.CreateObject("lamp");
};

struct StartCase {
    const char* name;
    // Empty means the key is never written, as on a first run.
    std::optional<int> stored;
    bool lightOn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StartCase's namespace;
// without it a failing row would print as raw bytes.
void PrintTo(const StartCase& row, std::ostream* out) {
    *out << row.name;
}

class LightControllerStart : public LightControllerFade, public ::testing::WithParamInterface<StartCase> {};

// The stored number is inverted: 0 or a missing key means light on, another value means off. The
// lamp is the opposite of the light, active while it is off.
TEST_P(LightControllerStart, TheStoredSettingIsShownAtOnceBeforeTheFirstFrame) {
    if (GetParam().stored) {
        t.world.Prefs().SetInt(LightController::KEY_LIGHT, *GetParam().stored);
    }
    Build();
    EXPECT_EQ(LightController::Enable(t.world.Prefs()), GetParam().lightOn);
    EXPECT_EQ(ground.color, GetParam().lightOn ? kLit : kDark);
    EXPECT_EQ(groundText.color, GetParam().lightOn ? kInk : kChalk);
    EXPECT_EQ(lamp.ActiveSelf(), !GetParam().lightOn);
}

INSTANTIATE_TEST_SUITE_P(Table, LightControllerStart,
                         ::testing::Values(StartCase{"FirstRun", std::nullopt, true},
                                           StartCase{"StoredOn", 0, true}, StartCase{"StoredOff", 1, false},
                                           StartCase{"AnyOtherValueIsOff", 7, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LightControllerFade, SwitchingOffStoresItShowsTheLampAtOnceAndFadesTheGroundToBlack) {
    Build();
    LightController::Enable(t.world.Prefs(), false);
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(t.world.Prefs().GetInt(LightController::KEY_LIGHT, -1), 1);
    EXPECT_TRUE(lamp.ActiveSelf());
    // No frame has run since the switch, so the fade has not moved the ground yet.
    EXPECT_EQ(ground.color, kLit);
    t.Frames(kFadeFrames / 2);
    ExpectNear(ground.color, Color::Lerp(kLit, kDark, 0.5f), "halfway");
    // Brings the count to 17 of 18 frames; the next one must land exactly on the dark colour.
    t.Frames(kFadeFrames / 2 - 1);
    EXPECT_NE(ground.color, kDark) << "not before its end";
    t.Frames(1);
    EXPECT_EQ(ground.color, kDark);

    LightController::Enable(t.world.Prefs(), true);
    EXPECT_EQ(t.world.Prefs().GetInt(LightController::KEY_LIGHT, -1), 0);
    EXPECT_FALSE(lamp.ActiveSelf());
    t.Frames(kFadeFrames / 2);
    ExpectNear(ground.color, Color::Lerp(kDark, kLit, 0.5f), "halfway back");
    t.Frames(kFadeFrames / 2);
    EXPECT_EQ(ground.color, kLit);
}

// Dark on the bright ground and light on the black one: the texts on it change along with it.
TEST_F(LightControllerFade, TheTextsOnTheGroundFadeAlongWithIt) {
    Build();
    LightController::Enable(t.world.Prefs(), false);
    t.Frames(kFadeFrames / 2);
    ExpectNear(groundText.color, Color::Lerp(kInk, kChalk, 0.5f), "halfway");
    t.Frames(kFadeFrames / 2);
    EXPECT_EQ(groundText.color, kChalk);

    LightController::Enable(t.world.Prefs(), true);
    t.Frames(kFadeFrames / 3);
    const Color turned = groundText.color;
    LightController::Enable(t.world.Prefs(), false);
    t.Frames(1);
    // A turned fade starts from the current colour and takes its full length again. Red stood at
    // 0.9 - 0.8 / 3, about 0.633, and moves an eighteenth of the way back to 0.9, to about 0.648.
    ExpectNear(groundText.color, Color::Lerp(turned, kChalk, 1.0f / kFadeFrames), "one frame after turning");
    t.Frames(kFadeFrames);
    EXPECT_EQ(groundText.color, kChalk) << "the fade back to ink does not come back";
}

TEST_F(LightControllerFade, ASecondChangeDuringTheFadeTurnsItAroundFromWhereTheGroundIs) {
    Build();
    LightController::Enable(t.world.Prefs(), false);
    t.Frames(kFadeFrames / 3);
    const Color turned = ground.color;
    LightController::Enable(t.world.Prefs(), true);
    t.Frames(1);
    ExpectNear(ground.color, Color::Lerp(turned, kLit, 1.0f / kFadeFrames), "one frame after turning");
    // Makes 18 frames since the turn, although the first fade had run for just 6.
    t.Frames(kFadeFrames - 1);
    EXPECT_EQ(ground.color, kLit);
    t.Frames(kFadeFrames);
    EXPECT_EQ(ground.color, kLit) << "the first fade does not come back";
}

TEST_F(LightControllerFade, TheFadeEndsWithTheControllersObject) {
    LightController& controller = Build();
    LightController::Enable(t.world.Prefs(), false);
    t.Frames(kFadeFrames / 2);
    t.world.Destroy(controller.Object());
    // Read after the destruction with half the fade still to go, so a fade that ran on would show
    // as a change.
    const Color left = ground.color;
    t.Frames(kFadeFrames);
    EXPECT_EQ(ground.color, left);
    EXPECT_EQ(LightController::light, nullptr);
}

TEST_F(LightControllerFade, WithoutAControllerTheSettingIsStillStored) {
    LightController::Enable(t.world.Prefs(), false);
    EXPECT_FALSE(LightController::Enable(t.world.Prefs()));
    // With no controller to apply it, the ground keeps the colour it was created with.
    EXPECT_EQ(ground.color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(LightControllerRegistration, TheLastMadeIsRegisteredUntilItsWorldEnds) {
    {
        // The inner scope ends the world before the last check: the static pointer outlives it and
        // would otherwise dangle into later tests.
        test::TestWorld t;
        t.world.CreateObject("first").AddComponent<LightController>();
        LightController& latest = t.world.CreateObject("second").AddComponent<LightController>();
        EXPECT_EQ(LightController::light, &latest);
    }
    EXPECT_EQ(LightController::light, nullptr);
}

}  // namespace
}  // namespace octo
