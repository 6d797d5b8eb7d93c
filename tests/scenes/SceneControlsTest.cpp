#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "flow/PlayKit.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/render/Material.h"
#include "platform/system/AddressOpener.h"
#include "presentation/LightController.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;
using ::testing::ElementsAre;

// A resumed game on an empty board whose tray holds three single cubes: every drop lands without
// clearing a line, and the first two leave pieces in the tray.
std::string ThreeCubes() {
    return test::SavedGame(10, test::BoardOf({}),
                           test::TrayOf(test::kRedCube, test::kRedCube, test::kRedCube));
}

// Which of its two faces the in-world toggle shows.
std::string Shown(const GameWorld& w, const char* toggle) {
    const SceneObject& object = *w.session.world.Find(toggle);
    const bool on = object.FindChild("On")->ActiveSelf();
    const bool off = object.FindChild("Off")->ActiveSelf();
    return on == off ? "both or neither" : on ? "On" : "Off";
}

// Drops the first piece left in the tray on the first free square of the bottom row, and tells the
// clips heard aloud meanwhile: a muted source still plays, silently, which the player does not hear.
std::string HeardOfADrop(GameWorld& w) {
    int slot = 0;
    while (w.Slot(slot).cells.empty()) {
        ++slot;
    }
    const int column = static_cast<int>(test::BoardTextNow(w).find('0'));
    test::Mixer(w).ClearStarted();
    w.Place(slot, {column, 0});
    w.Seconds(1);
    std::string heard;
    for (const SoundStart& sound : test::Mixer(w).Started()) {
        if (!sound.muted) {
            heard += (heard.empty() ? "" : " ") + sound.clip;
        }
    }
    return heard;
}

// The lamp, the ground and the texts lying on it, once any fade has ended.
std::string LightSeen(GameWorld& w) {
    w.Seconds(LightController::kFadeSeconds);
    const LightController& light = *LightController::light;
    const Color ground = light.groundMaterial->color;
    const Color text = light.groundTextMaterial->color;
    return std::string(light.Lamp->ActiveSelf() ? "lamp on" : "lamp off") +
           (ground == LightController::kGroundLightOn.ToColor()    ? ", lit ground"
            : ground == LightController::kGroundLightOff.ToColor() ? ", dark ground"
                                                                   : ", ground between") +
           (text == w.content.scene.textOnLitGround ? ", text for the lit ground"
            : text == w.content.scene.text          ? ", text for the dark ground"
                                                    : ", text between");
}

struct ToggleCase {
    std::string name;
    const char* toggle;
    std::string_view key;
    // What the player notices of the setting.
    std::string (*sense)(GameWorld&);
    std::string whenOn;
    std::string whenOff;

    friend void PrintTo(const ToggleCase& row, std::ostream* out) { *out << row.name; }
};

class SceneToggle : public ::testing::TestWithParam<ToggleCase> {};

// A first run has both settings on; each tap on a toggle flips its setting as the next start reads it,
// the face it shows, and what the game does with the setting.
TEST_P(SceneToggle, EachTapFlipsTheStoredSettingTheFaceAndWhatThePlayerNotices) {
    const ToggleCase& c = GetParam();
    GameWorld w{1, ThreeCubes()};
    w.StartGame();
    test::Mixer(w).SetRecording(true);
    ASSERT_EQ(w.WrittenInt(c.key), std::nullopt);
    ASSERT_EQ(Shown(w, c.toggle), "On");

    struct Step {
        int written;
        const char* shown;
        const std::string& sensed;
    };
    for (const Step& step : {Step{1, "Off", c.whenOff}, Step{0, "On", c.whenOn}}) {
        SCOPED_TRACE(step.shown);
        ASSERT_TRUE(w.touch.Tap(c.toggle));
        w.Seconds(0.5f);
        EXPECT_EQ(w.WrittenInt(c.key), step.written);
        EXPECT_EQ(Shown(w, c.toggle), step.shown);
        EXPECT_EQ(c.sense(w), step.sensed);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SceneToggle,
                         ::testing::Values(ToggleCase{"Sound", "sound button", AudioManager::KEY_AUDIO_SOUND,
                                                      HeardOfADrop, "pick place", ""},
                                           ToggleCase{"Light", "light button", LightController::KEY_LIGHT,
                                                      LightSeen,
                                                      "lamp off, lit ground, text for the lit ground",
                                                      "lamp on, dark ground, text for the dark ground"}),
                         test::CaseName());

// What the player has of the game: the board, the tray, the score, the screens up, the settings and
// the saved game, and what analytics has heard.
std::string GameAsItIs(GameWorld& w) {
    std::string seen = test::BoardTextNow(w) + " tray";
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        seen += " " + std::to_string(w.Slot(slot).cells.size());
    }
    seen += " score " + UIController::ui->scoreText->text + " screens ";
    for (const UIObject* screen : UIController::ui->UIObjects) {
        seen += screen->Object().ActiveSelf() ? '1' : '0';
    }
    const auto& log =
        static_cast<const MemoryAnalyticsLog&>(w.session.world.Service<Analytics>().Destination());
    return seen + " analytics " + std::to_string(log.Records().size()) + " stored " + w.StoredText();
}

// The privacy page opens outside the game; the game stays as the player left it.
TEST(PrivacyControl, OpensThePrivacyPageAndLeavesTheGameAsItWas) {
    GameWorld w{1, ThreeCubes()};
    w.StartGame();
    w.Seconds(1);
    const std::string before = GameAsItIs(w);
    ASSERT_TRUE(w.touch.Tap("policy button"));
    w.Seconds(1);
    EXPECT_THAT(w.session.world.Service<AddressOpener>().Recorded(),
                ElementsAre(w.content.settings.privacyPolicy));
    EXPECT_EQ(GameAsItIs(w), before);
}

}  // namespace
}  // namespace octo
