/*
 * Checks which scene files SceneContent::Load accepts and what it says about those it refuses.
 * Both tables start from the shipped scene: a row's function edits the parsed JSON, SceneFile
 * writes the result to a temporary folder, and the test loads it from there. Broken rows must
 * throw a ContentError that names the file, the entry and the allowed range or value. Working rows
 * sit on the ends of those ranges and must load, so the two tables together hold each tested limit
 * from both sides.
 */
#include "scenes/SceneContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Content.h"

namespace octo {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

std::filesystem::path ShippedFile() {
    return std::filesystem::path(OCTO_ASSETS_DIR) / "scene.json";
}

// One row for either table. WorkingScene does not read the message, so its rows leave it empty.
struct SceneCase {
    std::string name;
    // Edits the parsed scene in place, which is why it takes a reference; entries it does not
    // touch keep their shipped values.
    std::function<void(json&)> change;
    // The message after "<file>: ", for a broken scene.
    std::string message;

    friend void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }
};

// The shipped scene with one change, written where the loader reads it.
class SceneFile {
public:
    explicit SceneFile(const std::function<void(json&)>& change) {
        // If the shipped file cannot be opened, json::parse throws on the unreadable stream, so
        // the test fails here and not with a puzzling message from the loader.
        std::ifstream in(ShippedFile());
        json document = json::parse(in);
        change(document);
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before a test calls Load. A named stream would stay open,
        // perhaps with unwritten text, until the constructor returned.
        std::ofstream(Path()) << document.dump();
    }
    std::filesystem::path Path() const { return folder_.Path() / "scene.json"; }

private:
    // Members are built before the constructor's body runs, so Path() already works there.
    test::TempFolder folder_;
};

TEST(SceneContent, TheShippedSceneLoads) {
    const SceneContent scene = SceneContent::Load(ShippedFile());
    // The rows below rely on these shipped values: the camera's -10 gives the distances in their
    // messages, and the board's side of 8 gives the widest margin.
    EXPECT_EQ(scene.cameraPosition, (Vector3{0, 0, -10}));
    EXPECT_EQ(scene.fieldOfView, 80);
    EXPECT_EQ(scene.boardArea, (Vector2{8, 8}));
    EXPECT_EQ(scene.screens.size(), SceneContent::kScreenCount);
}

class BrokenScene : public ::testing::TestWithParam<SceneCase> {};

// A number that would start a game nobody can play stops the game at once, naming the entry and
// what it may be.
TEST_P(BrokenScene, StopsWithAMessageNamingTheEntry) {
    const SceneFile file(GetParam().change);
    try {
        SceneContent::Load(file.Path());
        // Reached when Load accepted the broken scene. FAIL records the failure and returns from
        // the test.
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        // A substring is enough because several rows give just the start of a long message. An
        // exception of another type is not caught here and fails the test.
        EXPECT_THAT(error.what(), HasSubstr(file.Path().string() + ": " + GetParam().message));
    }
}

// A distance in a message is the object's z minus the camera's. With the camera at -10, a board
// moved to 995 stands 1005 units in front of it, and a tray moved to -20 stands -10. The margin's
// limit comes from the board's side: eight squares have seven gaps between them, so the widest gap
// is 8 / 7, printed as 1.1428572.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScene,
    ::testing::Values(
        SceneCase{"NoFieldOfView", [](json& d) { d["camera"]["fieldOfView"] = 0; },
                  "camera.fieldOfView: expected degrees from 1 to 179, found 0"},
        SceneCase{"HalfTurnFieldOfView", [](json& d) { d["camera"]["fieldOfView"] = 180; },
                  "camera.fieldOfView: expected degrees from 1 to 179, found 180"},
        SceneCase{"CameraOnTheBoard", [](json& d) { d["camera"]["position"][2] = 0; },
                  "camera.position: the board stands 0 units in front of the camera; the camera looks along "
                  "+z, so the board must stand from 2.3 to 1000 units in front of it"},
        SceneCase{"CameraBehindTheBoard", [](json& d) { d["camera"]["position"][2] = 10; },
                  "camera.position: the board stands -10 units in front of the camera"},
        SceneCase{"CameraNearerThanAHeldPieceRises", [](json& d) { d["camera"]["position"][2] = -2; },
                  "camera.position: the board stands 2 units in front of the camera"},
        SceneCase{"BoardBeyondWhatTheCameraDraws", [](json& d) { d["board"]["position"][2] = 995; },
                  "camera.position: the board stands 1005 units in front of the camera"},
        SceneCase{"TrayBehindTheCamera", [](json& d) { d["tray"]["position"][2] = -20; },
                  "camera.position: the tray stands -10 units in front of the camera"},
        SceneCase{"CameraLookingBesideTheBoard", [](json& d) { d["camera"]["position"][0] = 100; },
                  "camera.position: does not see the board"},
        SceneCase{"ViewTooNarrowForTheTray", [](json& d) { d["camera"]["fieldOfView"] = 20; },
                  "camera.position: does not see the tray"},
        SceneCase{"CameraFarOut", [](json& d) { d["camera"]["position"][0] = 1e30; },
                  "camera.position[0]: expected a coordinate from -1000 to 1000, found 1e+30"},
        SceneCase{"BoardBeyondAnyFloat", [](json& d) { d["board"]["position"][1] = 1e39; },
                  "board.position[1]: expected a coordinate from -1000 to 1000, found 1e+39"},
        SceneCase{"NoBoardArea",
                  [](json& d) {
                      // Both sides are out of range, and the message names the first, index 0.
                      d["board"]["area"] = json::array({0, 0});
                  },
                  "board.area[0]: expected a length from 0.1 to 1000, found 0"},
        SceneCase{"HugeBoardArea", [](json& d) { d["board"]["area"][1] = 1e38; },
                  "board.area[1]: expected a length from 0.1 to 1000, found 1e+38"},
        SceneCase{"NegativeBoardArea", [](json& d) { d["board"]["area"][0] = -8; },
                  "board.area[0]: expected a length from 0.1 to 1000, found -8"},
        SceneCase{"HugeMargin",
                  [](json& d) {
                      d["board"]["margin"] = json::array({1e30, 1e30});
                  },
                  "board.margin[0]: expected a length from 0 to 1.1428572, found 1e+30"},
        SceneCase{"NegativeMargin", [](json& d) { d["board"]["margin"][1] = -8; },
                  "board.margin[1]: expected a length from 0 to 1.1428572, found -8"},
        // Gaps wider than the board's side leave its squares no size and spread them off the screen.
        SceneCase{"MarginOfAHundred",
                  [](json& d) {
                      d["board"]["margin"] = json::array({100, 100});
                  },
                  "board.margin[0]: expected a length from 0 to 1.1428572, found 100"},
        SceneCase{"MarginJustPastTheBoard", [](json& d) { d["board"]["margin"][1] = 1.15; },
                  "board.margin[1]: expected a length from 0 to 1.1428572, found 1.15"},
        SceneCase{"MarginOfANarrowBoard",
                  [](json& d) {
                      // The limit follows the side on the same axis: 0.7 / 7 is 0.1, so a margin
                      // of 0.2 is refused here though a side of 8 would allow it.
                      d["board"]["area"][0] = 0.7;
                      d["board"]["margin"][0] = 0.2;
                  },
                  "board.margin[0]: expected a length from 0 to 0.1, found 0.2"},
        // The scene places the elements by their order, and a tap finds one by its name.
        SceneCase{"UnknownScreenName", [](json& d) { d["screens"][4]["name"] = "top element four"; },
                  "screens[4].name: expected \"top element 4\", found \"top element four\""},
        SceneCase{"ScreenNameTwice", [](json& d) { d["screens"][1]["name"] = "top bar"; },
                  "screens[1].name: expected \"top texts\", found \"top bar\""},
        SceneCase{"ScreensSwapped", [](json& d) { std::swap(d["screens"][7], d["screens"][8]); },
                  "screens[7].name: expected \"play button\", found \"rate popup\""},
        SceneCase{"EndlessRipple", [](json& d) { d["board"]["destroyDelay"] = 1e30; },
                  "board.destroyDelay: expected seconds from 0 to 1, found 1e+30"},
        SceneCase{"RippleBeforeTheClear", [](json& d) { d["board"]["destroyDelay"] = -0.03; },
                  "board.destroyDelay: expected seconds from 0 to 1, found -0.03"},
        SceneCase{"FlatTray", [](json& d) { d["tray"]["size"][1] = 0; },
                  "tray.size[1]: expected a length from 0.1 to 1000, found 0"},
        SceneCase{"HugeTray", [](json& d) { d["tray"]["size"][0] = 1e30; },
                  "tray.size[0]: expected a length from 0.1 to 1000, found 1e+30"},
        SceneCase{"SpacesWiderThanTheTray", [](json& d) { d["tray"]["blockSpace"] = 1e30; },
                  "tray.blockSpace: expected a length from 0 to 2.25, found 1e+30"},
        SceneCase{"NegativeSpace", [](json& d) { d["tray"]["blockSpace"] = -1; },
                  "tray.blockSpace: expected a length from 0 to 2.25, found -1"},
        SceneCase{"EndlessSlide", [](json& d) { d["screens"][2]["duration"] = 1e30; },
                  "screens[2].duration: expected seconds from 0 to 10, found 1e+30"},
        SceneCase{"NegativeSlide", [](json& d) { d["screens"][2]["duration"] = -1; },
                  "screens[2].duration: expected seconds from 0 to 10, found -1"},
        SceneCase{"ScreenFarOut", [](json& d) { d["screens"][5]["shown"][1] = -1e20; },
                  "screens[5].shown[1]: expected a coordinate from -1000 to 1000, found -1e+20"},
        SceneCase{"FieldOfViewAsText", [](json& d) { d["camera"]["fieldOfView"] = "wide"; },
                  "camera.fieldOfView: expected a number, found \"wide\""}),
    test::CaseName());

class WorkingScene : public ::testing::TestWithParam<SceneCase> {};

// The ranges refuse only what cannot be played: the values at their ends still load.
TEST_P(WorkingScene, Loads) {
    const SceneFile file(GetParam().change);
    EXPECT_NO_THROW(SceneContent::Load(file.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkingScene,
    ::testing::Values(SceneCase{"WidestView", [](json& d) { d["camera"]["fieldOfView"] = 179; }, ""},
                      SceneCase{"NarrowestViewFromFarOff",
                                [](json& d) {
                                    d["camera"]["fieldOfView"] = 1;
                                    // The narrow view needs the far camera. One degree spans about
                                    // 0.17 units at the shipped distance of 10, too little to see
                                    // the board, but about 17 units at 990. That distance is still
                                    // under the limit of 1000.
                                    d["camera"]["position"][2] = -990;
                                },
                                ""},
                      SceneCase{"SmallestBoardWithoutMargins",
                                [](json& d) {
                                    // On so small a board the widest margin is 0.1 / 7, about
                                    // 0.014, so the margins are set along with the area and do not
                                    // depend on what the shipped file holds.
                                    d["board"]["area"] = json::array({0.1, 0.1});
                                    d["board"]["margin"] = json::array({0, 0});
                                },
                                ""},
                      SceneCase{"WidestSpaces", [](json& d) { d["tray"]["blockSpace"] = 2.25; }, ""},
                      SceneCase{"WidestMargins",
                                [](json& d) {
                                    // Written with 8.0 because 8 / 7 in whole numbers is 1, which
                                    // would load without testing the end of the range.
                                    d["board"]["margin"] = json::array({8.0 / 7, 8.0 / 7});
                                },
                                ""},
                      // The whole line bursts at once, after the drop's own lead.
                      SceneCase{"RippleAllAtOnce", [](json& d) { d["board"]["destroyDelay"] = 0; }, ""},
                      SceneCase{"SlowestRippleAndSlides",
                                [](json& d) {
                                    d["board"]["destroyDelay"] = 1;
                                    // The loop takes each screen by reference; a copy would leave
                                    // the document unchanged, and the row would no longer test the
                                    // longest slide of 10 seconds.
                                    for (json& screen : d["screens"]) {
                                        screen["duration"] = 10;
                                    }
                                },
                                ""}),
    test::CaseName());

}  // namespace
}  // namespace octo
