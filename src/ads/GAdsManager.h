#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/GoogleAds.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/system/LocalClock.h"

namespace octo {

class FrameQueue;

// The game's one entry to advertising and analytics, alive for the whole run: it sets up the wrapper,
// requests and shows the banner, keeps an interstitial loaded, decides when one may show (never twice
// within 30 seconds, never on the return from a rewarded video), runs the rewarded flow, logs the
// analytics events and opens the store and privacy-policy pages.
//
// Threads: the wrapper's events arrive on the SDK's thread. The handlers there set flags; everything
// that reaches the engine or the game is handed to the frame loop (FrameQueue) and runs at the start
// of a frame.
class GAdsManager : public Component {
public:
    static constexpr int kFrameRate = 60;
    static constexpr float kInterstitialRequestDelaySeconds = 5.0f;
    static constexpr int kInterstitialGapSeconds = 30;

    // The first one made; it survives scene loads.
    static GAdsManager* Ads;
    static inline std::atomic<bool> isActiveNetwork{false};
    static inline std::atomic<bool> isShowVideo{false};

    std::string AndroidBannerId;
    std::string AndroidIntersttitialId;
    std::string AndroidVideoRewardId;
    // Not read by this build.
    std::string IOSBannerId;
    std::string IOSIntersttitialId;
    std::string IOSVideoRewardId;
    AdPosition BannerPosition = AdPosition::Bottom;
    // The privacy-policy page as installed with the game.
    std::filesystem::path privacyPolicy;

    std::unique_ptr<GoogleAds> googleads;
    std::function<void()> OnVideoCompleted;
    std::function<void()> OnVideoLoadFailed;
    std::function<void()> OnVideoLoadDone;
    std::function<void()> OnBannerFailed;
    std::function<void()> OnBannerLoaded;
    std::function<void()> OnVideoClose;
    std::function<void(bool)> RsAction;
    LocalDateTime lastadtiem = kMinLocalDateTime;

    // The store's web page of the game, from the settings.
    static std::string StorePageAddress(World& world);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    void InitAdmob();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void ShowFullAds();
    void ShowRewardedAd(std::function<void(bool)> action);
    void RequestVideoReward();
    void ShowVideoReward();
    void Interstitial_OnAdOpening() {}
    void LogRate(int loseCount, bool isSuccses, int stars, int rateCount, bool isRateClick);
    void LogQuit(int loseCount, int score, int hiscore);
    void Policy();
    void Rate();

private:
    void ScheduleRequestInterstitial();
    void SubscribeVideo();
    // On the SDK's thread: the work runs on the frame thread at a frame's start, if this manager is
    // still there then.
    void OnFrame(std::function<void()> work);
    static void Invoke(const std::function<void()>& hook);

    void Googleads_OnBannerLoaded();
    void Googleads_OnBannerFailedToLoad();
    void Interstitial_OnAdClosed();
    void Googleads_OnInterstitialOpening() {}
    void Googleads_VideoLoaded();
    void VideoOpened() { isShowVideo = true; }
    void VideoRewardCompleted(std::string type, float amount);
    void Googleads_OnVideoClose();
    void Googleads_VideoFailedToLoad();

    FrameQueue* queue_ = nullptr;
    // Queued work holds the weak side: once this manager has gone, its work does nothing.
    std::shared_ptr<int> alive_;
    std::weak_ptr<int> aliveForQueue_;
};

}  // namespace octo
