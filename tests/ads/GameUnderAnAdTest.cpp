#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/GAdsManager.h"
#include "flow/PlayKit.h"
#include "platform/ads/AdCover.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Log.h"
#include "presentation/GameOver.h"
#include "presentation/UIObject.h"

// While an ad covers the game, the game holds still, as a phone holds an app whose screen an ad
// covers: the player sees the game's end, its sweep and its count-up, once the ad has gone.
namespace octo {
namespace {

using test::GameWorld;
using test::SavedGame;

int CubesOnTheBoard(const GameWorld& w) {
    int cubes = 0;
    for (const auto& column : w.Board().Cells) {
        for (const Cell* cell : column) {
            cubes += cell != nullptr ? 1 : 0;
        }
    }
    return cubes;
}

bool Covered(GameWorld& w) {
    return w.session.world.Find(AdCover::kName) != nullptr;
}

UIObject& Panel() {
    return *UIController::ui->UIObjects[UIController::kGameOverPanel];
}

struct CoverCase {
    const char* name;
    // The player closes the interstitial after this long; otherwise it ends on its own after 5 s.
    float closedAfterSeconds;
};

class GameUnderAnAd : public ::testing::TestWithParam<CoverCase> {};

// The one move left ends the game, and the interstitial of the game over covers it at once.
TEST_P(GameUnderAnAd, TheGamesEndWaitsForTheInterstitialToGo) {
    const CoverCase& c = GetParam();
    LogCapture quiet;
    GameWorld w{1, SavedGame(98, test::kCheckerboard, test::kCubeAndDomino)};
    LocalAdNetwork& network = w.session.world.Service<LocalAdNetwork>();
    AdNetworkSettings settings = network.Settings();
    settings.mode = AdNetworkMode::House;
    network.SetSettings(settings);
    w.StartGame();
    // Long enough for the first interstitial to be asked for and to arrive.
    w.Seconds(7);
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil([&w] { return Covered(w); }, 1));
    ASSERT_TRUE(w.Game().isLose);
    const Ticks coveredAt = w.session.world.Now();
    const int cubes = CubesOnTheBoard(w);
    ASSERT_GT(cubes, 30);

    if (c.closedAfterSeconds > 0) {
        w.Seconds(c.closedAfterSeconds);
        ASSERT_TRUE(w.touch.Tap(std::string(AdCover::kCloseName)));
    }
    ASSERT_TRUE(w.RunUntil([&w] { return !Covered(w); }, 6));
    // Nothing of the game moved beneath the ad: not its clock, not the sweep, not the panel.
    EXPECT_EQ(w.session.world.Now(), coveredAt);
    EXPECT_EQ(CubesOnTheBoard(w), cubes);
    EXPECT_FALSE(Panel().Object().ActiveSelf());

    // Then the game goes on where it stopped: the sweep, and the panel counting up from 0.
    ASSERT_TRUE(w.RunUntil([] { return Panel().Object().ActiveSelf(); }, 5));
    const GameOver& panel = *Panel().Object().GetComponent<GameOver>();
    EXPECT_EQ(panel.textScore->text, "0");
    EXPECT_EQ(CubesOnTheBoard(w), 0);
    ASSERT_TRUE(w.RunUntil([&panel] { return panel.textScore->text == "100"; }, 3));
}

INSTANTIATE_TEST_SUITE_P(Ads, GameUnderAnAd,
                         ::testing::Values(CoverCase{"ClosedByThePlayer", 2}, CoverCase{"EndingOnItsOwn", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

void UseNetwork(GameWorld& w, AdNetworkMode mode) {
    LocalAdNetwork& network = w.session.world.Service<LocalAdNetwork>();
    AdNetworkSettings settings = network.Settings();
    settings.mode = mode;
    network.SetSettings(settings);
}

// A rewarded video that fails to load leaves the game as it was: nothing covers it and a drop lands; the
// player's return from elsewhere is no return from a video, so its interstitial shows; and the next video
// asked for loads, plays and rewards.
TEST(ARewardedVideoThatFailsToLoad, LeavesTheGamePlayingAndTheNextOneRewards) {
    LogCapture quiet;
    GameWorld w{1, SavedGame(10, test::BoardOf({}), test::TrayOf(test::kRedCube, test::kBlueCube, "0"))};
    UseNetwork(w, AdNetworkMode::House);
    w.StartGame();
    // Past the first interstitial's arrival and any gap an attempt at the start began.
    w.Seconds(31);
    const LocalAdNetwork& network = w.session.world.Service<LocalAdNetwork>();
    ASSERT_TRUE(network.Report().interstitialLoaded);

    UseNetwork(w, AdNetworkMode::Fail);
    std::vector<bool> told;
    GAdsManager::Ads->ShowRewardedAd([&told](bool rewarded) { told.push_back(rewarded); });
    w.Seconds(1);
    EXPECT_FALSE(Covered(w));
    EXPECT_EQ(network.Report().rewardedShown, 0);
    EXPECT_TRUE(told.empty());
    w.Place(0, {3, 3});
    w.Seconds(0.5f);
    EXPECT_NE(w.Board().Cells[3][3], nullptr) << "the drop did not land";
    EXPECT_EQ(w.Game().Score, 12);

    w.session.world.SetFocus(false);
    w.session.world.SetFocus(true);
    w.Frames(1);
    EXPECT_EQ(network.Report().interstitialsShown, 1) << "the player's return showed no interstitial";
    ASSERT_TRUE(w.RunUntil([&w] { return !Covered(w); }, 6));

    UseNetwork(w, AdNetworkMode::House);
    GAdsManager::Ads->ShowRewardedAd([&told](bool rewarded) { told.push_back(rewarded); });
    w.Seconds(1);
    EXPECT_EQ(network.Report().rewardedShown, 1) << "the next video was never shown";
    ASSERT_TRUE(w.RunUntil([&w] { return !Covered(w); }, 11));
    EXPECT_EQ(told, std::vector<bool>{true});
}

}  // namespace
}  // namespace octo
