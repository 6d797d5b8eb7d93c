#include "ads/GoogleAds.h"

namespace octo {

GoogleAds::GoogleAds(AdSdk& sdk) : sdk_(&sdk) {}

// Whatever the SDK's thread did with this wrapper happens before its memory goes.
GoogleAds::~GoogleAds() {
    sdk_->SynchronizeWithEvents();
    CancelAll(sdkSubscriptions_);
    CancelAll(interstitialSubscriptions_);
}

void GoogleAds::CancelAll(std::vector<EventSubscription>& subscriptions) {
    for (EventSubscription& subscription : subscriptions) {
        subscription.Cancel();
    }
    subscriptions.clear();
}

// The handlers are subscribed after the load: the SDK answers later, never within the call. An
// earlier banner is left as it is.
void GoogleAds::RequestBanner(AdPosition position, AdSize size) {
    banner = sdk_->CreateBanner(_bannerId, size, position);
    banner->LoadAd(AdRequestBuilder().Build());
    BannerView& view = *banner;
    Listen(sdkSubscriptions_, view.OnAdFailedToLoad, [this](AdError) { Banner_OnAdFailedToLoad(); });
    Listen(sdkSubscriptions_, view.OnAdLoaded, [this, &view] { Banner_OnAdLoaded(view); });
    Listen(sdkSubscriptions_, view.OnAdOpening, [this] { Banner_OnAdOpening(); });
}

void GoogleAds::ShowBanner() {
    isShowOnLoaded = true;
    if (isbannerLoaded) {
        banner->Show();
    }
}

void GoogleAds::HideBanner() {
    isShowOnLoaded = false;
    if (banner) {
        banner->Hide();
    }
}

void GoogleAds::DestroyBanner() {
    if (banner) {
        banner->Destroy();
    }
}

void GoogleAds::RequestInterstitial() {
    if (isInterstitialLoaded) {
        return;
    }
    // The one it replaces is never shown: a late answer of it would only mark the new one loaded.
    CancelAll(interstitialSubscriptions_);
    interstitial = sdk_->CreateInterstitial(_interstitialId);
    interstitial->LoadAd(AdRequestBuilder().Build());
    std::vector<EventSubscription>& into = interstitialSubscriptions_;
    Listen(into, interstitial->OnAdClosed, [this] { Interstitial_OnAdClosed(); });
    Listen(into, interstitial->OnAdFailedToLoad, [this](AdError) { Interstitial_OnAdFailedToLoad(); });
    Listen(into, interstitial->OnAdOpening, [this] { Interstitial_OnAdOpening(); });
    Listen(into, interstitial->OnAdLoaded, [this] { Interstitial_OnAdLoaded(); });
}

void GoogleAds::ShowInterstitial() {
    if (isInterstitialLoaded && interstitial) {
        interstitial->Show();
    }
}

void GoogleAds::DestroyInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
    }
}

void GoogleAds::InitVideo() {
    rewardBasedVideo = &sdk_->RewardedVideo();
    RewardedVideoAd& video = *rewardBasedVideo;
    Listen(sdkSubscriptions_, video.OnAdLoaded, [this] { HandleRewardBasedVideoLoaded(); });
    Listen(sdkSubscriptions_, video.OnAdFailedToLoad,
           [this](AdError) { HandleRewardBasedVideoFailedToLoad(); });
    Listen(sdkSubscriptions_, video.OnAdOpening, [this] { HandleRewardBasedVideoOpened(); });
    Listen(sdkSubscriptions_, video.OnAdStarted, [this] { HandleRewardBasedVideoStarted(); });
    Listen(sdkSubscriptions_, video.OnAdRewarded,
           [this](const AdReward& reward) { HandleRewardBasedVideoRewarded(reward); });
    Listen(sdkSubscriptions_, video.OnAdClosed, [this] { HandleRewardBasedVideoClosed(); });
    Listen(sdkSubscriptions_, video.OnAdLeavingApplication,
           [this] { HandleRewardBasedVideoLeftApplication(); });
}

void GoogleAds::RequestRewardBasedVideo() {
    if (isVideoLoaded || rewardBasedVideo == nullptr) {
        return;
    }
    rewardBasedVideo->LoadAd(AdRequestBuilder().Build(), _videorewardId);
}

void GoogleAds::ShowVideo() {
    if (isVideoLoaded && rewardBasedVideo != nullptr) {
        rewardBasedVideo->Show();
    }
}

// The banner showed itself as it arrived; one that should stay hidden is hidden here. It is the banner
// that arrived, which is the latest one unless another was requested meanwhile: the field itself
// belongs to the frame thread.
void GoogleAds::Banner_OnAdLoaded(BannerView& sender) {
    isbannerLoaded = true;
    if (!isShowOnLoaded) {
        sender.Hide();
    }
    OnBannerLoaded.Invoke();
}

// Cleared first, so that a subscriber that requests the next interstitial gets one.
void GoogleAds::Interstitial_OnAdClosed() {
    isInterstitialLoaded = false;
    OnInterstitialClosed.Invoke();
}

void GoogleAds::HandleRewardBasedVideoLoaded() {
    isVideoLoaded = true;
    VideoLoaded.Invoke();
}

void GoogleAds::HandleRewardBasedVideoFailedToLoad() {
    isVideoLoaded = false;
    VideoFailedToLoad.Invoke();
}

void GoogleAds::HandleRewardBasedVideoRewarded(const AdReward& reward) {
    VideoRewarded.Invoke(reward.type, static_cast<float>(reward.amount));
}

void GoogleAds::HandleRewardBasedVideoClosed() {
    isVideoLoaded = false;
    VideoClose.Invoke();
}

}  // namespace octo
