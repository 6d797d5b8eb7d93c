#include "flow/TutorialManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;

struct Puzzle {
    std::string board;
    std::string tray;
    // The square under the piece's first cube where it solves the puzzle, and what the drop clears.
    Vector2Int square;
    int cubes;
    int lines;
};

const std::vector<Puzzle> kPuzzles = {
    {"0022200000222000002220000033300000000000002220000022200000222000",
     "0|3,2,0,1,0,0,0,3,1,7|0|",
     {4, 4},
     3,
     3},
    {"0000000000000000000000005540455555404555554045550000000000000000",
     "0|3,0,2,0,1,0,0,1,3,1|0|",
     {3, 5},
     3,
     3},
    {"0001100000011000000330004430034444300344000330000001100000011000",
     "0|4,0,0,1,0,0,1,1,1,2,2,5|0|",
     {3, 3},
     4,
     4},
};

struct FirstStart : testing::Test {
    LogCapture quiet;
    GameWorld w{1, "{}"};

    void SetUp() override { w.StartGame(); }

    static TutorialManager* Tutorial() { return GameController::controller->tutorial; }
    bool HandShown() const { return Tutorial()->hand->ActiveSelf(); }
    // Runs until the step's puzzle is on the board and its piece can be picked.
    bool ReachStep(int step) {
        return w.RunUntil([this, step] {
            return Tutorial() != nullptr && Tutorial()->cacheStep == step && !w.Slot(1).cells.empty() &&
                   w.Slot(1).PickBox->Enabled();
        });
    }
    // A square of the board that no puzzle uses, for touches that hold no piece.
    Vector2 EmptyCorner() const {
        return w.touch.ScreenOf(w.Board().boardParent->Position() + w.Board().GetCellPosition({7, 7}));
    }
};

TEST_F(FirstStart, ThreePuzzlesSolvedByDragsEndTheTutorialWithTheScoreOfTheRules) {
    EXPECT_FALSE(Player::isFirst(w.session.world.Prefs()));
    test::ScoreRules rules;
    for (std::size_t step = 0; step < kPuzzles.size(); ++step) {
        const Puzzle& puzzle = kPuzzles[step];
        ASSERT_TRUE(ReachStep(static_cast<int>(step) + 1)) << "step " << step + 1;
        EXPECT_EQ(test::BoardTextNow(w), puzzle.board) << "step " << step + 1;
        EXPECT_EQ(Player::TrayText(w.Tray().blockParents), puzzle.tray) << "step " << step + 1;
        w.touch.Pick(1);
        w.touch.Drag(puzzle.square);
        rules.EnterCompleting();
        EXPECT_EQ(w.Game().core->matchResults.size(), static_cast<std::size_t>(puzzle.lines))
            << "step " << step + 1;
        EXPECT_EQ(w.Game().Combo(), rules.combo) << "step " << step + 1;
        w.touch.Release();
        rules.Drop(puzzle.cubes, puzzle.lines);
        ASSERT_TRUE(w.Slot(1).cells.empty()) << "step " << step + 1;
    }
    ASSERT_TRUE(w.RunUntil([] { return GameController::controller->tutorial == nullptr; }, 2));
    EXPECT_EQ(w.session.world.Find("Tutorial"), nullptr);
    // A normal game goes on: a fresh tray of three pieces, and the score earned so far.
    ASSERT_TRUE(w.RunUntil(
        [this] { return !w.Slot(0).cells.empty() && !w.Slot(1).cells.empty() && !w.Slot(2).cells.empty(); }));
    w.Seconds(1);
    EXPECT_EQ(w.Game().Score, rules.score);
    EXPECT_EQ(test::ShownScore(), rules.score);
    EXPECT_EQ(test::BoardTextNow(w), std::string(64, '0'));
}

struct Refused {
    const char* name;
    Vector2Int square;
    int ghosts;
};

void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

class FirstPuzzleDrop : public FirstStart, public testing::WithParamInterface<Refused> {};

TEST_P(FirstPuzzleDrop, OutsideItsSquaresIsRefused) {
    ASSERT_TRUE(ReachStep(1));
    w.touch.Pick(1);
    w.touch.Drag(GetParam().square);
    w.Frames(1);
    EXPECT_EQ(test::VisibleGhosts(), GetParam().ghosts);
    w.touch.Release();
    EXPECT_EQ(w.Slot(1).cells.size(), 3u);
    w.Seconds(0.5f);
    EXPECT_EQ(test::BoardTextNow(w), kPuzzles[0].board);
    EXPECT_EQ(w.Game().Score, 0);
    EXPECT_EQ(Tutorial()->tutStep, 1);
    EXPECT_TRUE(w.Slot(1).PickBox->Enabled());
}

// The bar's first cube is its right end. Row 4 is free from x 0 to 7 and columns 0, 1, 5, 6 and 7 are
// free everywhere, but only (2, 4) to (4, 4) are the puzzle's.
INSTANTIATE_TEST_SUITE_P(Tutorial, FirstPuzzleDrop,
                         testing::Values(Refused{"FreeSquaresOutsideThePuzzle", {7, 4}, 0},
                                         Refused{"OneCubeOutsideThePuzzle", {3, 4}, 2},
                                         Refused{"FreeAndTakenSquares", {2, 0}, 0}),
                         [](const testing::TestParamInfo<Refused>& param) { return param.param.name; });

TEST_F(FirstStart, TheHandShowsHalfASecondAfterEachSetUp) {
    ASSERT_TRUE(w.RunUntil([] { return Tutorial() != nullptr && Tutorial()->cacheStep == 1; }));
    EXPECT_FALSE(HandShown());
    w.Seconds(0.5f - 1 / 60.0f);
    EXPECT_FALSE(HandShown());
    w.Frames(1);
    EXPECT_TRUE(HandShown());
    // Solving the step hides it; it comes back half a second after the next set-up.
    w.Place(1, kPuzzles[0].square);
    ASSERT_TRUE(w.RunUntil([] { return Tutorial()->tutStep == 2; }));
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(w.RunUntil([] { return Tutorial()->cacheStep == 2; }));
    EXPECT_FALSE(HandShown());
    w.Seconds(0.5f - 1 / 60.0f);
    EXPECT_FALSE(HandShown());
    w.Frames(1);
    EXPECT_TRUE(HandShown());
}

TEST_F(FirstStart, APressHidesTheHandAndAReleaseWithoutAPieceBringsItBackHalfASecondLater) {
    ASSERT_TRUE(ReachStep(1));
    w.Seconds(0.5f);
    ASSERT_TRUE(HandShown());
    w.touch.Press(EmptyCorner());
    EXPECT_FALSE(HandShown());
    w.Seconds(1);
    EXPECT_FALSE(HandShown());
    w.touch.Release();
    w.Seconds(0.5f - 1 / 60.0f);
    EXPECT_FALSE(HandShown());
    w.Frames(1);
    EXPECT_TRUE(HandShown());
}

TEST_F(FirstStart, APressWithinTheHalfSecondCancelsTheHandsReturn) {
    ASSERT_TRUE(ReachStep(1));
    w.touch.Press(EmptyCorner());
    w.touch.Release();
    w.Seconds(0.3f);
    w.touch.Press(EmptyCorner());
    w.Seconds(1);
    EXPECT_FALSE(HandShown());
    w.touch.Release();
    w.Seconds(0.5f);
    EXPECT_TRUE(HandShown());
}

TEST_F(FirstStart, LettingGoOfAPieceDoesNotBringTheHandBack) {
    ASSERT_TRUE(ReachStep(1));
    w.Seconds(0.5f);
    ASSERT_TRUE(HandShown());
    w.touch.Pick(1);
    EXPECT_FALSE(HandShown());
    w.touch.Drag({7, 4});
    w.touch.Release();
    ASSERT_EQ(w.Slot(1).cells.size(), 3u);
    w.Seconds(1);
    EXPECT_FALSE(HandShown());
}

// How near, in pixels, the tutorial's fingertip must come to the point it shows.
constexpr float kNear = 0.5f;

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Near(Vector2 a, Vector2 b) {
    return Distance(a, b) <= kNear;
}

// The squares each step's piece solves its puzzle on, as the first and the last of the group: the hand
// takes the piece to their middle.
struct HandCase {
    const char* name;
    int step;
    Vector2Int first;
    Vector2Int last;
};

void PrintTo(const HandCase& c, std::ostream* out) {
    *out << c.name;
}

class TutorialHand : public FirstStart, public testing::WithParamInterface<HandCase> {
protected:
    // Frames enough for one round of the hand and no more.
    static constexpr int kRoundFrames = static_cast<int>(TutorialManager::kHandRoundSeconds * 60) + 1;

    // Solves the steps before the case's and waits for its hand.
    void SetUp() override {
        FirstStart::SetUp();
        for (int step = 1; step < GetParam().step; ++step) {
            ASSERT_TRUE(ReachStep(step));
            w.Place(1, kPuzzles[static_cast<std::size_t>(step - 1)].square);
        }
        ASSERT_TRUE(ReachStep(GetParam().step));
        ASSERT_TRUE(w.RunUntil([this] { return HandShown(); }, 1));
    }

    Vector2 Fingertip() const { return w.touch.ScreenOf(Tutorial()->hand->Position()); }
    Vector2 Piece() const { return w.touch.ScreenOf(w.Slot(1).Object().Position()); }
    Vector2 Squares() const {
        const BoardController& board = w.Board();
        return w.touch.ScreenOf(
            board.boardParent->Position() +
            (board.GetCellPosition(GetParam().first) + board.GetCellPosition(GetParam().last)) * 0.5f);
    }
    // How far the fingertip is off the straight way between the piece and the squares.
    float OffTheWay() const {
        const Vector2 way = Squares() - Piece();
        const Vector2 offset = Fingertip() - Piece();
        return std::abs(way.x * offset.y - way.y * offset.x) / Distance(Squares(), Piece());
    }
    std::size_t Rounds() { return w.session.world.Tweens().RunningCount(Tutorial()->Object()); }

    // Runs one round: whether the fingertip pressed on the piece, went along the way to the squares and
    // came back to the piece.
    ::testing::AssertionResult GoesAndComesBack() {
        bool pressed = false;
        bool reached = false;
        for (int frame = 0; frame < kRoundFrames; ++frame) {
            w.Frames(1);
            if (!HandShown() || OffTheWay() > kNear) {
                return ::testing::AssertionFailure() << "frame " << frame << ": shown " << HandShown()
                                                     << ", off the way by " << OffTheWay() << " pixels";
            }
            const bool onThePiece = Near(Fingertip(), Piece());
            pressed = pressed || (onThePiece && Tutorial()->hand->LocalScale().x < 1);
            if (!pressed && !onThePiece) {
                return ::testing::AssertionFailure() << "left the piece without pressing it";
            }
            reached = reached || Near(Fingertip(), Squares());
            if (reached && onThePiece) {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << (reached ? "did not come back" : "did not reach the squares");
    }
};

TEST_P(TutorialHand, GoesFromThePieceToItsSquaresAndBackRoundAfterRound) {
    EXPECT_TRUE(Near(Fingertip(), Piece()));
    EXPECT_TRUE(GoesAndComesBack()) << "the first round";
    EXPECT_TRUE(GoesAndComesBack()) << "the second round";
    EXPECT_EQ(Rounds(), 1u);
}

TEST_P(TutorialHand, APressStopsItAndTheReleaseStartsItOverFromThePiece) {
    // Well into the drag.
    w.Seconds(0.8f);
    ASSERT_FALSE(Near(Fingertip(), Piece()));
    ASSERT_FALSE(Near(Fingertip(), Squares()));
    w.touch.Press(EmptyCorner());
    EXPECT_FALSE(HandShown());
    const Vector3 stopped = Tutorial()->hand->Position();
    for (int frame = 0; frame < kRoundFrames; ++frame) {
        w.Frames(1);
        ASSERT_EQ(Tutorial()->hand->Position(), stopped) << "frame " << frame;
    }
    EXPECT_EQ(Rounds(), 0u);
    w.touch.Release();
    ASSERT_TRUE(w.RunUntil([this] { return HandShown(); }, 1));
    EXPECT_TRUE(Near(Fingertip(), Piece()));
    EXPECT_TRUE(GoesAndComesBack());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialHand,
                         testing::Values(HandCase{"FirstStep", 1, {2, 4}, {4, 4}},
                                         HandCase{"SecondStep", 2, {3, 3}, {3, 5}},
                                         HandCase{"ThirdStep", 3, {3, 3}, {4, 4}}),
                         [](const testing::TestParamInfo<HandCase>& param) { return param.param.name; });

// A touch that went down between two steps comes up after the next is set up, when the hand already
// shows: the hand starts over from the piece, in one round.
TEST_F(FirstStart, AReleaseWhileTheHandShowsStartsItOverInOneRound) {
    ASSERT_TRUE(ReachStep(1));
    w.Place(1, kPuzzles[0].square);
    ASSERT_TRUE(w.RunUntil([] { return Tutorial()->tutStep == 2; }));
    w.touch.Press(EmptyCorner());
    ASSERT_TRUE(w.RunUntil([this] { return Tutorial()->cacheStep == 2 && HandShown(); }));
    w.touch.Release();
    w.Seconds(0.5f);
    EXPECT_EQ(w.session.world.Tweens().RunningCount(Tutorial()->Object()), 1u);
    EXPECT_TRUE(Near(w.touch.ScreenOf(Tutorial()->hand->Position()),
                     w.touch.ScreenOf(w.Slot(1).Object().Position())));
}

TEST_F(FirstStart, NothingOfTheHandRunsOnOnceTheTutorialHasGone) {
    for (std::size_t step = 0; step < kPuzzles.size(); ++step) {
        ASSERT_TRUE(ReachStep(static_cast<int>(step) + 1));
        ASSERT_TRUE(w.RunUntil([this] { return HandShown(); }, 1));
        // Solved in the middle of the hand's drag.
        w.Seconds(0.8f);
        w.Place(1, kPuzzles[step].square);
    }
    ASSERT_TRUE(w.RunUntil(
        [this] { return GameController::controller->tutorial == nullptr && w.Game().IsSettled(); }));
    w.Seconds(TutorialManager::kHandRoundSeconds);
    EXPECT_EQ(w.session.world.Tweens().RunningCount(), 0u);
}

TEST_F(FirstStart, AStepSetsUpWhenItsDelayRunsOutExactlyOnZero) {
    ASSERT_TRUE(ReachStep(1));
    w.Place(1, kPuzzles[0].square);
    ASSERT_TRUE(w.RunUntil([] { return Tutorial()->tutStep == 2; }));
    // Two frames' worth counts down to exactly 0.
    Tutorial()->delay = 2 * w.session.world.DeltaTime();
    EXPECT_TRUE(w.RunUntil([] { return Tutorial()->cacheStep == 2; }, 0.1f));
    EXPECT_EQ(test::BoardTextNow(w), kPuzzles[1].board);
}

TEST_F(FirstStart, RestartIsRefusedDuringTheTutorial) {
    ASSERT_TRUE(ReachStep(1));
    ASSERT_TRUE(w.touch.Tap("restart button"));
    w.Seconds(1);
    EXPECT_EQ(Player::LoseCount(w.session.world.Prefs()), 0);
    EXPECT_EQ(w.Game().restartCount, 3);
    EXPECT_EQ(test::BoardTextNow(w), kPuzzles[0].board);
    EXPECT_EQ(w.Slot(1).cells.size(), 3u);
}

TEST(Tutorial, AGameLeftRightAfterTheTutorialResumesWithAnEmptyBoard) {
    LogCapture quiet;
    std::string stored;
    int score = 0;
    {
        GameWorld w{1, "{}"};
        w.StartGame();
        for (std::size_t step = 0; step < kPuzzles.size(); ++step) {
            ASSERT_TRUE(w.RunUntil([&w, step] {
                const TutorialManager* tutorial = GameController::controller->tutorial;
                return tutorial != nullptr && tutorial->cacheStep == step + 1 &&
                       w.Slot(1).PickBox->Enabled() && !w.Slot(1).cells.empty();
            }));
            w.Place(1, kPuzzles[step].square);
        }
        ASSERT_TRUE(w.RunUntil(
            [&w] { return GameController::controller->tutorial == nullptr && w.Game().IsSettled(); }));
        w.Seconds(1);
        score = w.Game().Score;
        ASSERT_GT(score, 0);
        // The last puzzle is still in the store until the game saves over it.
        w.session.world.SetFocus(false);
        EXPECT_EQ(w.session.world.Prefs().GetString(Player::KEY_BOARDDATA), std::string(64, '0'));
        stored = w.StoredText();
    }
    GameWorld next{2, stored};
    next.StartGame();
    EXPECT_EQ(next.Game().tutorial, nullptr);
    EXPECT_EQ(next.Game().Score, score);
    EXPECT_EQ(test::BoardTextNow(next), std::string(64, '0'));
}

}  // namespace
}  // namespace octo
