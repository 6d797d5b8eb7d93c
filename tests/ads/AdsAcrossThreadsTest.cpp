#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsKit.h"
#include "ads/GAdsManager.h"
#include "flow/Player.h"
#include "platform/ads/AdCover.h"
#include "platform/ads/AdNetworkKit.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Log.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;

constexpr const char* kRedCube = "1,0,0,1,1,1";

// The real game with the ads manager beside it, as the board scene will hold it: a resumed game whose
// tray is three single cubes, so that every placement fits.
struct AdsAcrossThreads : ::testing::Test {
    test::GameWorld w{7, test::SavedGame(10, test::BoardOf({}),
                                         std::string(kRedCube) + "|" + kRedCube + "|" + kRedCube + "|")};
    World& world = w.session.world;
    SettingsContent settings = test::ShippedSettings();
    GAdsManager* ads = nullptr;
    test::EventJournal relayed;

    void SetUp() override {
        world.Service<Analytics>().SetLog(std::make_unique<MemoryAnalyticsLog>());
        w.session.Start();
        // The board scene holds the manager; listen to its wrapper before the first answers come.
        ASSERT_TRUE(w.RunUntil([] { return GAdsManager::Ads != nullptr && GAdsManager::Ads->googleads; }));
        ads = GAdsManager::Ads;
        ads->googleads->OnBannerLoaded.Subscribe([this] { relayed.Note("banner"); });
        ads->googleads->OnInterstitialClosed.Subscribe([this] { relayed.Note("interstitial closed"); });
        ads->googleads->VideoRewarded.Subscribe(
            [this](const std::string&, float) { relayed.Note("rewarded"); });
        w.WaitForPlay();
    }
    AdsReport Report() { return world.Service<LocalAdNetwork>().Report(); }
    // Places the slot's cube and waits for its points: the game is running.
    bool PlayAt(int slot, Vector2Int square) {
        const int before = w.Game().Score;
        w.Place(slot, square);
        return w.RunUntil([&] { return w.Game().IsSettled() && w.Game().Score > before; }, 2);
    }
};

// The answers and the ad events come from the network's thread while the game plays on the frame thread:
// the wrapper's handlers only set flags and relay, and the manager hands its work to the frame. Built
// with ThreadSanitizer, a handler that touched the engine's lists from the network's thread is reported.
TEST_F(AdsAcrossThreads, AdAnswersArriveOnTheNetworksThreadWhileTheGamePlays) {
    ASSERT_TRUE(PlayAt(0, {0, 0}));
    ASSERT_TRUE(w.RunUntil([this] { return Report().interstitialLoaded; }, 8));
    EXPECT_TRUE(GAdsManager::isActiveNetwork);
    ASSERT_TRUE(PlayAt(1, {2, 0}));

    // The game over's attempt: the interstitial covers the game, which saves as it loses its focus.
    ads->ShowFullAds();
    ASSERT_TRUE(w.RunUntil([this] { return Report().covered; }, 1));
    EXPECT_THAT(w.StoredText(), ::testing::HasSubstr(Player::KEY_BOARDDATA));
    const int restarts = w.Game().loseOrRestart;
    {
        LogCapture log;
        ASSERT_TRUE(w.touch.Tap("restart button"));
        ASSERT_TRUE(w.touch.Tap("sound button"));
        EXPECT_EQ(w.Game().loseOrRestart, restarts) << "a touch on the ad reached the game's interface";
        EXPECT_FALSE(log.Contains(LogLevel::Info, "OnMouseDown"))
            << "a touch on the ad reached an in-world button";
    }
    ASSERT_TRUE(w.touch.Tap(AdCover::kCloseName));
    ASSERT_TRUE(w.RunUntil([this] { return !Report().covered; }, 1));

    // A rewarded video: its action runs on the frame thread once the reward is granted.
    std::vector<std::thread::id> rewardedOn;
    ads->ShowRewardedAd([&rewardedOn](bool rewarded) {
        if (rewarded) {
            rewardedOn.push_back(std::this_thread::get_id());
        }
    });
    ASSERT_TRUE(w.RunUntil([this] { return Report().covered; }, 2));
    ASSERT_TRUE(w.RunUntil([this] { return !Report().covered; }, 11));
    w.Frames(1);
    EXPECT_THAT(rewardedOn, ElementsAre(std::this_thread::get_id()));
    EXPECT_EQ(Report().interstitialsShown, 1) << "the return from the video showed none";

    ASSERT_TRUE(PlayAt(2, {4, 0}));
    EXPECT_THAT(relayed.Lines(), ElementsAre("banner", "interstitial closed", "rewarded"));
    EXPECT_TRUE(relayed.AllOn(world.Service<LocalAdNetwork>().EventThread()));
}

}  // namespace
}  // namespace octo
