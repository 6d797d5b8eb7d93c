#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "platform/core/RegularFile.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;

// Runs a script on the game and gives back what it printed.
struct Script {
    explicit Script(std::string storedText = "{}") : w(7, std::move(storedText)) { w.session.Start(); }

    bool Run(const std::string& text) {
        std::istringstream in(text);
        ScriptRunner runner(w.session, out);
        return runner.Run(in, error);
    }
    nlohmann::json LastDump() const {
        std::istringstream lines(out.str());
        std::string line;
        std::string last;
        while (std::getline(lines, line)) {
            last = line;
        }
        return nlohmann::json::parse(last);
    }

    GameWorld w;
    std::ostringstream out;
    std::string error;
};

// The three puzzles, each dropped where it solves the board; every drop enters one completing
// position, so the combo grows by one per drag and by one per clearing drop.
constexpr const char* kTutorial = R"(
wait 5              # loading, the board scene's overlay, the game-start routine
pick 1
drag 4 4            # the pink bar, listed from its right end, over the gap of columns 2 to 4
release
wait 2
pick 1
drag 3 5            # the red bar, listed from its top, down the gap of rows 3 to 5
release
wait 2
pick 1
drag 3 3            # the purple square into the cross
release
wait 2
dump
)";

int TutorialScore() {
    // Placement: 2 a cube. Clear: combo x lines x 20 + 25, with the combo at 2, 4 and 6 at the drops.
    return (2 * 3 + 2 * 3 * 20 + 25) + (2 * 3 + 4 * 3 * 20 + 25) + (2 * 4 + 6 * 4 * 20 + 25);
}

TEST(ScriptRunner, APlayedTutorialLeavesANormalGameWithItsScore) {
    Script script;
    ASSERT_TRUE(script.Run(kTutorial)) << script.error;
    const nlohmann::json state = script.LastDump();
    EXPECT_TRUE(state["tutorialStep"].is_null());
    EXPECT_EQ(state["score"], TutorialScore());
    EXPECT_EQ(state["screen"], "Gameplay");
    EXPECT_EQ(state["board"], std::string(64, '0'));
    const std::string tray = state["tray"];
    EXPECT_EQ(tray.find("0|"), std::string::npos) << tray;
    EXPECT_EQ(std::count(tray.begin(), tray.end(), '|'), 3);
    EXPECT_EQ(state["inputAttached"], true);
    EXPECT_EQ(state["seed"], 7);
}

// The same three puzzles with keys alone: each piece shows in the middle of the board, an arrow takes
// the first two to their gap, and the square of four already sits in its cross.
constexpr const char* kKeyedTutorial = R"(
wait 5
key 2
key up
key enter
wait 2
key tab
key up
key space
wait 2
key 2
key enter
wait 2
dump
)";

TEST(ScriptRunner, ATutorialPlayedWithKeysScoresAsOnePlayedWithDrags) {
    Script script;
    ASSERT_TRUE(script.Run(kKeyedTutorial)) << script.error;
    const nlohmann::json state = script.LastDump();
    EXPECT_TRUE(state["tutorialStep"].is_null());
    EXPECT_EQ(state["score"], TutorialScore());
    EXPECT_EQ(state["board"], std::string(64, '0'));
}

TEST(ScriptRunner, ADumpNamesTheSquareTheKeysHold) {
    Script script;
    ASSERT_TRUE(script.Run("wait 5\nkey 2\nkey right\nframes 3\ndump\nkey backspace\nframes 3\ndump\n"))
        << script.error;
    std::istringstream lines(script.out.str());
    std::string held;
    std::getline(lines, held);
    EXPECT_EQ(nlohmann::json::parse(held)["keySquare"], nlohmann::json::array({5, 3}));
    EXPECT_EQ(nlohmann::json::parse(held)["selected"], 1);
    EXPECT_TRUE(script.LastDump()["keySquare"].is_null());
    EXPECT_TRUE(script.LastDump()["selected"].is_null());
}

TEST(ScriptRunner, ADumpNamesTheHeldSlot) {
    Script script;
    ASSERT_TRUE(script.Run("wait 5\npick 1\ndump\n")) << script.error;
    EXPECT_EQ(script.LastDump()["selected"], 1);
    EXPECT_EQ(script.LastDump()["tutorialStep"], 1);
}

struct BadLine {
    const char* script;
    const char* expected;
};

class ScriptRunnerBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptRunnerBadLines, StopTheRunWithTheirLineNumber) {
    Script script;
    EXPECT_FALSE(script.Run(GetParam().script));
    EXPECT_NE(script.error.find(GetParam().expected), std::string::npos) << script.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerBadLines,
    ::testing::Values(BadLine{"jump 3", "line 1"}, BadLine{"frames 2\nwait soon", "line 2"},
                      BadLine{"# fine\n\nwait -1", "line 3"}, BadLine{"wait nan", "line 1"},
                      BadLine{"wait inf", "line 1"}, BadLine{"wait 1e30", "line 1"},
                      BadLine{"frames 1\nwait 1e9", "line 2"}, BadLine{"frames 2147483647", "line 1"},
                      BadLine{"press 10", "line 1"}, BadLine{"press nan 10", "screen pixel"},
                      BadLine{"frames 1\nmove 5 inf", "line 2"}, BadLine{"pick 5", "line 1"},
                      BadLine{"drag 1 1", "held piece"},
                      BadLine{"tap nothing here", "no object named \"nothing here\""},
                      BadLine{"focus maybe", "line 1"}, BadLine{"key f", "key takes 1, 2, 3"},
                      BadLine{"frames 1\nkey", "line 2"}, BadLine{"key enter space", "key takes"},
                      BadLine{"key Escape", "key takes"}));

TEST(ScriptRunner, QuitEndsTheRunAndLaterLinesAreNotRead) {
    Script script;
    ASSERT_TRUE(script.Run("frames 2\nquit\nthis is not a command\n")) << script.error;
}

struct LongScript {
    const char* name;
    std::string script;
    bool runs;
};

class ScriptRunnerLength : public ::testing::TestWithParam<LongScript> {};

// Standard input is run as it comes, so only the reading can keep it to what a script file may hold:
// `--script - < /dev/zero` must stop, not fill the memory with one line that never ends.
TEST_P(ScriptRunnerLength, RunsUpToWhatAScriptFileMayHold) {
    Script script;
    EXPECT_EQ(script.Run(GetParam().script), GetParam().runs) << script.error;
    EXPECT_EQ(script.error, GetParam().runs ? "" : "the script is larger than 1 MiB");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerLength,
    ::testing::Values(LongScript{"ExactlyTheLimit", "#" + std::string(kTextFileLimit - 2, ' ') + "\n", true},
                      LongScript{"OneByteMore", "#" + std::string(kTextFileLimit - 1, ' ') + "\n", false},
                      LongScript{"NoLineEnd", "#" + std::string(kTextFileLimit, ' '), false},
                      LongScript{"QuitBeforeTheLimit", "quit\n" + std::string(2 * kTextFileLimit, '#'),
                                 true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace octo
