#include "ads/GAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsKit.h"
#include "platform/ads/AdCover.h"
#include "platform/ads/AdNetworkKit.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/Application.h"

namespace octo {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The set-up runs at frame 1; the banner's answer comes 30 frames later, the first interstitial is
// requested 5 seconds after the set-up and answered 30 frames after that.
constexpr int kBannerFrame = 31;
constexpr int kInterstitialFrame = 331;

struct GAdsManagerTest : ::testing::Test {
    test::AdsWorld w;
    test::TestWorld& t = w.t;
    GAdsManager& ads = w.AddManager();

    void RunToFrame(int frame) { t.Frames(frame - static_cast<int>(t.world.FrameCount())); }
    int Shown() { return w.Network().Report().interstitialsShown; }
};

TEST_F(GAdsManagerTest, SetUpRegistersKeepsAcrossLoadsAndAimsForSixtyFrames) {
    EXPECT_EQ(GAdsManager::Ads, &ads);
    EXPECT_EQ(t.world.Service<Application>().targetFrameRate, GAdsManager::kFrameRate);
    t.Frames(1);
    EXPECT_TRUE(GoogleAds::isInited);
    ASSERT_FALSE(w.analytics->Records().empty());
    const AnalyticsRecord& os = w.analytics->Records()[0];
    EXPECT_EQ(os.kind, AnalyticsRecord::Kind::UserProperty);
    EXPECT_EQ(os.name, "OS");
    EXPECT_EQ(os.value, Application::OperatingSystem());
}

// The banner is shown from the start, so it stays visible when it arrives; the first interstitial is
// asked for 5 seconds after the set-up.
TEST_F(GAdsManagerTest, TheBannerShowsWhenItArrivesAndAnInterstitialIsLoadedFiveSecondsLater) {
    RunToFrame(kBannerFrame - 1);
    EXPECT_FALSE(GAdsManager::isActiveNetwork);
    RunToFrame(kBannerFrame);
    EXPECT_TRUE(GAdsManager::isActiveNetwork);
    EXPECT_TRUE(w.Network().Report().bannerVisible);
    RunToFrame(kInterstitialFrame - 1);
    EXPECT_FALSE(w.Network().Report().interstitialLoaded);
    RunToFrame(kInterstitialFrame);
    EXPECT_TRUE(w.Network().Report().interstitialLoaded);
    EXPECT_TRUE(ads.googleads->isInterstitialLoaded);
}

// The wrapper hears the banner on the network's thread; the game's hook runs on the frame thread.
TEST_F(GAdsManagerTest, AHooksWorkRunsOnTheFrameThread) {
    std::vector<std::thread::id> hooked;
    ads.OnBannerLoaded = [&hooked] { hooked.push_back(std::this_thread::get_id()); };
    std::atomic<std::thread::id> relayed{};
    t.Frames(1);
    ads.googleads->OnBannerLoaded.Subscribe([&relayed] { relayed = std::this_thread::get_id(); });
    RunToFrame(kBannerFrame + 1);
    EXPECT_EQ(relayed.load(), w.Network().EventThread());
    EXPECT_THAT(hooked, ElementsAre(std::this_thread::get_id()));
}

struct GapCase {
    std::string name;
    float secondsLater;
    bool shows;
};

class GAdsManagerGap : public GAdsManagerTest, public ::testing::WithParamInterface<GapCase> {};

// The first attempt passes: the recorded time starts at the earliest date. A later attempt passes only
// once more than 30 whole seconds have gone by, and only one that passes moves the recorded time.
TEST_P(GAdsManagerGap, AnAttemptPassesOnlyMoreThanThirtyWholeSecondsAfterTheLastThatPassed) {
    RunToFrame(kInterstitialFrame);
    EXPECT_EQ(ads.lastadtiem, kMinLocalDateTime);
    const LocalDateTime first = w.Now();
    ads.ShowFullAds();
    EXPECT_EQ(ads.lastadtiem, first);
    t.Frames(1);
    EXPECT_EQ(Shown(), 1);
    t.Seconds(GetParam().secondsLater);
    ASSERT_TRUE(w.Network().Report().interstitialLoaded) << "the next one is there to show";
    const LocalDateTime now = w.Now();
    ads.ShowFullAds();
    t.Frames(1);
    EXPECT_EQ(Shown(), GetParam().shows ? 2 : 1);
    EXPECT_EQ(ads.lastadtiem, GetParam().shows ? now : first);
}

INSTANTIATE_TEST_SUITE_P(Table, GAdsManagerGap,
                         ::testing::Values(GapCase{"TwentySeconds", 20, false},
                                           GapCase{"ThirtyAndAHalf", 30.5f, false},
                                           GapCase{"ThirtyOne", 31, true}),
                         test::CaseName());

// With nothing loaded an attempt shows nothing, yet it still starts a new gap.
TEST_F(GAdsManagerTest, AnAttemptWithNothingLoadedStillMovesTheRecordedTime) {
    w.UseNetwork(AdNetworkMode::None);
    t.Seconds(10);
    ads.ShowFullAds();
    t.Seconds(40);
    const LocalDateTime gameOver = w.Now();
    ads.ShowFullAds();
    EXPECT_EQ(ads.lastadtiem, gameOver);
    t.Seconds(10);
    ads.ShowFullAds();
    EXPECT_EQ(ads.lastadtiem, gameOver);
    EXPECT_EQ(Shown(), 0);
}

// The player sets the clock back an hour after an attempt passed: the gap starts again from the next
// attempt, so that one 31 seconds after it shows, rather than none until the hour has gone by again.
TEST_F(GAdsManagerTest, AClockSetBackStartsTheGapAgain) {
    RunToFrame(kInterstitialFrame);
    ads.lastadtiem = w.Now() + std::chrono::hours{1};
    const LocalDateTime setBack = w.Now();
    ads.ShowFullAds();
    t.Frames(1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(ads.lastadtiem, setBack);
    t.Seconds(31);
    ads.ShowFullAds();
    t.Frames(1);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(GAdsManagerTest, AClosedInterstitialIsFollowedByARequestFiveSecondsLater) {
    RunToFrame(kInterstitialFrame);
    ads.ShowFullAds();
    t.Frames(1);
    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    t.Frames(1);
    ASSERT_FALSE(w.Network().Report().covered);
    t.Seconds(5);
    EXPECT_FALSE(w.Network().Report().interstitialLoaded);
    t.Seconds(1);
    EXPECT_TRUE(w.Network().Report().interstitialLoaded);
}

// A failed interstitial ends the cycle for the run: nothing asks for another.
TEST_F(GAdsManagerTest, AFailedInterstitialIsNotAskedForAgain) {
    w.UseNetwork(AdNetworkMode::Fail);
    RunToFrame(kInterstitialFrame);
    const std::shared_ptr<InterstitialAd> failed = ads.googleads->interstitial;
    ASSERT_NE(failed, nullptr);
    t.Seconds(60);
    ads.ShowFullAds();
    t.Frames(1);
    EXPECT_EQ(ads.googleads->interstitial, failed);
    EXPECT_EQ(Shown(), 0);
}

// The video opens as soon as it has loaded, takes the focus, rewards and closes; the focus coming back
// from it shows no interstitial, and the focus gain after that does.
TEST_F(GAdsManagerTest, TheReturnFromARewardedVideoShowsNoInterstitialButTheNextFocusGainDoes) {
    std::vector<std::string> heard;
    ads.OnVideoLoadDone = [&heard] { heard.push_back("load done"); };
    ads.OnVideoCompleted = [&heard] { heard.push_back("completed"); };
    ads.OnVideoClose = [&heard] { heard.push_back("close"); };
    RunToFrame(kInterstitialFrame);
    ads.ShowRewardedAd([&heard](bool rewarded) { heard.push_back(rewarded ? "rewarded" : "not rewarded"); });
    t.Seconds(1);
    ASSERT_TRUE(w.Network().Report().covered);
    EXPECT_TRUE(GAdsManager::isShowVideo);
    EXPECT_THAT(heard, ElementsAre("load done"));
    t.Seconds(10);
    EXPECT_FALSE(w.Network().Report().covered);
    EXPECT_FALSE(GAdsManager::isShowVideo);
    EXPECT_THAT(heard, ElementsAre("load done", "rewarded", "completed", "close"));
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(ads.lastadtiem, kMinLocalDateTime);
    t.world.SetFocus(true);
    t.Frames(1);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(GAdsManagerTest, ABannerThatNeverArrivesLeavesTheNetworkInactiveForTheRun) {
    w.UseNetwork(AdNetworkMode::None);
    int failed = 0;
    ads.OnBannerFailed = [&failed] { ++failed; };
    t.Seconds(60);
    EXPECT_FALSE(GAdsManager::isActiveNetwork);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(w.Network().Report().bannerLoaded);
}

TEST_F(GAdsManagerTest, WithAnEmptyRewardedIdTheActionIsKeptAndNothingElseHappens) {
    ads.AndroidVideoRewardId.clear();
    int calls = 0;
    t.Frames(1);
    ads.ShowRewardedAd([&calls](bool) { ++calls; });
    EXPECT_TRUE(ads.RsAction);
    t.Seconds(15);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads.googleads->rewardBasedVideo, nullptr);
    EXPECT_FALSE(w.Network().Report().rewardedLoaded);
    EXPECT_EQ(w.Network().Report().rewardedShown, 0);
}

TEST_F(GAdsManagerTest, ASecondManagerIsDestroyedAtOnceAndTheFirstStays) {
    t.Frames(1);
    t.world.Service<Application>().targetFrameRate = 30;
    GAdsManager& second = w.AddManager("second");
    EXPECT_TRUE(second.Object().IsDestroyed());
    EXPECT_EQ(GAdsManager::Ads, &ads);
    EXPECT_EQ(t.world.Service<Application>().targetFrameRate, GAdsManager::kFrameRate);
    t.Frames(2);
    EXPECT_EQ(t.world.Find("second"), nullptr);
    EXPECT_EQ(GAdsManager::Ads, &ads);
    EXPECT_TRUE(GoogleAds::isInited);
}

// As the game has it: the manager of the first scene lives on through the next scene, whose own is
// destroyed.
TEST(GAdsManagerScenes, TheFirstScenesManagerOutlivesALaterScenesManager) {
    test::AdsWorld w;
    SceneManager& scenes = w.t.world.Service<SceneManager>();
    scenes.RegisterScene("First", [&w](World&) { w.AddManager("first"); });
    scenes.RegisterScene("Second", [&w](World&) { w.AddManager("second"); });
    scenes.LoadScene("First");
    w.t.Frames(2);
    const GAdsManager* first = GAdsManager::Ads;
    ASSERT_NE(first, nullptr);
    scenes.LoadScene("Second");
    w.t.Frames(2);
    EXPECT_EQ(GAdsManager::Ads, first);
    EXPECT_NE(w.t.world.Find("first"), nullptr);
    EXPECT_EQ(w.t.world.Find("second"), nullptr);
}

// The queue takes its turn before the network in each frame's start here, so the banner's hook waits a
// frame in the queue, and the manager is gone by then: its work does nothing, and its statics went
// with it.
TEST(GAdsManagerEnd, WorkQueuedForAManagerThatHasGoneDoesNothing) {
    test::AdsWorld w(test::AdsWorld::kQueueBeforeNetwork);
    GAdsManager& ads = w.AddManager();
    int hooked = 0;
    ads.OnBannerLoaded = [&hooked] { ++hooked; };
    w.t.Frames(kBannerFrame - 1);
    w.t.world.Destroy(ads.Object());
    w.t.Frames(1);
    EXPECT_EQ(GAdsManager::Ads, nullptr);
    EXPECT_FALSE(GAdsManager::isActiveNetwork);
    EXPECT_FALSE(GoogleAds::isInited);
    w.t.Seconds(10);
    EXPECT_EQ(hooked, 0);
}

struct RateCase {
    std::string name;
    bool isSuccses;
    int stars;
    bool isRateClick;
    std::vector<AnalyticsParameter> expected;
};

class GAdsManagerLogRate : public GAdsManagerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(GAdsManagerLogRate, SendsFourParametersWithoutARatingAndFiveWithStarsLast) {
    const RateCase& c = GetParam();
    ads.LogRate(6, c.isSuccses, c.stars, 2, c.isRateClick);
    const std::vector<AnalyticsRecord> rate = w.Events("Rate");
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_EQ(rate[0].parameters, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GAdsManagerLogRate,
                         ::testing::Values(RateCase{"Refused",
                                                    false,
                                                    0,
                                                    false,
                                                    {{"RateClick", "False"},
                                                     {"LoseCount", std::int64_t{6}},
                                                     {"RateCount", std::int64_t{2}},
                                                     {"success", "False"}}},
                                           RateCase{"RatedOnRequest",
                                                    true,
                                                    4,
                                                    true,
                                                    {{"RateClick", "True"},
                                                     {"LoseCount", std::int64_t{6}},
                                                     {"RateCount", std::int64_t{2}},
                                                     {"success", "True"},
                                                     {"Stars", std::int64_t{4}}}}),
                         test::CaseName());

TEST_F(GAdsManagerTest, LogQuitSendsTheCountsOfTheRun) {
    ads.LogQuit(5, 120, 900);
    const std::vector<AnalyticsRecord> quit = w.Events("QuitGame");
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0].parameters, (std::vector<AnalyticsParameter>{{"LoseCount", std::int64_t{5}},
                                                                   {"score", std::int64_t{120}},
                                                                   {"HiScore", std::int64_t{900}}}));
}

// The privacy page is the one installed with the game, by its file: address; the store's page is a web
// page, which opens on any computer, not only where a store app takes market: addresses.
TEST_F(GAdsManagerTest, PolicyAndRateOpenTheirPages) {
    ads.Policy();
    ads.Rate();
    const std::filesystem::path page = std::filesystem::canonical(OCTO_ASSETS_DIR "/privacy.html");
    EXPECT_THAT(t.world.Service<AddressOpener>().Recorded(),
                ElementsAre("file://" + page.string(),
                            "https://play.google.com/store/apps/details?id=com.octoblock.game"));
}

}  // namespace
}  // namespace octo
