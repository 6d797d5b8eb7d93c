#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/LocalAds.h"
#include "platform/ads/NetworkThread.h"
#include "platform/core/InplaceFunction.h"
#include "platform/core/Time.h"
#include "platform/core/WorldService.h"

namespace octo {

class AdCover;
class World;

// What the ads look like to a player right now.
struct AdsReport {
    bool bannerLoaded = false;
    bool bannerVisible = false;
    // A loaded interstitial that has not been shown.
    bool interstitialLoaded = false;
    int interstitialsShown = 0;
    bool rewardedLoaded = false;
    int rewardedShown = 0;
    bool covered = false;
};

// The advertising SDK, for real, with our own house promotions as its ads. Loads are answered from
// the network's own thread, exactly once each, latencySeconds later on the world's clock: at the start
// of the first frame at or after that time, the frame loop hands the due answers to the network's
// thread and waits until they have been raised, so that a run with the same input gets every answer
// on the same frame.
//
// A shown interstitial or rewarded video opens at the network's next turn at a frame's start: it covers the
// game (AdCover) and takes the world's focus, so the game's focus-loss handlers run as on a phone; when it
// closes the cover goes and the focus comes back. An interstitial closes on a tap on its "ad close"
// control or by itself after 5 seconds; a rewarded video plays 10 seconds, grants its reward, then
// closes. Shows asked for while an ad covers the game open one after another.
//
// Threads: the operations may be called from any thread; the frame thread alone opens, closes and
// delivers.
class LocalAdNetwork final : public WorldService, public AdSdk {
public:
    explicit LocalAdNetwork(World& world);
    ~LocalAdNetwork() override;

    void SetSettings(const AdNetworkSettings& settings);
    AdNetworkSettings Settings() const;

    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override { return rewarded_; }
    void SynchronizeWithEvents() override { thread_.Synchronize(); }

    AdsReport Report() const;
    // Calls visit for each banner made so far that is still held by someone, for the renderer; it must
    // not make or drop banners.
    void ForEachBanner(InplaceFunction<void(const LocalBanner&)> visit) const;
    // What covers the game now, or none.
    const AdCover* Cover() const;
    std::thread::id EventThread() const { return thread_.Id(); }

    void BeginFrame() override;

    // For the local ads, from any thread.
    void Load(LocalAd& ad, std::shared_ptr<void> keepAlive);
    void RequestShow(LocalFullScreenAd& ad, std::shared_ptr<void> keepAlive);

private:
    struct Notice {
        Ticks due;
        std::uint64_t order;
        NetworkThread::Notice raise;
    };
    struct ShowRequest {
        LocalFullScreenAd* ad;
        std::shared_ptr<void> keepAlive;
    };
    struct Showing {
        LocalFullScreenAd* ad;
        std::shared_ptr<void> keepAlive;
        Ticks closesAt;
        AdCover* cover;
    };

    Ticks Clock() const;
    const HousePromotion* DecideFill();
    void Schedule(Ticks due, NetworkThread::Notice raise);
    std::optional<ShowRequest> TakeShowRequest();
    bool CloseFinished(Ticks now);
    void OpenRequested(Ticks now);
    void CoverGame(Showing& showing, const HousePromotion& promotion);
    // On a tap on the close control.
    void Dismiss();
    void DeliverDue(Ticks now);

    World* world_;
    const std::thread::id frameThread_;
    std::atomic<Ticks> frameTime_{0};

    // Guards what the ads' operations reach from any thread.
    mutable std::mutex mutex_;
    AdNetworkSettings settings_;
    std::uint64_t loads_ = 0;
    std::uint64_t fills_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Notice> timeline_;
    // Kept from frame to frame, so that delivering answers allocates nothing once they have grown.
    std::vector<Notice> due_;
    std::vector<NetworkThread::Notice> batch_ = NetworkThread::EmptyBatch();
    std::vector<ShowRequest> showRequests_;
    std::vector<std::weak_ptr<LocalBanner>> banners_;
    std::vector<std::weak_ptr<LocalInterstitial>> interstitials_;

    // The frame thread's own.
    std::optional<Showing> showing_;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;

    LocalRewardedVideo rewarded_{*this};
    // Last: the thread ends before anything its notices reach.
    NetworkThread thread_;
};

}  // namespace octo
