#include "platform/ads/LocalAds.h"

#include "platform/ads/LocalAdNetwork.h"

namespace octo {

void LocalAd::Answer(const HousePromotion* creative, AdError error) {
    if (Destroyed()) {
        return;
    }
    if (creative == nullptr) {
        RaiseFailed(error);
        return;
    }
    creative_.store(creative);
    RaiseLoaded();
}

void LocalAd::MarkDestroyed() {
    destroyed_ = true;
    creative_ = nullptr;
}

void LocalBanner::LoadAd(const AdRequest& /*request*/) {
    network_->Load(*this, shared_from_this());
}

// A banner shows itself when its ad arrives; whoever wants it hidden hides it on hearing of it.
void LocalBanner::RaiseLoaded() {
    shown_ = true;
    OnAdLoaded.Invoke();
}

void LocalInterstitial::LoadAd(const AdRequest& /*request*/) {
    network_->Load(*this, shared_from_this());
}

void LocalInterstitial::Show() {
    if (Creative() != nullptr) {
        network_->RequestShow(*this, shared_from_this());
    }
}

void LocalRewardedVideo::LoadAd(const AdRequest& /*request*/, const std::string& /*adUnitId*/) {
    network_->Load(*this, nullptr);
}

void LocalRewardedVideo::Show() {
    if (Creative() != nullptr) {
        network_->RequestShow(*this, nullptr);
    }
}

void LocalRewardedVideo::RaiseOpened() {
    OnAdOpening.Invoke();
    OnAdStarted.Invoke();
}

// The video has played to its end: the reward comes first, as the player has earned it before closing.
void LocalRewardedVideo::RaiseClosed() {
    OnAdRewarded.Invoke(AdReward{kRewardType, kRewardAmount});
    OnAdClosed.Invoke();
}

}  // namespace octo
