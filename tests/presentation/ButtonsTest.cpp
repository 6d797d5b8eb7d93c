/*
 * Drives pressable buttons in a 3D scene with a simulated finger and checks their state, the
 * travel of their cap and their clicks, then does the same for three settings toggles built on
 * such buttons. A press goes from a world point through the camera to a pixel and into the input
 * service, and takes effect in the frame that the helper runs next. A button goes from idle to
 * pressed to released and back to idle over a counted number of frames. On a toggle, one click
 * listener flips the stored setting and a second one redraws the display from it, in that order.
 */
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "pieces/Theme.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/TestCamera.h"
#include "presentation/ButtonGameObject.h"
#include "presentation/LightButton.h"
#include "presentation/LightController.h"
#include "presentation/PaletteButton.h"
#include "presentation/SoundButton.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

constexpr int kFadeFrames = 6;  // 0.1 s on the fixed clock

// Counts whole lines at the Info level, not parts of lines, so a longer message that contains the
// text does not count.
std::ptrdiff_t CountLines(const LogCapture& log, const std::string& text) {
    return std::ranges::count_if(log.Lines(), [&text](const LogLine& line) {
        return line.level == LogLevel::Info && line.text == text;
    });
}

// A finger on the screen of a world with the board scene's camera.
struct Finger {
    // The input service takes pixels while the tests think in world points. The depth is dropped
    // here, so whoever handles the touch has to find it again.
    Vector2 PixelOf(Vector3 point) const {
        const Vector3 screen = camera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }
    // The input is only queued until a frame runs, so each helper runs one and the caller can
    // check the button's state straight away.
    void Press(Vector3 point) {
        input->Press(PixelOf(point));
        t->Frames(1);
    }
    void Move(Vector3 point) {
        input->Move(PixelOf(point));
        t->Frames(1);
    }
    void Release() {
        input->Release();
        t->Frames(1);
    }
    // Takes two frames in all and returns while a button with a cap is still springing back. A
    // caller that needs it idle has to run the fade frames itself.
    void Tap(Vector3 point) {
        Press(point);
        Release();
    }

    // Borrowed from the fixture that holds the finger, which must set all three before the first
    // use.
    test::TestWorld* t;
    Input* input;
    Camera* camera;
};

// A world with a camera, a finger and a log capture, in which each test makes the buttons it
// needs. All buttons made here share one click counter.
struct PushButton : ::testing::Test {
    // A unit button at the point with a cap, the part that sinks, resting at the button's face.
    ButtonGameObject& MakeButton(const std::string& name, Vector3 position, SceneObject* parent = nullptr,
                                 bool withCap = true) {
        ButtonGameObject* made = nullptr;
        // The cap and the listener are attached inside the same construction step as the
        // components, so the button is fully wired before any frame runs.
        t.world.Construct([&] {
            SceneObject& object = t.world.CreateObject(name, parent);
            object.SetLocalPosition(position);
            object.AddComponent<BoxCollider>();
            made = &object.AddComponent<ButtonGameObject>();
            if (withCap) {
                SceneObject& cap = t.world.CreateObject(name + " cap", &object);
                // The cap is a child of the button, so this z is relative to the button and stays
                // the same wherever the button stands.
                cap.SetLocalPosition({0, 0, kCapRestZ});
                made->fadeObject = &cap;
            }
            made->OnClick.AddSceneListener([this] { ++clicks; });
        });
        return *made;
    }
    // Reads the local position through the cap pointer, so it must not be called for a button made
    // without a cap.
    static float CapZ(const ButtonGameObject& button) { return button.fadeObject->LocalPosition().z; }

    // Not zero, so a cap that sprang back to its parent's origin instead of to its own rest would
    // be noticed.
    static constexpr float kCapRestZ = -0.2f;

    // Comes before the world, so that it is already capturing when the world is set up.
    LogCapture log;
    int clicks = 0;
    test::TestWorld t;
    Input& input = t.world.Service<Input>();
    Camera& camera = test::AddMainCamera(t.world);
    // Takes the addresses of the members above. Members are initialised in the order of their
    // declaration, so this one has to stay below them.
    Finger finger{&t, &input, &camera};
};

TEST_F(PushButton, TheCapSinksWhileHeldAndSpringsBackOnReleaseEachOverTheFadeDuration) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    finger.Press({0, 0, 0});
    EXPECT_EQ(button.state, ButtonGameObject::kPressed);
    // The frame that accepts the press starts the fade but does not move the cap yet, so the full
    // six frames are still to come.
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
    t.Frames(kFadeFrames / 2);
    // Three of six frames bring the cap from -0.2 to -0.15. The tolerance allows for rounding in
    // the interpolation.
    EXPECT_NEAR(CapZ(button), kCapRestZ + 0.05f, 1e-5f);
    t.Frames(kFadeFrames / 2);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ + button.pressZ);
    t.Frames(10);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ + button.pressZ) << "held down, it stays down";
    EXPECT_EQ(button.state, ButtonGameObject::kPressed);

    finger.Release();
    // A lift does not make the button idle at once: it stays released until the cap is back, and
    // that state is what turns new presses away.
    EXPECT_EQ(button.state, ButtonGameObject::kReleased);
    t.Frames(kFadeFrames / 2);
    EXPECT_NEAR(CapZ(button), kCapRestZ + 0.05f, 1e-5f);
    EXPECT_EQ(button.state, ButtonGameObject::kReleased);
    t.Frames(kFadeFrames / 2);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
    EXPECT_EQ(button.state, ButtonGameObject::kIdle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButton, EachAcceptedPressWritesOneLogLine) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    finger.Press({0, 0, 0});
    EXPECT_EQ(CountLines(log, "OnMouseDown"), 1);
    finger.Release();
    // One frame after the lift the spring-back has most of its six frames left, so this press is
    // refused and leaves no line.
    finger.Press({0, 0, 0});
    EXPECT_EQ(CountLines(log, "OnMouseDown"), 1) << "a press during the spring-back is no press";
    finger.Release();
    // Waiting out the fade makes the button idle, which is what allows the next press to be
    // accepted and logged.
    t.Frames(kFadeFrames);
    finger.Press({0, 0, 0});
    EXPECT_EQ(CountLines(log, "OnMouseDown"), 2);
    EXPECT_EQ(button.state, ButtonGameObject::kPressed);
}

TEST_F(PushButton, APressDuringTheSpringBackIsIgnoredAndItsReleaseDoesNotClick) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    finger.Tap({0, 0, 0});
    // The click comes with the lift and does not wait for the cap to return.
    ASSERT_EQ(clicks, 1);
    finger.Press({0, 0, 0});
    EXPECT_EQ(button.state, ButtonGameObject::kReleased);
    // The finger lifts over the button, but the press before it was refused, so there is nothing
    // for this lift to complete.
    finger.Release();
    t.Frames(kFadeFrames);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.state, ButtonGameObject::kIdle);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
}

TEST_F(PushButton, ACancelledTouchSpringsBackWithoutAClickAndLeavesTheButtonPressable) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    finger.Press({0, 0, 0});
    input.Cancel();
    // Cancelling goes straight to the input service, so the frame that delivers it has to be run
    // by hand.
    t.Frames(1);
    EXPECT_EQ(button.state, ButtonGameObject::kReleased);
    t.Frames(kFadeFrames);
    EXPECT_EQ(button.state, ButtonGameObject::kIdle);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
    EXPECT_EQ(clicks, 0);
    // A full tap afterwards shows that the cancelled touch left nothing behind that would block or
    // swallow the next one.
    finger.Tap({0, 0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButton, AButtonWithoutACapIsIdleAgainAtItsReleaseAndCanBePressedAgain) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0}, nullptr, false);
    for (int press = 1; press <= 3; ++press) {
        finger.Press({0, 0, 0});
        EXPECT_EQ(button.state, ButtonGameObject::kPressed) << "press " << press;
        // Without a cap there is no spring-back to wait for, so the released state is skipped and
        // the loop can press again with no frames in between.
        finger.Release();
        EXPECT_EQ(button.state, ButtonGameObject::kIdle) << "press " << press;
        EXPECT_EQ(clicks, press);
    }
}

TEST_F(PushButton, UnderAParentAwayFromTheOriginTheCapKeepsItsPlaceInItsParentPressAfterPress) {
    SceneObject& panel = t.world.CreateObject("panel");
    panel.SetLocalPosition({1, -2, 3});
    // The panel at (1, -2, 3) and the offset (-1, 2, 0.5) put the button at (0, 0, 3.5) in the
    // world, which is where the finger presses.
    ButtonGameObject& button = MakeButton("button", {-1, 2, 0.5f}, &panel);
    for (int press = 1; press <= 3; ++press) {
        finger.Press({0, 0, 3.5f});
        t.Frames(kFadeFrames);
        EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ + button.pressZ) << "press " << press;
        // In the world the cap rests at 3.5 - 0.2 = 3.3. Mixing up local and world positions would
        // send it elsewhere, and repeating the press shows any drift that builds up.
        EXPECT_FLOAT_EQ(button.fadeObject->Position().z, 3.5f + kCapRestZ + button.pressZ);
        finger.Release();
        t.Frames(kFadeFrames);
        EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ) << "press " << press;
        EXPECT_EQ(clicks, press);
    }
}

TEST_F(PushButton, AButtonSwitchedOffWhileHeldComesBackIdleWithItsCapAtRest) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    finger.Press({0, 0, 0});
    t.Frames(kFadeFrames);
    // The button is switched off with its cap fully sunk, and the finger lifts while it is off, so
    // no release reaches it to start a spring-back.
    button.Object().SetActive(false);
    finger.Release();
    t.Frames(kFadeFrames);
    button.Object().SetActive(true);
    // No frame has run since it was switched on again, so the reset is immediate and not a fade.
    EXPECT_EQ(button.state, ButtonGameObject::kIdle);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
    EXPECT_EQ(clicks, 0) << "a button that was off hears nothing of the release";
    // Had the button taken the sunken cap for its new rest, this tap would leave the cap deeper
    // than before.
    finger.Tap({0, 0, 0});
    t.Frames(kFadeFrames);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ) << "its rest has not moved";
    EXPECT_EQ(clicks, 1);
}

// The finger goes down on the button's centre, moves through the points, then lifts.
struct ReleaseCase {
    const char* name;
    // Offsets in x and y from the button's centre, at its own depth. An empty path lifts the
    // finger where it went down.
    std::vector<Vector2> path;
    bool clicks;
};

// The test framework finds this overload by the type's namespace and prints the row's name in
// failure messages in place of its raw bytes.
void PrintTo(const ReleaseCase& row, std::ostream* out) {
    *out << row.name;
}

class PushButtonRelease : public PushButton, public ::testing::WithParamInterface<ReleaseCase> {};

// The button stands 15 units in front of the camera, so the lift point must be found at the button's
// own depth to tell its edge.
TEST_P(PushButtonRelease, OnlyALiftOverTheButtonClicksAndEveryLiftSpringsItBack) {
    constexpr float kButtonZ = 5;
    ButtonGameObject& button = MakeButton("button", {0, 0, kButtonZ});
    finger.Press({0, 0, kButtonZ});
    for (const Vector2& point : GetParam().path) {
        // Each move takes a frame, and the longest path has two. The lift therefore comes before
        // the six-frame sink is over, and the cap has to return from partway down.
        finger.Move({point.x, point.y, kButtonZ});
    }
    finger.Release();
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
    // Even a lift that does not click leaves the button released rather than held, so it cannot
    // get stuck down.
    EXPECT_EQ(button.state, ButtonGameObject::kReleased);
    t.Frames(kFadeFrames);
    EXPECT_EQ(button.state, ButtonGameObject::kIdle);
    EXPECT_FLOAT_EQ(CapZ(button), kCapRestZ);
}

// The unit collider ends 0.5 from the centre: 0.45 is just inside, 0.56 just outside. The row that
// slides off and back shows that leaving the button does not give up the press.
INSTANTIATE_TEST_SUITE_P(Table, PushButtonRelease,
                         ::testing::Values(ReleaseCase{"WhereItWentDown", {}, true},
                                           ReleaseCase{"SlidOff", {{2, 0}}, false},
                                           ReleaseCase{"SlidOffAndBack", {{2, 0}, {0.1f, 0.1f}}, true},
                                           ReleaseCase{"JustInsideTheCorner", {{0.45f, -0.45f}}, true},
                                           ReleaseCase{"JustOutsideTheRightEdge", {{0.56f, 0}}, false},
                                           ReleaseCase{"JustBelowTheBottomEdge", {{0, -0.56f}}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct WaitCase {
    const char* name;
    // Brings the other button into the state it is in when this one is pressed.
    std::function<void(ButtonGameObject& other, Finger& finger)> before;
    // Whether the tap on the button under test is accepted.
    bool pressed;
};

void PrintTo(const WaitCase& row, std::ostream* out) {
    *out << row.name;
}

class PushButtonWait : public PushButton, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PushButtonWait, AButtonCannotBePressedWhileTheOneItWaitsForIsBusy) {
    ButtonGameObject& button = MakeButton("button", {0, 0, 0});
    ButtonGameObject& other = MakeButton("other", {3, 0, 0});
    // Each waits for the other, so either one being busy blocks its partner. Standing 3 units
    // apart, the two unit colliders do not overlap.
    button.waitFadeObject = &other;
    other.waitFadeObject = &button;
    GetParam().before(other, finger);
    // The preparation may itself click the other button, and both add to the same counter, so the
    // difference is what counts.
    const int clicksBefore = clicks;
    finger.Tap({0, 0, 0});
    EXPECT_EQ(clicks - clicksBefore, GetParam().pressed ? 1 : 0);
    // An accepted tap ends in the spring-back, not at idle; a refused one leaves the state as it
    // was.
    EXPECT_EQ(button.state, GetParam().pressed ? ButtonGameObject::kReleased : ButtonGameObject::kIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PushButtonWait,
    ::testing::Values(
        WaitCase{"OtherIdle", [](ButtonGameObject&, Finger&) {}, true},
        // Only the first finger presses colliders, so the other cannot be held while this one is
        // tapped; its state is set as a held press leaves it.
        WaitCase{"OtherHeld",
                 [](ButtonGameObject& other, Finger&) { other.state = ButtonGameObject::kPressed; }, false},
        WaitCase{"OtherSpringingBack",
                 [](ButtonGameObject&, Finger& finger) {
                     // The tap returns after the lift's own frame, with the other button still
                     // springing back and therefore busy.
                     finger.Tap({3, 0, 0});
                 },
                 false},
        WaitCase{"OtherBackAtRest",
                 [](ButtonGameObject&, Finger& finger) {
                     finger.Tap({3, 0, 0});
                     // The whole fade passes, so the other button is idle again and blocks
                     // nothing.
                     finger.t->Frames(kFadeFrames);
                 },
                 true}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The settings toggles, wired as the scene wires them ----

struct SettingToggle : ::testing::Test {
    // Recording is on before anything is built, so that the started sounds can be read back later.
    SettingToggle() { t.world.Service<AudioMixer>().SetRecording(true); }

    // The audio manager and the light controller first, as their settings are read when the toggles
    // wake; then the three buttons, each showing one of its two children.
    void Build() {
        // A test that needs a stored setting has to write it before calling this, because the
        // components take their starting state from the preferences.
        t.world.Construct([&] {
            AudioManager& audio = t.world.CreateObject("Audio").AddComponent<AudioManager>();
            myClip tap;
            tap.Clip = test::ClipOfFrames("tap", 10);
            // A single clip, at index 0, the index that the mute check plays.
            audio.Clips = {tap};

            SceneObject& lightObject = t.world.CreateObject("Light");
            LightController& controller = lightObject.AddComponent<LightController>();
            controller.groundMaterial = &ground;
            controller.Lamp = &t.world.CreateObject("lamp", &lightObject);

            ButtonGameObject& soundButton = MakeToggle("sound button", {-1, 0, 0});
            sound = &soundButton.Object().AddComponent<SoundButton>();
            sound->On = soundButton.Object().FindChild("On");
            sound->Off = soundButton.Object().FindChild("Off");
            // The setting is read at the moment of the click and its opposite passed on, so the
            // listener keeps no state of its own. It has to be added before the refreshing one:
            // scene listeners run in the order they were added, and the other way round the
            // display would show the old setting.
            soundButton.OnClick.AddSceneListener(
                [s = sound] { s->SoundClick(!AudioManager::EnableSound()); });
            soundButton.OnClick.AddSceneListener([s = sound] { s->Refresh(); });

            ButtonGameObject& lightButton = MakeToggle("light button", {1, 0, 0});
            light = &lightButton.Object().AddComponent<LightButton>();
            light->On = lightButton.Object().FindChild("On");
            light->Off = lightButton.Object().FindChild("Off");
            lightButton.OnClick.AddSceneListener(
                [l = light, &prefs = t.world.Prefs()] { l->LightClick(!LightController::Enable(prefs)); });
            lightButton.OnClick.AddSceneListener([l = light] { l->Refresh(); });

            ButtonGameObject& paletteButton = MakeToggle("palette button", {0, 1.5f, 0});
            palette = &paletteButton.Object().AddComponent<PaletteButton>();
            palette->On = paletteButton.Object().FindChild("On");
            palette->Off = paletteButton.Object().FindChild("Off");
            paletteButton.OnClick.AddSceneListener(
                [p = palette, &prefs = t.world.Prefs()] { p->PaletteClick(!Theme::ColorBlind(prefs)); });
            paletteButton.OnClick.AddSceneListener([p = palette] { p->Refresh(); });
        });
        t.Frames(1);
    }
    ButtonGameObject& MakeToggle(const std::string& name, Vector3 position) {
        SceneObject& object = t.world.CreateObject(name);
        object.SetLocalPosition(position);
        object.AddComponent<BoxCollider>();
        ButtonGameObject& button = object.AddComponent<ButtonGameObject>();
        // The toggle is its own cap, so the whole object sinks and takes both of its display
        // children along.
        button.fadeObject = &object;
        t.world.CreateObject("On", &object);
        t.world.CreateObject("Off", &object);
        return button;
    }
    // Which of its two objects the toggle on that button shows.
    std::string Shown(const std::string& button) const {
        const SceneObject& object = *t.world.Find(button);
        const bool on = object.FindChild("On")->ActiveSelf();
        const bool off = object.FindChild("Off")->ActiveSelf();
        return on == off ? "both or neither" : on ? "On" : "Off";
    }
    void Click(const std::string& button) {
        finger.Tap(t.world.Find(button)->Position());
        // Without these frames the button would still be springing back and would ignore the next
        // click.
        t.Frames(kFadeFrames);
    }
    // Tells a key that was never stored from any stored value. The fallback of -1 is not returned,
    // since the key is known to exist when it is read.
    std::optional<int> Stored(std::string_view key) {
        return t.world.Prefs().HasKey(key) ? std::optional<int>(t.world.Prefs().GetInt(key, -1))
                                           : std::nullopt;
    }
    // Whether the latest one-shot of the tap was heard muted.
    bool TapMuted() {
        AudioMixer& mixer = t.world.Service<AudioMixer>();
        // Earlier sounds are dropped so that the list holds just the one played next.
        mixer.ClearStarted();
        AudioManager::PlayOneShot(0);
        // A fatal assertion cannot be used in a function that returns a value, so the test carries
        // on after a failure here and the emptiness check keeps `back()` off an empty list.
        EXPECT_EQ(mixer.Started().size(), 1u);
        return !mixer.Started().empty() && mixer.Started().back().muted;
    }

    LogCapture log;
    test::TestWorld t;
    Material& ground = t.world.CreateMaterial("ground", {0.5f, 0.5f, 0.5f, 1});
    Input& input = t.world.Service<Input>();
    Camera& camera = test::AddMainCamera(t.world);
    Finger finger{&t, &input, &camera};
    // The three toggles are null until the scene is built.
    SoundButton* sound = nullptr;
    LightButton* light = nullptr;
    PaletteButton* palette = nullptr;
};

struct ToggleCase {
    const char* name;
    const char* button;
    std::string_view key;
    // Stored before the scene is built; none for a first run.
    std::optional<int> stored;
    const char* shownAtStart;
    // A stored 1 switches the sound and the light off but the colour-blind palette on, and a
    // missing key counts as 0. That is why the first click stores 1 for all three on a first run,
    // although the palette then shows "On" and the others "Off".
    int storedAfterClick;
};

void PrintTo(const ToggleCase& row, std::ostream* out) {
    *out << row.name;
}

class SettingToggleClicks : public SettingToggle, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggleClicks, EachClickFlipsTheStoredSettingAndTheObjectShown) {
    const ToggleCase& c = GetParam();
    // Written before the scene is built; afterwards the toggle would already show the default.
    if (c.stored) {
        t.world.Prefs().SetInt(c.key, *c.stored);
    }
    Build();
    EXPECT_EQ(Shown(c.button), c.shownAtStart);
    const std::string otherShown = std::string(c.shownAtStart) == "On" ? "Off" : "On";

    Click(c.button);
    EXPECT_EQ(Stored(c.key), c.storedAfterClick);
    EXPECT_EQ(Shown(c.button), otherShown);

    Click(c.button);
    // The settings hold 0 or 1, so this is the opposite value. On a first run the sound goes from
    // no key to 1 and then to 0: the second click stores a value and does not remove the key.
    EXPECT_EQ(Stored(c.key), 1 - c.storedAfterClick);
    EXPECT_EQ(Shown(c.button), c.shownAtStart);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingToggleClicks,
    ::testing::Values(
        ToggleCase{"SoundFirstRun", "sound button", AudioManager::KEY_AUDIO_SOUND, {}, "On", 1},
        ToggleCase{"SoundStoredOff", "sound button", AudioManager::KEY_AUDIO_SOUND, 1, "Off", 0},
        ToggleCase{"LightFirstRun", "light button", LightController::KEY_LIGHT, {}, "On", 1},
        ToggleCase{"LightStoredOff", "light button", LightController::KEY_LIGHT, 1, "Off", 0},
        ToggleCase{"PaletteFirstRun", "palette button", Theme::KEY_PALETTE, {}, "Off", 1},
        ToggleCase{"PaletteStoredColourBlind", "palette button", Theme::KEY_PALETTE, 1, "On", 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingToggle, TheSoundToggleMutesAndUnmutesWhatPlays) {
    Build();
    ASSERT_FALSE(TapMuted());
    Click("sound button");
    EXPECT_FALSE(AudioManager::EnableSound());
    // The click has to reach the running audio manager as well as the stored setting, or sounds
    // would go on until the next start.
    EXPECT_TRUE(AudioManager::manager->mute);
    EXPECT_TRUE(TapMuted());
    Click("sound button");
    EXPECT_TRUE(AudioManager::EnableSound());
    EXPECT_FALSE(TapMuted());
}

TEST_F(SettingToggle, ASoundStoredOffIsMutedFromTheStart) {
    // The stored 1 means off. No click follows, so the muting can come only from the setting that
    // is read while the scene is built.
    t.world.Prefs().SetInt(AudioManager::KEY_AUDIO_SOUND, 1);
    Build();
    EXPECT_TRUE(TapMuted());
}

TEST_F(SettingToggle, TheSoundToggleLogsTheSettingItShowsWhenEnabled) {
    Build();
    // Building the scene enables the toggle once, which writes the one line for the default
    // setting.
    EXPECT_EQ(CountLines(log, "True"), 1);
    Click("sound button");
    sound->SetEnabled(false);
    sound->SetEnabled(true);
    // One line in all, and it comes from enabling the toggle again: neither the click nor the
    // refresh after it writes one.
    EXPECT_EQ(CountLines(log, "False"), 1);
    EXPECT_EQ(Shown("sound button"), "Off");
}

TEST_F(SettingToggle, TheLightToggleShowsTheLampAtOnceAndFadesTheGround) {
    Build();
    const Color lit = LightController::kGroundLightOn.ToColor();
    ASSERT_EQ(ground.color, lit);
    SceneObject& lamp = *t.world.Find("lamp");
    // A plain tap, because the click helper would run six more frames and move the ground's fade
    // on before the checks. The light starts switched on, so this tap switches it off, and that is
    // when the lamp appears.
    finger.Tap(t.world.Find("light button")->Position());
    EXPECT_TRUE(lamp.ActiveSelf());
    EXPECT_EQ(ground.color, lit) << "the fade starts where the ground is";
    // The ground has a fade time of its own, separate from the button's, and reaches the unlit
    // colour at the end of it.
    t.Seconds(LightController::kFadeSeconds);
    EXPECT_EQ(ground.color, LightController::kGroundLightOff.ToColor());
}

TEST_F(SettingToggle, TheDisplayFollowsASettingChangedElsewhereWhenRefreshed) {
    Build();
    // With an argument these functions store a setting, without it they read it. Calling them
    // directly bypasses the click listeners, so nothing redraws the toggles until they are
    // refreshed.
    AudioManager::EnableSound(false);
    LightController::Enable(t.world.Prefs(), false);
    Theme::ColorBlind(t.world.Prefs(), true);
    sound->Refresh();
    light->Refresh();
    palette->Refresh();
    EXPECT_EQ(Shown("sound button"), "Off");
    EXPECT_EQ(Shown("light button"), "Off");
    // The palette goes the other way from the two above: its default is off, and the change
    // switched it on.
    EXPECT_EQ(Shown("palette button"), "On");
}

}  // namespace
}  // namespace octo
