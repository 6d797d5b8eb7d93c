#pragma once

#include <memory>
#include <string>

#include "platform/ads/AtomicEvent.h"

namespace octo {

class World;

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent points. The smart banner spans the screen's width and takes
// the height that suits the screen's height.
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;

    static constexpr AdSize SmartBanner() { return {0, 0, true}; }
    friend constexpr bool operator==(AdSize, AdSize) = default;
};

// Why a load was answered without an ad.
enum class AdError { NoFill, NetworkError };

// What a load asks for. The game adds no keywords, test devices or extras, so nothing is in it yet.
struct AdRequest {};

class AdRequestBuilder {
public:
    AdRequest Build() const { return {}; }
};

// What a rewarded video grants once it has been watched.
struct AdReward {
    std::string type;
    double amount = 0;
};

// The advertising SDK as the game sees it. Every event is raised on the SDK's own thread, later than
// the call that caused it and never within it; each load is answered by exactly one loaded or failed
// event, and a shown interstitial or video is always followed by its closed event.

// A banner made for one ad unit. It becomes visible by itself when its ad arrives.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A destroyed banner is gone from the screen and raises nothing more.
    virtual void Destroy() = 0;

    AtomicEvent<> OnAdLoaded;
    AtomicEvent<AdError> OnAdFailedToLoad;
    // The player opened what the banner promotes.
    AtomicEvent<> OnAdOpening;
};

// A full-screen ad made for one ad unit, shown at most once.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Does nothing unless the ad has loaded and has not been shown.
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AtomicEvent<> OnAdLoaded;
    AtomicEvent<AdError> OnAdFailedToLoad;
    AtomicEvent<> OnAdOpening;
    AtomicEvent<> OnAdClosed;
};

// The SDK's one rewarded-video object, loaded again for every video.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    // Does nothing unless a video has loaded since the last one was shown.
    virtual void Show() = 0;

    AtomicEvent<> OnAdLoaded;
    AtomicEvent<AdError> OnAdFailedToLoad;
    AtomicEvent<> OnAdOpening;
    AtomicEvent<> OnAdStarted;
    AtomicEvent<AdReward> OnAdRewarded;
    AtomicEvent<> OnAdClosed;
    AtomicEvent<> OnAdLeavingApplication;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // Lives as long as the SDK.
    virtual RewardedVideoAd& RewardedVideo() = 0;
    // Whatever the SDK's thread has done so far happens before what the caller does next. Whoever ends
    // an object that the SDK's event handlers reach calls this first: the frame loop's wait for the
    // SDK's answers orders nothing by itself (see LocalAdNetwork).
    virtual void SynchronizeWithEvents() = 0;
};

// The world's advertising SDK: its local ad network.
AdSdk& AdSdkOf(World& world);

}  // namespace octo
