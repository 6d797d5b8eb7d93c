#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/HousePromotion.h"

namespace octo {

class LocalAdNetwork;

// What the local network keeps of each of its ads. The creative and the destroyed mark are atomics:
// the network's thread writes them as it answers, and the frame thread reads them for the screen.
class LocalAd {
public:
    virtual ~LocalAd() = default;

    // The promotion of an ad that has loaded and has not been shown; none otherwise.
    const HousePromotion* Creative() const { return creative_.load(); }
    bool Destroyed() const { return destroyed_.load(); }

    // On the network's thread: the load's one answer, raised unless the ad was destroyed meanwhile.
    void Answer(const HousePromotion* creative, AdError error);

protected:
    // The ad gives up its promotion as it is shown: a shown ad is spent.
    const HousePromotion* TakeCreative() { return creative_.exchange(nullptr); }
    void MarkDestroyed();

private:
    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailed(AdError error) = 0;

    std::atomic<const HousePromotion*> creative_{nullptr};
    std::atomic<bool> destroyed_{false};
};

// An ad that covers the game while it shows.
class LocalFullScreenAd : public LocalAd {
public:
    struct Presentation {
        float seconds;
        // Closes on a tap on its close control; otherwise only at its end.
        bool closable;
    };

    explicit LocalFullScreenAd(Presentation presentation) : presentation_(presentation) {}

    const Presentation& GetPresentation() const { return presentation_; }
    // On the frame thread as it opens: its promotion, or none when it is no longer there to show.
    const HousePromotion* Open() { return Destroyed() ? nullptr : TakeCreative(); }
    // On the network's thread.
    void Opened() { RaiseIfLive(&LocalFullScreenAd::RaiseOpened); }
    void Closed() { RaiseIfLive(&LocalFullScreenAd::RaiseClosed); }

private:
    virtual void RaiseOpened() = 0;
    virtual void RaiseClosed() = 0;
    void RaiseIfLive(void (LocalFullScreenAd::*raise)()) {
        if (!Destroyed()) {
            (this->*raise)();
        }
    }

    Presentation presentation_;
};

class LocalBanner final : public BannerView,
                          public LocalAd,
                          public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(LocalAdNetwork& network, std::string adUnitIdText, AdSize sizeOnScreen, AdPosition place)
        : adUnitId(std::move(adUnitIdText)), size(sizeOnScreen), position(place), network_(&network) {}

    void LoadAd(const AdRequest& request) override;
    void Show() override { shown_ = true; }
    void Hide() override { shown_ = false; }
    void Destroy() override { MarkDestroyed(); }

    bool Visible() const { return shown_ && Creative() != nullptr && !Destroyed(); }

    const std::string adUnitId;
    const AdSize size;
    const AdPosition position;

private:
    void RaiseLoaded() override;
    void RaiseFailed(AdError error) override { OnAdFailedToLoad.Invoke(error); }

    LocalAdNetwork* network_;
    std::atomic<bool> shown_{false};
};

class LocalInterstitial final : public InterstitialAd,
                                public LocalFullScreenAd,
                                public std::enable_shared_from_this<LocalInterstitial> {
public:
    // It closes by itself after 5 seconds, or on a tap on its close control.
    static constexpr Presentation kPresentation{5, true};

    LocalInterstitial(LocalAdNetwork& network, std::string adUnitIdText)
        : LocalFullScreenAd(kPresentation), adUnitId(std::move(adUnitIdText)), network_(&network) {}

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Destroy() override { MarkDestroyed(); }

    const std::string adUnitId;

private:
    void RaiseLoaded() override { OnAdLoaded.Invoke(); }
    void RaiseFailed(AdError error) override { OnAdFailedToLoad.Invoke(error); }
    void RaiseOpened() override { OnAdOpening.Invoke(); }
    void RaiseClosed() override { OnAdClosed.Invoke(); }

    LocalAdNetwork* network_;
};

class LocalRewardedVideo final : public RewardedVideoAd, public LocalFullScreenAd {
public:
    // It plays for 10 seconds and cannot be closed before its end, where it grants its reward.
    static constexpr Presentation kPresentation{10, false};
    static constexpr const char* kRewardType = "coins";
    static constexpr double kRewardAmount = 10;

    explicit LocalRewardedVideo(LocalAdNetwork& network)
        : LocalFullScreenAd(kPresentation), network_(&network) {}

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    void Show() override;

private:
    void RaiseLoaded() override { OnAdLoaded.Invoke(); }
    void RaiseFailed(AdError error) override { OnAdFailedToLoad.Invoke(error); }
    void RaiseOpened() override;
    void RaiseClosed() override;

    LocalAdNetwork* network_;
};

}  // namespace octo
