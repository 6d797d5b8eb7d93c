#include <string>

#include <gtest/gtest.h>

#include "flow/Player.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

// Every other square holds a cube: the single cube fits the free corner, the domino fits nowhere, so
// the one drop left ends the game with 100 points.
const std::string kCheckerboard =
    BoardOf({"1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1"});
constexpr const char* kCubeAndDomino = "1,0,0,1,1,1|2,0,0,1,0,2,1,3|0|";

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
