/*
 * Plays whole turns in a simulated game world and checks what the controller makes of them: score
 * and combo, greyed pieces, the end of the game, restarts and what is stored. A test typically
 * sets up a saved board and tray, starts or resumes the game, drags or places a piece and then
 * steps the clock. Delayed effects are pinned to a frame by stopping one frame short, checking
 * that nothing has happened, and running one frame more. The steps share global state such as
 * GameController::controller, InputModule::instance and UIController::ui, which is readable only
 * once the game has set it up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/GameController.h"
#include "flow/InputModule.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/Toast.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Text3D.h"
#include "presentation/UIController.h"
#include "rules/Score.h"
#include "support/GameWorld.h"

#include <nlohmann/json.hpp>

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::ScoreRules;
using test::TrayOf;

using test::kIntoTheRoom;
using test::kOneRoomForASquareOf9;
using test::OnlySquaresOf9;
using test::Resume;

// ---------------------------------------------------------------------------------------------
// The combo follows the path of the drag.

enum class Enter { Completing, Nothing, Blocked };

// The name labels the case in test names and failure output; the path lists the squares the piece
// is dragged to, in order, each with its expected effect on the combo.
struct ComboPath {
    const char* name;
    std::vector<std::pair<Vector2Int, Enter>> path;
};

// Rows 0 and 2 each lack their first three squares; the pink bar completes either.
const std::string kTwoRowsNeedThree = BoardOf({"...11111", "........", "...11111"});

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ComboPath& c, std::ostream* out) {
    *out << c.name;
}

class ComboPaths : public testing::TestWithParam<ComboPath> {};

// Runs the game and a ScoreRules model side by side and compares them after every square and again
// after the drop. A Blocked square is not reported to the model, so the combo is expected to stay
// as it was.
TEST_P(ComboPaths, TheDropScoresWithTheComboItsPathBuilt) {
    LogCapture quiet;
    auto w = Resume(kTwoRowsNeedThree, TrayOf("0", test::kPinkBar, "0"));
    ScoreRules rules{10, 1};
    w->touch.Pick(1);
    int lines = 0;
    for (const auto& [square, kind] : GetParam().path) {
        w->touch.Drag(square);
        if (kind == Enter::Completing) {
            rules.EnterCompleting();
        } else if (kind == Enter::Nothing) {
            rules.EnterNothing();
        }
        // Only the square entered last decides whether the drop clears a line, so this is
        // overwritten at each step and not summed.
        lines = kind == Enter::Completing ? 1 : 0;
        EXPECT_EQ(w->Game().Combo(), rules.combo) << "after entering " << square.x << "," << square.y;
    }
    w->touch.Release();
    // The pink bar fills three squares. The second that follows is needed because points for a
    // clear arrive later than those for the drop.
    rules.Drop(3, lines);
    w->Seconds(1);
    EXPECT_EQ(w->Game().Score, rules.score);
    EXPECT_EQ(test::ShownScore(), rules.score);
    EXPECT_EQ(w->Game().Combo(), rules.combo);
}

// The bar covers three squares to the right of the one named. At (0, 0) and (0, 2) it fills the
// gap of a row, at (0, 5) it lies on an empty row, and at (2, 0) it would cover columns 2 to 4, of
// which 3 and 4 are taken.
INSTANTIATE_TEST_SUITE_P(
    GameController, ComboPaths,
    testing::Values(
        ComboPath{"OneCompletingPosition", {{{0, 0}, Enter::Completing}}},
        ComboPath{"TwoCompletingPositions", {{{0, 0}, Enter::Completing}, {{0, 2}, Enter::Completing}}},
        ComboPath{"AFreePositionBetweenStartsAgain",
                  {{{0, 0}, Enter::Completing}, {{0, 5}, Enter::Nothing}, {{0, 2}, Enter::Completing}}},
        ComboPath{"ABlockedPositionBetweenChangesNothing",
                  {{{0, 0}, Enter::Completing}, {{2, 0}, Enter::Blocked}, {{0, 2}, Enter::Completing}}},
        ComboPath{"EndingOverNothingDropsWithoutAClear",
                  {{{0, 2}, Enter::Completing}, {{0, 5}, Enter::Nothing}}}),
    [](const testing::TestParamInfo<ComboPath>& param) { return param.param.name; });

// Each of the two rows lacks only its first square, so the column of two completes both at once.
// The score goes from 10 to 14 with the drop and to 119 when the points for the clear follow.
TEST(GameController, TwoLinesAtComboTwoScore105AndShowCool) {
    LogCapture quiet;
    auto w = Resume(BoardOf({".1111111", ".1111111"}), TrayOf("0", test::kGreenColumnOf2, "0"));
    w->touch.Pick(1);
    w->touch.Drag({0, 0});
    ASSERT_EQ(w->Game().Combo(), 2);
    w->touch.Release();
    w->Seconds(0.2f);
    EXPECT_EQ(w->Game().Score, 10 + 4);
    EXPECT_EQ(w->Game().Combo(), 3);
    // 0.3 s after the clear starts, the praise and then the points are queued.
    w->Seconds(0.3f - 1 / 60.0f);
    EXPECT_EQ(w->Game().Score, 14);
    w->Frames(1);
    EXPECT_EQ(w->Game().Score, 14 + 105);
    const auto& queued = FXManager::manager->PushList;
    // An assertion that stops the test, because the next lines index the queue. Their order
    // matters too: the praise is queued ahead of the points.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0]->text->text, "Cool!");
    EXPECT_EQ(queued[1]->text->text, "+105");
}

// ---------------------------------------------------------------------------------------------
// The game-over check after every turn.

TEST(GameController, APieceThatFitsNowhereTurnsGreyAndTheOthersKeepTheirColour) {
    LogCapture quiet;
    auto w =
        Resume(kOneRoomForASquareOf9, TrayOf(test::kRedCube, test::kPurpleSquareOf9, test::kYellowDomino));
    // Without this check, a piece that was grey from the beginning would pass the test below.
    ASSERT_FALSE(test::LooksGrey(w->Slot(1)));
    // The red cube takes up the only room the square of 9 had, so the check after this turn has to
    // find that piece unplayable.
    w->Place(0, kIntoTheRoom);
    w->Seconds(0.2f);
    EXPECT_TRUE(test::LooksGrey(w->Slot(1)));
    EXPECT_FALSE(test::LooksGrey(w->Slot(2)));
    EXPECT_TRUE(test::ShowsMaterialOf(*w->Slot(2).cells[0], BlockColor::Yellow));
    // The domino still fits: play goes on.
    w->Seconds(1);
    EXPECT_FALSE(w->Game().isLose);
}

TEST(GameController, PlacingTheLastPieceDrawsANewTrayAtOnce) {
    LogCapture quiet;
    auto w = Resume(BoardOf({"1......."}), TrayOf("0", test::kRedCube, "0"));
    // Kept from before the turn, since drawing a tray raises it; the last check compares against
    // this value.
    const float rate = w->Tray().patternSize;
    w->Place(1, {4, 4});
    // One frame short of the 0.2 s after which a turn is checked, the tray is still empty. The
    // next frame both finds it used up and fills every slot.
    w->Seconds(0.2f - 1 / 60.0f);
    EXPECT_TRUE(w->Slot(0).cells.empty());
    w->Frames(1);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_FALSE(w->Slot(slot).cells.empty()) << "slot " << slot;
    }
    EXPECT_GT(w->Tray().patternSize, rate);
}

TEST(GameController, TheGameEndsAtOnceWhenTheLastPieceLeftFitsNowhere) {
    LogCapture quiet;
    auto w = Resume(kOneRoomForASquareOf9, TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"));
    // Recording has to be on before the piece is placed, or the count of the lose sound below
    // would miss it.
    test::Mixer(*w).SetRecording(true);
    PrefsStore& prefs = w->session.world.Prefs();
    w->Place(0, kIntoTheRoom);
    w->Seconds(0.2f - 1 / 60.0f);
    EXPECT_FALSE(w->Game().isLose);
    w->Frames(1);
    EXPECT_TRUE(w->Game().isLose);
    // The stored loss and the cleared score are checked in the very frame the game ends, before
    // the game-over screen shows: a player who quits during the grey sweep has still lost.
    EXPECT_EQ(Player::LoseCount(prefs), 1);
    EXPECT_EQ(Player::Score(prefs), 0);
    // With no receiver for input and the pick box disabled, the unplayable piece left in the tray
    // cannot be picked up after the end.
    EXPECT_EQ(InputModule::instance->inputreceived, nullptr);
    EXPECT_FALSE(w->Slot(1).PickBox->Enabled());
    EXPECT_EQ(test::TimesHeard(*w, "lose"), 1);
    // The grey sweep and then the game-over screen.
    EXPECT_TRUE(w->RunUntil([] { return UIController::ui->uIScene == UIController::UIScene::GameOver; }));
}

TEST(GameController, ANewTrayThatFitsNowhereEndsTheGame0Point4SecondsLater) {
    LogCapture quiet;
    // Builds the world by hand because the draws have to be limited to squares of 9 before the
    // game starts. The red cube comes from the saved tray and is not affected.
    GameWorld w{1, SavedGame(10, test::NoRoomForASquareOf9(), TrayOf("0", test::kRedCube, "0"))};
    OnlySquaresOf9(w);
    w.StartGame();
    w.Place(1, {1, 0});
    w.Seconds(0.2f);
    // Nine cells show that the new tray really was drawn from the limited shapes; otherwise the
    // grey pieces below would prove little.
    ASSERT_EQ(w.Slot(0).cells.size(), 9u);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_TRUE(test::LooksGrey(w.Slot(slot))) << "slot " << slot;
    }
    // Unlike a leftover piece, which ends the game in the same frame as the check, a freshly drawn
    // tray stays on show for 0.4 s first.
    w.Seconds(0.4f - 1 / 60.0f);
    EXPECT_FALSE(w.Game().isLose);
    w.Frames(1);
    EXPECT_TRUE(w.Game().isLose);
}

// ---------------------------------------------------------------------------------------------
// Stored counters are read within what a game reaches, so that adding to them never wraps.

// A stored game with one more counter in it.
std::string WithCounter(std::string stored, const std::string& key, int value) {
    // An existing counter under the key is replaced, and a missing one is added. Text that is not
    // valid JSON makes parse throw, which fails the test.
    nlohmann::json store = nlohmann::json::parse(stored);
    store["ints"][key] = value;
    return store.dump();
}

// The value under stored is planted before the start; the one under read is what the store has to
// hold afterwards.
struct StoredCounter {
    const char* name;
    const char* key;
    int stored;
    int read;
};

void PrintTo(const StoredCounter& c, std::ostream* out) {
    *out << c.name;
}

class AStoredCounter : public testing::TestWithParam<StoredCounter> {};

TEST_P(AStoredCounter, BeyondItsRangeIsWrittenBackWithinItWithAnErrorLine) {
    const StoredCounter& c = GetParam();
    LogCapture log;
    GameWorld w{1, WithCounter(GameWorld::kTutorialDone, c.key, c.stored)};
    w.StartGame();
    // Asks the store and not the running game, so correcting the value only in memory would fail
    // here.
    EXPECT_EQ(w.session.world.Prefs().GetInt(c.key), c.read);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, std::string("the stored ") + c.key + " " + std::to_string(c.stored)));
}

// Both ends are covered: values above the range come back as its top, such as INT_MAX as
// kMaxScore, and negative ones come back as 0, such as -5. At INT_MAX, adding even 1 would
// overflow a signed int, which is undefined behaviour in C++.
INSTANTIATE_TEST_SUITE_P(
    GameController, AStoredCounter,
    testing::Values(StoredCounter{"ScoreAtTheTopOfInt", "score-", INT_MAX, kMaxScore},
                    StoredCounter{"NegativeScore", "score-", -5, 0},
                    StoredCounter{"HighScoreAtTheTopOfInt", "hiscore-", INT_MAX, kMaxScore},
                    StoredCounter{"LoseCountAtTheTopOfInt", "lose-count-", INT_MAX, Player::kMaxCount},
                    StoredCounter{"RateCountAtTheBottomOfInt", "rate-count-", INT_MIN, 0}),
    [](const testing::TestParamInfo<StoredCounter>& param) { return param.param.name; });

TEST(GameController, AScoreAtTheTopStaysThereThroughAPlacement) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(INT_MAX, BoardOf({"1......."}), TrayOf("0", test::kRedCube, "0"))};
    w.StartGame();
    // The placement would add points to a score already brought down to kMaxScore. The model, the
    // controller and the store are checked separately because each holds its own number.
    w.Place(1, {4, 4});
    w.Seconds(1);
    EXPECT_EQ(w.Game().Model().score, kMaxScore);
    EXPECT_EQ(w.Game().Score, kMaxScore);
    EXPECT_EQ(w.session.world.Prefs().GetInt(Player::KEY_SCORE), kMaxScore);
}

TEST(GameController, ALoseCountAtTheTopStaysThereAtTheGameOver) {
    LogCapture quiet;
    GameWorld w{
        1, WithCounter(SavedGame(30, test::NoRoomForASquareOf9(), TrayOf("0", test::kPurpleSquareOf9, "0")),
                       "lose-count-", INT_MAX)};
    // This game is over as soon as it has been resumed, so the test starts the session and waits
    // for the loss instead of for play to begin. The condition tests the controller for null
    // first, since it is polled while the game is still being set up.
    w.session.Start();
    ASSERT_TRUE(w.RunUntil(
        [] { return GameController::controller != nullptr && GameController::controller->isLose; }));
    EXPECT_EQ(w.session.world.Prefs().GetInt(Player::KEY_LOSE_COUNT), Player::kMaxCount);
}

// ---------------------------------------------------------------------------------------------
// A resumed game is checked like any turn.

TEST(GameController, AResumedGameShowsItsPiecesThatFitNowhereGrey) {
    LogCapture quiet;
    // The cube fits and the square of 9 does not. No piece is placed, so the grey has to come from
    // the check made on resuming.
    auto w = Resume(test::NoRoomForASquareOf9(), TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"));
    EXPECT_TRUE(test::LooksGrey(w->Slot(1)));
    EXPECT_FALSE(test::LooksGrey(w->Slot(0)));
    EXPECT_FALSE(w->Game().isLose);
}

TEST(GameController, AResumedGameWithNoMoveLeftEnds) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(30, test::NoRoomForASquareOf9(), TrayOf("0", test::kPurpleSquareOf9, "0"))};
    test::Mixer(w).SetRecording(true);
    w.session.Start();
    ASSERT_TRUE(w.RunUntil(
        [] { return GameController::controller != nullptr && GameController::controller->isLose; }));
    EXPECT_EQ(Player::LoseCount(w.session.world.Prefs()), 1);
    EXPECT_TRUE(w.RunUntil([] { return UIController::ui->uIScene == UIController::UIScene::GameOver; }));
    EXPECT_FALSE(w.Slot(1).PickBox->Enabled());
}

TEST(GameController, AResumedGamePlaysTheArrivalSound0Point3SecondsAfterItsStart) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(30, BoardOf({"1......."}), TrayOf("0", test::kRedCube, "0"))};
    test::Mixer(w).SetRecording(true);
    w.session.Start();
    ASSERT_TRUE(w.RunUntil([] {
        return GameController::controller != nullptr && GameController::controller->core &&
               GameController::controller->IsSettled();
    }));
    // Taken in the first frame that finds the game settled, which can be up to a frame after the
    // start really ended; hence the tolerance of 1/60 s below.
    const Ticks resumedAt = w.session.world.Now();
    w.Seconds(0.5f);
    std::vector<Ticks> deals;
    for (const SoundStart& sound : test::Mixer(w).Started()) {
        if (sound.clip == "deal") {
            deals.push_back(sound.time);
        }
    }
    // The list holds every deal sound since recording began, so a second one, early or late, fails
    // here.
    ASSERT_EQ(deals.size(), 1u);
    // The start ends between two frames; the sound follows it by 0.3 s.
    EXPECT_NEAR(TicksToSeconds(deals[0] - resumedAt), 0.3f, 1 / 60.0f);
}

// ---------------------------------------------------------------------------------------------
// Restart.

TEST(GameController, RestartStartsAnEmptyGameAndCountsAsALoss) {
    LogCapture quiet;
    auto w = Resume(BoardOf({"...11111"}), TrayOf(test::kRedCube, test::kPinkBar, "0"));
    PrefsStore& prefs = w->session.world.Prefs();
    ASSERT_TRUE(w->touch.Tap("restart button"));
    EXPECT_EQ(Player::LoseCount(prefs), 1);
    EXPECT_EQ(w->Game().loseOrRestart, 1);
    EXPECT_EQ(w->Game().restartCount, 2);
    EXPECT_EQ(w->Game().Score, 0);
    EXPECT_EQ(test::ShownScore(), 0);
    // The board is 8 by 8, so 64 zeros mean that no square is taken.
    EXPECT_EQ(test::BoardTextNow(*w), std::string(64, '0'));
    // Input stays cut off until the new tray has settled; the same pointer is checked again below,
    // once play is possible.
    EXPECT_EQ(InputModule::instance->inputreceived, nullptr);
    // The old pieces sink away; a new tray comes 0.5 s after the restart and can be played 0.3 s later.
    w->Seconds(0.45f);
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_TRUE(w->Slot(1).cells.empty());
    // This reaches 0.55 s, just past the arrival of the tray. The tray settles around 0.8 s,
    // within the 0.4 s allowed to the wait below.
    w->Seconds(0.1f);
    EXPECT_FALSE(w->Slot(0).cells.empty());
    EXPECT_TRUE(w->RunUntil([&w] { return w->Game().IsSettled(); }, 0.4f));
    EXPECT_EQ(InputModule::instance->inputreceived, &w->Game());
    w->Frames(1);
    EXPECT_TRUE(w->Slot(0).PickBox->Enabled());
}

// A restart is no start from the panel: the new game's trays draw on from the shapes the old one reached.
TEST(GameController, ARestartDrawsOnFromTheRangeOfShapesReached) {
    LogCapture quiet;
    auto w = Resume(BoardOf({"1......."}), TrayOf(test::kRedCube, "0", "0"));
    // Set by hand to a value that is easy to tell apart. A restart that reset it would leave it
    // below 9, while one that keeps it ends above 9, because the new draw raises it.
    w->Tray().patternSize = 9;
    ASSERT_TRUE(w->touch.Tap("restart button"));
    ASSERT_TRUE(w->RunUntil([&w] { return w->Game().IsSettled(); }));
    EXPECT_FALSE(w->Slot(0).cells.empty());
    EXPECT_GT(w->Tray().patternSize, 9.0f);
}

TEST(GameController, EveryThirdRestartStartsTheCountAgain) {
    LogCapture quiet;
    auto w = Resume(BoardOf({"1......."}), TrayOf(test::kRedCube, "0", "0"));
    // The controller's restartCount is no running total: after four restarts it has read 2, 1, 3
    // and 2. The stored loss count and loseOrRestart do add up, to 4.
    const std::vector<int> countsAfter = {2, 1, 3, 2};
    for (std::size_t restart = 0; restart < countsAfter.size(); ++restart) {
        ASSERT_TRUE(w->touch.Tap("restart button"));
        EXPECT_EQ(w->Game().restartCount, countsAfter[restart]) << "restart " << restart + 1;
        // The next tap waits until the new game has settled and has run one frame more, so each
        // restart acts on a game in play.
        ASSERT_TRUE(w->RunUntil([&w] { return w->Game().IsSettled(); }));
        w->Frames(1);
    }
    EXPECT_EQ(Player::LoseCount(w->session.world.Prefs()), 4);
    EXPECT_EQ(w->Game().loseOrRestart, 4);
}

// ---------------------------------------------------------------------------------------------
// Losing focus.

TEST(GameController, FocusLossAfterAGameOverSavesNothing) {
    LogCapture quiet;
    auto w = Resume(test::NoRoomForASquareOf9(), TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"), 40);
    w->Place(0, {1, 0});
    w->Seconds(0.3f);
    ASSERT_TRUE(w->Game().isLose);
    // The controller keeps its score after the loss while the stored one is already 0. Saving on
    // focus loss without regard to the loss would therefore bring the finished game's score back.
    ASSERT_GT(w->Game().Score, 0);
    PrefsStore& prefs = w->session.world.Prefs();
    w->session.world.SetFocus(false);
    EXPECT_EQ(prefs.GetString(Player::KEY_BOARDDATA, "none"), "");
    EXPECT_EQ(prefs.GetString(Player::KEY_BLOCKDATA, "none"), "");
    EXPECT_EQ(Player::Score(prefs), 0);
}

TEST(GameController, FocusLossWithScoreZeroSavesNothing) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    PrefsStore& prefs = w.session.world.Prefs();
    ASSERT_EQ(w.Game().Score, 0);
    w.session.world.SetFocus(false);
    EXPECT_EQ(prefs.GetString(Player::KEY_BOARDDATA, "none"), "");
    EXPECT_EQ(prefs.GetString(Player::KEY_BLOCKDATA, "none"), "");
    EXPECT_EQ(Player::Score(prefs), 0);
}

}  // namespace
}  // namespace octo

namespace octo {
namespace {

TEST(GameController, TheFitDiagnosticLogsTheAnswerAndEachPlacementFound) {
    auto w = Resume(BoardOf({"1......."}), TrayOf(test::kRedCube, test::kYellowDomino, "0"));
    // Capturing starts after the game has resumed, so the lines compared below are those of the
    // diagnostic alone.
    LogCapture log;
    w->Game().TestMoveableCheck();
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) {
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"True", "1 - (0, 1)", "2 - (0, 1)"}));
}

// The board comes in with every game: its face goes, then shows again 0.08 s later with the pick
// sound.
TEST(GameController, TheBoardComesInAtEveryGameStartWithItsSound) {
    LogCapture quiet;
    GameWorld w;
    test::Mixer(w).SetRecording(true);
    w.StartGame();
    SceneObject& root = *w.Board().Root;
    ASSERT_TRUE(root.ActiveSelf());
    const Ticks startedAt = w.session.world.Now();
    // Starts a second game by hand on top of the one already running. The entrance of the first
    // has been recorded too, which is why only sounds later than startedAt are counted.
    w.Game().GameStart();
    EXPECT_FALSE(root.ActiveSelf());
    w.Seconds(0.1f);
    EXPECT_TRUE(root.ActiveSelf());
    int picks = 0;
    for (const SoundStart& sound : test::Mixer(w).Started()) {
        if (sound.clip == "pick" && sound.time > startedAt) {
            EXPECT_NEAR(TicksToSeconds(sound.time - startedAt), 0.08f, 1 / 60.0f);
            picks += 1;
        }
    }
    EXPECT_EQ(picks, 1);
}

}  // namespace
}  // namespace octo
