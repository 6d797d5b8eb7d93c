#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "flow/InputModule.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/Theme.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Text3D.h"
#include "presentation/UIController.h"
#include "rules/Score.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

// Row 0 lacks its first three squares; the middle slot holds a pink bar of three.
const std::string kRowNeedsThree = BoardOf({"...11111"});
constexpr const char* kPinkBar = "0|3,0,0,1,0,2,0,3,1,7|0|";

struct Turn : ::testing::Test {
    LogCapture quiet;
    GameWorld w{1, SavedGame(10, kRowNeedsThree, kPinkBar)};
    void SetUp() override { w.StartGame(); }
    int ShownScore() const { return std::stoi(UIController::ui->scoreText->text); }
};

TEST_F(Turn, ADropThatCompletesARowScoresItsCubesThenTheClear) {
    ASSERT_EQ(w.Game().Score, 10);
    ASSERT_EQ(w.Slot(1).cells.size(), 3u);
    w.touch.Pick(1);
    EXPECT_EQ(w.Game().selectedBlock, &w.Slot(1));
    w.touch.Drag({0, 0});
    // The preview: the row is tinted in the piece's colour and carries a highlight.
    EXPECT_EQ(w.Game().Combo(), 2);
    ASSERT_EQ(w.Game().core->matchResults.size(), 1u);
    ASSERT_NE(w.Game().core->matchResults[0].fx, nullptr);
    EXPECT_TRUE(w.Game().core->matchResults[0].fx->ActiveSelf());
    EXPECT_EQ(w.Board().Cells[5][0]->renderer->GetMaterial(),
              Theme::theme->GetCellMaterial(BlockColor::Pink));

    w.touch.Release();
    EXPECT_EQ(w.Game().selectedBlock, nullptr);
    EXPECT_TRUE(w.Slot(1).cells.empty());
    EXPECT_NE(w.Board().Cells[0][0], nullptr);
    // 0.2 s after the drop: 6 placement points count up, the row starts to clear, the combo grows.
    w.Seconds(0.2f - 1 / 60.0f);
    EXPECT_EQ(w.Game().Score, 10);
    w.Frames(1);
    EXPECT_EQ(w.Game().Score, 16);
    EXPECT_EQ(w.Game().Combo(), 3);
    EXPECT_EQ(w.Board().Cells[4][0], nullptr);
    // 0.5 s: the clear's 2 x 1 x 20 + 25 points and their toast.
    w.Seconds(0.3f);
    EXPECT_EQ(w.Game().Score, 81);
    w.Seconds(0.3f);
    EXPECT_EQ(ShownScore(), 81);
    EXPECT_EQ(w.Board().Cells[7][0], nullptr);
}

TEST_F(Turn, ADropThatCompletesNothingScoresOnlyItsCubes) {
    w.touch.Pick(1);
    w.touch.Drag({2, 4});
    EXPECT_EQ(w.Game().Combo(), 1);
    w.touch.Release();
    w.Seconds(0.6f);
    EXPECT_EQ(w.Game().Score, 16);
    EXPECT_EQ(FXManager::manager->PushList.size(), 0u);
}

TEST_F(Turn, AReleaseOverAnOccupiedSquareSendsThePieceBack) {
    w.touch.Pick(1);
    w.touch.Drag({3, 0});
    w.touch.Release();
    EXPECT_EQ(w.Slot(1).cells.size(), 3u);
    for (const Cell* cell : w.Slot(1).cells) {
        EXPECT_TRUE(cell->renderer->Enabled());
    }
    w.Seconds(0.2f);
    EXPECT_TRUE(w.Slot(1).PickBox->Enabled());
    EXPECT_EQ(w.Game().Score, 10);
}

// ---------------------------------------------------------------------------------------------
// A turn stays one turn.

TEST(OneTurn, ASecondDropBeforeTheFirstClearsKeepsTheFirstDropsLineAndCombo) {
    LogCapture quiet;
    GameWorld two{1, SavedGame(10, kRowNeedsThree, test::TrayOf(test::kPinkBar, test::kBlueCube, "0"))};
    two.StartGame();
    two.Place(0, {0, 0});
    // The drop scored its row at the combo of 2 the drag left, and moved it on.
    ASSERT_EQ(two.Game().Combo(), 3);
    // Within the first drop's 0.2 s, a second piece is dragged over a position that completes nothing.
    two.Place(1, {0, 5});
    ASSERT_EQ(two.Game().Combo(), 1);
    two.Seconds(1);
    std::string expected(64, '0');
    expected[0 + 5 * 8] = '3';
    EXPECT_EQ(test::BoardTextNow(two), expected);
    // Both placements, and the row's clear at the combo of the moment it clears.
    EXPECT_EQ(two.Game().Score, 10 + 6 + 2 + ClearScore(2, 1));
}

TEST_F(Turn, ATapOnAPieceWhoseCubesWereUsedBeforeDoesNotPlaceIt) {
    w.Place(1, {0, 0});
    // The cleared row's cubes go back to the pool and come out again in the next tray.
    ASSERT_TRUE(w.RunUntil([this] { return !w.Slot(0).cells.empty() && w.Slot(0).PickBox->Enabled(); }));
    int slot = -1;
    for (int i = 0; i < BlockSpawner::Amount && slot < 0; ++i) {
        for (const Cell* cell : w.Slot(i).cells) {
            slot = cell->isOnboard ? i : slot;
        }
    }
    ASSERT_GE(slot, 0) << "no piece of the new tray is made of cubes that were on the board";
    const std::size_t cubes = w.Slot(slot).cells.size();
    const int score = w.Game().Score;
    w.touch.Pick(slot);
    w.touch.Release();
    w.Seconds(0.5f);
    EXPECT_EQ(w.Slot(slot).cells.size(), cubes);
    EXPECT_EQ(test::BoardTextNow(w), std::string(64, '0'));
    EXPECT_EQ(w.Game().Score, score);
}

TEST_F(Turn, APieceBroughtBackOverTheSquaresOfItsLastDragStillCompletesTheRow) {
    test::ScoreRules rules{10, 1};
    w.touch.Pick(1);
    w.touch.Drag({0, 0});
    rules.EnterCompleting();
    test::CancelTouch(w);
    ASSERT_TRUE(w.RunUntil([this] { return w.Slot(1).PickBox->Enabled(); }));
    w.touch.Pick(1);
    w.touch.Drag({0, 0});
    rules.EnterCompleting();
    EXPECT_EQ(w.Game().Combo(), rules.combo);
    EXPECT_EQ(w.Game().core->matchResults.size(), 1u);
    w.touch.Release();
    rules.Drop(3, 1);
    w.Seconds(1);
    EXPECT_EQ(test::BoardTextNow(w), std::string(64, '0'));
    EXPECT_EQ(w.Game().Score, rules.score);
}

// ---------------------------------------------------------------------------------------------
// A restart ends the turn of the game before it.

struct DropThenRestart {
    const char* name;
    std::string board;
    std::string tray;
    bool onlySquaresOf9;
    int slot;
    Vector2Int square;
    int framesBeforeRestart;
};

void PrintTo(const DropThenRestart& c, std::ostream* out) {
    *out << c.name;
}

class RestartAfterADrop : public testing::TestWithParam<DropThenRestart> {};

TEST_P(RestartAfterADrop, TheNewGameGetsNothingOfTheOldDrop) {
    LogCapture quiet;
    const DropThenRestart& c = GetParam();
    GameWorld w{1, SavedGame(10, c.board, c.tray)};
    if (c.onlySquaresOf9) {
        test::OnlySquaresOf9(w);
    }
    w.StartGame();
    w.Place(c.slot, c.square);
    w.Frames(c.framesBeforeRestart);
    ASSERT_TRUE(w.touch.Tap("restart button"));
    ASSERT_EQ(w.Game().Score, 0);
    // Nothing of the old drop reaches the new game: no points, no toast, no combo, no game over.
    EXPECT_FALSE(
        w.RunUntil([&w] { return w.Game().Score != 0 || test::ToastsInSight(w) > 0 || w.Game().isLose; }, 2));
    EXPECT_EQ(w.Game().Combo(), 1);
    // Only the restart's own tray is drawn, into empty slots.
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_FALSE(w.Slot(slot).cells.empty()) << "slot " << slot;
        EXPECT_EQ(test::ActiveCubesIn(w.Slot(slot)), static_cast<int>(w.Slot(slot).cells.size()))
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turn, RestartAfterADrop,
    testing::Values(
        DropThenRestart{
            "AClearingDrop", kRowNeedsThree, test::TrayOf("0", test::kPinkBar, "0"), false, 1, {0, 0}, 1},
        DropThenRestart{"ADropWhoseCheckWouldEndTheGame",
                        test::NoRoomForASquareOf9(),
                        test::TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"),
                        false,
                        0,
                        {1, 0},
                        1},
        DropThenRestart{"TheLastPieceBeforeANewTray",
                        BoardOf({"1......."}),
                        test::TrayOf("0", test::kRedCube, "0"),
                        false,
                        1,
                        {4, 4},
                        1},
        DropThenRestart{"TheLastPieceBeforeATrayThatFitsNowhere",
                        test::NoRoomForASquareOf9(),
                        test::TrayOf("0", test::kRedCube, "0"),
                        true,
                        1,
                        {1, 0},
                        14}),
    [](const testing::TestParamInfo<DropThenRestart>& param) { return param.param.name; });

TEST_F(Turn, TheScoreShownAfterARestartIsTheNewGamesWhileTheOldCountUpStillRuns) {
    w.Place(1, {2, 4});
    // The placement points are counting up on screen.
    w.Frames(14);
    ASSERT_EQ(w.Game().Score, 16);
    ASSERT_TRUE(w.touch.Tap("restart button"));
    w.Seconds(1);
    EXPECT_EQ(test::ShownScore(), 0);
}

TEST_F(Turn, ASecondRestartWhileTheFirstIsUnderWayIsIgnored) {
    PrefsStore& prefs = w.session.world.Prefs();
    ASSERT_TRUE(w.touch.Tap("restart button"));
    w.Frames(10);
    ASSERT_TRUE(w.touch.Tap("restart button"));
    EXPECT_EQ(Player::LoseCount(prefs), 1);
    EXPECT_EQ(w.Game().restartCount, 2);
    EXPECT_EQ(w.Game().loseOrRestart, 1);
    ASSERT_TRUE(w.RunUntil([this] { return w.Game().IsSettled(); }));
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_EQ(test::ActiveCubesIn(w.Slot(slot)), static_cast<int>(w.Slot(slot).cells.size()))
            << "slot " << slot;
    }
}

TEST(OneTurn, ARestartWhileTheGameIsBeingLostIsIgnored) {
    LogCapture quiet;
    auto w =
        test::Resume(test::NoRoomForASquareOf9(), test::TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"));
    PrefsStore& prefs = w->session.world.Prefs();
    w->Place(0, {1, 0});
    w->Seconds(0.2f);
    ASSERT_TRUE(w->Game().isLose);
    ASSERT_EQ(Player::LoseCount(prefs), 1);
    ASSERT_TRUE(w->touch.Tap("restart button"));
    EXPECT_EQ(Player::LoseCount(prefs), 1);
    EXPECT_EQ(w->Game().restartCount, 3);
    EXPECT_TRUE(w->Game().isLose);
    EXPECT_TRUE(w->RunUntil([] { return UIController::ui->uIScene == UIController::UIScene::GameOver; }));
    EXPECT_TRUE(w->Game().isLose);
}

// ---------------------------------------------------------------------------------------------
// The game-over check waits for lines still to clear.

// Every line but row 1 lacks a square, and no column has three free squares in a row; row 1 lacks only
// (7, 1). Once row 1 clears, column 0 has room for a column of three at its foot.
const std::string kRowOneNeedsOne = BoardOf({
    "1111.111",
    "111.1..1",
    "11.11111",
    "1.111.11",
    "1111111.",
    ".1111111",
    "1111111.",
    ".1111111",
});

TEST(OneTurn, ACheckWhileALaterDropWaitsForItsClearDoesNotEndTheGame) {
    LogCapture quiet;
    auto w =
        test::Resume(kRowOneNeedsOne, test::TrayOf(test::kRedCube, test::kBlueCube, test::kRedColumnOf3));
    ASSERT_TRUE(test::LooksGrey(w->Slot(2)));
    test::ScoreRules rules{10, 1};
    w->Place(0, {5, 6});
    rules.EnterNothing();
    rules.Drop(1, 0);
    // The second drop completes row 1 before the first drop's check has run.
    w->Place(1, {7, 1});
    rules.EnterCompleting();
    rules.Drop(1, 1);
    w->Seconds(1);
    EXPECT_FALSE(w->Game().isLose);
    EXPECT_FALSE(test::LooksGrey(w->Slot(2)));
    EXPECT_EQ(w->Game().Score, rules.score);
}

// Row 0 lacks its first three squares and rows 1 and 2 are free there; elsewhere no 3 by 3 room.
const std::string kRoomOnceRowZeroClears = BoardOf({
    "1.1.1.1.",
    "1.1.1.1.",
    "1.1.1.1.",
    "1.1.1.1.",
    "111.1.1.",
    "...11111",
    "...11111",
    "...11111",
});

TEST(OneTurn, ATrayDrawnBeforeAClearPlaysFitsTheRoomTheClearMakes) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(10, kRoomOnceRowZeroClears, test::TrayOf("0", test::kPinkBar, "0"))};
    test::OnlySquaresOf9(w);
    w.StartGame();
    w.Place(1, {0, 0});
    // The tray is refilled while the row's cubes are still on screen: the drop has freed the row.
    w.Game().DrawNewBlockAndCheck();
    ASSERT_FALSE(test::LooksGrey(w.Slot(0)));
    w.Seconds(1.5f);
    EXPECT_FALSE(w.Game().isLose);
    EXPECT_FALSE(test::LooksGrey(w.Slot(0)));
}

// ---------------------------------------------------------------------------------------------
// Two quick drops whose checks both find no move end the game once.

// Row 0 lacks its first three squares; above it, and above it once it clears, no 3 by 3 room.
const std::string kRowZeroNeedsThreeUnderNoRoom = [] {
    std::string board = test::NoRoomForASquareOf9();
    board.replace(0, 8, "...11111");
    return board;
}();

struct Drop {
    int slot;
    Vector2Int square;
};

struct TwoLosingDrops {
    const char* name;
    std::string board;
    std::string tray;
    // Every new tray is of squares of 9, which fit nowhere on the board the two drops leave.
    bool onlySquares;
    Drop first;
    // Seconds played between the first drop and the second.
    float gap;
    Drop second;
};

void PrintTo(const TwoLosingDrops& c, std::ostream* out) {
    *out << c.name;
}

class TwoLosingDropsInARow : public testing::TestWithParam<TwoLosingDrops> {};

TEST_P(TwoLosingDropsInARow, EndTheGameOnce) {
    const TwoLosingDrops& c = GetParam();
    LogCapture quiet;
    GameWorld w{1, SavedGame(10, c.board, c.tray)};
    if (c.onlySquares) {
        test::OnlySquaresOf9(w);
    }
    w.StartGame();
    test::Mixer(w).SetRecording(true);
    PrefsStore& prefs = w.session.world.Prefs();
    w.Place(c.first.slot, c.first.square);
    w.Seconds(c.gap);
    w.Place(c.second.slot, c.second.square);
    ASSERT_FALSE(w.Game().isLose);
    w.Seconds(1);
    EXPECT_TRUE(w.Game().isLose);
    EXPECT_EQ(Player::LoseCount(prefs), 1);
    EXPECT_EQ(w.Game().loseOrRestart, 1);
    EXPECT_EQ(test::TimesHeard(w, "lose"), 1);
    EXPECT_TRUE(w.RunUntil([] { return UIController::ui->uIScene == UIController::UIScene::GameOver; }));
}

// A drop's check comes 0.2 s after it, or 0.5 s after it when it clears a line; a new tray that fits
// nowhere ends the game 0.4 s after the check that drew it.
INSTANTIATE_TEST_SUITE_P(
    OneTurn, TwoLosingDropsInARow,
    testing::Values(
        // The cube takes the square's only room, and both cubes' checks find the square fits nowhere.
        TwoLosingDrops{"TwoChecksFindTheLastPieceFitsNowhere",
                       test::kOneRoomForASquareOf9,
                       test::TrayOf(test::kRedCube, test::kPurpleSquareOf9, test::kBlueCube),
                       false,
                       {0, test::kIntoTheRoom},
                       0,
                       {2, {4, 0}}},
        // The cube's check draws the new tray; the bar's check, due before that tray's end, ends the game.
        TwoLosingDrops{"AClearsCheckBeforeTheEndOfANewTrayThatFitsNowhere",
                       kRowZeroNeedsThreeUnderNoRoom,
                       test::TrayOf(test::kPinkBar, test::kBlueCube, "0"),
                       true,
                       {0, {0, 0}},
                       0,
                       {1, {1, 1}}},
        // The bar is dropped within the cube's 0.2 s but over 0.1 s after it: the new tray the cube's
        // check draws ends the game before the bar's check.
        TwoLosingDrops{"AClearsCheckAfterTheEndOfANewTrayThatFitsNowhere",
                       kRowZeroNeedsThreeUnderNoRoom,
                       test::TrayOf(test::kPinkBar, test::kBlueCube, "0"),
                       true,
                       {1, {1, 1}},
                       0.1f,
                       {0, {0, 0}}}),
    [](const testing::TestParamInfo<TwoLosingDrops>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// A held piece is let go, never dropped, when the hold ends without a release.

TEST(OneTurn, AGameLostWhileAPieceIsHeldLetsThePieceGo) {
    LogCapture quiet;
    auto w =
        test::Resume(test::kOneRoomForASquareOf9, test::TrayOf(test::kRedCube, test::kPurpleSquareOf9, "0"));
    w->Place(0, test::kIntoTheRoom);
    w->touch.Pick(1);
    w->touch.Drag({4, 3});
    ASSERT_EQ(w->Game().selectedBlock, &w->Slot(1));
    w->Seconds(0.2f);
    ASSERT_TRUE(w->Game().isLose);
    EXPECT_EQ(w->Game().selectedBlock, nullptr);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    EXPECT_EQ(test::VisibleGhosts(), 0);
    EXPECT_EQ(w->Slot(1).cells.size(), 9u);
    EXPECT_TRUE(test::AllCubesShown(w->Slot(1)));
    // Back in its slot, the piece cannot be picked again in a lost game.
    w->Seconds(0.3f);
    EXPECT_FALSE(w->Slot(1).PickBox->Enabled());
    w->touch.Release();
    w->touch.Pick(1);
    EXPECT_EQ(w->Game().selectedBlock, nullptr);
}

struct HoldEnd {
    const char* name;
    std::function<void(GameWorld&)> end;
};

void PrintTo(const HoldEnd& c, std::ostream* out) {
    *out << c.name;
}

class AHoldThatEndsWithoutARelease : public testing::TestWithParam<HoldEnd> {};

TEST_P(AHoldThatEndsWithoutARelease, SendsThePieceBackAndClearsThePreview) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(10, kRowNeedsThree, test::TrayOf("0", test::kPinkBar, "0"))};
    w.StartGame();
    test::Mixer(w).SetRecording(true);
    Block& bar = w.Slot(1);
    w.touch.Pick(1);
    w.touch.Drag({0, 0});
    ASSERT_EQ(w.Game().core->matchResults.size(), 1u);
    const SceneObject* highlight = w.Game().core->matchResults[0].fx;
    ASSERT_TRUE(test::ShowsMaterialOf(*w.Board().Cells[5][0], BlockColor::Pink));

    GetParam().end(w);
    EXPECT_EQ(w.Game().selectedBlock, nullptr);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    EXPECT_EQ(test::VisibleGhosts(), 0);
    EXPECT_TRUE(test::ShowsMaterialOf(*w.Board().Cells[5][0], BlockColor::Red));
    EXPECT_FALSE(highlight->ActiveSelf());
    EXPECT_EQ(w.Board().Cells[0][0], nullptr);
    EXPECT_EQ(bar.cells.size(), 3u);
    EXPECT_TRUE(test::AllCubesShown(bar));
    EXPECT_EQ(test::TimesHeard(w, "return"), 1);
    w.Seconds(0.2f);
    EXPECT_TRUE(bar.PickBox->Enabled());
    EXPECT_EQ(bar.Object().LocalPosition(), bar.cachePosition);
    EXPECT_EQ(bar.Object().LocalScale(), Vector3::One());
    // Whatever the finger does next, the piece stays in the tray.
    w.touch.Move({1, 1});
    w.touch.Release();
    w.Seconds(1);
    EXPECT_EQ(bar.cells.size(), 3u);
    EXPECT_EQ(w.Game().Score, 10);
    EXPECT_EQ(test::BoardTextNow(w), kRowNeedsThree);
}

INSTANTIATE_TEST_SUITE_P(Turn, AHoldThatEndsWithoutARelease,
                         testing::Values(HoldEnd{"TheTouchIsCancelled", test::CancelTouch},
                                         HoldEnd{"TheApplicationLosesFocus",
                                                 [](GameWorld& w) { w.session.world.SetFocus(false); }}),
                         [](const testing::TestParamInfo<HoldEnd>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// A save in the middle of a turn stores the turn as it will end.

class SavedMidTurn : public testing::TestWithParam<int> {};

TEST_P(SavedMidTurn, StoresTheRowClearedAndItsPointsCounted) {
    LogCapture quiet;
    std::string stored;
    {
        GameWorld w{1, SavedGame(10, kRowNeedsThree, test::TrayOf("0", test::kPinkBar, "0"))};
        w.StartGame();
        w.Place(1, {0, 0});
        w.Frames(GetParam());
        w.session.world.SetFocus(false);
        PrefsStore& prefs = w.session.world.Prefs();
        EXPECT_EQ(Player::Score(prefs), 10 + 6 + ClearScore(2, 1));
        EXPECT_EQ(prefs.GetString(Player::KEY_BOARDDATA), std::string(64, '0'));
        EXPECT_EQ(prefs.GetString(Player::KEY_BLOCKDATA), "0|0|0|");
        stored = w.StoredText();
    }
    GameWorld next{2, stored};
    next.StartGame();
    EXPECT_EQ(next.Game().Score, 81);
    EXPECT_EQ(test::BoardTextNow(next), std::string(64, '0'));
    EXPECT_FALSE(next.Slot(0).cells.empty());
}

// Frames after the drop: before its placement points, as they count and the clear starts, during the
// clear, and the frame before the clear's points.
INSTANTIATE_TEST_SUITE_P(Turn, SavedMidTurn, testing::Values(1, 11, 12, 20, 29),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Frame" + std::to_string(param.param);
                         });

// ---------------------------------------------------------------------------------------------
// The store holds the last turn that has played out, written by the frame's save with no focus loss:
// a crash at any moment resumes that turn.

struct KilledAt {
    const char* name;
    int slot;
    Vector2Int square;
    int framesAfterDrop;
    int score;
    std::string board;
    std::string tray;
};

void PrintTo(const KilledAt& c, std::ostream* out) {
    *out << c.name;
}

class KilledAfterADrop : public testing::TestWithParam<KilledAt> {};

TEST_P(KilledAfterADrop, TheNextStartResumesTheLastTurnThatPlayedOut) {
    const KilledAt& c = GetParam();
    LogCapture quiet;
    std::string written;
    {
        GameWorld w{1, SavedGame(10, kRowNeedsThree, test::TrayOf(test::kRedCube, test::kPinkBar, "0"))};
        w.StartGame();
        w.Place(c.slot, c.square);
        w.Frames(c.framesAfterDrop);
        ASSERT_TRUE(w.Written().has_value());
        written = *w.Written();
    }
    GameWorld next{2, written};
    next.StartGame();
    EXPECT_EQ(next.Game().Score, c.score);
    EXPECT_EQ(test::BoardTextNow(next), c.board);
    EXPECT_EQ(Player::TrayText(next.Tray().blockParents), c.tray);
}

const std::string kResumedTray = test::TrayOf(test::kRedCube, test::kPinkBar, "0");
const std::string kCubeAtFourFour = [] {
    std::string board = kRowNeedsThree;
    board[4 + 4 * 8] = '1';
    return board;
}();

INSTANTIATE_TEST_SUITE_P(
    Turn, KilledAfterADrop,
    testing::Values(
        KilledAt{"BeforeAPlacementHasPlayedOut", 0, {4, 4}, 1, 10, kRowNeedsThree, kResumedTray},
        KilledAt{
            "AfterAPlacement", 0, {4, 4}, 30, 12, kCubeAtFourFour, test::TrayOf("0", test::kPinkBar, "0")},
        KilledAt{"DuringAClear", 1, {0, 0}, 20, 10, kRowNeedsThree, kResumedTray},
        KilledAt{"AfterAClear",
                 1,
                 {0, 0},
                 40,
                 10 + 6 + ClearScore(2, 1),
                 std::string(64, '0'),
                 test::TrayOf(test::kRedCube, "0", "0")}),
    [](const testing::TestParamInfo<KilledAt>& param) { return param.param.name; });

TEST(QuitMidTurn, StoresTheTurnWithoutAFocusLoss) {
    LogCapture quiet;
    std::string written;
    {
        GameWorld w{1, SavedGame(10, kRowNeedsThree, test::TrayOf(test::kRedCube, test::kPinkBar, "0"))};
        w.StartGame();
        w.Place(0, {4, 4});
        w.Frames(1);
        w.session.world.Quit();
        written = *w.Written();
    }
    GameWorld next{2, written};
    next.StartGame();
    EXPECT_EQ(next.Game().Score, 12);
    EXPECT_EQ(test::BoardTextNow(next), kCubeAtFourFour);
}

}  // namespace
}  // namespace octo
