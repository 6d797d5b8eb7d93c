/*
 * Checks when, where and how often the local ad network answers a load, and what it reports about
 * its ads. A test picks a mode, fill rate and latency, subscribes a journal to the ads, loads them
 * and then steps the world by a known number of frames. The answers are raised on the network's
 * thread while the test reads the journal from its own, so the lines pass through the journal's
 * lock. Subscribing comes before loading, so that no answer can be missed.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetworkKit.h"
#include "platform/audio/AudioTestKit.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* Reason(AdError error) {
    return error == AdError::NoFill ? "no fill" : "network error";
}

// Notes the load answers of an ad under a name, as they are raised.
template <class Ad>
void WatchAnswers(Ad& ad, test::EventJournal& journal, std::string name) {
    // The name is copied into the handler because the handler runs long after this function has
    // returned. The journal is held by reference and has to outlive the answers.
    ad.OnAdLoaded.Subscribe([&journal, name] { journal.Note(name + " loaded"); });
    ad.OnAdFailedToLoad.Subscribe(
        [&journal, name](AdError error) { journal.Note(name + " failed: " + Reason(error)); });
}

struct LocalAdNetworkTest : ::testing::Test {
    test::TestWorld t;
    LocalAdNetwork& network = t.world.Service<LocalAdNetwork>();
    test::EventJournal journal;

    // The defaults fill every request and answer after half a second, which is 30 frames.
    void Use(AdNetworkMode mode, double fillRate = 1, float latencySeconds = 0.5f) {
        network.SetSettings({mode, fillRate, latencySeconds});
    }
    // The ad comes back already watched, so a caller can load it at once, or even drop it, and
    // still find its answer in the journal.
    std::shared_ptr<InterstitialAd> WatchedInterstitial(std::string name) {
        std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("local/interstitial");
        WatchAnswers(*ad, journal, std::move(name));
        return ad;
    }
};

struct ModeCase {
    std::string name;
    AdNetworkMode mode;
    double fillRate;
    std::string answer;
};

// Takes the parameter interface alone, because the fixture is already a GoogleTest test and
// TestWithParam would add a second such base.
class LocalAdNetworkModes : public LocalAdNetworkTest, public ::testing::WithParamInterface<ModeCase> {};

// Every format is answered once, on the network's thread, on the very frame the latency ends: 30
// frames after a load made before the first frame.
TEST_P(LocalAdNetworkModes, AnswerEveryLoadOnceOnTheNetworksThreadWhenTheLatencyEnds) {
    Use(GetParam().mode, GetParam().fillRate, 0.5f);
    std::shared_ptr<BannerView> banner =
        network.CreateBanner("local/banner", AdSize::SmartBanner(), AdPosition::Bottom);
    WatchAnswers(*banner, journal, "banner");
    std::shared_ptr<InterstitialAd> interstitial = WatchedInterstitial("interstitial");
    WatchAnswers(network.RewardedVideo(), journal, "rewarded");
    banner->LoadAd(AdRequestBuilder().Build());
    interstitial->LoadAd(AdRequestBuilder().Build());
    network.RewardedVideo().LoadAd(AdRequestBuilder().Build(), "local/rewarded");
    EXPECT_THAT(journal.Lines(), IsEmpty()) << "answered within the load call";
    // One frame short of the latency: 0.5 seconds at 60 frames a second is 30 frames, so an answer
    // here would be early.
    t.Frames(29);
    EXPECT_THAT(journal.Lines(), IsEmpty());
    t.Frames(1);
    const std::string& answer = GetParam().answer;
    // The answers are expected in the order of the loads, and they are read as soon as the frame
    // returns, so that frame must not end before the handlers have run.
    const std::vector<std::string> once = {"banner " + answer, "interstitial " + answer,
                                           "rewarded " + answer};
    EXPECT_EQ(journal.Lines(), once);
    // Ten times the latency passes here, so a second answer to the same load would show up.
    t.Seconds(5);
    EXPECT_EQ(journal.Lines(), once);
    // An empty journal would pass this check too; the comparison above it makes sure there are
    // lines to judge.
    EXPECT_TRUE(journal.AllOn(network.EventThread()));
    EXPECT_NE(network.EventThread(), std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Table, LocalAdNetworkModes,
                         ::testing::Values(ModeCase{"House", AdNetworkMode::House, 1, "loaded"},
                                           ModeCase{"HouseFillingNothing", AdNetworkMode::House, 0,
                                                    "failed: no fill"},
                                           ModeCase{"None", AdNetworkMode::None, 1, "failed: no fill"},
                                           ModeCase{"Fail", AdNetworkMode::Fail, 1, "failed: network error"}),
                         test::CaseName());

TEST_F(LocalAdNetworkTest, WithNoLatencyTheAnswerStillComesAtTheNextFrame) {
    // A latency of 0 is already over when the load is made, yet the handler must not run inside
    // LoadAd.
    Use(AdNetworkMode::House, 1, 0);
    std::shared_ptr<InterstitialAd> ad = WatchedInterstitial("ad");
    ad->LoadAd(AdRequestBuilder().Build());
    EXPECT_THAT(journal.Lines(), IsEmpty());
    t.Frames(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("ad loaded"));
}

// A load made during a frame is timed from the moment being handled: a delayed call's at its own time.
TEST_F(LocalAdNetworkTest, ALoadMadeByADelayedCallIsAnsweredItsLatencyAfterTheCall) {
    std::shared_ptr<InterstitialAd> ad = WatchedInterstitial("ad");
    t.world.Tweens().DelayedCall(nullptr, 1.0f, [&ad] { ad->LoadAd(AdRequestBuilder().Build()); });
    // The call comes at 1 second, frame 60, and the answer half a second later, frame 90. Timed
    // from the start of the world instead, the answer would be out of step with the call.
    t.Frames(89);
    EXPECT_THAT(journal.Lines(), IsEmpty());
    t.Frames(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("ad loaded"));
}

TEST_F(LocalAdNetworkTest, AFillRateOfAHalfFillsEveryOtherRequestFromTheFirst) {
    // The rate is applied over the network's requests and not per ad: each of the four ads loads
    // once, and requests 0 and 2 are filled while 1 and 3 are not.
    Use(AdNetworkMode::House, 0.5);
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 4; ++i) {
        ads.push_back(WatchedInterstitial("ad " + std::to_string(i)));
        ads.back()->LoadAd(AdRequestBuilder().Build());
    }
    t.Seconds(1);
    EXPECT_THAT(journal.Lines(),
                ElementsAre("ad 0 loaded", "ad 1 failed: no fill", "ad 2 loaded", "ad 3 failed: no fill"));
}

TEST_F(LocalAdNetworkTest, AnAdDestroyedBeforeItsAnswerHearsNothing) {
    std::shared_ptr<InterstitialAd> ad = WatchedInterstitial("ad");
    ad->LoadAd(AdRequestBuilder().Build());
    ad->Destroy();
    t.Seconds(1);
    EXPECT_THAT(journal.Lines(), IsEmpty());
    EXPECT_FALSE(network.Report().interstitialLoaded);
}

// Nothing the game holds keeps the network's answer from arriving: the network keeps the ad until then.
TEST_F(LocalAdNetworkTest, AnAdLetGoOfBeforeItsAnswerIsStillAnswered) {
    // The only pointer the test has is a temporary, gone at the end of this statement, along with
    // the test's hold on the handlers inside the ad.
    WatchedInterstitial("ad")->LoadAd(AdRequestBuilder().Build());
    t.Seconds(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("ad loaded"));
}

TEST_F(LocalAdNetworkTest, TheReportShowsTheBannerAsThePlayerSeesIt) {
    std::shared_ptr<BannerView> banner =
        network.CreateBanner("local/banner", AdSize::SmartBanner(), AdPosition::Top);
    banner->LoadAd(AdRequestBuilder().Build());
    // Loading has only been asked for here; the report changes when the answer arrives.
    EXPECT_FALSE(network.Report().bannerLoaded);
    t.Seconds(1);
    EXPECT_TRUE(network.Report().bannerLoaded);
    EXPECT_TRUE(network.Report().bannerVisible) << "a banner shows itself when it arrives";
    // Hiding changes visibility alone: Show brings the banner back without another load.
    banner->Hide();
    EXPECT_FALSE(network.Report().bannerVisible);
    banner->Show();
    EXPECT_TRUE(network.Report().bannerVisible);
    banner->Destroy();
    EXPECT_FALSE(network.Report().bannerLoaded);
    EXPECT_FALSE(network.Report().bannerVisible);
    std::vector<AdPosition> positions;
    // A destroyed banner is still visited, with its position kept, so being visited does not mean
    // that a banner is loaded or visible.
    network.ForEachBanner([&positions](const LocalBanner& live) { positions.push_back(live.position); });
    EXPECT_EQ(positions, std::vector<AdPosition>{AdPosition::Top});
}

// Handlers may load again from the network's own thread, as a real SDK allows: that answer comes later.
TEST_F(LocalAdNetworkTest, AHandlerThatLoadsAgainGetsItsAnswerAtALaterFrame) {
    Use(AdNetworkMode::House, 1, 0);
    std::shared_ptr<InterstitialAd> ad = WatchedInterstitial("ad");
    std::shared_ptr<InterstitialAd> next = WatchedInterstitial("next");
    // Subscribed after the journal, so "ad loaded" is noted before the new load is made. With no
    // latency the new load is due at once, but it waits for the next frame, so a handler that
    // keeps loading cannot hold one frame up.
    ad->OnAdLoaded.Subscribe([&next] { next->LoadAd(AdRequestBuilder().Build()); });
    ad->LoadAd(AdRequestBuilder().Build());
    t.Frames(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("ad loaded"));
    t.Frames(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("ad loaded", "next loaded"));
}

}  // namespace
}  // namespace octo
