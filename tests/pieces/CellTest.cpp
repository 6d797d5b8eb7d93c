/*
 * Checks how one cube shows, hides, changes colour, follows a drag, lands on the board and leaves
 * play. Each test builds its own BoardWorld, takes a cube either from HeldCell or, after Paint,
 * from At, calls the cube's methods and reads back its renderer, coordinate, transform or pool.
 * Time moves on through w.Frames at 60 frames a second, so slides and delays are tested by
 * counting frames up to their end. The stored colour and the renderer's material are compared
 * separately, since some calls change just the material.
 */
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "support/BoardWorld.h"

namespace octo {
namespace {

using test::BoardWorld;

TEST(Cell, OnlyFullTransparencyShowsTheCube) {
    BoardWorld w;
    Cell& cell = w.HeldCell({0, 0});
    // The argument's type picks the meaning: a byte is an opacity and shows the cube at 255 alone,
    // while a bool says whether to hide it, so true hides and false shows. Hence the explicit
    // std::uint8_t.
    for (std::uint8_t value : std::array<std::uint8_t, 3>{0, 35, 254}) {
        // Showing the cube first means each value has to switch the renderer off itself, not
        // inherit that from the value before.
        cell.SetCubeTransparency(std::uint8_t{255});
        cell.SetCubeTransparency(value);
        // Without the cast to int the byte would print as a character.
        EXPECT_FALSE(cell.renderer->Enabled()) << int{value};
    }
    cell.SetCubeTransparency(std::uint8_t{255});
    EXPECT_TRUE(cell.renderer->Enabled());
    cell.SetCubeTransparency(true);
    EXPECT_FALSE(cell.renderer->Enabled());
    cell.SetCubeTransparency(false);
    EXPECT_TRUE(cell.renderer->Enabled());
    cell.Hide(true);
    EXPECT_FALSE(cell.renderer->Enabled());
}

// The pulse of a ghost is driven by a float tween: its value is truncated, then taken as a byte.
TEST(Cell, ThePulseShowsTheCubeOnlyAtAWholeByteOf255) {
    BoardWorld w;
    Cell& cell = w.HeldCell({0, 0});
    // Truncation comes before the wrap to a byte: 255.9 becomes 255 and shows, 254.99 becomes 254
    // and hides. 511 and -1 both have 255 as their low byte, 256 has 0. 1e30 and NAN fit no
    // integer, and must hide the cube.
    const struct {
        float value;
        bool shown;
    } cases[] = {{255.0f, true}, {255.9f, true},  {254.99f, false}, {511.5f, true}, {-1.0f, true},
                 {0.0f, false},  {256.0f, false}, {1e30f, false},   {NAN, false}};
    for (const auto& c : cases) {
        cell.SetCubeTransparency(!c.shown);
        cell.UpdateColorPingpong(c.value);
        EXPECT_EQ(cell.renderer->Enabled(), c.shown) << c.value;
    }
}

TEST(Cell, ACubeColourSetsOnlyTheMaterialAndThePingpongLeavesItAlone) {
    BoardWorld w;
    w.Paint({"2"});
    Cell& cell = *w.At(0, 0);
    cell.SetCubeColor(w.MaterialOf(BlockColor::Green));
    cell.ChangeColorPingpong();
    EXPECT_EQ(cell.renderer->GetMaterial(), w.MaterialOf(BlockColor::Green));
    // The cube still counts as yellow for the game while it is drawn green.
    EXPECT_EQ(cell._CellColor(), BlockColor::Yellow);
    EXPECT_TRUE(cell.renderer->Enabled());
}

struct MatchColourCase {
    const char* name;
    std::function<void(Cell&)> steps;
    // The colour whose material the renderer must hold after the steps; the stored colour stays
    // yellow in every case.
    BlockColor shown;
};

class CellMatchColour : public ::testing::TestWithParam<MatchColourCase> {};

// Each case acts on a yellow board cube.
TEST_P(CellMatchColour, TheMatchColourShowsAndGoesBackOnce) {
    const MatchColourCase& c = GetParam();
    BoardWorld w;
    w.Paint({"2"});
    Cell& cell = *w.At(0, 0);
    c.steps(cell);
    EXPECT_EQ(cell.renderer->GetMaterial(), w.MaterialOf(c.shown));
    EXPECT_EQ(cell._CellColor(), BlockColor::Yellow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellMatchColour,
    ::testing::Values(
        MatchColourCase{"BackWithoutMatch", [](Cell& c) { c.ChangeColorBack(); }, BlockColor::Yellow},
        MatchColourCase{"MatchShows", [](Cell& c) { c.ChangeColorMatch(BlockColor::Red); }, BlockColor::Red},
        MatchColourCase{"MatchThenBack",
                        [](Cell& c) {
                            c.ChangeColorMatch(BlockColor::Red);
                            c.ChangeColorBack();
                        },
                        BlockColor::Yellow},
        MatchColourCase{"BackTwice",
                        [](Cell& c) {
                            c.ChangeColorMatch(BlockColor::Red);
                            c.ChangeColorBack();
                            // By now there is no match colour left to undo, so this call must
                            // change nothing.
                            c.ChangeColorBack();
                        },
                        BlockColor::Yellow},
        MatchColourCase{"OwnColourLeavesTheMaterial",
                        [](Cell& c) {
                            c.ChangeColorMatch(BlockColor::Yellow);
                            c.ChangeColorBack();
                        },
                        BlockColor::Yellow},
        MatchColourCase{"SecondMatchReplacesTheFirst",
                        [](Cell& c) {
                            c.ChangeColorMatch(BlockColor::Blue);
                            c.ChangeColorMatch(BlockColor::Red);
                        },
                        BlockColor::Red},
        MatchColourCase{"OneBackUndoesTwoMatches",
                        [](Cell& c) {
                            c.ChangeColorMatch(BlockColor::Blue);
                            // The second match comes while blue is showing. The colour to go back
                            // to must remain yellow, not become blue.
                            c.ChangeColorMatch(BlockColor::Red);
                            c.ChangeColorBack();
                        },
                        BlockColor::Yellow}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Cell, ADraggedCubeHidesOverFreeSquaresAndReportsOnlyChangesOfSquare) {
    BoardWorld w;
    // Rows are given from the top down, so the first of these four is y 3 and the last is y 0.
    w.Paint({"....1...", "........", "........", "........"});  // (4, 3) is occupied
    BlockPattern domino;
    domino.Size = {2, 1};
    domino.coordinates = {{0, 0}, {1, 0}};
    // Starting far off the board makes the first update a change of square.
    Cell& second = w.HeldCell({-100, -100});
    const Vector3 b = w.boardParent->Position();
    // The piece's first cell over the centre of square (2, 3): the second cube is one pitch right.
    auto over = [&](int x, int y) {
        // Cell positions are relative to boardParent, so its world position is added below.
        const Vector3 p = w.board->GetCellPosition({x, y});
        return Vector3{p.x + b.x, p.y + b.y, -1};
    };

    EXPECT_TRUE(second.UpdatePosition(over(2, 3), domino, 1));
    // The last argument is the cube's index in the pattern: origin (2, 3) plus its offset (1, 0)
    // gives (3, 3).
    EXPECT_EQ(second.coordinate, (Vector2Int{3, 3}));
    EXPECT_TRUE(second.isOnboard);
    EXPECT_FALSE(second.renderer->Enabled());
    for (int frame = 0; frame < 3; ++frame) {
        // A shift this small stays within the same square, so no change is reported.
        EXPECT_FALSE(second.UpdatePosition(over(2, 3) + Vector3{0.3f, 0.2f, 0}, domino, 1));
    }

    EXPECT_TRUE(second.UpdatePosition(over(3, 3), domino, 1));
    EXPECT_EQ(second.coordinate, (Vector2Int{4, 3}));
    EXPECT_FALSE(second.isOnboard);
    EXPECT_TRUE(second.renderer->Enabled());

    // x 8 is one past the last column. The move is still reported and the coordinate kept, but the
    // cube is off the board and stays visible.
    EXPECT_TRUE(second.UpdatePosition(over(7, 3), domino, 1));
    EXPECT_EQ(second.coordinate, (Vector2Int{8, 3}));
    EXPECT_FALSE(second.isOnboard);
    EXPECT_TRUE(second.renderer->Enabled());
}

TEST(Cell, MovingToTheBoardStoresItAtOnceAndSlidesItIntoItsSquare) {
    BoardWorld w;
    Cell& cell = w.HeldCell({5, 6}, BlockColor::Green);
    // MoveToBoard relies on this flag; with it false the cube is turned away, as the next test
    // shows.
    cell.isOnboard = true;
    cell.Object().SetParent(w.boardParent, false);
    cell.Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    cell.MoveToBoard();
    // No frame has run yet: the square is taken before the slide starts.
    EXPECT_EQ(w.At(5, 6), &cell);
    // The slide lasts 12 frames, 0.2 s, so after 11 it must still be under way.
    w.Frames(11);
    EXPECT_NE(cell.Object().LocalPosition(), w.board->GetCellPosition({5, 6}));
    // It grows to its size on the board as it slides, so that it arrives at that size without a jump.
    const float growing = cell.Object().LocalScale().x;
    // Growing evenly from 0.5 to 1, the scale would be about 0.96 after 11 of 12 frames.
    EXPECT_GT(growing, 0.9f);
    EXPECT_LT(growing, 1);
    w.Frames(1);
    EXPECT_EQ(cell.Object().LocalPosition(), w.board->GetCellPosition({5, 6}));
    EXPECT_EQ(cell.Object().LocalScale(), Vector3::One());
}

TEST(Cell, ACubeThatCannotLandLeavesPlayInsteadOfOverwritingTheBoard) {
    BoardWorld w;
    w.Paint({"3"});
    Cell* resident = w.At(0, 0);
    // One square already taken, one past the right edge and one below zero on both axes.
    for (Vector2Int square : {Vector2Int{0, 0}, Vector2Int{8, 2}, Vector2Int{-1, -1}}) {
        LogCapture capture;
        Cell& cell = w.HeldCell(square);
        cell.isOnboard = false;
        cell.MoveToBoard();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "out of board"));
        EXPECT_FALSE(cell.Object().ActiveSelf());
        EXPECT_EQ(w.At(0, 0), resident);
        EXPECT_EQ(w.Occupied(), 1);
    }
}

TEST(Cell, DestroyWithoutDelayReturnsTheCellAtOnce) {
    BoardWorld w;
    Cell& cell = w.HeldCell({0, 0});
    cell.Object().SetPosition({1, 2, 3});
    cell.Destroy(0);
    EXPECT_FALSE(cell.Object().ActiveSelf());
    // Returning a cell moves it 10 along z, from 3 to 13, and leaves x and y alone.
    EXPECT_EQ(cell.Object().Position(), (Vector3{1, 2, 13}));
    ASSERT_EQ(w.pool->cellPool.size(), 1u);
    EXPECT_EQ(w.pool->cellPool[0], &cell);
}

TEST(Cell, DestroyWithDelayWaitsThenSwellsThenReturns) {
    BoardWorld w;
    Cell& cell = w.HeldCell({0, 0});
    cell.Destroy(0.25f);
    // 15 frames are exactly the 0.25 s delay, so the swell has not begun to show.
    w.Frames(15);
    EXPECT_EQ(cell.Object().LocalScale(), Vector3::One());
    w.Frames(3);
    EXPECT_NEAR(cell.Object().LocalScale().x, 1.05f, 1e-5f);
    EXPECT_TRUE(cell.Object().ActiveSelf());
    w.Frames(3);
    EXPECT_FALSE(cell.Object().ActiveSelf());
    // The scale is back at one, so the next user of the pooled cell does not get a swollen cube.
    EXPECT_EQ(cell.Object().LocalScale(), Vector3::One());
}

TEST(Cell, TheGreyRemovalShowsGreyAndLeavesHalfASecondLater) {
    BoardWorld w;
    Cell& cell = w.HeldCell({0, 0}, BlockColor::Purple);
    cell.ChangeGrayGC();
    // Unlike a match colour, grey replaces the stored colour too.
    EXPECT_EQ(cell._CellColor(), BlockColor::Gray);
    EXPECT_EQ(cell.renderer->GetMaterial(), w.MaterialOf(BlockColor::Gray));
    w.Frames(29);
    EXPECT_TRUE(cell.Object().ActiveSelf());
    w.Frames(1);
    EXPECT_FALSE(cell.Object().ActiveSelf());
}

}  // namespace
}  // namespace octo
