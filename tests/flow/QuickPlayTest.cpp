#include <string>

#include <gtest/gtest.h>

#include "flow/PlayKit.h"
#include "platform/core/Log.h"
#include "rules/Score.h"

// A quick player picks the next piece while the last drop is still playing out: within the 0.2 s
// its cubes slide in, or before its clear's points show. What the next piece can do, and what the
// last drop scores, must not depend on how quick that is.
namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::TrayOf;

// Frames between the first drop's release and the pick of the next piece: at once, during the
// slide, around the clear at 12 and before the check at 30.
const int kQuickFrames[] = {0, 1, 6, 11, 12, 13, 18};

class QuickPlay : public ::testing::TestWithParam<int> {
protected:
    // Drops slot 0 on its square, waits the case's frames, then drops slot 1 on its square.
    std::unique_ptr<GameWorld> TwoDrops(const std::string& board, const std::string& tray, Vector2Int first,
                                        Vector2Int second) {
        auto w = test::Resume(board, tray);
        w->Place(0, first);
        w->Frames(GetParam());
        w->Place(1, second);
        return w;
    }

    LogCapture quiet;
};

// Row 0 lacks (0, 0); column 0 holds rows 2 to 7. The cube at (0, 0) clears row 0, which frees
// (0, 0) again, so the cube at (0, 1) leaves column 0 one short.
const std::string kRowThenNearlyAColumn = BoardOf({
    "1.......",
    "1.......",
    "1.......",
    "1.......",
    "1.......",
    "1.......",
    "........",
    ".1111111",
});

TEST_P(QuickPlay, TheNextPieceSeesTheLineTheLastDropCleared) {
    auto w = TwoDrops(kRowThenNearlyAColumn, TrayOf(test::kRedCube, test::kBlueCube, "0"), {0, 0}, {0, 1});
    w->Seconds(1.5f);
    const std::string column = BoardOf({
        "1.......",
        "1.......",
        "1.......",
        "1.......",
        "1.......",
        "1.......",
        "3.......",
        "........",
    });
    EXPECT_EQ(test::BoardTextNow(*w), column);
    // Both cubes, and the row at the combo of 2 that the first drag left.
    const int expected = 10 + PlacementScore(1) + ClearScore(2, 1) + PlacementScore(1);
    EXPECT_EQ(w->Game().Score, expected);
    EXPECT_EQ(test::ShownScore(), expected);
    EXPECT_EQ(w->Game().Combo(), 1);
}

// The bar completes row 0 at a combo of 2; the next cube lands where it completes nothing, which
// sets the combo back to 1 for the drops to come, not for the row already made.
TEST_P(QuickPlay, TheNextDragLeavesTheLastDropsComboAlone) {
    auto w = TwoDrops(BoardOf({"...11111"}), TrayOf(test::kPinkBar, test::kBlueCube, "0"), {0, 0}, {0, 5});
    w->Seconds(1.5f);
    const int expected = 10 + PlacementScore(3) + ClearScore(2, 1) + PlacementScore(1);
    EXPECT_EQ(w->Game().Score, expected);
    EXPECT_EQ(test::ShownScore(), expected);
    EXPECT_EQ(w->Game().Combo(), 1);
}

// No row has three free squares in a run, so the bar is grey until the cube clears row 0.
const std::string kNoRoomForTheBarUntilRowZeroClears = BoardOf({
    "1.1.1.1.",
    ".1.1.1.1",
    "1.1.1.1.",
    ".1.1.1.1",
    "1.1.1.1.",
    ".1.1.1.1",
    "1.1.1.1.",
    "1111111.",
});

TEST_P(QuickPlay, AGreyPieceDroppedIntoTheRoomAClearMadeLandsInItsColour) {
    auto w = test::Resume(kNoRoomForTheBarUntilRowZeroClears, TrayOf(test::kRedCube, test::kPinkBar, "0"));
    ASSERT_TRUE(test::LooksGrey(w->Slot(1)));
    w->Place(0, {7, 0});
    w->Frames(GetParam());
    w->Place(1, {0, 0});
    ASSERT_TRUE(w->Slot(1).cells.empty());
    // The cubes have slid in; the game may end on the next check, which sweeps them away.
    w->Seconds(0.2f);
    for (int x = 0; x < 3; ++x) {
        const Cell* cube = w->Board().Cells[x][0];
        ASSERT_NE(cube, nullptr) << x;
        EXPECT_EQ(cube->_CellColor(), BlockColor::Pink) << x;
        EXPECT_TRUE(test::ShowsMaterialOf(*cube, BlockColor::Pink)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesAfterADrop, QuickPlay, ::testing::ValuesIn(kQuickFrames),
                         [](const auto& info) { return std::to_string(info.param) + "Frames"; });

}  // namespace
}  // namespace octo
