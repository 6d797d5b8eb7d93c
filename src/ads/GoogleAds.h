#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AtomicEvent.h"

namespace octo {

// The game's wrapper around the advertising SDK's three formats: one banner, one interstitial and the
// rewarded video. It keeps a loaded flag per format and whether the banner should be visible, and turns
// the SDK's per-object events into its own. It never retries and never decides when to show an ad:
// GAdsManager does.
//
// Threads: the SDK raises its events on a thread of its own. The handlers only set flags (atomics)
// and relay to the wrapper's events, whose subscriber lists are replaced atomically; the operations
// are the frame thread's.
class GoogleAds {
public:
    // Set by GAdsManager once its wrapper is set up.
    static inline std::atomic<bool> isInited{false};

    explicit GoogleAds(AdSdk& sdk);
    // Leaves the SDK's objects with no handler of this wrapper.
    ~GoogleAds();
    GoogleAds(const GoogleAds&) = delete;
    GoogleAds& operator=(const GoogleAds&) = delete;

    void BannerId(std::string id) { _bannerId = std::move(id); }
    void InterstitialId(std::string id) { _interstitialId = std::move(id); }
    void VideoRewardId(std::string id) { _videorewardId = std::move(id); }

    void RequestBanner(AdPosition position, AdSize size);
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void DestroyInterstitial();
    void InitVideo();
    void RequestRewardBasedVideo();
    void ShowVideo();

    AtomicEvent<> OnBannerLoaded;
    AtomicEvent<> OnBannerFailedToLoad;
    AtomicEvent<> OnInterstitialOpening;
    AtomicEvent<> OnInterstitialAdFailedToLoad;
    AtomicEvent<> OnInterstitialClosed;
    AtomicEvent<> VideoLoaded;
    AtomicEvent<> VideoFailedToLoad;
    AtomicEvent<> VideoOpened;
    AtomicEvent<> VideoStarted;
    AtomicEvent<std::string, float> VideoRewarded;
    AtomicEvent<> VideoClose;

    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardedVideoAd* rewardBasedVideo = nullptr;

    std::atomic<bool> isbannerLoaded{false};
    std::atomic<bool> isbannerOnShow{false};
    std::atomic<bool> isShowOnLoaded{false};
    std::atomic<bool> isInterstitialLoaded{false};
    std::atomic<bool> isVideoLoaded{false};

private:
    void Banner_OnAdLoaded(BannerView& sender);
    void Banner_OnAdFailedToLoad() { OnBannerFailedToLoad.Invoke(); }
    void Banner_OnAdOpening() { isbannerOnShow = true; }
    void Interstitial_OnAdLoaded() { isInterstitialLoaded = true; }
    void Interstitial_OnAdOpening() { OnInterstitialOpening.Invoke(); }
    void Interstitial_OnAdFailedToLoad() { OnInterstitialAdFailedToLoad.Invoke(); }
    void Interstitial_OnAdClosed();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened() { VideoOpened.Invoke(); }
    void HandleRewardBasedVideoStarted() { VideoStarted.Invoke(); }
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication() {}

    // Subscribes to an SDK object's event until those subscriptions are cancelled.
    template <class Event, class Handler>
    static void Listen(std::vector<EventSubscription>& subscriptions, Event& event, Handler handler) {
        subscriptions.push_back(event.Subscribe(std::move(handler)));
    }
    static void CancelAll(std::vector<EventSubscription>& subscriptions);

    AdSdk* sdk_;
    std::string _bannerId;
    std::string _interstitialId;
    std::string _videorewardId;
    // The banner's and the video's, for as long as this wrapper lives.
    std::vector<EventSubscription> sdkSubscriptions_;
    // The current interstitial's only: every game over may bring a new one, and each subscription
    // would keep a little of its interstitial for as long as the game runs.
    std::vector<EventSubscription> interstitialSubscriptions_;
};

}  // namespace octo
