#include <string>

#include <gtest/gtest.h>

#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

using test::kCheckerboard;
using test::kCubeAndDomino;

struct LeavingALostGame : ::testing::Test {
    GameWorld w{1, SavedGame(98, kCheckerboard, kCubeAndDomino)};

    void SetUp() override {
        w.StartGame();
        w.Place(0, {0, 0});
        w.Seconds(0.25f);
        ASSERT_TRUE(w.Game().isLose);
    }
    int StoredBest() { return Player::HighScore(w.session.world.Prefs()); }
};

// The saved game is already cleared while the board turns grey: the new best must not go with it.
TEST_F(LeavingALostGame, DuringTheGreySweepKeepsANewBest) {
    ASSERT_EQ(StoredBest(), 0);
    w.session.world.SetFocus(false);
    EXPECT_EQ(StoredBest(), 100);
}

TEST_F(LeavingALostGame, ByQuittingBeforeThePanelKeepsANewBest) {
    w.session.world.Quit();
    EXPECT_EQ(StoredBest(), 100);
}

}  // namespace
}  // namespace octo
