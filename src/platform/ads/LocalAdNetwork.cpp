#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/AdCover.h"
#include "platform/ads/HousePromotion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

// Whether the request numbered n (from 0) is filled: the filled ones spread evenly, the first of them
// first, so that a rate of 0.5 fills every other request from the first on.
bool Fills(std::uint64_t n, double rate) {
    const double clamped = std::clamp(rate, 0.0, 1.0);
    return std::ceil(static_cast<double>(n + 1) * clamped) > std::ceil(static_cast<double>(n) * clamped);
}

template <class Ad>
void ForEachLive(const std::vector<std::weak_ptr<Ad>>& ads, auto call) {
    for (const std::weak_ptr<Ad>& weak : ads) {
        if (const std::shared_ptr<Ad> ad = weak.lock()) {
            call(*ad);
        }
    }
}

// The network forgets an ad once nobody holds it, so a long run keeps only the ads still around.
template <class Ad>
void Remember(std::vector<std::weak_ptr<Ad>>& ads, const std::shared_ptr<Ad>& ad) {
    std::erase_if(ads, [](const std::weak_ptr<Ad>& weak) { return weak.expired(); });
    ads.push_back(ad);
}

}  // namespace

AdSdk& AdSdkOf(World& world) {
    return world.Service<LocalAdNetwork>();
}

LocalAdNetwork::LocalAdNetwork(World& world)
    : world_(&world), frameThread_(std::this_thread::get_id()), frameTime_(world.RunTime()) {
    due_.reserve(NetworkThread::kBatchCapacity);
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::SetSettings(const AdNetworkSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

AdNetworkSettings LocalAdNetwork::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    auto banner = std::make_shared<LocalBanner>(*this, adUnitId, size, position);
    std::lock_guard lock(mutex_);
    Remember(banners_, banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    auto interstitial = std::make_shared<LocalInterstitial>(*this, adUnitId);
    std::lock_guard lock(mutex_);
    Remember(interstitials_, interstitial);
    return interstitial;
}

AdsReport LocalAdNetwork::Report() const {
    AdsReport report;
    {
        std::lock_guard lock(mutex_);
        ForEachLive(banners_, [&report](const LocalBanner& banner) {
            report.bannerLoaded |= banner.Creative() != nullptr;
            report.bannerVisible |= banner.Visible();
        });
        ForEachLive(interstitials_, [&report](const LocalInterstitial& interstitial) {
            report.interstitialLoaded |= interstitial.Creative() != nullptr;
        });
    }
    report.interstitialsShown = interstitialsShown_;
    report.rewardedLoaded = rewarded_.Creative() != nullptr;
    report.rewardedShown = rewardedShown_;
    report.covered = showing_.has_value();
    return report;
}

void LocalAdNetwork::ForEachBanner(InplaceFunction<void(const LocalBanner&)> visit) const {
    std::lock_guard lock(mutex_);
    ForEachLive(banners_, [&visit](const LocalBanner& banner) { visit(banner); });
}

const AdCover* LocalAdNetwork::Cover() const {
    return showing_ ? showing_->cover : nullptr;
}

// A load made on the frame thread is timed from the event being handled, as a delayed call's is; one
// made by a handler on the network's thread, from the frame being delivered.
Ticks LocalAdNetwork::Clock() const {
    return std::this_thread::get_id() == frameThread_ ? world_->RunTime() : frameTime_.load();
}

void LocalAdNetwork::Load(LocalAd& ad, std::shared_ptr<void> keepAlive) {
    const Ticks now = Clock();
    std::lock_guard lock(mutex_);
    const HousePromotion* creative = DecideFill();
    const AdError error = settings_.mode == AdNetworkMode::Fail ? AdError::NetworkError : AdError::NoFill;
    Schedule(now + SecondsToTicks(settings_.latencySeconds),
             [&ad, keep = std::move(keepAlive), creative, error] { ad.Answer(creative, error); });
}

// Decided as the load is made, so that the answers do not depend on the order threads deliver in.
const HousePromotion* LocalAdNetwork::DecideFill() {
    const std::uint64_t request = loads_++;
    if (settings_.mode != AdNetworkMode::House || !Fills(request, settings_.fillRate)) {
        return nullptr;
    }
    const std::span<const HousePromotion> promotions = HousePromotions();
    return &promotions[fills_++ % promotions.size()];
}

void LocalAdNetwork::Schedule(Ticks due, NetworkThread::Notice raise) {
    timeline_.push_back({due, nextOrder_++, std::move(raise)});
}

void LocalAdNetwork::RequestShow(LocalFullScreenAd& ad, std::shared_ptr<void> keepAlive) {
    std::lock_guard lock(mutex_);
    showRequests_.push_back({&ad, std::move(keepAlive)});
}

std::optional<LocalAdNetwork::ShowRequest> LocalAdNetwork::TakeShowRequest() {
    std::lock_guard lock(mutex_);
    if (showRequests_.empty()) {
        return std::nullopt;
    }
    ShowRequest request = std::move(showRequests_.front());
    showRequests_.erase(showRequests_.begin());
    return request;
}

void LocalAdNetwork::BeginFrame() {
    const Ticks now = world_->RunTime();
    frameTime_ = now;
    // The focus comes back once the closed event has been heard, and a next ad opens a frame later, so
    // that the game never sees the focus come back while an ad covers it.
    const bool closed = CloseFinished(now);
    if (!closed) {
        OpenRequested(now);
    }
    DeliverDue(now);
    if (showing_ && showing_->cover != nullptr) {
        showing_->cover->FitToScreen();
    }
    if (closed) {
        world_->SetFocus(true);
    }
}

bool LocalAdNetwork::CloseFinished(Ticks now) {
    if (!showing_ || now < showing_->closesAt) {
        return false;
    }
    Showing ended = std::move(*showing_);
    showing_.reset();
    if (ended.cover != nullptr) {
        world_->Destroy(ended.cover->Object());
    }
    world_->Service<Input>().SetCovered(false);
    world_->SetPaused(false);
    std::lock_guard lock(mutex_);
    Schedule(now, [ad = ended.ad, keep = std::move(ended.keepAlive)] { ad->Closed(); });
    return true;
}

void LocalAdNetwork::OpenRequested(Ticks now) {
    if (showing_) {
        return;
    }
    // A request for an ad already shown, or destroyed since, shows nothing.
    for (std::optional<ShowRequest> request = TakeShowRequest(); request; request = TakeShowRequest()) {
        const HousePromotion* promotion = request->ad->Open();
        if (promotion == nullptr) {
            continue;
        }
        const Ticks closesAt = now + SecondsToTicks(request->ad->GetPresentation().seconds);
        showing_ = Showing{request->ad, std::move(request->keepAlive), closesAt, nullptr};
        ++(showing_->ad == &rewarded_ ? rewardedShown_ : interstitialsShown_);
        CoverGame(*showing_, *promotion);
        world_->SetFocus(false);
        std::lock_guard lock(mutex_);
        Schedule(now, [ad = showing_->ad, keep = showing_->keepAlive] { ad->Opened(); });
        return;
    }
}

void LocalAdNetwork::CoverGame(Showing& showing, const HousePromotion& promotion) {
    std::function<void()> onClose;
    if (showing.ad->GetPresentation().closable) {
        onClose = [this] { Dismiss(); };
    }
    AdCover& cover = AdCover::Make(*world_, promotion, std::move(onClose));
    showing.cover = &cover;
    world_->Service<Input>().SetCovered(true);
    // The game beneath holds still until the ad has gone; the ad's own times run on.
    world_->SetPaused(true);
    cover.onGone = [this, gone = &cover] {
        if (showing_ && showing_->cover == gone) {
            showing_->cover = nullptr;
        }
    };
}

// The close control's tap closes the ad at the next delivery, by the same path as its end.
void LocalAdNetwork::Dismiss() {
    if (showing_) {
        showing_->closesAt = std::min(showing_->closesAt, world_->RunTime());
    }
}

// The due answers go out in the order they were scheduled, through vectors kept from frame to frame.
void LocalAdNetwork::DeliverDue(Ticks now) {
    {
        std::lock_guard lock(mutex_);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timeline_.size(); ++i) {
            if (timeline_[i].due <= now) {
                due_.push_back(std::move(timeline_[i]));
            } else if (kept++ != i) {
                timeline_[kept - 1] = std::move(timeline_[i]);
            }
        }
        timeline_.erase(timeline_.begin() + static_cast<std::ptrdiff_t>(kept), timeline_.end());
    }
    if (due_.empty()) {
        return;
    }
    std::sort(due_.begin(), due_.end(), [](const Notice& a, const Notice& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Notice& notice : due_) {
        batch_.push_back(std::move(notice.raise));
    }
    due_.clear();
    thread_.Deliver(batch_);
}

}  // namespace octo
