/*
 * Checks that a played game is written down as a replay: its seed, the pieces drawn and the path
 * of each held piece, with times in frames. The first tests feed the recorder by hand with times
 * in ticks; the later ones play in a simulated world and read what the controller's own recorder
 * has gathered. Recording has to be armed with a seed first, and finishing hands the replay over
 * once. Games that did not begin from a seed in this run are expected to leave no replay.
 */
#include "flow/GameRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "flow/GameController.h"
#include "flow/PlayKit.h"
#include "pieces/BlockSpawner.h"
#include "platform/core/Log.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using Kind = Replay::Step::Kind;

// Frames count from the frame of the first draw, which a delayed call may make between two frames;
// a piece wandering off the board is one line, however far it wanders.
TEST(GameRecorder, CountsFramesFromTheFirstDrawAndWritesALeavingOnce) {
    GameRecorder recorder;
    // Neither this pick nor the draw after it may leave a trace, since the recorder has not been
    // armed.
    recorder.Pick(0, 1000);
    recorder.Draw({1, 2, 0, 0}, 1000);
    EXPECT_FALSE(recorder.Recording());
    recorder.Arm(9, 6);
    // Times are in ticks, 1000 to a frame. The draw at 12,345 counts as the frame at 13,000, so
    // the pick at 20,000 falls in frame 7 and the release at 25,000 in frame 12.
    recorder.Draw({1, 2, 0, 0}, 12'345);
    recorder.Draw({3, 4, 1, 2}, 12'345);
    recorder.Pick(2, 20'000);
    recorder.Square(std::nullopt, 21'000);
    recorder.Square(std::nullopt, 22'000);
    recorder.Square(Vector2Int{1, 1}, 23'000);
    // Staying on the same square adds no step, and neither does the move at 26,000, when the piece
    // has already been released.
    recorder.Square(Vector2Int{1, 1}, 24'000);
    recorder.Release(25'000);
    recorder.Square(Vector2Int{2, 2}, 26'000);
    const std::optional<Replay> game = recorder.Finish(50);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->seed, 9u);
    EXPECT_EQ(game->draws, (std::vector<Replay::Draw>{{1, 2, 0, 0}, {3, 4, 1, 2}}));
    EXPECT_EQ(game->steps, (std::vector<Replay::Step>{{Kind::Pick, 7, 2, {}},
                                                      {Kind::Off, 8, 0, {}},
                                                      {Kind::Square, 10, 0, {1, 1}},
                                                      {Kind::Release, 12, 0, {}}}));
    EXPECT_EQ(game->score, 50);
    // The first Finish handed the game over, so a second one has nothing to give.
    EXPECT_FALSE(recorder.Finish(50));
}

TEST(GameRecorder, AGameEndingUnderAHeldPieceSendsItBack) {
    GameRecorder recorder;
    recorder.Arm(1, 6);
    recorder.Draw({1, 2, 0, 0}, 0);
    recorder.Pick(1, 4000);
    recorder.Square(Vector2Int{3, 3}, 5000);
    const std::optional<Replay> game = recorder.Finish(10);
    ASSERT_TRUE(game);
    // Finish is given no time, so the added Cancel takes the frame of the last event, 5.
    EXPECT_EQ(game->steps.back(), (Replay::Step{Kind::Cancel, 5, 0, {}}));
    std::string error;
    // The replay is written out and parsed again to show that a game closed this way is well
    // formed.
    EXPECT_TRUE(Replay::Parse(game->Write(), error)) << error;
}

// ---- In the game ----

TEST(GameRecorder, TheGameRecordsItsDrawsAndTheHeldPiecesPathFromTheRunsSeed) {
    LogCapture quiet;
    test::GameWorld w(5);
    w.StartGame();
    ASSERT_TRUE(w.Game().recorder.Recording());
    EXPECT_EQ(w.Game().recorder.Game().seed, 5u);
    EXPECT_EQ(w.Game().recorder.Game().draws.size(), 3u);
    std::vector<Replay::Draw> drawn;
    // Listens only from here on, so it hears the three draws of the second tray but not the three
    // of the first. Those recorded from index 3 onwards must match it.
    w.Tray().drew.AddListener([&drawn](const Replay::Draw& draw) { drawn.push_back(draw); });
    w.Tray().ResetSelectArea();
    w.Tray().DrawPatternBlock();
    w.WaitForPlay();
    w.touch.Pick(1);
    w.touch.Drag({2, 5});
    // Row 11 lies beyond the board's eight rows, so this drag is recorded as leaving it.
    w.touch.Drag({3, 11});
    w.touch.Drag({2, 5});
    w.touch.Release();
    const Replay& game = w.Game().recorder.Game();
    ASSERT_EQ(game.draws.size(), 6u);
    EXPECT_EQ(std::vector<Replay::Draw>(game.draws.begin() + 3, game.draws.end()), drawn);
    ASSERT_EQ(game.steps.size(), 5u);
    // The frame of the pick depends on how long the start took, so it is read from the recording
    // and the later steps are checked relative to it, one frame for each touch.
    const std::int64_t picked = game.steps[0].frame;
    EXPECT_EQ(game.steps, (std::vector<Replay::Step>{{Kind::Pick, picked, 1, {}},
                                                     {Kind::Square, picked + 1, 0, {2, 5}},
                                                     {Kind::Off, picked + 2, 0, {}},
                                                     {Kind::Square, picked + 3, 0, {2, 5}},
                                                     {Kind::Release, picked + 4, 0, {}}}));
}

TEST(GameRecorder, APieceTheGameTakesBackIsRecordedAsSent) {
    LogCapture quiet;
    test::GameWorld w(5);
    w.StartGame();
    w.touch.Pick(0);
    w.touch.Drag({2, 5});
    // Losing focus makes the game take the held piece back, and the frame that follows lets this
    // reach the recorder.
    w.session.world.SetFocus(false);
    w.Frames(1);
    EXPECT_EQ(w.Game().recorder.Game().steps.back().kind, Kind::Cancel);
}

// Holds a function and not a world, so that each world is built inside its own test and not while
// the cases are being registered.
struct Unrecorded {
    const char* name;
    std::function<std::unique_ptr<test::GameWorld>()> start;

    friend void PrintTo(const Unrecorded& c, std::ostream* out) { *out << c.name; }
};

class AGameNotBegunHere : public testing::TestWithParam<Unrecorded> {};

// Neither starts from a seed: the tutorial's trays are set pieces, a resumed game's were drawn in an
// earlier run.
TEST_P(AGameNotBegunHere, IsNotRecorded) {
    LogCapture quiet;
    const std::unique_ptr<test::GameWorld> w = GetParam().start();
    // Plays a real turn first, so that a recorder which starts late, at the first placement, would
    // be caught as well.
    w->Place(1, {0, 0});
    w->Seconds(1);
    EXPECT_FALSE(w->Game().recorder.Recording());
    EXPECT_FALSE(w->Game().recorder.Finish(w->Board().model.score));
}

// Both worlds need a piece in slot 1 for the turn the test plays; the resumed one has the pink bar
// there and an empty board to put it on.
INSTANTIATE_TEST_SUITE_P(Cases, AGameNotBegunHere,
                         testing::Values(Unrecorded{"TheTutorials",
                                                    [] {
                                                        auto w = std::make_unique<test::GameWorld>(1, "");
                                                        w->StartGame();
                                                        return w;
                                                    }},
                                         Unrecorded{"AResumedOne",
                                                    [] {
                                                        return test::Resume(
                                                            test::BoardOf({}),
                                                            test::TrayOf("0", test::kPinkBar, "0"));
                                                    }}),
                         [](const testing::TestParamInfo<Unrecorded>& param) { return param.param.name; });

}  // namespace
}  // namespace octo
