#include "platform/ads/AdCover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkKit.h"
#include "platform/ads/HousePromotion.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/TestCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kInterstitialFrames = 300;
constexpr int kRewardedFrames = 600;

// The game beneath the ads: it hears the focus change, and a button across the screen that counts taps.
struct AdNetworkCoverTest : ::testing::Test {
    test::TestWorld t;
    LocalAdNetwork& network = t.world.Service<LocalAdNetwork>();
    test::EventJournal journal;
    std::vector<bool> focus;
    int gameTaps = 0;

    AdNetworkCoverTest() {
        t.world.CreateObject("game").AddComponent<test::FocusSpy>(focus);
        SceneObject& button = t.world.CreateObject("game button");
        button.AddComponent<RectTransform>().size = {1080, 1920};
        button.AddComponent<UiButton>().onClick.AddListener([this] { ++gameTaps; });
    }

    std::shared_ptr<InterstitialAd> LoadedInterstitial() {
        std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("local/interstitial");
        ad->OnAdOpening.Subscribe([this] { journal.Note("opening"); });
        ad->OnAdClosed.Subscribe([this] { journal.Note("closed"); });
        ad->LoadAd(AdRequestBuilder().Build());
        t.Seconds(0.5f);
        return ad;
    }
    RewardedVideoAd& LoadedVideo() {
        RewardedVideoAd& video = network.RewardedVideo();
        video.OnAdOpening.Subscribe([this] { journal.Note("opening"); });
        video.OnAdStarted.Subscribe([this] { journal.Note("started"); });
        video.OnAdRewarded.Subscribe([this](const AdReward& reward) {
            journal.Note("rewarded " + reward.type + " " + std::to_string(reward.amount));
        });
        video.OnAdClosed.Subscribe([this] { journal.Note("closed"); });
        video.LoadAd(AdRequestBuilder().Build(), "local/rewarded");
        t.Seconds(0.5f);
        return video;
    }
    bool Covered() const { return network.Report().covered; }
};

// The game is told it lost its focus (and saves, as on a phone) and, once the ad has gone, that it has
// it again.
TEST_F(AdNetworkCoverTest, AShownInterstitialCoversTheGameAndTakesItsFocusUntilItsCloseControlIsTapped) {
    std::shared_ptr<InterstitialAd> ad = LoadedInterstitial();
    ad->Show();
    EXPECT_FALSE(Covered()) << "an ad opens at the start of the next frame";
    t.Frames(1);
    ASSERT_TRUE(Covered());
    EXPECT_THAT(focus, ElementsAre(false));
    EXPECT_THAT(journal.Lines(), ElementsAre("opening"));
    ASSERT_NE(network.Cover(), nullptr);
    EXPECT_EQ(network.Cover()->creative, &HousePromotions()[0]);
    EXPECT_EQ(network.Report().interstitialsShown, 1);
    EXPECT_FALSE(network.Report().interstitialLoaded) << "a shown interstitial is spent";

    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    t.Frames(1);
    EXPECT_FALSE(Covered());
    EXPECT_THAT(focus, ElementsAre(false, true));
    EXPECT_THAT(journal.Lines(), ElementsAre("opening", "closed"));
    EXPECT_EQ(t.world.Find(AdCover::kName), nullptr);
    EXPECT_EQ(t.world.Find(AdCover::kCloseName), nullptr);
}

TEST_F(AdNetworkCoverTest, AnInterstitialClosesByItselfFiveSecondsAfterItOpened) {
    LoadedInterstitial()->Show();
    t.Frames(1);
    t.Frames(kInterstitialFrames - 1);
    EXPECT_TRUE(Covered());
    EXPECT_THAT(journal.Lines(), ElementsAre("opening"));
    t.Frames(1);
    EXPECT_FALSE(Covered());
    EXPECT_THAT(journal.Lines(), ElementsAre("opening", "closed"));
    EXPECT_THAT(focus, ElementsAre(false, true));
}

// It has no close control: a tap anywhere reaches neither the video nor the game, and it ends only
// when it has played, with the reward before the close.
TEST_F(AdNetworkCoverTest, ARewardedVideoPlaysTenSecondsThenGrantsItsRewardThenCloses) {
    LoadedVideo().Show();
    t.Frames(1);
    EXPECT_THAT(journal.Lines(), ElementsAre("opening", "started"));
    EXPECT_EQ(t.world.Find(AdCover::kCloseName), nullptr);
    test::TapAt(t.world, {540, 960});
    t.Frames(kRewardedFrames - 3);
    EXPECT_TRUE(Covered());
    t.Frames(1);
    EXPECT_FALSE(Covered());
    EXPECT_THAT(journal.Lines(), ElementsAre("opening", "started", "rewarded coins 10.000000", "closed"));
    EXPECT_THAT(focus, ElementsAre(false, true));
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(network.Report().rewardedShown, 1);
    EXPECT_FALSE(network.Report().rewardedLoaded);
}

TEST_F(AdNetworkCoverTest, TouchesReachTheAdAndNotTheGameWhileItCovers) {
    LoadedInterstitial()->Show();
    t.Frames(1);
    test::TapAt(t.world, {540, 960});
    EXPECT_EQ(gameTaps, 0);
    EXPECT_TRUE(Covered());
    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    t.Frames(1);
    test::TapAt(t.world, {540, 960});
    EXPECT_EQ(gameTaps, 1);
}

// Showing what has not loaded, or what has been shown already, leaves the game as it is.
TEST_F(AdNetworkCoverTest, OnlyALoadedAdThatHasNotBeenShownOpens) {
    std::shared_ptr<InterstitialAd> early = network.CreateInterstitial("local/interstitial");
    early->LoadAd(AdRequestBuilder().Build());
    early->Show();
    network.RewardedVideo().Show();
    t.Frames(1);
    EXPECT_FALSE(Covered());
    std::shared_ptr<InterstitialAd> ad = LoadedInterstitial();
    ad->Show();
    ad->Show();
    t.Frames(1);
    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    ad->Show();
    t.Frames(2);
    EXPECT_FALSE(Covered());
    EXPECT_THAT(focus, ElementsAre(false, true));
    EXPECT_EQ(network.Report().interstitialsShown, 1);
}

// An object of the game beneath, with a collider across the middle of the screen.
class PressSpy : public Component {
public:
    explicit PressSpy(std::vector<std::string>& heard) : heard_(&heard) {}
    void OnPointerDown() override { heard_->push_back("down"); }
    void OnPointerUp() override { heard_->push_back("up"); }
    void OnPointerCancel() override { heard_->push_back("cancel"); }

private:
    std::vector<std::string>* heard_;
};

// A finger already on the game when the ad opens is cancelled there; while the ad covers, no press
// reaches the game's colliders.
TEST_F(AdNetworkCoverTest, NoColliderOfTheGameIsPressedWhileAnAdCovers) {
    std::vector<std::string> heard;
    test::AddMainCamera(t.world);
    SceneObject& box = t.world.CreateObject("box");
    box.AddComponent<BoxCollider>().size = {4, 4, 1};
    box.AddComponent<PressSpy>(heard);
    std::shared_ptr<InterstitialAd> ad = LoadedInterstitial();
    Input& input = t.world.Service<Input>();
    input.Press({540, 960});
    t.Frames(1);
    ad->Show();
    t.Frames(1);
    EXPECT_THAT(heard, ElementsAre("down", "cancel"));
    input.Release();
    t.Frames(1);
    test::TapAt(t.world, {540, 960});
    EXPECT_THAT(heard, ElementsAre("down", "cancel"));
    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    t.Frames(1);
    test::TapAt(t.world, {540, 960});
    EXPECT_THAT(heard, ElementsAre("down", "cancel", "down", "up"));
}

// The cover is drawn as the promotion: its colours on a rectangle over every other.
TEST_F(AdNetworkCoverTest, TheCoverIsDrawnAsItsPromotionAboveEverything) {
    LoadedInterstitial()->Show();
    t.Frames(1);
    const SceneObject* cover = t.world.Find(AdCover::kName);
    ASSERT_NE(cover, nullptr);
    const HousePromotion& promotion = *network.Cover()->creative;
    EXPECT_EQ(cover->GetComponent<UiImage>()->color, promotion.background.ToColor());
    const RectTransform& rect = *cover->GetComponent<RectTransform>();
    EXPECT_EQ(rect.ScreenRect(), (Rect{{0, 0}, {1080, 1920}}));
    EXPECT_EQ(rect.sortOrder, AdCover::kSortOrder);
}

// A phone turned while the ad shows: from the next frame the cover spans the turned screen, with its
// close control in the corner.
TEST_F(AdNetworkCoverTest, TheCoverSpansTheScreenAfterThePhoneIsTurned) {
    LoadedInterstitial()->Show();
    t.Frames(1);
    Screen& screen = t.world.Service<Screen>();
    screen.width = 1920;
    screen.height = 1080;
    t.Frames(1);
    const Rect cover = t.world.Find(AdCover::kName)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(cover.min.x, 0, 0.01f);
    EXPECT_NEAR(cover.min.y, 0, 0.01f);
    EXPECT_NEAR(cover.max.x, 1920, 0.01f);
    EXPECT_NEAR(cover.max.y, 1080, 0.01f);
    const Rect close = t.world.Find(AdCover::kCloseName)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(close.min.x, 1920 * 0.9f);
    EXPECT_GT(close.min.y, 1080 * 0.8f);
}

// On a phone with a notch, rounded corners and a home indicator, the cover still spans the whole
// screen, and its close control sits in from the safe area's corner, where a finger can reach it.
TEST_F(AdNetworkCoverTest, TheCoverSpansTheWholeScreenAndItsCloseControlLiesInsideTheSafeArea) {
    Screen& screen = t.world.Service<Screen>();
    screen.width = 1170;
    screen.height = 2532;
    screen.safeInsets = {.left = 30, .right = 60, .top = 141, .bottom = 102};
    LoadedInterstitial()->Show();
    t.Frames(1);
    const Rect cover = t.world.Find(AdCover::kName)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(cover.min.x, 0, 0.01f);
    EXPECT_NEAR(cover.min.y, 0, 0.01f);
    EXPECT_NEAR(cover.max.x, 1170, 0.01f);
    EXPECT_NEAR(cover.max.y, 2532, 0.01f);
    const Rect close = t.world.Find(AdCover::kCloseName)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LT(close.max.x, 1170 - 60);
    EXPECT_LT(close.max.y, 2532 - 141);
    EXPECT_GT(close.min.x, 1170 * 0.8f);
    ASSERT_TRUE(test::TapObject(t.world, AdCover::kCloseName));
    t.Frames(2);
    EXPECT_EQ(t.world.Find(AdCover::kName), nullptr);
}

}  // namespace
}  // namespace octo
