#include <vector>

#include <gtest/gtest.h>

#include "rules/Core.h"
#include "support/BoardWorld.h"

namespace octo {
namespace {

using test::BoardWorld;

BlockPattern Shape(Vector2Int size, std::vector<Vector2Int> coordinates) {
    BlockPattern pattern;
    pattern.Size = size;
    pattern.coordinates = std::move(coordinates);
    pattern.color = BlockColor::Red;
    return pattern;
}

struct CoreTest : ::testing::Test {
    BoardWorld w;
    Core core{*w.board};

    std::vector<Cell*> Held(const std::vector<Vector2Int>& squares) {
        std::vector<Cell*> cells;
        for (Vector2Int square : squares) {
            cells.push_back(&w.HeldCell(square));
        }
        return cells;
    }
};

void ExpectResults(const std::vector<MatchResult>& actual, const std::vector<MatchResult>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].result, expected[i].result) << i;
        EXPECT_EQ(actual[i].coordinate, expected[i].coordinate) << i;
        EXPECT_EQ(actual[i].fx, nullptr) << i;
    }
}

TEST_F(CoreTest, ASquareInTheMiddleOfTwoFullRowsAndColumnsFindsFourLinesInCellOrder) {
    w.Paint({"...11...",  //
             "...11...",  //
             "...11...",  //
             "111..111",  // row 4
             "111..111",  // row 3
             "...11...",  //
             "...11...",  //
             "...11..."});
    core.MatchCheck(Held({{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {3, 3}), MatchResult(Result::Column, {3, 3}),
                                      MatchResult(Result::Column, {4, 3}), MatchResult(Result::Row, {3, 4})});
}

TEST_F(CoreTest, ARowCompletedByTwoCellsIsReportedOnceAtTheFirstOfThem) {
    w.Paint({"11.111.1"});
    core.MatchCheck(Held({{5, 1}, {6, 0}, {2, 0}}));
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {6, 0})});
}

TEST_F(CoreTest, NothingCompletedGivesNoResultsAndEachCheckReplacesTheLast) {
    w.Paint({"1111111."});
    core.MatchCheck(Held({{7, 0}}));
    ASSERT_EQ(core.matchResults.size(), 1u);
    core.MatchCheck(Held({{7, 1}}));
    EXPECT_TRUE(core.matchResults.empty());
    core.MatchCheck({});
    EXPECT_TRUE(core.matchResults.empty());
}

TEST_F(CoreTest, ALongPieceCompletesItsColumnAndTheRowsItCrosses) {
    w.Paint({"........", "........", "........", "........", "1111111.", ".......1", ".......1", "1111111."});
    // Column 7 holds rows 1 and 2; the piece fills the rest of it.
    core.MatchCheck(Held({{7, 0}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}}));
    ExpectResults(core.matchResults, {MatchResult(Result::Row, {7, 0}), MatchResult(Result::Column, {7, 0}),
                                      MatchResult(Result::Row, {7, 3})});
}

struct ScanCase {
    const char* name;
    std::vector<const char*> board;  // top row first
    BlockPattern pattern;
    bool fits;
    Vector2Int at;
};

class CoreScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CoreScan, TheFirstPlacementInColumnMajorOrderIsRecorded) {
    const ScanCase& c = GetParam();
    BoardWorld w;
    w.Paint({c.board.begin(), c.board.end()});
    Core core(*w.board);
    Block& block = w.MakeBlock(c.pattern);
    EXPECT_EQ(core.MoveableScan(block), c.fits);
    if (c.fits) {
        ASSERT_EQ(core.moveables.size(), 1u);
        EXPECT_EQ(core.moveables[0].block, &block);
        EXPECT_EQ(core.moveables[0].coordinate, c.at);
    } else {
        EXPECT_TRUE(core.moveables.empty());
    }
}

const std::vector<const char*> kOneFreeSquare = {"11111111", "11111111", "11111111", "11111111",
                                                 "11111111", "11111.11", "11111111", "11111111"};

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

TEST_F(CoreTest, EveryFitScanAppendsItsOwnRecord) {
    Block& block = w.MakeBlock(Shape({1, 1}, {{0, 0}}));
    EXPECT_TRUE(core.MoveableScan(block));
    EXPECT_TRUE(core.MoveableScan(block));
    EXPECT_EQ(core.moveables.size(), 2u);
}

}  // namespace
}  // namespace octo
