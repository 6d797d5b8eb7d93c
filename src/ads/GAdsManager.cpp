/*
 * Runs the game's ads and a few analytics events through one manager that outlives scene changes
 * and is reached through the static Ads. Start creates the GoogleAds wrapper and subscribes to its
 * events, then asks for the banner and schedules the first interstitial. Most of the wrapper's
 * events do not act on the game where they arrive: OnFrame posts the work to the world's
 * FrameQueue, which runs it only if the manager is still there. Calls that need the wrapper do
 * nothing while googleads is null, so InitAdmob has to come first. LogRate, LogQuit, Policy and
 * Rate need only the world's services.
 */
#include "ads/GAdsManager.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/Application.h"
#include "platform/system/FrameQueue.h"

namespace octo {
namespace {

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

GAdsManager* GAdsManager::Ads = nullptr;

std::string GAdsManager::StorePageAddress(World& world) {
    return world.Service<Application>().storePage;
}

// The first manager wins; a later one (a later scene's) goes at once, before its set-up could run.
void GAdsManager::Awake() {
    World& world = GetWorld();
    if (Ads == nullptr) {
        Ads = this;
        world.Service<SceneManager>().DontDestroyOnLoad(Object());
        queue_ = &world.Service<FrameQueue>();
        // The number is never read. Only the ownership counts: while alive_ holds it, work waiting
        // in the queue can tell that the manager still exists.
        alive_ = std::make_shared<int>(0);
        aliveForQueue_ = alive_;
    } else {
        world.Destroy(Object());
    }
    // Outside the branches, so a later manager that is about to go sets the frame rate too.
    world.Service<Application>().targetFrameRate = kFrameRate;
}

// The order matters: the banner calls return without effect until InitAdmob has made googleads,
// and the banner is requested before it is shown.
void GAdsManager::Start() {
    InitAdmob();
    RequestBanner();
    ScheduleRequestInterstitial();
    ShowBanner();
}

// The game's statics end with the manager that set them, so that the next world starts clean.
void GAdsManager::OnDestroy() {
    // A later manager that lost in Awake ends here too, and must not wipe the statics that the
    // first one still uses.
    if (Ads != this) {
        return;
    }
    googleads.reset();
    // Dropping the only owner expires the copies held by work already queued, so that work is
    // skipped instead of running on a destroyed manager.
    alive_.reset();
    Ads = nullptr;
    isActiveNetwork = false;
    isShowVideo = false;
    GoogleAds::isInited = false;
}

void GAdsManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        return;
    }
    // The focus coming back from a rewarded video shows no interstitial on top of it.
    if (isShowVideo.exchange(false)) {
        return;
    }
    if (googleads) {
        ShowFullAds();
    }
}

void GAdsManager::InitAdmob() {
    googleads = std::make_unique<GoogleAds>(AdSdkOf(GetWorld()));
    googleads->BannerId(AndroidBannerId);
    googleads->InterstitialId(AndroidIntersttitialId);
    googleads->VideoRewardId(AndroidVideoRewardId);
    googleads->OnInterstitialClosed.Subscribe([this] { Interstitial_OnAdClosed(); });
    googleads->OnInterstitialOpening.Subscribe([this] { Googleads_OnInterstitialOpening(); });
    // Without a reward id the video side is not initialised and none of its events are subscribed.
    if (!AndroidVideoRewardId.empty()) {
        googleads->InitVideo();
        SubscribeVideo();
    }
    GoogleAds::isInited = true;
    GetWorld().Service<Analytics>().SetUserProperty("OS", Application::OperatingSystem());
}

void GAdsManager::SubscribeVideo() {
    googleads->VideoRewarded.Subscribe(
        [this](std::string type, float amount) { VideoRewardCompleted(std::move(type), amount); });
    googleads->VideoOpened.Subscribe([this] { VideoOpened(); });
    googleads->VideoFailedToLoad.Subscribe([this] { Googleads_VideoFailedToLoad(); });
    googleads->VideoLoaded.Subscribe([this] { Googleads_VideoLoaded(); });
    googleads->VideoClose.Subscribe([this] { Googleads_OnVideoClose(); });
}

void GAdsManager::RequestBanner() {
    if (!googleads) {
        return;
    }
    googleads->RequestBanner(BannerPosition, AdSize::SmartBanner());
    googleads->OnBannerFailedToLoad.Subscribe([this] { Googleads_OnBannerFailedToLoad(); });
    googleads->OnBannerLoaded.Subscribe([this] { Googleads_OnBannerLoaded(); });
}

void GAdsManager::ShowBanner() {
    if (googleads) {
        googleads->ShowBanner();
    }
}

void GAdsManager::HideBanner() {
    if (googleads) {
        googleads->HideBanner();
    }
}

void GAdsManager::RequestInterstitial() {
    if (googleads) {
        googleads->RequestInterstitial();
    }
}

void GAdsManager::ShowInterstitial() {
    if (googleads) {
        googleads->ShowInterstitial();
    }
}

// The gap runs from the last attempt that passed it, whether or not an interstitial was there to show.
// A clock set back since then (by the player, or as summer time ends) starts the gap again from now,
// rather than holding every interstitial back until it has caught up.
void GAdsManager::ShowFullAds() {
    const LocalDateTime now = GetWorld().Service<LocalClock>().Now();
    if (now < lastadtiem) {
        lastadtiem = now;
        return;
    }
    // The cast drops the fraction and the test is strict, so a whole second more than the gap must
    // pass: with a gap of 60, 60.9 s counts as 60 and is refused, while 61 s shows the ad.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - lastadtiem);
    if (elapsed.count() > kInterstitialGapSeconds) {
        ShowInterstitial();
        lastadtiem = now;
    }
}

// Only keeps the action and starts the request. Googleads_VideoLoaded shows the video later, and
// VideoRewardCompleted runs the action with true. A second call before the reward replaces the
// first one's action.
void GAdsManager::ShowRewardedAd(std::function<void(bool)> action) {
    RsAction = std::move(action);
    RequestVideoReward();
}

void GAdsManager::RequestVideoReward() {
    if (googleads) {
        googleads->RequestRewardBasedVideo();
    }
}

void GAdsManager::ShowVideoReward() {
    if (googleads) {
        googleads->ShowVideo();
    }
}

void GAdsManager::LogRate(int loseCount, bool isSuccses, int stars, int rateCount, bool isRateClick) {
    std::vector<AnalyticsParameter> parameters = {
        {"RateClick", TrueOrFalse(isRateClick)},
        {"LoseCount", std::int64_t{loseCount}},
        {"RateCount", std::int64_t{rateCount}},
        {std::string(kParameterSuccess), TrueOrFalse(isSuccses)},
    };
    // Stars go into the event only with a success, so an event without them is not a rating of
    // zero.
    if (isSuccses) {
        parameters.emplace_back("Stars", std::int64_t{stars});
    }
    GetWorld().Service<Analytics>().LogEvent("Rate", std::move(parameters));
}

void GAdsManager::LogQuit(int loseCount, int score, int hiscore) {
    GetWorld().Service<Analytics>().LogEvent("QuitGame",
                                             {
                                                 {"LoseCount", std::int64_t{loseCount}},
                                                 {std::string(kParameterScore), std::int64_t{score}},
                                                 {"HiScore", std::int64_t{hiscore}},
                                             });
}

void GAdsManager::Policy() {
    GetWorld().Service<AddressOpener>().OpenPage(privacyPolicy);
}

void GAdsManager::Rate() {
    GetWorld().Service<AddressOpener>().Open(StorePageAddress(GetWorld()));
}

// Called once from Start and again after each interstitial closes, which keeps the next one on
// request for as long as the manager lives.
void GAdsManager::ScheduleRequestInterstitial() {
    GetWorld().Tweens().DelayedCall(&Object(), kInterstitialRequestDelaySeconds,
                                    [this] { RequestInterstitial(); });
}

void GAdsManager::OnFrame(std::function<void()> work) {
    // The weak pointer is copied into the work and tested first, because this may already be gone
    // when the work runs; only then may Object() be asked whether it is marked destroyed.
    queue_->Post([this, alive = aliveForQueue_, work = std::move(work)] {
        if (!alive.expired() && !Object().IsDestroyed()) {
            work();
        }
    });
}

void GAdsManager::Invoke(const std::function<void()>& hook) {
    // Calling an empty std::function throws, so a hook that nobody set is passed over.
    if (hook) {
        hook();
    }
}

void GAdsManager::Googleads_OnBannerLoaded() {
    // Set as soon as the event arrives, while the hook waits for the queue.
    isActiveNetwork = true;
    OnFrame([this] { Invoke(OnBannerLoaded); });
}

void GAdsManager::Googleads_OnBannerFailedToLoad() {
    OnFrame([this] { Invoke(OnBannerFailed); });
}

void GAdsManager::Interstitial_OnAdClosed() {
    OnFrame([this] { ScheduleRequestInterstitial(); });
}

// The video is shown as soon as it has loaded.
void GAdsManager::Googleads_VideoLoaded() {
    OnFrame([this] {
        if (googleads) {
            // The hook runs before the video is asked to show, so a listener can still react to
            // the load, for example by closing a waiting panel.
            Invoke(OnVideoLoadDone);
            ShowVideoReward();
        }
    });
}

// The reward's kind and amount are the SDK's business: the caller only hears that it was granted.
void GAdsManager::VideoRewardCompleted(std::string /*type*/, float /*amount*/) {
    OnFrame([this] {
        if (RsAction) {
            RsAction(true);
        }
        Invoke(OnVideoCompleted);
    });
}

// Closing tells only the hook; RsAction belongs to the reward event.
void GAdsManager::Googleads_OnVideoClose() {
    OnFrame([this] { Invoke(OnVideoClose); });
}

void GAdsManager::Googleads_VideoFailedToLoad() {
    OnFrame([this] {
        if (OnVideoLoadFailed) {
            isShowVideo = false;
            OnVideoLoadFailed();
        }
    });
}

}  // namespace octo
