/*
 * Drives GoogleAds against the fake SDK and checks both directions: the calls it passes down to
 * the ads and the events and flags it passes up. The fixture's helpers make a request and return
 * the fake ad it created, on which a test then raises SDK events by hand, so each answer comes at
 * a chosen point and on the test's own thread. Tables of cases cover banner visibility, event
 * relays and the end of a video. The remaining tests cover repeated requests, memory held over
 * many interstitials and the wrapper's destruction.
 */
#include "ads/GoogleAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/FakeAdSdk.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/system/HeapInUse.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct GoogleAdsTest : ::testing::Test {
    // Declared before the wrapper so that it is destroyed after it: the wrapper's end still calls
    // into the SDK and removes handlers from its ads.
    test::FakeAdSdk sdk;
    // Held by pointer so that a test can end the wrapper early with reset() while the SDK lives
    // on.
    std::unique_ptr<GoogleAds> ads = std::make_unique<GoogleAds>(sdk);

    GoogleAdsTest() {
        ads->BannerId("local/banner");
        ads->InterstitialId("local/interstitial");
        ads->VideoRewardId("local/rewarded");
    }
    test::FakeBanner& RequestedBanner() {
        ads->RequestBanner(AdPosition::Bottom, AdSize::SmartBanner());
        return *sdk.banners.back();
    }
    // While an interstitial is loaded the wrapper makes no new one, and this then returns the one
    // already there. The reference stays valid as long as the SDK's list or the wrapper holds the
    // ad.
    test::FakeInterstitial& RequestedInterstitial() {
        ads->RequestInterstitial();
        return *sdk.interstitials.back();
    }
    // InitVideo must come first, since without it a request loads nothing. The invoked event then
    // plays the network's answer, which sets isVideoLoaded.
    void LoadVideo() {
        ads->InitVideo();
        ads->RequestRewardBasedVideo();
        sdk.video.OnAdLoaded.Invoke();
    }
};

TEST_F(GoogleAdsTest, ABannerIsMadeWithItsIdSizeAndPositionAndListenedToOnlyAfterItsLoad) {
    ads->RequestBanner(AdPosition::TopLeft, AdSize{320, 50});
    ASSERT_EQ(sdk.banners.size(), 1u);
    const test::FakeBanner& banner = *sdk.banners[0];
    EXPECT_EQ(banner.adUnitId, "local/banner");
    EXPECT_EQ(banner.position, AdPosition::TopLeft);
    EXPECT_EQ(banner.size, (AdSize{320, 50}));
    EXPECT_THAT(banner.calls, ElementsAre("load"));
    // Zero handlers during the load and one afterwards show that the wrapper subscribes once
    // LoadAd has been called.
    EXPECT_EQ(banner.subscribersAtLoad, 0u);
    EXPECT_EQ(banner.OnAdLoaded.Count(), 1u);
    // Compares the pointers, so the wrapper must hold the very object the SDK made.
    EXPECT_EQ(ads->banner, sdk.banners[0]);
}

struct ArrivalCase {
    std::string name;
    // Runs between the request and the banner's arrival.
    std::function<void(GoogleAds&)> before;
    std::vector<std::string> callsBeforeArrival;
    // The whole log, including the calls made before the arrival, not just what the arrival added.
    std::vector<std::string> callsAfterArrival;
};

class GoogleAdsBannerArrival : public GoogleAdsTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The banner shows itself as it arrives; what was asked before it came decides whether it stays.
TEST_P(GoogleAdsBannerArrival, KeepsTheVisibilityAskedForBeforeTheBannerCame) {
    test::FakeBanner& banner = RequestedBanner();
    GetParam().before(*ads);
    EXPECT_EQ(banner.calls, GetParam().callsBeforeArrival);
    banner.OnAdLoaded.Invoke();
    EXPECT_EQ(banner.calls, GetParam().callsAfterArrival);
    EXPECT_TRUE(ads->isbannerLoaded);
}

// Before the arrival ShowBanner sends the banner nothing, while HideBanner is passed on at once.
// The arrival then adds a hide unless showing was the last thing asked, so asking for nothing also
// ends hidden. In ShownThenHidden the show logs nothing, the hide logs one entry and the arrival
// another, giving load, hide, hide.
INSTANTIATE_TEST_SUITE_P(
    Table, GoogleAdsBannerArrival,
    ::testing::Values(ArrivalCase{"ShownBefore", [](GoogleAds& a) { a.ShowBanner(); }, {"load"}, {"load"}},
                      ArrivalCase{"HiddenBefore",
                                  [](GoogleAds& a) { a.HideBanner(); },
                                  {"load", "hide"},
                                  {"load", "hide", "hide"}},
                      ArrivalCase{"NeitherAsked", [](GoogleAds&) {}, {"load"}, {"load", "hide"}},
                      ArrivalCase{"ShownThenHidden",
                                  [](GoogleAds& a) {
                                      a.ShowBanner();
                                      a.HideBanner();
                                  },
                                  {"load", "hide"},
                                  {"load", "hide", "hide"}}),
    test::CaseName());

TEST_F(GoogleAdsTest, OnceTheBannerHasArrivedShowAndHideMoveItAtOnce) {
    test::FakeBanner& banner = RequestedBanner();
    ads->ShowBanner();
    // Adds no call, because showing was asked for beforehand. From here on ShowBanner is passed on
    // too, which it is not while the banner is still loading.
    banner.OnAdLoaded.Invoke();
    ads->HideBanner();
    ads->ShowBanner();
    ads->DestroyBanner();
    EXPECT_THAT(banner.calls, ElementsAre("load", "hide", "show", "destroy"));
}

// One relay of an SDK event: what sets it up, what raises it, which of the wrapper's events must follow
// once, and the flag as the wrapper's subscribers find it.
struct RelayCase {
    std::string name;
    std::function<void(GoogleAdsTest&)> raise;
    // Pointers to members let one test body serve the events and flags of all three kinds of ad.
    AtomicEvent<> GoogleAds::*relay;
    std::atomic<bool> GoogleAds::*flag;
    // The value the flag must have while the relay is running, not merely after it.
    bool flagDuringRelay;
};

class GoogleAdsRelays : public GoogleAdsTest, public ::testing::WithParamInterface<RelayCase> {};

// The flag changes before the relay, so a subscriber already reads the new state.
TEST_P(GoogleAdsRelays, RelayOnceWithTheFlagAlreadyChanged) {
    const RelayCase& c = GetParam();
    // Each relay appends one entry, so matching a list of one value checks both that the relay
    // came once and what the flag was.
    std::vector<bool> flagSeen;
    GoogleAds& wrapper = *ads;
    (wrapper.*c.relay).Subscribe([&] { flagSeen.push_back(wrapper.*c.flag); });
    // The subscription is in place before the case makes its ad, so events raised on the way count
    // as well. VideoFailed, for example, loads the video first, and that step must not raise
    // VideoFailedToLoad.
    c.raise(*this);
    EXPECT_THAT(flagSeen, ElementsAre(c.flagDuringRelay));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoogleAdsRelays,
    ::testing::Values(
        RelayCase{"BannerLoaded", [](GoogleAdsTest& f) { f.RequestedBanner().OnAdLoaded.Invoke(); },
                  &GoogleAds::OnBannerLoaded, &GoogleAds::isbannerLoaded, true},
        RelayCase{"BannerFailed",
                  [](GoogleAdsTest& f) { f.RequestedBanner().OnAdFailedToLoad.Invoke(AdError::NoFill); },
                  &GoogleAds::OnBannerFailedToLoad, &GoogleAds::isbannerLoaded, false},
        RelayCase{"InterstitialOpening",
                  [](GoogleAdsTest& f) {
                      test::FakeInterstitial& ad = f.RequestedInterstitial();
                      ad.OnAdLoaded.Invoke();
                      // Opening does not use the ad up: the flag stays true until the close.
                      ad.OnAdOpening.Invoke();
                  },
                  &GoogleAds::OnInterstitialOpening, &GoogleAds::isInterstitialLoaded, true},
        RelayCase{"InterstitialFailed",
                  [](GoogleAdsTest& f) {
                      f.RequestedInterstitial().OnAdFailedToLoad.Invoke(AdError::NetworkError);
                  },
                  &GoogleAds::OnInterstitialAdFailedToLoad, &GoogleAds::isInterstitialLoaded, false},
        RelayCase{"InterstitialClosed",
                  [](GoogleAdsTest& f) {
                      test::FakeInterstitial& ad = f.RequestedInterstitial();
                      // Loaded first so that the flag is true, and the false seen at the close
                      // shows that it was cleared rather than never set.
                      ad.OnAdLoaded.Invoke();
                      ad.OnAdClosed.Invoke();
                  },
                  &GoogleAds::OnInterstitialClosed, &GoogleAds::isInterstitialLoaded, false},
        RelayCase{"VideoLoaded", [](GoogleAdsTest& f) { f.LoadVideo(); }, &GoogleAds::VideoLoaded,
                  &GoogleAds::isVideoLoaded, true},
        RelayCase{"VideoFailed",
                  [](GoogleAdsTest& f) {
                      // The failure comes after a successful load, so it has a true flag to clear.
                      f.LoadVideo();
                      f.sdk.video.OnAdFailedToLoad.Invoke(AdError::NoFill);
                  },
                  &GoogleAds::VideoFailedToLoad, &GoogleAds::isVideoLoaded, false},
        RelayCase{"VideoOpened",
                  [](GoogleAdsTest& f) {
                      f.LoadVideo();
                      f.sdk.video.OnAdOpening.Invoke();
                  },
                  &GoogleAds::VideoOpened, &GoogleAds::isVideoLoaded, true},
        RelayCase{"VideoStarted",
                  [](GoogleAdsTest& f) {
                      f.LoadVideo();
                      f.sdk.video.OnAdStarted.Invoke();
                  },
                  &GoogleAds::VideoStarted, &GoogleAds::isVideoLoaded, true},
        RelayCase{"VideoClosed",
                  [](GoogleAdsTest& f) {
                      f.LoadVideo();
                      f.sdk.video.OnAdClosed.Invoke();
                  },
                  &GoogleAds::VideoClose, &GoogleAds::isVideoLoaded, false}),
    test::CaseName());

TEST_F(GoogleAdsTest, ABannerOpeningIsNotedAndRelayedToNoOne) {
    test::FakeBanner& banner = RequestedBanner();
    int relays = 0;
    ads->OnBannerLoaded.Subscribe([&relays] { ++relays; });
    banner.OnAdOpening.Invoke();
    // An opening has its own flag, separate from isbannerLoaded, and must not pass for a load.
    EXPECT_TRUE(ads->isbannerOnShow);
    EXPECT_EQ(relays, 0);
}

TEST_F(GoogleAdsTest, ShowingAnInterstitialWhileNoneIsLoadedShowsAndRequestsNothing) {
    ads->ShowInterstitial();
    EXPECT_THAT(sdk.interstitials, IsEmpty());
    test::FakeInterstitial& ad = RequestedInterstitial();
    // Requested but not yet answered counts as not loaded, so this show is dropped rather than
    // kept for later: the log holds a single show, from the call after the answer.
    ads->ShowInterstitial();
    EXPECT_THAT(ad.calls, ElementsAre("load"));
    ad.OnAdLoaded.Invoke();
    ads->ShowInterstitial();
    EXPECT_THAT(ad.calls, ElementsAre("load", "show"));
    EXPECT_EQ(ad.adUnitId, "local/interstitial");
}

// A request is held off by a loaded interstitial, not by one still on its way. Both requests here
// therefore reach the SDK, and the wrapper keeps the later ad.
TEST_F(GoogleAdsTest, TwoRequestsBeforeTheFirstAnswerMakeAndLoadTwoAndKeepTheSecond) {
    RequestedInterstitial();
    RequestedInterstitial();
    ASSERT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_THAT(sdk.interstitials[0]->calls, ElementsAre("load"));
    EXPECT_THAT(sdk.interstitials[1]->calls, ElementsAre("load"));
    EXPECT_EQ(ads->interstitial, sdk.interstitials[1]);
    // The answer must come from the second ad, the one the wrapper still listens to, for the next
    // request to be refused.
    sdk.interstitials[1]->OnAdLoaded.Invoke();
    ads->RequestInterstitial();
    EXPECT_EQ(sdk.interstitials.size(), 2u) << "a loaded interstitial is not requested again";
}

TEST_F(GoogleAdsTest, ASubscriberOfTheCloseThatRequestsTheNextInterstitialGetsOne) {
    test::FakeInterstitial& ad = RequestedInterstitial();
    // This works because the loaded flag is cleared before the close is relayed. Were it still
    // set, the request made inside the handler would be refused and no second ad would appear. The
    // SDK's list keeps the closed ad alive while its own event is still running.
    ads->OnInterstitialClosed.Subscribe([this] { ads->RequestInterstitial(); });
    ad.OnAdLoaded.Invoke();
    ad.OnAdClosed.Invoke();
    ASSERT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_THAT(sdk.interstitials[1]->calls, ElementsAre("load"));
}

// Sums the four events the wrapper listens to, so an ad in use gives 4 and one let go gives 0.
std::size_t Listeners(const test::FakeInterstitial& ad) {
    return ad.OnAdLoaded.Count() + ad.OnAdFailedToLoad.Count() + ad.OnAdOpening.Count() +
           ad.OnAdClosed.Count();
}

// Every closed interstitial is followed by a new one: the wrapper lets the last one go with its
// handlers, or a long session would hold a little more after every game over.
TEST_F(GoogleAdsTest, ANewInterstitialLetsTheLastOneGo) {
    const auto showOne = [this] {
        test::FakeInterstitial& ad = RequestedInterstitial();
        ad.OnAdLoaded.Invoke();
        ad.OnAdClosed.Invoke();
    };
    // One cycle runs before the measurement, so that the starting figure already includes an
    // interstitial with its handlers and the growth counts only what later cycles leave behind.
    showOne();
    constexpr int kCycles = 1000;
    const std::size_t before = HeapBytesInUse();
    for (int i = 0; i < kCycles; ++i) {
        // The SDK lets its objects go; only the wrapper could hold on to them.
        sdk.interstitials.clear();
        showOne();
    }
    // The limit is one subscription per cycle, 1000 in all. Holding on to even a single
    // EventSubscription each time would reach it, while small variations in the heap stay below.
    EXPECT_LT(HeapBytesInUse(), before + kCycles * sizeof(EventSubscription));

    // Taken before the next request, while this is still the newest ad. The SDK's list goes on
    // holding it after the wrapper has dropped it, so its handlers can be counted and its event
    // raised.
    test::FakeInterstitial& last = *sdk.interstitials.back();
    test::FakeInterstitial& next = RequestedInterstitial();
    EXPECT_EQ(Listeners(last), 0u);
    EXPECT_EQ(Listeners(next), 4u);
    last.OnAdLoaded.Invoke();
    EXPECT_FALSE(ads->isInterstitialLoaded) << "the old one's late answer marked the new one loaded";
}

TEST_F(GoogleAdsTest, WithoutInitVideoTheRewardedVideoIsNeitherLoadedNorShown) {
    ads->RequestRewardBasedVideo();
    ads->ShowVideo();
    EXPECT_THAT(sdk.video.calls, IsEmpty());
    // The pointer stays null until InitVideo, and both calls must cope with that.
    EXPECT_EQ(ads->rewardBasedVideo, nullptr);
}

struct VideoEndCase {
    std::string name;
    // Raises the event that ends the loaded state. The table runs the same sequence for a close
    // and for a failed load.
    std::function<void(test::FakeRewardedVideo&)> end;
};

class GoogleAdsVideoEnd : public GoogleAdsTest, public ::testing::WithParamInterface<VideoEndCase> {};

// A loaded video stays loaded however long it waits, and holds off further requests until it closes or
// a load fails.
TEST_P(GoogleAdsVideoEnd, ALoadedVideoHoldsOffRequestsUntilItEnds) {
    LoadVideo();
    // LoadVideo has already logged one load. These two requests find the video loaded and add
    // nothing.
    ads->RequestRewardBasedVideo();
    ads->RequestRewardBasedVideo();
    EXPECT_THAT(sdk.video.calls, ElementsAre("load local/rewarded"));
    ads->ShowVideo();
    GetParam().end(sdk.video);
    // The end has cleared the loaded state, so this request goes through. The log then reads load,
    // show, load: four requests but only two loads.
    ads->RequestRewardBasedVideo();
    EXPECT_THAT(sdk.video.calls, ElementsAre("load local/rewarded", "show", "load local/rewarded"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoogleAdsVideoEnd,
    ::testing::Values(VideoEndCase{"Closed", [](test::FakeRewardedVideo& v) { v.OnAdClosed.Invoke(); }},
                      VideoEndCase{
                          "LoadFailed",
                          [](test::FakeRewardedVideo& v) { v.OnAdFailedToLoad.Invoke(AdError::NoFill); }}),
    test::CaseName());

TEST_F(GoogleAdsTest, TheRewardIsRelayedWithItsTypeAndItsAmountAsAFloat) {
    LoadVideo();
    std::vector<std::pair<std::string, float>> rewards;
    ads->VideoRewarded.Subscribe(
        [&rewards](const std::string& type, float amount) { rewards.emplace_back(type, amount); });
    sdk.video.OnAdRewarded.Invoke(AdReward{"gems of the day", 10.0});
    // 10 has an exact float form, so comparing for equality is sound here. The type must arrive
    // unchanged, spaces included.
    EXPECT_THAT(rewards, ElementsAre(std::pair<std::string, float>{"gems of the day", 10.0f}));
}

// The SDK's objects may outlive the wrapper (the SDK holds the video for good): once the wrapper has
// gone, their events reach nothing of it.
TEST_F(GoogleAdsTest, AnEndedWrapperLeavesTheSdksObjectsWithoutItsHandlers) {
    test::FakeBanner& banner = RequestedBanner();
    test::FakeInterstitial& interstitial = RequestedInterstitial();
    // Enough to attach the handlers to the video, so no load is needed for this test.
    ads->InitVideo();
    // The SDK's lists still hold the banner and the interstitial, so the references above outlive
    // the wrapper.
    ads.reset();
    // The wrapper's end must call SynchronizeWithEvents exactly once.
    EXPECT_EQ(sdk.synchronizations, 1);
    EXPECT_EQ(banner.OnAdLoaded.Count() + banner.OnAdFailedToLoad.Count() + banner.OnAdOpening.Count(), 0u);
    EXPECT_EQ(interstitial.OnAdLoaded.Count() + interstitial.OnAdClosed.Count(), 0u);
    EXPECT_EQ(sdk.video.OnAdLoaded.Count() + sdk.video.OnAdRewarded.Count() + sdk.video.OnAdClosed.Count(),
              0u);
    // Raised after the counts have been checked: a handler left behind would run here on a wrapper
    // that no longer exists.
    banner.OnAdLoaded.Invoke();
    sdk.video.OnAdRewarded.Invoke(AdReward{"coins", 1});
}

}  // namespace
}  // namespace octo
