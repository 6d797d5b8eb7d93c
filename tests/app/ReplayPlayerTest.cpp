#include "app/ReplayPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "flow/GameController.h"
#include "flow/KeyboardPlay.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/input/Input.h"
#include "support/GameWorld.h"
#include "support/ScratchFolder.h"
#include "support/SpecialFile.h"

namespace octo {
namespace {

using Kind = Replay::Step::Kind;

// The bot's placement: the one that clears the most lines; none when no piece fits.
std::optional<Autoplay::Move> BestTurn() {
    // A negative slot is how the choice says that nothing fits; callers get an empty optional
    // instead.
    const Autoplay::Move best = Autoplay::Choose();
    return best.slot < 0 ? std::nullopt : std::optional(best);
}

// The count of clearing turns lets a test insist that lines were cleared, since without a clear
// the hovering would add nothing to the score and the comparison would prove little.
struct Recorded {
    Replay replay;
    int clearingTurns = 0;
};

// Plays as a player who likes to see the lines light up: the piece is held over its place, taken off
// the board and brought back before it drops, so that each clearing drop raises the combo twice more
// than the drop alone would.
Recorded PlayHovering(test::GameWorld& w, int turns) {
    Recorded recorded;
    for (int turn = 0; turn < turns && !w.Game().isLose; ++turn) {
        w.WaitForPlay();
        const std::optional<Autoplay::Move> best = BestTurn();
        if (!best) {
            break;
        }
        // Counted from the bot's forecast before the piece is moved.
        recorded.clearingTurns += best->lines > 0 ? 1 : 0;
        w.touch.Pick(best->slot);
        w.touch.Drag(best->square);
        // This square lies off the board, so the next drag enters the place a second time.
        w.touch.Drag({3, 11});
        w.touch.Drag(best->square);
        w.touch.Release();
    }
    // Game time runs on after the last release, so that the score handed to the recorder is read
    // once that drop has played out.
    w.Seconds(2);
    recorded.replay = *w.Game().recorder.Finish(w.Board().model.score);
    return recorded;
}

struct Played {
    ReplayPlayer::Status status;
    int score;
    std::string difference;
};

// In a run of its own, from a fresh install that has been through the tutorial, as `--replay` plays.
Played PlayBack(const Replay& replay) {
    // The world takes the replay's own seed, not the fixed one, since a restarted game is recorded
    // under a different seed.
    test::GameWorld w(replay.seed);
    w.session.Start();
    ReplayPlayer player(w.session, replay);
    ReplayPlayer::Status status = player.StepFrame();
    // The player steps once before the first frame and once after each. The cap of 36,000 frames
    // keeps a stuck playback from hanging the test: it returns as still playing, which is neither
    // matched nor differed, so the caller's expectation fails.
    for (int frame = 0; frame < 60 * 60 * 10 && status == ReplayPlayer::Status::Playing; ++frame) {
        w.Frames(1);
        status = player.StepFrame();
    }
    return {status, player.Score(), player.Difference()};
}

constexpr std::uint64_t kSeed = 3;

struct Beginning {
    const char* name;
    // Brings the game to the one that is recorded.
    std::function<void(test::GameWorld&)> begin;
    // Whether the recorded game must carry a seed other than the fixed one, as it does after a
    // restart.
    bool ownSeed;
    // Whether the tray draws from more than the opening six shapes from the start.
    bool widened;

    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
    // object's raw bytes.
    friend void PrintTo(const Beginning& c, std::ostream* out) { *out << c.name; }
};

class AReplayedGame : public testing::TestWithParam<Beginning> {};

// The hovering path scores more than its drops alone: the replay follows the path, not only the drops.
TEST_P(AReplayedGame, ScoresWhatItScoredAlongTheSamePath) {
    LogCapture quiet;
    Recorded recorded;
    {
        // The recording world ends with this scope, before the playback builds its own. The bot's
        // choice is asked for without naming a world, so the two are kept from overlapping.
        test::GameWorld w(kSeed);
        w.StartGame();
        GetParam().begin(w);
        recorded = PlayHovering(w, 30);
    }
    ASSERT_GT(recorded.clearingTurns, 0);
    EXPECT_EQ(recorded.replay.seed != kSeed, GetParam().ownSeed) << recorded.replay.seed;
    // The cast drops any fraction, so the rate counts as widened from 7 upwards.
    EXPECT_EQ(static_cast<int>(recorded.replay.rate) > 6, GetParam().widened) << recorded.replay.rate;
    const Played played = PlayBack(recorded.replay);
    EXPECT_EQ(played.status, ReplayPlayer::Status::Matched) << played.difference;
    EXPECT_EQ(played.score, recorded.replay.score);
    // Rules out a match between two games that scored nothing.
    EXPECT_GT(played.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Beginnings, AReplayedGame,
                         testing::Values(Beginning{"TheRunsFirstGame", [](test::GameWorld&) {}, false, false},
                                         Beginning{"AGameARestartBegan",
                                                   [](test::GameWorld& w) {
                                                       // One placed piece gives the first game a turn of
                                                       // its own, so the recording has to begin with the
                                                       // restart and leave that turn out.
                                                       w.Place(0, {0, 0});
                                                       w.Seconds(1);
                                                       w.touch.Tap("restart button");
                                                       w.Seconds(1);
                                                   },
                                                   true, false},
                                         // Its trays draw on from the wider range the game before reached.
                                         Beginning{"AGameARestartBeganAfterManyTurns",
                                                   [](test::GameWorld& w) {
                                                       for (int turn = 0; turn < 12; ++turn) {
                                                           w.WaitForPlay();
                                                           const std::optional<Autoplay::Move> best =
                                                               BestTurn();
                                                           // A failed assertion here leaves only this lambda;
                                                           // the test is marked as failed but goes on to the
                                                           // recording.
                                                           ASSERT_TRUE(best);
                                                           w.Place(best->slot, best->square);
                                                       }
                                                       w.Seconds(1);
                                                       w.touch.Tap("restart button");
                                                       w.Seconds(1);
                                                   },
                                                   true, true}),
                         [](const testing::TestParamInfo<Beginning>& param) { return param.param.name; });

// The system takes a held piece's touch away (a call comes in): the piece goes back, and the game goes
// on with it in the tray.
TEST(AReplayedGame, TakesAwayAHeldPieceWhereTheRecordedOneWasTakenAway) {
    LogCapture quiet;
    Recorded recorded;
    {
        test::GameWorld w(kSeed);
        w.StartGame();
        const std::optional<Autoplay::Move> first = BestTurn();
        ASSERT_TRUE(first);
        w.touch.Pick(first->slot);
        w.touch.Drag(first->square);
        // The piece is still held over its place at this point, with no release sent. The frame
        // after it lets the game handle the loss before the next pick.
        w.session.world.Service<Input>().Cancel();
        w.Frames(1);
        // The same game goes on, so its recording holds the cancelled pick as well as the turns
        // played here.
        recorded = PlayHovering(w, 30);
    }
    ASSERT_GT(recorded.clearingTurns, 0);
    // The steps so far are the pick at 0, the drag at 1 and the cancel at 2. This proves that the
    // interruption itself was recorded, and not merely survived.
    ASSERT_EQ(recorded.replay.steps.at(2).kind, Kind::Cancel);
    const Played played = PlayBack(recorded.replay);
    EXPECT_EQ(played.status, ReplayPlayer::Status::Matched) << played.difference;
    EXPECT_EQ(played.score, recorded.replay.score);
}

// Keys play the held piece's path a square at a time, through a pointer of their own: the recording
// follows the game, not the device, so the touch path plays the keyed game back to the same score.
TEST(AReplayedGame, PlayedWithKeysScoresWhatTheKeysScored) {
    LogCapture quiet;
    Replay recorded;
    int clearingTurns = 0;
    {
        test::GameWorld w(kSeed);
        w.StartGame();
        // Each press is followed by three frames, so the held square read afterwards already
        // reflects the key.
        const auto press = [&w](Key key) {
            w.session.world.Service<Input>().PressKey(key);
            w.Frames(3);
        };
        KeyboardPlay& keys = *w.session.world.Find("Keyboard")->GetComponent<KeyboardPlay>();
        for (int turn = 0; turn < 20 && !w.Game().isLose; ++turn) {
            w.WaitForPlay();
            const std::optional<Autoplay::Move> best = BestTurn();
            ASSERT_TRUE(best);
            clearingTurns += best->lines > 0 ? 1 : 0;
            // Relies on the digit keys being consecutive: slot 0 gives Digit1 and slot 2 gives
            // Digit3.
            press(static_cast<Key>(static_cast<int>(Key::Digit1) + best->slot));
            // Checked before the loop dereferences it; an empty value means the key picked nothing
            // up.
            ASSERT_TRUE(keys.HeldSquare());
            // Sideways first, then up or down, reading the square afresh after each press. From
            // (2, 3) to (4, 1) the keys are Right, Right, Down, Down, as y grows upwards. The loop
            // ends only on the exact square.
            for (Vector2Int at = *keys.HeldSquare(); at != best->square; at = *keys.HeldSquare()) {
                press(at.x < best->square.x   ? Key::Right
                      : at.x > best->square.x ? Key::Left
                      : at.y < best->square.y ? Key::Up
                                              : Key::Down);
            }
            press(Key::Enter);
        }
        w.Seconds(2);
        recorded = *w.Game().recorder.Finish(w.Board().model.score);
    }
    ASSERT_GT(clearingTurns, 0);
    const Played played = PlayBack(recorded);
    EXPECT_EQ(played.status, ReplayPlayer::Status::Matched) << played.difference;
    EXPECT_EQ(played.score, recorded.score);
    EXPECT_GT(played.score, 0);
}

// Played once, on the first call, and shared from then on. The expected texts of the changed
// replays already need its score, so that call comes while the cases are built, before a test body
// runs. It is handed out as const: whoever alters the replay takes a copy.
const Recorded& HoveredGame() {
    static const Recorded recorded = [] {
        LogCapture quiet;
        test::GameWorld w(kSeed);
        w.StartGame();
        return PlayHovering(w, 30);
    }();
    return recorded;
}

// Each held piece goes straight from its pick to where it dropped.
void LeaveOutTheHovering(Replay& replay) {
    std::vector<Replay::Step> direct;
    for (std::size_t i = 0; i < replay.steps.size(); ++i) {
        const Replay::Step& step = replay.steps[i];
        // The last step has no follower, so the bound is checked before looking ahead. Of a pick,
        // three drags and a release, this marks the third drag, the one that decides where the
        // piece lands.
        const bool lastBeforeRelease =
            i + 1 < replay.steps.size() && replay.steps[i + 1].kind == Kind::Release;
        if (step.kind == Kind::Pick || step.kind == Kind::Release || lastBeforeRelease) {
            direct.push_back(step);
        }
    }
    // The draws, seed and recorded score stay as they were, so only the path can make the playback
    // differ.
    replay.steps = direct;
}

struct Change {
    const char* name;
    std::function<void(Replay&)> change;
    // What the difference must say, of the game as recorded: the game is played inside the test, so
    // that a game that crashes fails the tests that play it and no others.
    std::function<std::string(const Replay& recorded)> says;

    friend void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }
};

// The same words whatever the game.
std::function<std::string(const Replay&)> Saying(std::string words) {
    return [words = std::move(words)](const Replay&) { return words; };
}

class AChangedReplay : public testing::TestWithParam<Change> {};

TEST_P(AChangedReplay, IsFoundOut) {
    LogCapture quiet;
    Replay replay = HoveredGame().replay;
    ASSERT_GT(HoveredGame().clearingTurns, 0);
    GetParam().change(replay);
    const Played played = PlayBack(replay);
    EXPECT_EQ(played.status, ReplayPlayer::Status::Differed);
    const std::string says = GetParam().says(HoveredGame().replay);
    EXPECT_NE(played.difference.find(says), std::string::npos) << played.difference;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AChangedReplay,
    testing::Values(
        Change{"ScoreRaisedByOne", [](Replay& r) { r.score += 1; },
               [](const Replay& r) {
                   return "the game scored " + std::to_string(r.score) + ", and the replay says " +
                          std::to_string(r.score + 1);
               }},
        Change{"HoveringLeftOut", LeaveOutTheHovering,
               [](const Replay& r) { return ", and the replay says " + std::to_string(r.score); }},
        Change{"ADrawsColourChanged", [](Replay& r) { r.draws[4].color = r.draws[4].color % 7 + 1; },
               Saying("draw 5 differs: recorded")},
        Change{"TheLastDrawLeftOut", [](Replay& r) { r.draws.pop_back(); }, Saying("but not recorded")},
        Change{"AnExtraDraw", [](Replay& r) { r.draws.push_back(r.draws.back()); }, Saying("but not drawn")},
        Change{"TheSeedChanged", [](Replay& r) { r.seed += 1; }, Saying("draw 1 differs")}),
    [](const testing::TestParamInfo<Change>& param) { return param.param.name; });

// ---- The file ----

class AReplayFile : public testing::TestWithParam<test::SpecialFileCase> {};

TEST_P(AReplayFile, ThatIsNoRegularFileOfTextIsRefusedByName) {
    test::ScratchFolder folder("replay-file");
    const std::filesystem::path file = folder.Path() / "game-1.replay";
    // The size limit goes along for the case whose file has to be too large.
    test::MakeSpecialFile(GetParam().kind, file, kTextFileLimit);
    std::string error;
    EXPECT_FALSE(ReplayPlayer::Read(file, error));
    EXPECT_EQ(error, "--replay " + file.string() + ": " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AReplayFile,
                         testing::ValuesIn(test::SpecialFileCases("is larger than 1 MiB")),
                         [](const testing::TestParamInfo<test::SpecialFileCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(ReplayFile, ThatIsDamagedIsRefusedNamingTheFileAndTheLine) {
    test::ScratchFolder folder("replay-file");
    const std::filesystem::path file = folder.Path() / "game-1.replay";
    // The first two lines are sound and the third is the damaged one, which the message has to
    // name. The temporary stream closes at the end of this statement, so the text is on disk
    // before it is read.
    std::ofstream(file) << "octoblock replay 1\nseed 3\npick 4 10\n";
    std::string error;
    EXPECT_FALSE(ReplayPlayer::Read(file, error));
    // Finding the text at position 0 makes this a prefix check, leaving the wording after the line
    // number open.
    EXPECT_EQ(error.rfind("--replay " + file.string() + ", line 3: ", 0), 0u) << error;
    EXPECT_FALSE(ReplayPlayer::Read(folder.Path() / "none.replay", error));
    EXPECT_NE(error.find("none.replay"), std::string::npos) << error;
}

// Writing and reading must be exact inverses: the whole replay is compared, not just its score.
TEST(ReplayFile, ThatIsWholeIsReadAsWritten) {
    test::ScratchFolder folder("replay-file");
    const std::filesystem::path file = folder.Path() / "game-1.replay";
    std::ofstream(file) << HoveredGame().replay.Write();
    std::string error;
    const std::optional<Replay> read = ReplayPlayer::Read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, HoveredGame().replay);
}

}  // namespace
}  // namespace octo
