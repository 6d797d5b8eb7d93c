/*
 * Plays the rating popup through touches and frames, and checks what a star or the close control
 * does to the stored rating, the opened addresses, the star colours and the "Rate" events. The
 * fixture wires the scene by hand: a tap reaches a button, whose listener calls StarClick or
 * Close, and the test then reads the preferences store, the address opener and the event log of
 * one shared world. A popup must be opened before its controls are tapped. The last test stands
 * apart: it uses a store on disk and a launched process to check that the rating is written before
 * the page opens.
 */
#include "ads/RateUs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsKit.h"
#include "ads/StarButton.h"
#include "flow/Player.h"
#include "platform/ads/AdNetworkKit.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/input/Input.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/Application.h"
#include "platform/system/StorageWriter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/ScratchFolder.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.octoblock.game";

// The popup as the board scene has it: at place 8 of the screen controller, five stars in a row on the
// star panel, a hidden thank-you panel and a close control, played through the touch screen.
struct RateUsTest : ::testing::Test {
    // Members are initialised in the order they are declared, so this world has to stay above the
    // two references below, which are bound to parts of it.
    test::AdsWorld w;
    test::TestWorld& t = w.t;
    PrefsStore& store = t.world.Prefs();
    UIController* ui = nullptr;
    RateUs* rate = nullptr;
    SceneObject* popup = nullptr;

    RateUsTest() {
        w.AddManager();
        ui = &t.world.CreateObject("UI").AddComponent<UIController>();
        // The bound is inclusive: the list must reach the index kRatePopup itself, because the
        // popup is looked up there right after the loop.
        for (std::size_t place = 0; place <= UIController::kRatePopup; ++place) {
            ui->UIObjects.push_back(
                &t.world.CreateObject("screen " + std::to_string(place)).AddComponent<UIObject>());
        }
        popup = &ui->UIObjects[UIController::kRatePopup]->Object();
        popup->AddComponent<RectTransform>().size = {1080, 1920};
        rate = &popup->AddComponent<RateUs>();
        // The listener reads the member when it runs, not when it is added, so the star and
        // thank-you panels can still be filled in below before the popup is first shown.
        ui->UIObjects[UIController::kRatePopup]->OnStart.AddSceneListener([this] { rate->Open(); });
        BuildStars();
        rate->thanks = &t.world.CreateObject("thanks", popup);
        rate->thanks->SetActive(false);
        SceneObject& close = t.world.CreateObject("rate close", popup);
        Place(close, {0, -400});
        close.AddComponent<UiButton>().onClick.AddSceneListener([this] { rate->Close(); });
        // Seven and two differ from each other and from zero, so a swapped or missing count shows
        // up in the logged parameters.
        Player::LoseCount(store, 7);
        Player::RateCount(store, 2);
        t.Frames(1);
    }

    static void Place(SceneObject& object, Vector2 offset) {
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.size = {100, 100};
        rect.anchoredPosition = offset;
    }
    void BuildStars() {
        rate->stars = &t.world.CreateObject("stars", popup);
        rate->stars->AddComponent<RectTransform>().size = {600, 100};
        for (int index = 1; index <= RateUs::kStarCount; ++index) {
            SceneObject& star = t.world.CreateObject("star " + std::to_string(index), rate->stars);
            // Offsets run from (1 - 3) * 120 = -240 to (5 - 3) * 120 = 240 with the third star at
            // 0. At a width of 100 that leaves a gap of 20 between neighbours, so a touch at one
            // star's centre cannot land on another.
            Place(star, {static_cast<float>(index - 3) * 120, 0});
            // Images are stored from zero while clicks and hovers count from one, hence the
            // subtraction here and the plain index below.
            rate->startImage[static_cast<std::size_t>(index - 1)] = &star.AddComponent<UiImage>();
            // The index is captured by value, since the loop variable is gone by the time a tap
            // runs the listener.
            star.AddComponent<UiButton>().onClick.AddSceneListener([this, index] { rate->StarClick(index); });
            StarButton& button = star.AddComponent<StarButton>();
            button.rate = rate;
            button.index = index;
        }
    }
    // As the game opens it: the request's origin first, then the popup.
    void Open(bool isClick) {
        // This flag is static and outlives a single test, so it is set at each opening rather than
        // left at what an earlier test chose.
        RateUs::isCick = isClick;
        ui->ShowRatePopup(isClick);
        t.Frames(1);
    }
    // A failed assertion here returns from this helper only. The calling test is marked as failed
    // but carries on with its next line.
    void Tap(const std::string& name) { ASSERT_TRUE(test::TapObject(t.world, name)); }
    Vector2 CentreOf(const std::string& name) const {
        // The named object must exist and have a RectTransform, as both results are dereferenced
        // unchecked.
        return t.world.Find(name)->GetComponent<RectTransform>()->ScreenRect().Center();
    }
    // "L" for a lit star, "." for an unlit one, first star first.
    std::string Stars() const {
        std::string lit;
        for (const UiImage* image : rate->startImage) {
            // A third colour gives a question mark, so a star that is neither lit nor unlit fails
            // the comparison instead of passing as unlit.
            lit += image->color == RateUs::kLitStar.ToColor()     ? 'L'
                   : image->color == RateUs::kUnlitStar.ToColor() ? '.'
                                                                  : '?';
        }
        return lit;
    }
    const std::vector<std::string>& Opened() { return t.world.Service<AddressOpener>().Recorded(); }
};

TEST_F(RateUsTest, FiveStarsRecordTheRatingOpenTheStorePageAndLogItOnce) {
    Open(true);
    Tap("star 5");
    EXPECT_TRUE(Player::isRate(store));
    EXPECT_FALSE(store.IsDirty()) << "the rating is written at once";
    EXPECT_THAT(Opened(), ElementsAre(kStorePage));
    EXPECT_EQ(Stars(), "LLLLL");
    EXPECT_FALSE(rate->stars->ActiveSelf());
    EXPECT_TRUE(rate->thanks->ActiveSelf());
    // The whole list is compared, so the order and the number of parameters count as well as their
    // values. The counts 7 and 2 are those the fixture stored.
    const std::vector<AnalyticsParameter> rated = {{"RateClick", "True"},
                                                   {"LoseCount", std::int64_t{7}},
                                                   {"RateCount", std::int64_t{2}},
                                                   {"success", "True"},
                                                   {"Stars", std::int64_t{5}}};
    ASSERT_EQ(w.Events("Rate").size(), 1u);
    EXPECT_EQ(w.Events("Rate")[0].parameters, rated);
    Tap("rate close");
    EXPECT_FALSE(popup->ActiveSelf());
    // Still one event: the close after a good rating must not add a refusal.
    EXPECT_EQ(w.Events("Rate").size(), 1u);
}

// One or two stars record nothing yet: the refusal is logged when the popup closes, and the automatic
// prompt may come again.
TEST_F(RateUsTest, TwoStarsThenCloseOpenNothingAndLogOneRefusalAtTheClose) {
    Open(false);
    Tap("star 2");
    EXPECT_EQ(Stars(), "LL...");
    EXPECT_TRUE(rate->thanks->ActiveSelf());
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_THAT(w.Events("Rate"), IsEmpty());
    Tap("rate close");
    EXPECT_FALSE(Player::isRate(store));
    ASSERT_EQ(w.Events("Rate").size(), 1u);
    // Four parameters, not five: a refusal carries no "Stars" entry, even though two stars were
    // tapped.
    EXPECT_EQ(w.Events("Rate")[0].parameters, (std::vector<AnalyticsParameter>{{"RateClick", "False"},
                                                                               {"LoseCount", std::int64_t{7}},
                                                                               {"RateCount", std::int64_t{2}},
                                                                               {"success", "False"}}));
}

struct CloseCase {
    std::string name;
    bool isClick;
    const char* rateClick;
};

class RateUsClose : public RateUsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RateUsClose, WithoutAClickLogsARefusalThatSaysWhoOpenedThePopup) {
    Open(GetParam().isClick);
    Tap("rate close");
    EXPECT_FALSE(popup->ActiveSelf());
    ASSERT_EQ(w.Events("Rate").size(), 1u);
    const std::vector<AnalyticsParameter> parameters = w.Events("Rate")[0].parameters;
    // This has to stop the test on a wrong size, because reading index 3 of a shorter vector is
    // undefined behaviour.
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[0], (AnalyticsParameter{"RateClick", GetParam().rateClick}));
    EXPECT_EQ(parameters[3], (AnalyticsParameter{"success", "False"}));
}

INSTANTIATE_TEST_SUITE_P(Table, RateUsClose,
                         ::testing::Values(CloseCase{"OpenedByThePlayer", true, "True"},
                                           CloseCase{"OpenedByTheGame", false, "False"}),
                         test::CaseName());

TEST_F(RateUsTest, ClosingAfterRatingInAnEarlierRunLogsNothing) {
    // Set before the popup opens, this stands for a rating left by an earlier run.
    Player::isRate(store, true);
    Open(true);
    Tap("rate close");
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_THAT(w.Events("Rate"), IsEmpty());
}

// The finger over a star previews its rating; leaving it unlights every star, and lifting elsewhere
// clicks nothing.
TEST_F(RateUsTest, HoveringOverAStarPreviewsItsRating) {
    Open(true);
    Input& input = t.world.Service<Input>();
    input.Press(CentreOf("star 4"));
    // A frame follows each change of the finger, so the popup has reacted before the colours are
    // read.
    t.Frames(1);
    EXPECT_EQ(Stars(), "LLLL.");
    input.Move(CentreOf("star 2"));
    t.Frames(1);
    EXPECT_EQ(Stars(), "LL...");
    input.Move({20, 20});
    t.Frames(1);
    EXPECT_EQ(Stars(), ".....");
    input.Release();
    t.Frames(1);
    EXPECT_TRUE(rate->stars->ActiveSelf());
    EXPECT_THAT(w.Events("Rate"), IsEmpty());
}

TEST_F(RateUsTest, AnIndexOfZeroOrLessLeavesEveryStarUnlit) {
    // Three stars are lit first so that the zero has something to put out; the five before the -1
    // do the same.
    rate->UpdateStarColor(3);
    rate->UpdateStarColor(0);
    EXPECT_EQ(Stars(), ".....");
    rate->UpdateStarColor(5);
    rate->UpdateStarColor(-1);
    EXPECT_EQ(Stars(), ".....");
}

// The store page takes the player out of the game, which a phone may then end: the rating must be on
// the disk by the time the page opens. The opener copies the stored file as it starts, while a slow
// disk holds back whatever was handed to the writer after a write already under way.
TEST(RateUsOnDisk, AGoodRatingIsStoredBeforeTheStorePageOpens) {
    test::ScratchFolder data("rate-data");
    // This folder receives a copy of the preferences as they stood when the opener ran. The live
    // folder could not prove the order, since a late write would show there too.
    test::ScratchFolder seen("rate-seen");
    World world(std::make_unique<PrefsStore>(PrefsStore::InDirectory(data.Path())), 1);
    HeadlessBackend backend(world);
    world.Service<Application>().storePage = kStorePage;
    AddressOpener& opener = world.Service<AddressOpener>();
    opener.SetLaunching(true);
    // In the shell, "opener" becomes $0, the live preferences file $1 and the copy's path $2, so
    // the launched command takes the copy instead of showing a page.
    opener.SetOpener({"sh", "-c", "cp -- \"$1\" \"$2\"", "opener", (data.Path() / "prefs.json").string(),
                      (seen.Path() / "prefs.json").string()});
    RateUs& rate = world.CreateObject("rate").AddComponent<RateUs>();
    backend.RunFrames(1);
    world.Service<StorageWriter>().Append(
        [] {
            // Holds the writer for 200 ms. A rating merely queued behind this job would reach the
            // disk after the copy was taken, and the last check would fail.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return std::string();
        },
        [](const std::string&) {});

    rate.StarClick(4);
    // The copy is made by another process, so it must have ended before its result is read.
    opener.WaitForOpeners();
    EXPECT_TRUE(Player::isRate(PrefsStore::InDirectory(seen.Path())));
}

}  // namespace
}  // namespace octo
