/*
 * Drives the drag preview through a resumed game: a piece is picked from the tray, dragged over
 * the board, and the ghosts that mark where its cubes would land are checked. Each test resumes
 * its own world, then goes through Pick, Drag and Frames in that order, because ghosts and status
 * are read after a frame has run. The ghosts are reached through the static PreviewBoard::preview,
 * so its cells must be looked up after the world exists.
 */
#include "pieces/PreviewBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/PlayKit.h"
#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::TrayOf;

// (4, 2) is taken; the rest of the board is free.
const std::string kOneCubeAtFourTwo = BoardOf({"....1", "", ""});

// Where a placed cube on the square stands in the scene.
Vector3 WorldOfSquare(const GameWorld& w, Vector2Int square) {
    // GetCellPosition is local to cubeParent, while a ghost's Position() is in the world, so the
    // parent's matrix brings the two into one space.
    return w.Board().cubeParent->LocalToWorld().MultiplyPoint(w.Board().GetCellPosition(square));
}

struct Ghosts {
    const char* name;
    // Where the bar's first cube is dragged; its cubes lie on that square and the two to its right.
    Vector2Int square;
    // One entry for each cube of the bar, in the order of its cells; the test indexes it by ghost.
    std::vector<bool> shown;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Ghosts& c, std::ostream* out) {
    *out << c.name;
}

class GhostsUnderAPiece : public testing::TestWithParam<Ghosts> {};

TEST_P(GhostsUnderAPiece, StandOnlyInTheFreeSquaresUnderItsCubes) {
    LogCapture quiet;
    auto w = test::Resume(kOneCubeAtFourTwo, TrayOf("0", test::kPinkBar, "0"));
    Block& bar = w->Slot(1);
    w->touch.Pick(1);
    w->touch.Drag(GetParam().square);
    // The preview follows the piece from the next frame on.
    w->Frames(1);
    const auto& ghosts = PreviewBoard::preview->cells;
    // The loop indexes shown and bar.cells by ghost number, so a wrong count must stop the test
    // here.
    ASSERT_EQ(ghosts.size(), 3u);
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        const bool shown = GetParam().shown[i];
        EXPECT_EQ(ghosts[i]->renderer->Enabled(), shown) << "ghost " << i;
        // The held cube hides where its ghost stands, and stays in sight where there is none.
        EXPECT_EQ(bar.cells[i]->renderer->Enabled(), !shown) << "cube " << i;
        if (shown) {
            // The bar runs to the right: dragged to {3, 2}, its cube 2 belongs on {5, 2}, while
            // cube 1 meets the taken {4, 2} and has no ghost.
            const Vector3 at = WorldOfSquare(*w, GetParam().square + Vector2Int{static_cast<int>(i), 0});
            const Vector3 ghost = ghosts[i]->Object().Position();
            EXPECT_NEAR(ghost.x, at.x, 1e-4f) << "ghost " << i;
            EXPECT_NEAR(ghost.y, at.y, 1e-4f) << "ghost " << i;
            EXPECT_TRUE(test::ShowsMaterialOf(*ghosts[i], BlockColor::Pink)) << "ghost " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PreviewBoard, GhostsUnderAPiece,
                         testing::Values(Ghosts{"AllOverFreeSquares", {1, 5}, {true, true, true}},
                                         Ghosts{"OneOverATakenSquare", {3, 2}, {true, false, true}},
                                         Ghosts{"HalfOffTheRightEdge", {6, 5}, {true, true, false}},
                                         Ghosts{"OverTheTray", {1, -3}, {false, false, false}}),
                         [](const testing::TestParamInfo<Ghosts>& param) { return param.param.name; });

TEST(PreviewBoard, ASmallerPieceAfterABiggerOneKeepsTheSpareGhostHidden) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf(test::kBlueLineOf5, test::kBlueSquareOf4, "0"));
    w->touch.Pick(0);
    w->touch.Drag({1, 1});
    w->Frames(1);
    // Brings the ghosts up to five, so that the four-cube piece later leaves one spare.
    ASSERT_EQ(test::VisibleGhosts(), 5);
    // Let go over the tray: the line goes back.
    w->touch.Drag({1, -3});
    w->touch.Release();
    // The line needs some frames to get back; the second pick waits until both pieces can be
    // picked again.
    ASSERT_TRUE(w->RunUntil([&w] { return w->Slot(1).PickBox->Enabled() && w->Slot(0).PickBox->Enabled(); }));
    const auto& ghosts = PreviewBoard::preview->cells;
    w->touch.Pick(1);
    EXPECT_EQ(ghosts.size(), 5u);
    for (Vector2Int square : {Vector2Int{2, 2}, Vector2Int{5, 5}, Vector2Int{6, 0}}) {
        w->touch.Drag(square);
        w->Frames(1);
        EXPECT_EQ(ghosts.size(), 5u);
        EXPECT_EQ(test::VisibleGhosts(), 4) << square.x << "," << square.y;
        // The count of four alone would not tell which ghost is hidden; the spare must be the
        // last.
        EXPECT_FALSE(ghosts[4]->renderer->Enabled());
        EXPECT_TRUE(test::ShowsMaterialOf(*ghosts[0], BlockColor::Blue));
    }
}

TEST(PreviewBoard, TheWholePieceOverFreeSquaresMakesThePreviewReadyUntilItEnds) {
    LogCapture quiet;
    auto w = test::Resume(kOneCubeAtFourTwo, TrayOf("0", test::kPinkBar, "0"));
    w->touch.Pick(1);
    EXPECT_EQ(PreviewBoard::preview->status, PreviewBoard::PreviewStatus::None);
    w->touch.Drag({3, 2});
    w->Frames(1);
    EXPECT_EQ(PreviewBoard::preview->status, PreviewBoard::PreviewStatus::None);
    w->touch.Drag({0, 0});
    w->Frames(1);
    EXPECT_EQ(PreviewBoard::preview->status, PreviewBoard::PreviewStatus::BoardReady);
    w->touch.Drag({3, 2});
    w->Frames(1);
    // The middle cube is over the taken square again, yet the status stays: BoardReady tells that
    // the piece has fitted since it was picked, not that it fits now.
    EXPECT_EQ(PreviewBoard::preview->status, PreviewBoard::PreviewStatus::BoardReady);
}

struct Release {
    const char* name;
    Vector2Int square;
    bool placed;
};

void PrintTo(const Release& c, std::ostream* out) {
    *out << c.name;
}

class AfterTheRelease : public testing::TestWithParam<Release> {};

TEST_P(AfterTheRelease, NoGhostIsInSight) {
    LogCapture quiet;
    auto w = test::Resume(kOneCubeAtFourTwo, TrayOf("0", test::kPinkBar, "0"));
    w->touch.Pick(1);
    w->touch.Drag(GetParam().square);
    w->Frames(1);
    // Without a ghost in sight before the release, the checks below would pass without proving
    // anything.
    ASSERT_GT(test::VisibleGhosts(), 0);
    w->touch.Release();
    // A placed piece leaves its slot without cubes; one that went back still has them.
    EXPECT_EQ(w->Slot(1).cells.empty(), GetParam().placed);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        // Checked before the step, so frame 0 is the state straight after the release, with no
        // frame in between.
        ASSERT_EQ(test::VisibleGhosts(), 0) << "frame " << frame;
        w->Frames(1);
    }
    // Hidden ghosts must also be parked far off the board, not just have their renderers off.
    for (const Cell* ghost : PreviewBoard::preview->cells) {
        EXPECT_EQ(ghost->Object().LocalPosition(), (Vector3{-100, -100, -100}));
    }
}

INSTANTIATE_TEST_SUITE_P(PreviewBoard, AfterTheRelease,
                         testing::Values(Release{"ThePieceWasPlaced", {1, 5}, true},
                                         Release{"ThePieceWentBack", {3, 2}, false}),
                         [](const testing::TestParamInfo<Release>& param) { return param.param.name; });

}  // namespace
}  // namespace octo
