/*
 * Tests of the board through a small world without the rest of the game: where squares lie, which
 * points fall on them, and how cubes arrive, burst, tint, shrink and turn grey. A test paints
 * squares or creates cells, calls the board, then steps frames at 60 a second and reads the grid,
 * the cubes and the pool. Two clocks matter throughout: the grid may give up a square at once
 * while its cube is still animating, so cube pointers are taken before the call that clears them.
 * Many tests first let 0.3 s pass, so that the pop-in is over before another motion is measured.
 */
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/BoardWorld.h"

namespace octo {
namespace {

using test::BoardWorld;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Positions are local to the board parent. With eight squares at pitch 1 the middle falls on the
// border between indexes 3 and 4, so a centre lies at (index - 3.5) x pitch: square (3, 4) is at
// (-0.5, 0.5).
TEST(BoardGeometry, SquaresAreCentredOnTheBoardParent) {
    BoardWorld w;
    EXPECT_EQ(w.board->CellSpace(), (Vector2{1, 1}));
    EXPECT_EQ(w.board->GetCellPosition({0, 0}), (Vector3{-3.5f, -3.5f, 0}));
    EXPECT_EQ(w.board->GetCellPosition({7, 7}), (Vector3{3.5f, 3.5f, 0}));
    EXPECT_EQ(w.board->GetCellPosition({3, 4}), (Vector3{-0.5f, 0.5f, 0}));
}

TEST(BoardGeometry, MarginsWidenThePitchButNotTheCubes) {
    // The margin is added to the cube size of 1, giving pitches of 1.25 and 1.5, and the board
    // stays centred: square (0, 7) lies at -3.5 x 1.25 = -4.375 and 3.5 x 1.5 = 5.25.
    BoardWorld w({0.25f, 0.5f});
    EXPECT_FLOAT_EQ(w.board->cellsize.x, 1);
    EXPECT_FLOAT_EQ(w.board->cellsize.y, 1);
    EXPECT_EQ(w.board->CellSpace(), (Vector2{1.25f, 1.5f}));
    EXPECT_EQ(w.board->GetCellPosition({0, 7}), (Vector3{-4.375f, 5.25f, 0}));
}

struct PointCase {
    Vector2 offset;  // from the board parent
    Vector2Int square;
    bool onboard;
};

class BoardPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(BoardPoints, APointFloorsToTheSquareUnderIt) {
    BoardWorld w;
    const PointCase& c = GetParam();
    const Vector2 b{BoardWorld::kBoardOrigin.x, BoardWorld::kBoardOrigin.y};
    // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
    // fails in the cases on the board as well as off it.
    bool onboard = !c.onboard;
    EXPECT_EQ(w.board->GetCellCoordinate(b + c.offset, onboard), c.square);
    EXPECT_EQ(onboard, c.onboard);
}

// The index is the floor of the offset plus 4, so the left and bottom edges belong to the board
// and the right and top edges do not. The last case needs a true floor: -9.5 + 4 = -5.5 gives -6,
// where cutting off the fraction would give -5.
INSTANTIATE_TEST_SUITE_P(Cases, BoardPoints,
                         ::testing::Values(PointCase{{-4, -4}, {0, 0}, true},        // the corner
                                           PointCase{{-4.001f, 0}, {-1, 4}, false},  // just left of it
                                           PointCase{{0, 0}, {4, 4}, true},          // a border: higher index
                                           PointCase{{-0.001f, -0.001f}, {3, 3}, true},  //
                                           PointCase{{3.999f, 3.999f}, {7, 7}, true},    //
                                           PointCase{{4, 0}, {8, 4}, false},             // right edge
                                           PointCase{{0, 4}, {4, 8}, false},             // top edge
                                           PointCase{{-9.5f, -12}, {-6, -8}, false}));

// A finger may be anywhere, and a script may put it at any number.
TEST(BoardGeometry, APointHoweverFarOffTheBoardIsOffItOnItsOwnSide) {
    BoardWorld w;
    const Vector2 b{BoardWorld::kBoardOrigin.x, BoardWorld::kBoardOrigin.y};
    // These values lie beyond a 32-bit int, and converting such a float straight to int is
    // undefined in C++. The exact index is therefore left open; what counts is that it lies past
    // the right edge and that the other axis still reads 4.
    for (float far :
         {3e9f, 1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        bool onboard = true;
        const Vector2Int right = w.board->GetCellCoordinate(b + Vector2{far, 0}, onboard);
        EXPECT_GE(right.x, 8) << far;
        EXPECT_EQ(right.y, 4) << far;
        EXPECT_FALSE(onboard) << far;
        const Vector2Int below = w.board->GetCellCoordinate(b + Vector2{0, -far}, onboard);
        EXPECT_EQ(below.x, 4) << far;
        EXPECT_LT(below.y, 0) << far;
        const Vector2Int above = w.board->GetCellCoordinate(b + Vector2{0, far}, onboard);
        EXPECT_GE(above.y, 8) << far;
    }
    bool onboard = true;
    // NaN compares false with everything, so it has no side to fall on. The square returned must
    // still fail the board check, or a caller could use it as an index.
    const Vector2Int nowhere = w.board->GetCellCoordinate({std::nanf(""), std::nanf("")}, onboard);
    EXPECT_FALSE(w.board->CoordinateCheck(nowhere));
    EXPECT_FALSE(onboard);
}

TEST(BoardGeometry, EverySquareCentreMapsBackToItsSquare) {
    BoardWorld w({0.1f, 0.3f});
    // GetCellPosition answers in the parent's space and GetCellCoordinate takes a world point, so
    // the parent's position is added between the two. The uneven margins, pitches 1.1 and 1.3,
    // would show up axes that were swapped.
    const Vector3 b = w.boardParent->Position();
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const Vector3 p = w.board->GetCellPosition({x, y});
            bool onboard = false;
            EXPECT_EQ(w.board->GetCellCoordinate({p.x + b.x, p.y + b.y}, onboard), (Vector2Int{x, y}));
            EXPECT_TRUE(onboard);
        }
    }
}

TEST(BoardGeometry, OccupiedAndOffBoardSquaresAreNotBlank) {
    BoardWorld w;
    // Paint takes its rows from the top down and the last string is row 0, so a single string
    // fills the bottom row. A dot leaves its square empty.
    w.Paint({"1"});  // (0, 0)
    w.board->CreateCellAndShow(7, 7, BlockColor::Red);
    for (Vector2Int off : {Vector2Int{-1, 0}, Vector2Int{8, 0}, Vector2Int{0, 8}, Vector2Int{0, -1}}) {
        EXPECT_FALSE(w.board->BlankCellCheck(off)) << off.x << "," << off.y;
        EXPECT_FALSE(w.board->CoordinateCheck(off)) << off.x << "," << off.y;
    }
    EXPECT_FALSE(w.board->BlankCellCheck(0, 0));
    EXPECT_FALSE(w.board->BlankCellCheck(7, 7));
    EXPECT_TRUE(w.board->BlankCellCheck(1, 0));
    // The flag means more than its name says: it is true only for a square that is on the board
    // and also blank. Here the point is over a real square, yet the flag comes back false because
    // a cube stands there.
    bool onboard = true;
    w.board->GetCellCoordinate({-3, -4.5f}, onboard);  // over (0, 0)
    EXPECT_FALSE(onboard);
}

TEST(Board, ALoadedCellPopsInOnItsSquare) {
    BoardWorld w;
    w.board->CreateCellAndShow(2, 5, BlockColor::Blue);
    Cell* cell = w.At(2, 5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->_CellColor(), BlockColor::Blue);
    EXPECT_EQ(cell->renderer->GetMaterial(), w.MaterialOf(BlockColor::Blue));
    EXPECT_EQ(cell->Object().Parent(), w.boardParent);
    EXPECT_EQ(cell->Object().LocalPosition(), w.board->GetCellPosition({2, 5}));
    // The cube is in the grid from the call on, but it starts at scale 0 and takes 0.3 s, 18
    // frames, to reach full size.
    EXPECT_EQ(cell->Object().LocalScale(), (Vector3{0, 0, 0}));
    w.Seconds(0.3f);
    EXPECT_EQ(cell->Object().LocalScale(), Vector3::One());
}

// The frame on which each cube of a cleared line starts to swell, by its square along the line.
std::map<int, std::int64_t> SwellFrames(BoardWorld& w, const std::vector<Cell*>& line) {
    // Holds just the first frame on which a cube is larger than 1, counting the first step as
    // frame 1. The cubes must be at rest at full size beforehand. A cube that does not swell
    // within the 30 frames has no entry, so callers can tell it from the map's size.
    std::map<int, std::int64_t> frames;
    for (int frame = 1; frame <= 30; ++frame) {
        w.Frames(1);
        for (int i = 0; i < static_cast<int>(line.size()); ++i) {
            if (!frames.contains(i) && line[i]->Object().LocalScale().x > 1) {
                frames[i] = frame;
            }
        }
    }
    return frames;
}

struct RippleCase {
    Result kind;
    int origin;  // along the line
    // One entry for each square in order along the line, which is also the order in which the map
    // of swell frames is walked.
    std::vector<std::int64_t> frames;
};

class BoardRipple : public ::testing::TestWithParam<RippleCase> {};

// With the 0.03 s step the delays are 0.0003, 0.0303, 0.0603 ... s: ticks 18, 1818, 3618 ... of
// the 1000-tick frames, so each distance from the origin starts on its own frame.
TEST_P(BoardRipple, ALineBurstsOutwardFromItsOrigin) {
    const RippleCase& c = GetParam();
    BoardWorld w;
    const int line = 2;
    std::vector<Cell*> cells;
    for (int i = 0; i < 8; ++i) {
        const int x = c.kind == Result::Row ? i : line;
        const int y = c.kind == Result::Row ? line : i;
        w.board->CreateCellAndShow(x, y, BlockColor::Yellow);
        cells.push_back(w.At(x, y));
    }
    // Lets the pop-in finish, so that a scale above 1 can only come from the burst.
    w.Seconds(0.3f);
    const Vector2Int origin = c.kind == Result::Row ? Vector2Int{c.origin, line} : Vector2Int{line, c.origin};
    // The last argument is the lead in seconds before the clear is played. At 0 the grid gives the
    // line up within the call, which the next check relies on; with a lead the cubes stay in the
    // grid until it has passed.
    w.board->ProcessResult({MatchResult(c.kind, origin)}, 1, BlockColor::NONE, 0);
    EXPECT_EQ(w.Occupied(), 0);

    std::vector<std::int64_t> frames;
    for (const auto& [square, frame] : SwellFrames(w, cells)) {
        frames.push_back(frame);
    }
    EXPECT_THAT(frames, ElementsAreArray(c.frames));
}

// A start falls on the first frame that reaches its tick: distance 1 at tick 1818 gives frame 2,
// distance 2 at 3618 gives frame 4, distance 5 at 9018 gives frame 10. From origin 3 the distances
// are 3, 2, 1, 0, 1, 2, 3, 4, hence 6, 4, 2, 1, 2, 4, 6, 8.
INSTANTIATE_TEST_SUITE_P(Cases, BoardRipple,
                         ::testing::Values(RippleCase{Result::Row, 0, {1, 2, 4, 6, 8, 10, 11, 13}},
                                           RippleCase{Result::Row, 7, {13, 11, 10, 8, 6, 4, 2, 1}},
                                           RippleCase{Result::Row, 3, {6, 4, 2, 1, 2, 4, 6, 8}},
                                           RippleCase{Result::Column, 0, {1, 2, 4, 6, 8, 10, 11, 13}},
                                           RippleCase{Result::Column, 5, {10, 8, 6, 4, 2, 1, 2, 4}}));

// Without a step between neighbours the ripple is flat: after a drop's lead the whole line swells on
// one frame and every cube still bursts.
TEST(Board, WithNoRippleStepTheWholeLineBurstsAtOnce) {
    BoardWorld w;
    // This field is the delay added per square of distance from the origin; at 0 the distance no
    // longer matters.
    w.board->destroyduraion = 0;
    std::vector<Cell*> cells;
    for (int x = 0; x < 8; ++x) {
        w.board->CreateCellAndShow(x, 2, BlockColor::Yellow);
        cells.push_back(w.At(x, 2));
    }
    w.Seconds(0.3f);
    w.board->ProcessResult({MatchResult(Result::Row, {3, 2})}, 1, BlockColor::NONE, 0.2f);
    const std::map<int, std::int64_t> frames = SwellFrames(w, cells);
    // Has to come before the loop: it stops the test if a cube did not swell, and so makes sure
    // that square 0 has an entry to compare with.
    ASSERT_EQ(frames.size(), cells.size());
    for (const auto& [square, frame] : frames) {
        EXPECT_EQ(frame, frames.at(0)) << "square " << square;
    }
}

TEST(Board, ACrossingSquareIsClearedByTheFirstLineAndBurstsInThePieceColour) {
    BoardWorld w;
    w.Paint({"........",  //
             "...3....",  //
             "...3....",  //
             "...3....",  //
             "33333333",  // row 3
             "...3....",  //
             "...3....",  //
             "...3...."});
    Cell* crossing = w.At(3, 3);
    Cell* elsewhere = w.At(0, 3);
    // Row 7 is painted empty, so this cube completes column 3. The one at (6, 6) is on neither
    // line and must survive.
    w.board->CreateCellAndShow(3, 7, BlockColor::Blue);
    w.board->CreateCellAndShow(6, 6, BlockColor::Blue);
    w.Seconds(0.3f);
    // The None entry between the two lines must be passed over without ending the work, and the
    // count of 2 covers only the real lines.
    w.board->ProcessResult({MatchResult(Result::Row, {3, 3}), MatchResult(Result::None, {0, 0}),
                            MatchResult(Result::Column, {3, 3})},
                           2, BlockColor::Pink, 0);

    EXPECT_EQ(w.Occupied(), 1);
    EXPECT_NE(w.At(6, 6), nullptr);
    // The burst takes the piece's colour; the cube keeps showing its own until it goes.
    EXPECT_EQ(crossing->_cellColor, BlockColor::Pink);
    EXPECT_EQ(elsewhere->renderer->GetMaterial(), w.MaterialOf(BlockColor::Blue));
    w.Seconds(0.5f);
    // Eight cubes of the row and eight of the column share one, which makes 15. A crossing cube
    // handed back once for each line would make it 16.
    EXPECT_EQ(w.pool->cellPool.size(), 15u);
}

TEST(Board, ProcessingOnlyNoneResultsClearsNothing) {
    BoardWorld w;
    w.Paint({"11111111"});
    w.board->ProcessResult({MatchResult(Result::None, {0, 0})}, 1, BlockColor::Red, 0);
    EXPECT_EQ(w.Occupied(), 8);
}

TEST(Board, LineTintsTouchOnlyTheCubesOfThatLineAndGoBack) {
    BoardWorld w;
    w.Paint({"2.2.....",  // row 1
             "2222...."});
    // Row 1 has cubes at x 0 and 2 only and column 3 just the one at y 0, so both tints also pass
    // over empty squares.
    w.board->UpdateMatchRowColor(1, BlockColor::Green);
    w.board->UpdateMatchColumnColor(3, BlockColor::Purple);
    EXPECT_EQ(w.At(0, 1)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Green));
    EXPECT_EQ(w.At(2, 1)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Green));
    EXPECT_EQ(w.At(3, 0)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Purple));
    EXPECT_EQ(w.At(2, 0)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Yellow));
    // A tint changes the material shown and leaves the cube's own colour alone, which is what the
    // cancel calls below have to go back to.
    EXPECT_EQ(w.At(0, 1)->_CellColor(), BlockColor::Yellow);

    w.board->CancelUpdateMatchRowColor(1);
    w.board->CancelUpdateMatchColumnColor(3);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(w.At(x, 0)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Yellow)) << x;
    }
    EXPECT_EQ(w.At(0, 1)->renderer->GetMaterial(), w.MaterialOf(BlockColor::Yellow));
    // Lines off the board are skipped.
    w.board->UpdateMatchRowColor(8, BlockColor::Green);
    w.board->CancelUpdateMatchColumnColor(-1);
}

TEST(Board, ResetEmptiesEverySquareAtOnceAndShrinksTheCubesAway) {
    BoardWorld w;
    w.Paint({"1.......", "..2.....", "...3...."});
    w.Seconds(0.3f);
    Cell* cell = w.At(2, 1);
    w.board->ResetBoard();
    EXPECT_EQ(w.Occupied(), 0);
    // Nine frames are half of the 0.3 s shrink, so the scale is 0.5 and no cube is back in the
    // pool yet. After nine more all three are, inactive and set back to full scale for their next
    // use.
    w.Frames(9);
    EXPECT_FLOAT_EQ(cell->Object().LocalScale().x, 0.5f);
    EXPECT_TRUE(w.pool->cellPool.empty());
    w.Frames(9);
    EXPECT_EQ(w.pool->cellPool.size(), 3u);
    EXPECT_EQ(cell->Object().LocalScale(), Vector3::One());
    EXPECT_FALSE(cell->Object().ActiveSelf());
}

TEST(Board, RootHidesAtOnceAndShowsAfterItsDelay) {
    BoardWorld w;
    w.board->HideRoots();
    EXPECT_FALSE(w.root->ActiveSelf());
    w.board->RootShowAnimate();
    // The delay runs out on the fifth frame after the call, so four frames must still leave the
    // root hidden.
    w.Frames(4);
    EXPECT_FALSE(w.root->ActiveSelf());
    w.Frames(1);
    EXPECT_TRUE(w.root->ActiveSelf());
}

// The frames on which the sweep turned each listed square grey.
std::vector<std::int64_t> GreyFrames(BoardWorld& w, const std::vector<Vector2Int>& squares) {
    // The cubes are looked up before the sweep starts, because the sweep empties the grid as it
    // goes.
    std::vector<Cell*> cells;
    for (Vector2Int s : squares) {
        cells.push_back(w.At(s.x, s.y));
    }
    std::vector<std::int64_t> frames(cells.size(), -1);
    const std::int64_t start = w.world.FrameCount();
    w.board->AnimateGameOver();
    // The colours are read before each step, so a cube that turns grey within the call itself
    // counts as frame 0. A cube that does not turn grey keeps -1.
    for (int frame = 0; frame <= 60; ++frame) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (frames[i] < 0 && cells[i]->_cellColor == BlockColor::Gray) {
                frames[i] = w.world.FrameCount() - start;
            }
        }
        w.Frames(1);
    }
    return frames;
}

TEST(BoardSweep, RowsTurnGreyOneByOneAndEmptyRowsCostNoTime) {
    BoardWorld w;
    w.Paint({"....5...",  // row 3
             "1....4..",  // row 2
             "........",  // row 1
             "7......7"});
    w.Seconds(0.3f);
    const auto frames = GreyFrames(w, {{0, 0}, {7, 0}, {0, 2}, {5, 2}, {4, 3}});
    // Row 0 turns grey in the call, empty row 1 adds no wait, and rows 2 and 3 follow 12 frames
    // apart, at 12 and 24. A wait for the empty row would move them to 24 and 36.
    EXPECT_THAT(frames, ElementsAre(0, 0, 12, 12, 24));
    EXPECT_EQ(w.Occupied(), 0);
    // The model lets the squares go with the cubes: the next game starts on an empty board.
    EXPECT_EQ(w.board->model.Text(), std::string(64, '0'));
    EXPECT_EQ(w.world.Routines().RunningCount(), 0u);
}

TEST(BoardSweep, ABoardWithOneOccupiedRowWaitsOnce) {
    BoardWorld w;
    w.Paint({"..6.6...", "........", "........", "........", "........", "........"});  // row 5
    w.Seconds(0.3f);
    Cell* cell = w.At(2, 5);
    w.board->AnimateGameOver();
    EXPECT_EQ(cell->renderer->GetMaterial(), w.MaterialOf(BlockColor::Gray));
    // The five empty rows below cost nothing, so row 5 is grey straight away. The routine still
    // waits its 12 frames after that row, though no row with cubes follows, and ends on the
    // twelfth.
    w.Frames(11);
    EXPECT_EQ(w.world.Routines().RunningCount(), 1u);
    w.Frames(1);
    EXPECT_EQ(w.world.Routines().RunningCount(), 0u);
    // Grey for 0.4 s, then a 0.1 s swell, then back to the pool.
    w.Frames(17);
    // Grey and swell together take 0.5 s, 30 frames from the call. By now 11 + 1 + 17 = 29 have
    // passed, so the cube is still active, and the next frame sends it back.
    EXPECT_TRUE(cell->Object().ActiveSelf());
    w.Frames(1);
    EXPECT_FALSE(cell->Object().ActiveSelf());
}

}  // namespace
}  // namespace octo

namespace octo {
namespace {

// A drop's clear is chosen at the drop and played 0.2 s later: until then its cubes stay in the
// grid, and a cube that lands on one of its squares meanwhile stays on the board.
TEST(Board, AClearPlayedLaterTakesOnlyTheCubesItChoseAtTheDrop) {
    test::BoardWorld w;
    w.Paint({"33333333"});
    // Kept because the grid's entry for (0, 0) is taken over by the landing cube; the cube that
    // stood there could not be found through the grid afterwards.
    std::vector<Cell*> row;
    for (int x = 0; x < 8; ++x) {
        row.push_back(w.At(x, 0));
    }
    w.Seconds(0.3f);
    w.board->ProcessResult({MatchResult(Result::Row, {0, 0})}, 1, BlockColor::NONE, 0.2f);
    EXPECT_EQ(w.Occupied(), 8);
    w.Seconds(0.1f);
    // The model freed the row at the drop; a cube landing on (0, 0) takes the square over.
    w.board->model.Empty();
    Cell& lander = w.HeldCell({0, 0}, BlockColor::Green);
    lander.isOnboard = true;
    lander.Object().SetParent(w.board->boardParent, true);
    lander.MoveToBoard();
    // Now 0.25 s after the drop, past the 0.2 s lead. A clear that looked up its squares only when
    // played would have taken the landed cube and left nothing on the board.
    w.Seconds(0.15f);
    EXPECT_EQ(w.Occupied(), 1);
    EXPECT_EQ(w.At(0, 0), &lander);
    w.Seconds(0.5f);
    EXPECT_EQ(w.At(0, 0), &lander);
    EXPECT_TRUE(lander.Object().ActiveSelf());
    // Includes the cube that lost its square to the lander: it must burst and go with the other
    // seven, not stay behind as a cube the grid no longer knows.
    for (Cell* cube : row) {
        EXPECT_FALSE(cube->Object().ActiveSelf());
    }
}

}  // namespace
}  // namespace octo
