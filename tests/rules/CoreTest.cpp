/*
 * Tests line matching, the placement scan and the drop of the rules core on small boards drawn as
 * text. Paint turns a picture into cubes of a BoardModel, a Core built on that model is called,
 * and the answer is read from its matchResults, its moveables or the result of the drop. CoreTest
 * shares one model between the picture, the core and the asserts, while the parameterised scans
 * build a model for each case. Rows count upwards from 0, so the last line of a full picture is
 * row 0.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rules/Core.h"
#include "rules/Score.h"

namespace octo {
namespace {

// Fills a model from a picture, top row first: '.' is empty, a digit is a BlockColor.
void Paint(BoardModel& model, const std::vector<const char*>& rowsTopFirst) {
    // The first string gets the highest row and the last gets row 0, so a picture shorter than the
    // board lies on its bottom: {"1"} fills only (0, 0). A '.' is skipped, not emptied, so
    // painting adds to the cubes the model already holds.
    int y = static_cast<int>(rowsTopFirst.size()) - 1;
    for (const char* row : rowsTopFirst) {
        for (int x = 0; row[x] != 0; ++x) {
            if (row[x] != '.') {
                model.Set({x, y}, static_cast<BlockColor>(row[x] - '0'));
            }
        }
        --y;
    }
}

// Keeps the coordinates in the order given. That order matters to the scan, which records the
// square where the first listed cube lands.
BlockPattern Shape(Vector2Int size, std::vector<Vector2Int> coordinates) {
    BlockPattern pattern;
    pattern.Size = size;
    pattern.coordinates = std::move(coordinates);
    pattern.color = BlockColor::Red;
    return pattern;
}

// GoogleTest makes a new fixture for each test, so no score, combo or record carries over. The
// model is declared before the core because members are built in that order and the core is built
// on the model.
struct CoreTest : ::testing::Test {
    BoardModel model;
    Core core{model};

    // The octo:: is needed: inside the fixture a plain Paint would find this member and hide the
    // free function.
    void Paint(const std::vector<const char*>& rowsTopFirst) { octo::Paint(model, rowsTopFirst); }
    static std::vector<Vector2Int> Held(std::vector<Vector2Int> squares) { return squares; }
};

// A failed ASSERT leaves only this helper, before the loop could read past the shorter list; the
// calling test goes on.
void ExpectResults(const std::vector<MatchResult>& actual, const std::vector<MatchResult>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].result, expected[i].result) << i;
        EXPECT_EQ(actual[i].coordinate, expected[i].coordinate) << i;
        EXPECT_EQ(actual[i].fx, nullptr) << i;
    }
}

TEST_F(CoreTest, ASquareInTheMiddleOfTwoFullRowsAndColumnsFindsFourLinesInCellOrder) {
    Paint({"...11...",  //
           "...11...",  //
           "...11...",  //
           "111..111",  // row 4
           "111..111",  // row 3
           "...11...",  //
           "...11...",  //
           "...11..."});
    // The held squares are not on the board yet, but the check counts them as filled. They are
    // taken in order, row before column, and a line is reported only once: (3, 3) gives row 3 and
    // column 3, (4, 3) adds column 4, (3, 4) adds row 4, and (4, 4) finds both its lines reported
    // already.
    core.MatchCheck(Held({{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {3, 3}), MatchResult(Result::Column, {3, 3}),
                                      MatchResult(Result::Column, {4, 3}), MatchResult(Result::Row, {3, 4})});
}

TEST_F(CoreTest, ARowCompletedByTwoCellsIsReportedOnceAtTheFirstOfThem) {
    Paint({"11.111.1"});
    // "First" means first in the held list, not leftmost: (6, 0) comes before (2, 0) and so
    // carries the result. (5, 1) lies in an otherwise empty row and adds nothing.
    core.MatchCheck(Held({{5, 1}, {6, 0}, {2, 0}}));
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {6, 0})});
}

TEST_F(CoreTest, NothingCompletedGivesNoResultsAndEachCheckReplacesTheLast) {
    Paint({"1111111."});
    core.MatchCheck(Held({{7, 0}}));
    ASSERT_EQ(core.matchResults.size(), 1u);
    // Row 1 is empty, so this check finds nothing and the row found before must be gone. The size
    // assert above makes sure there was a result to replace.
    core.MatchCheck(Held({{7, 1}}));
    EXPECT_TRUE(core.matchResults.empty());
    core.MatchCheck({});
    EXPECT_TRUE(core.matchResults.empty());
}

TEST_F(CoreTest, ALongPieceCompletesItsColumnAndTheRowsItCrosses) {
    Paint({"........", "........", "........", "........", "1111111.", ".......1", ".......1", "1111111."});
    // Column 7 holds rows 1 and 2; the piece fills the rest of it.
    core.MatchCheck(Held({{7, 0}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}}));
    // Rows 0 and 3 lack only their square in column 7. (7, 0) completes its row and the column;
    // (7, 3) adds only its row, the column being reported already; rows 4 to 7 hold nothing else.
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {7, 0}), MatchResult(Result::Column, {7, 0}),
                                      MatchResult(Result::Row, {7, 3})});
}

struct ScanCase {
    const char* name;
    std::vector<const char*> board;  // top row first
    BlockPattern pattern;
    bool fits;
    // The square of the first listed cube, read only when fits is true.
    Vector2Int at;
};

class CoreScan : public ::testing::TestWithParam<ScanCase> {};

// The scan goes up each column before moving right: with only (0, 0) filled, a cube is recorded at
// (0, 1), not (1, 0). One call records only the first fit, even on an empty board with many.
TEST_P(CoreScan, TheFirstPlacementInColumnMajorOrderIsRecorded) {
    const ScanCase& c = GetParam();
    BoardModel model;
    Paint(model, c.board);
    Core core(model);
    EXPECT_EQ(core.MoveableScan(c.pattern, nullptr), c.fits);
    if (c.fits) {
        ASSERT_EQ(core.moveables.size(), 1u);
        EXPECT_EQ(core.moveables[0].coordinate, c.at);
    } else {
        EXPECT_TRUE(core.moveables.empty());
    }
}

// The gap is in the sixth string from the top, so y = 7 - 5 = 2, and at x = 5.
const std::vector<const char*> kOneFreeSquare = {"11111111", "11111111", "11111111", "11111111",
                                                 "11111111", "11111.11", "11111111", "11111111"};

// The right-to-left domino cannot start at (0, 0), as its second cube would land on (-1, 0), so it
// is found at (1, 0). The corner piece has a cube below its anchor, hence (0, 1). The tall piece
// finds only rows 1 and 2 free under the cube at (0, 3), too few for three, and goes to (0, 4).
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreScan,
    ::testing::Values(
        ScanCase{"CubeOnEmptyBoard", {}, Shape({1, 1}, {{0, 0}}), true, {0, 0}},
        ScanCase{"DominoListedRightToLeft", {}, Shape({2, 1}, {{1, 0}, {0, 0}}), true, {1, 0}},
        ScanCase{"ColumnBeforeRow", {"1"}, Shape({1, 1}, {{0, 0}}), true, {0, 1}},
        ScanCase{"CubeIntoTheOneFreeSquare", kOneFreeSquare, Shape({1, 1}, {{0, 0}}), true, {5, 2}},
        ScanCase{"DominoNowhere", kOneFreeSquare, Shape({2, 1}, {{0, 0}, {1, 0}}), false, {}},
        ScanCase{"TallPieceNeedsAFreeColumn",
                 {"11111111", ".1111111", ".1111111", "11111111"},
                 Shape({1, 3}, {{0, 0}, {0, 1}, {0, 2}}),
                 true,
                 {0, 4}},
        ScanCase{
            "CornerPieceAnchoredOnItsTopCube", {}, Shape({2, 2}, {{0, 1}, {0, 0}, {1, 0}}), true, {0, 1}}),
    [](const auto& c) { return std::string(c.param.name); });

struct EdgeCase {
    const char* name;
    std::vector<Vector2Int> free;  // every other square holds a cube
    BlockPattern pattern;
    Vector2Int at;

    // GoogleTest calls this to show the parameter of a failed case; a struct it cannot print would
    // come out as raw bytes.
    friend void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }
};

class CoreScanEdge : public ::testing::TestWithParam<EdgeCase> {};

// The game ends when no piece fits, so a scan that misses a square on the board's edge ends it early.
TEST_P(CoreScanEdge, TheOneFitOnAnEdgeIsFound) {
    const EdgeCase& c = GetParam();
    BoardModel model;
    // Filling the whole board and then freeing the listed squares leaves exactly one place for the
    // piece, so no other fit can hide a missed edge.
    for (int x = 0; x < model.Size().x; ++x) {
        for (int y = 0; y < model.Size().y; ++y) {
            model.Set({x, y}, BlockColor::Blue);
        }
    }
    for (Vector2Int square : c.free) {
        model.Set(square, BlockColor::NONE);
    }
    Core core(model);
    ASSERT_TRUE(core.MoveableScan(c.pattern, nullptr));
    ASSERT_EQ(core.moveables.size(), 1u);
    EXPECT_EQ(core.moveables[0].coordinate, c.at);
}

const BlockPattern kCube = Shape({1, 1}, {{0, 0}});
// Anchored on its bottom left cube, so that its other cubes are the ones on a top or right edge.
const BlockPattern kSquare = Shape({2, 2}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});

// A scan that stopped one row or column short would miss the cube at (3, 7) or (7, 2). The squares
// test the far cubes as well: anchored at (3, 6), the piece reaches row 7.
INSTANTIATE_TEST_SUITE_P(
    Edges, CoreScanEdge,
    ::testing::Values(EdgeCase{"CubeInTheTopRow", {{3, 7}}, kCube, {3, 7}},
                      EdgeCase{"CubeInTheBottomRow", {{4, 0}}, kCube, {4, 0}},
                      EdgeCase{"CubeInTheLeftColumn", {{0, 5}}, kCube, {0, 5}},
                      EdgeCase{"CubeInTheRightColumn", {{7, 2}}, kCube, {7, 2}},
                      EdgeCase{"SquareInTheTopRow", {{3, 6}, {4, 6}, {3, 7}, {4, 7}}, kSquare, {3, 6}},
                      EdgeCase{"SquareInTheBottomRow", {{2, 0}, {3, 0}, {2, 1}, {3, 1}}, kSquare, {2, 0}},
                      EdgeCase{"SquareInTheLeftColumn", {{0, 3}, {1, 3}, {0, 4}, {1, 4}}, kSquare, {0, 3}},
                      EdgeCase{"SquareInTheRightColumn", {{6, 4}, {7, 4}, {6, 5}, {7, 5}}, kSquare, {6, 4}}),
    [](const auto& c) { return std::string(c.param.name); });

// Unlike MatchCheck, which replaces its results, the scan adds to moveables, so the same piece on
// an unchanged board is recorded twice.
TEST_F(CoreTest, EveryFitScanAppendsItsOwnRecord) {
    const BlockPattern cube = Shape({1, 1}, {{0, 0}});
    EXPECT_TRUE(core.MoveableScan(cube, nullptr));
    EXPECT_TRUE(core.MoveableScan(cube, nullptr));
    EXPECT_EQ(core.moveables.size(), 2u);
}

// Cubes far from the anchor land off the board whatever the anchor's square: the offsets must not
// wrap around onto it.
TEST_F(CoreTest, APieceWhoseCubesLieFarApartFitsNowhere) {
    // Each offset fits a 32-bit int, but the last two cubes lie 4000000000 apart in x, more than
    // its highest value of 2147483647. The size of 1 by 1 says nothing of this, so the refusal has
    // to come from the coordinates.
    const BlockPattern spread = Shape({1, 1}, {{0, 0}, {2000000000, 0}, {-2000000000, -2000000000}});
    EXPECT_FALSE(core.MoveableScan(spread, nullptr));
    EXPECT_TRUE(core.moveables.empty());
}

TEST_F(CoreTest, ADropThatCompletesNothingPlacesItsCubesAndScoresThemAlone) {
    // Starting from values other than zero tells adding from overwriting: two cubes earn 4 points,
    // 10 + 4 = 14, and a drop without a line leaves the combo at 3.
    model.score = 10;
    model.combo = 3;
    const DropResult& drop = core.Drop(Held({{0, 0}, {1, 0}}), BlockColor::Blue);
    EXPECT_EQ(model.At({0, 0}), BlockColor::Blue);
    EXPECT_EQ(model.At({1, 0}), BlockColor::Blue);
    EXPECT_TRUE(drop.lines.empty());
    EXPECT_EQ(drop.placementPoints, 4);
    EXPECT_EQ(drop.clearPoints, 0);
    EXPECT_EQ(model.score, 14);
    EXPECT_EQ(model.combo, 3);
}

// Row 0 and column 3, each but their shared square (3, 0).
const std::vector<const char*> kCrossNeedsItsMiddle = {"...2....",  //
                                                       "...2....",  //
                                                       "...2....",  //
                                                       "...2....",  //
                                                       "...2....",  //
                                                       "...2....",  //
                                                       "...2....",  //
                                                       "222.2222"};

// Every cube of a completed line leaves the model at the drop, the crossing square once, and the
// clear scores with the combo before the drop moves it on.
TEST_F(CoreTest, ADropThatCompletesARowAndAColumnClearsBothAtOnce) {
    Paint(kCrossNeedsItsMiddle);
    model.combo = 2;
    const DropResult& drop = core.Drop(Held({{3, 0}}), BlockColor::Red);
    ASSERT_EQ(drop.lines.size(), 2u);
    EXPECT_EQ(drop.lines[0].result, Result::Row);
    EXPECT_EQ(drop.lines[1].result, Result::Column);
    // Text gives one character for each of the 64 squares, '0' for an empty one.
    EXPECT_EQ(model.Text(), std::string(64, '0'));
    EXPECT_EQ(drop.combo, 2);
    // The first argument is the combo and the second the number of lines; here both are 2.
    EXPECT_EQ(drop.clearPoints, ClearScore(2, 2));
    EXPECT_EQ(model.score, PlacementScore(1) + ClearScore(2, 2));
    EXPECT_EQ(model.combo, 3);
}

// However long the game, its score and combo stop at their highest instead of wrapping to negative.
TEST_F(CoreTest, ScoreAndComboStopAtTheirHighest) {
    struct Case {
        int score;
        int combo;
        int scoreAfter;
        int comboAfter;
    };
    // The first case starts 100 below the top and must stop at it, while its combo still moves on.
    // The second is at both limits already. The third shows that a clear at the highest combo
    // still scores in full.
    const Case cases[] = {
        {kMaxScore - 100, 2, kMaxScore, 3},
        {kMaxScore, kMaxCombo, kMaxScore, kMaxCombo},
        {0, kMaxCombo, PlacementScore(1) + ClearScore(kMaxCombo, 2), kMaxCombo},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's model, so the board, score and combo are set anew each
        // time; Paint alone would leave old cubes in place.
        model.Empty();
        Paint(kCrossNeedsItsMiddle);
        model.score = c.score;
        model.combo = c.combo;
        core.Drop(Held({{3, 0}}), BlockColor::Red);
        EXPECT_EQ(model.score, c.scoreAfter) << c.score;
        EXPECT_EQ(model.combo, c.comboAfter) << c.combo;
    }
}

// The next drop sees the board as the last one left it, whatever is still on screen.
TEST_F(CoreTest, ALineADropFreesCanBeFilledAndClearedByTheNextDrop) {
    Paint({"1111111."});
    core.Drop(Held({{7, 0}}), BlockColor::Red);
    EXPECT_TRUE(model.Blank({0, 0}));
    Paint({".......1",  //
           ".......1",  //
           ".......1",  //
           ".......1",  //
           ".......1",  //
           ".......1",  //
           ".......1",  //
           "........"});
    // A single column result also proves row 0 gone: with its seven cubes still there, this drop
    // would complete the row too.
    const DropResult& next = core.Drop(Held({{7, 0}}), BlockColor::Green);
    ASSERT_EQ(next.lines.size(), 1u);
    EXPECT_EQ(next.lines[0].result, Result::Column);
    // A drop reports the combo it scored with, so 2 shows that the first drop's clear has already
    // raised it.
    EXPECT_EQ(next.combo, 2);
    EXPECT_EQ(model.Text(), std::string(64, '0'));
}

}  // namespace
}  // namespace octo
