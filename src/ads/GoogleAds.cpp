#include "ads/GoogleAds.h"

namespace octo {

GoogleAds::GoogleAds(AdSdk& sdk) : sdk_(&sdk) {}

// Whatever the SDK's thread did with this wrapper happens before its memory goes.
GoogleAds::~GoogleAds() {
    sdk_->SynchronizeWithEvents();
    for (EventSubscription& subscription : sdkSubscriptions_) {
        subscription.Cancel();
    }
}

// The handlers are subscribed after the load: the SDK answers later, never within the call. An
// earlier banner is left as it is.
void GoogleAds::RequestBanner(AdPosition position, AdSize size) {
    banner = sdk_->CreateBanner(_bannerId, size, position);
    banner->LoadAd(AdRequestBuilder().Build());
    BannerView& view = *banner;
    Listen(view.OnAdFailedToLoad, [this](AdError) { Banner_OnAdFailedToLoad(); });
    Listen(view.OnAdLoaded, [this, &view] { Banner_OnAdLoaded(view); });
    Listen(view.OnAdOpening, [this] { Banner_OnAdOpening(); });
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
    interstitial = sdk_->CreateInterstitial(_interstitialId);
    interstitial->LoadAd(AdRequestBuilder().Build());
    Listen(interstitial->OnAdClosed, [this] { Interstitial_OnAdClosed(); });
    Listen(interstitial->OnAdFailedToLoad, [this](AdError) { Interstitial_OnAdFailedToLoad(); });
    Listen(interstitial->OnAdOpening, [this] { Interstitial_OnAdOpening(); });
    Listen(interstitial->OnAdLoaded, [this] { Interstitial_OnAdLoaded(); });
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
    Listen(video.OnAdLoaded, [this] { HandleRewardBasedVideoLoaded(); });
    Listen(video.OnAdFailedToLoad, [this](AdError) { HandleRewardBasedVideoFailedToLoad(); });
    Listen(video.OnAdOpening, [this] { HandleRewardBasedVideoOpened(); });
    Listen(video.OnAdStarted, [this] { HandleRewardBasedVideoStarted(); });
    Listen(video.OnAdRewarded, [this](const AdReward& reward) { HandleRewardBasedVideoRewarded(reward); });
    Listen(video.OnAdClosed, [this] { HandleRewardBasedVideoClosed(); });
    Listen(video.OnAdLeavingApplication, [this] { HandleRewardBasedVideoLeftApplication(); });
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
