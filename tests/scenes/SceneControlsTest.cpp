#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "flow/PlayKit.h"
#include "pieces/Theme.h"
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

// How a cube looks: in which palette's red, and its mark.
std::string CubeLook(const GameWorld& w, const Cell& cell) {
    const Material& material = *cell.renderer->GetMaterial();
    const Color red = material.color;
    const std::string palette = red == w.content.patterns.colorBlindColors[0].ToColor() ? "colour-blind red"
                                : red == w.content.patterns.colors[0].ToColor()         ? "standard red"
                                                                                        : "another colour";
    return palette + (material.mark == SurfaceMark::None  ? " unmarked"
                      : material.mark == SurfaceMark::Dot ? " with a dot"
                                                          : " with another mark");
}

// The looks of the cubes, each once, in the order first seen.
void AddLooks(const GameWorld& w, const char* where, const std::vector<Cell*>& cells, std::string& seen) {
    std::string looks;
    for (const Cell* cell : cells) {
        const std::string look = CubeLook(w, *cell);
        if (cell->renderer->Enabled() && looks.find(look) == std::string::npos) {
            looks += (looks.empty() ? "" : ", ") + look;
        }
    }
    seen += (seen.empty() ? "" : "; ") + std::string(where) + " " + looks;
}

// The cubes as the player sees them: the ghost of a red cube held over the bottom row, then every cube
// on the board (those laid before the last tap too, after this one lands) and those left in the tray.
std::string CubesSeen(GameWorld& w) {
    int slot = 0;
    while (w.Slot(slot).cells.empty()) {
        ++slot;
    }
    const int column = static_cast<int>(test::BoardTextNow(w).find('0'));
    w.touch.Pick(slot);
    w.touch.Drag({column, 0});
    std::string seen;
    AddLooks(w, "ghost", PreviewBoard::preview->cells, seen);
    w.touch.Release();
    w.Seconds(1);
    std::vector<Cell*> board;
    for (const auto& cells : w.Board().Cells) {
        std::copy_if(cells.begin(), cells.end(), std::back_inserter(board),
                     [](Cell* cell) { return cell != nullptr; });
    }
    AddLooks(w, "board", board, seen);
    std::vector<Cell*> tray;
    for (int i = 0; i < BlockSpawner::Amount; ++i) {
        tray.insert(tray.end(), w.Slot(i).cells.begin(), w.Slot(i).cells.end());
    }
    AddLooks(w, "tray", tray, seen);
    return seen;
}

struct ToggleCase {
    std::string name;
    const char* toggle;
    std::string_view key;
    // The face a first run shows: the sound and the light start on, the colour-blind palette off.
    bool onAtFirstRun;
    // What the player notices of the setting.
    std::string (*sense)(GameWorld&);
    std::string whenOn;
    std::string whenOff;

    friend void PrintTo(const ToggleCase& row, std::ostream* out) { *out << row.name; }
};

class SceneToggle : public ::testing::TestWithParam<ToggleCase> {};

// Each tap on a toggle flips its setting as the next start reads it (1, then 0 again), the face it
// shows, and what the game does with the setting.
TEST_P(SceneToggle, EachTapFlipsTheStoredSettingTheFaceAndWhatThePlayerNotices) {
    const ToggleCase& c = GetParam();
    GameWorld w{1, ThreeCubes()};
    w.StartGame();
    test::Mixer(w).SetRecording(true);
    ASSERT_EQ(w.WrittenInt(c.key), std::nullopt);
    const char* first = c.onAtFirstRun ? "On" : "Off";
    const char* flipped = c.onAtFirstRun ? "Off" : "On";
    ASSERT_EQ(Shown(w, c.toggle), first);

    struct Step {
        int written;
        const char* shown;
        const std::string& sensed;
    };
    auto sensed = [&c](const char* face) -> const std::string& {
        return std::string_view(face) == "On" ? c.whenOn : c.whenOff;
    };
    for (const Step& step : {Step{1, flipped, sensed(flipped)}, Step{0, first, sensed(first)}}) {
        SCOPED_TRACE(step.shown);
        ASSERT_TRUE(w.touch.Tap(c.toggle));
        w.Seconds(0.5f);
        EXPECT_EQ(w.WrittenInt(c.key), step.written);
        EXPECT_EQ(Shown(w, c.toggle), step.shown);
        EXPECT_EQ(c.sense(w), step.sensed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneToggle,
    ::testing::Values(ToggleCase{"Sound", "sound button", AudioManager::KEY_AUDIO_SOUND, true, HeardOfADrop,
                                 "pick place", ""},
                      ToggleCase{"Light", "light button", LightController::KEY_LIGHT, true, LightSeen,
                                 "lamp off, lit ground, text for the lit ground",
                                 "lamp on, dark ground, text for the dark ground"},
                      ToggleCase{"Palette", "palette button", Theme::KEY_PALETTE, false, CubesSeen,
                                 "ghost colour-blind red with a dot; board colour-blind red "
                                 "with a dot; tray colour-blind red with a dot",
                                 "ghost standard red unmarked; board standard red unmarked; "
                                 "tray standard red unmarked"}),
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

// The privacy page opens outside the game, from the game's own files (headless, its file: address is
// recorded); the game stays as the player left it.
TEST(PrivacyControl, OpensThePrivacyPageAndLeavesTheGameAsItWas) {
    GameWorld w{1, ThreeCubes()};
    w.StartGame();
    w.Seconds(1);
    const std::string before = GameAsItIs(w);
    ASSERT_TRUE(w.touch.Tap("policy button"));
    w.Seconds(1);
    EXPECT_THAT(
        w.session.world.Service<AddressOpener>().Recorded(),
        ElementsAre("file://" + std::filesystem::canonical(OCTO_ASSETS_DIR "/privacy.html").string()));
    EXPECT_EQ(GameAsItIs(w), before);
}

}  // namespace
}  // namespace octo
