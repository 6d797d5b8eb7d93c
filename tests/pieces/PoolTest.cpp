/*
 * Checks the pool that lends out cells, the theme's lookup of colours and materials, and the
 * lifetime of the static pointers to pool, theme and board. Each test builds its own BoardWorld,
 * so cells returned in one test cannot turn up in another. A cell is taken with GetCell and given
 * back with GCCell, which keeps it for the next taker.
 */
#include <gtest/gtest.h>

#include "support/BoardWorld.h"

namespace octo {
namespace {

using test::BoardWorld;

TEST(Pool, TheLongestFreeCellIsReusedFirst) {
    BoardWorld w;
    Cell& a = w.pool->GetCell(true, false);
    Cell& b = w.pool->GetCell(true, false);
    EXPECT_NE(&a, &b);
    // Returned first, so handed out first: the pool works as a queue, and a stack would give b
    // back here.
    w.pool->GCCell(a);
    w.pool->GCCell(b);
    EXPECT_EQ(&w.pool->GetCell(true, false), &a);
    EXPECT_EQ(&w.pool->GetCell(true, false), &b);
    EXPECT_TRUE(w.pool->cellPool.empty());
}

TEST(Pool, AnEmptyPoolMakesACellFromTheTemplate) {
    BoardWorld w;
    Cell& cell = w.pool->GetCell(true, false);
    EXPECT_EQ(cell.Object().Name(), "cell");
    // A new cell has no parent, so whoever takes it has to place it in the scene.
    EXPECT_EQ(cell.Object().Parent(), nullptr);
    EXPECT_NE(cell.renderer, nullptr);
}

struct TakeCase {
    bool active;
    bool hiderender;
};

class PoolTakers : public ::testing::TestWithParam<TakeCase> {};

TEST_P(PoolTakers, ATakenCellIsActiveAndShownAsAsked) {
    BoardWorld w;
    const TakeCase& c = GetParam();
    // The first pass gets a newly made cell, the second the one returned at the end of the first,
    // whose leftover state must not show through.
    for (bool reused : {false, true}) {
        Cell& cell = w.pool->GetCell(c.active, c.hiderender);
        EXPECT_EQ(cell.Object().ActiveSelf(), c.active) << reused;
        EXPECT_EQ(cell.renderer->Enabled(), !c.hiderender) << reused;
        w.pool->GCCell(cell);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolTakers,
                         ::testing::Values(TakeCase{false, false}, TakeCase{true, false},
                                           TakeCase{true, true}));

TEST(Pool, AReturnedCellIsParkedInactiveBehindWhereItWas) {
    BoardWorld w;
    Cell& cell = w.pool->GetCell(true, false);
    cell.Object().SetParent(w.boardParent, false);
    cell.Object().SetLocalPosition({1, 1, 0});
    const Vector3 before = cell.Object().Position();
    w.pool->GCCell(cell);
    EXPECT_FALSE(cell.Object().ActiveSelf());
    // Returning a cell does not detach it; it stays under its last parent, moved 10 units along z.
    EXPECT_EQ(cell.Object().Parent(), w.boardParent);
    EXPECT_EQ(cell.Object().Position(), (before + Vector3{0, 0, 10}));
}

TEST(Theme, NoneLooksGreyAndShowsWhite) {
    BoardWorld w;
    // The two lookups treat NONE differently: it borrows the material of Gray, but its colour is
    // white and not Gray's.
    EXPECT_EQ(w.theme->GetCellMaterial(BlockColor::NONE), w.theme->GetCellMaterial(BlockColor::Gray));
    EXPECT_EQ(w.theme->GetCellMaterial(BlockColor::Red), w.materials[0]);
    EXPECT_EQ(w.theme->GetCellMaterial(BlockColor::Pink), w.materials[6]);
    EXPECT_EQ(w.theme->GetCellColor(BlockColor::NONE), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(w.theme->GetCellColor(BlockColor::Red), w.patterns.colors[0]);
    EXPECT_EQ(w.theme->GetCellColor(BlockColor::Gray), w.patterns.colors[7]);
}

TEST(Theme, TheStaticsLiveAsLongAsTheirWorld) {
    {
        // The inner scope destroys the world before the pointers are checked for null; otherwise
        // they would dangle into the next test.
        BoardWorld w;
        EXPECT_EQ(Theme::theme, w.theme);
        EXPECT_EQ(Pool::Instance, w.pool);
        EXPECT_EQ(BoardController::board, w.board);
    }
    EXPECT_EQ(Theme::theme, nullptr);
    EXPECT_EQ(Pool::Instance, nullptr);
    EXPECT_EQ(BoardController::board, nullptr);
}

}  // namespace
}  // namespace octo
