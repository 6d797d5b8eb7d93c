/*
 * Test double for the AdSdk interface that logs calls as short strings and hands the same objects
 * to the code under test and to the test. The factory keeps a shared pointer to each banner and
 * interstitial in order of creation, so the latest is at back(), while the rewarded video is one
 * member returned by reference. No call raises an event, so a load stays unanswered until the test
 * invokes OnAdLoaded or OnAdFailedToLoad.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace octo::test {

// An SDK whose objects only note the calls they get; a test raises their events itself, on its own
// thread, exactly when it wants.
class FakeBanner : public BannerView {
public:
    FakeBanner(std::string id, AdSize banner, AdPosition place)
        : adUnitId(std::move(id)), size(banner), position(place) {}
    void LoadAd(const AdRequest&) override {
        calls.push_back("load");
        // Counted during the load itself, so a test can tell handlers attached before the load
        // from those attached after it.
        subscribersAtLoad = OnAdLoaded.Count();
    }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    void Destroy() override { calls.push_back("destroy"); }

    std::string adUnitId;
    AdSize size;
    AdPosition position;
    std::vector<std::string> calls;
    std::size_t subscribersAtLoad = 0;
};

class FakeInterstitial : public InterstitialAd {
public:
    explicit FakeInterstitial(std::string id) : adUnitId(std::move(id)) {}
    void LoadAd(const AdRequest&) override { calls.push_back("load"); }
    void Show() override { calls.push_back("show"); }
    void Destroy() override { calls.push_back("destroy"); }

    std::string adUnitId;
    std::vector<std::string> calls;
};

class FakeRewardedVideo : public RewardedVideoAd {
public:
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        // The id is part of the entry because this one object takes repeated loads, each with its
        // own id, as in "load local/rewarded".
        calls.push_back("load " + adUnitId);
    }
    void Show() override { calls.push_back("show"); }

    std::vector<std::string> calls;
};

class FakeAdSdk : public AdSdk {
public:
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override {
        banners.push_back(std::make_shared<FakeBanner>(adUnitId, size, position));
        return banners.back();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        interstitials.push_back(std::make_shared<FakeInterstitial>(adUnitId));
        return interstitials.back();
    }
    // The reference points into this object, so the fake must outlive whatever uses it.
    RewardedVideoAd& RewardedVideo() override { return video; }
    void SynchronizeWithEvents() override { ++synchronizations; }

    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    FakeRewardedVideo video;
    int synchronizations = 0;
};

}  // namespace octo::test
