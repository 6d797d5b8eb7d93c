#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/GAdsManager.h"
#include "ads/RateUs.h"
#include "audio/AudioManager.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/system/AddressOpener.h"
#include "platform/ui/UiImage.h"
#include "presentation/LightController.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

// The rate card as the board scene builds it, over a resumed game whose tray holds three single cubes.
struct RateCard : ::testing::Test {
    GameWorld w{1, test::SavedGame(10, test::BoardOf({}),
                                   test::TrayOf(test::kRedCube, test::kRedCube, test::kRedCube))};

    RateCard() {
        w.StartGame();
        test::Mixer(w).SetRecording(true);
    }

    static UIObject& Card() { return *UIController::ui->UIObjects[UIController::kRatePopup]; }
    static RateUs& Rate() { return *Card().Object().GetComponent<RateUs>(); }
    PrefsStore& Prefs() { return w.session.world.Prefs(); }

    void Open(bool isClick) {
        UIController::ui->ShowRatePopup(isClick);
        ASSERT_TRUE(w.RunUntil([] { return Card().isReady(); }));
    }
    void Tap(const std::string& name) { ASSERT_TRUE(w.touch.Tap(name)); }
    void CloseAndWaitTillGone() {
        Tap("rate close");
        ASSERT_TRUE(w.RunUntil([] { return !Card().Object().ActiveSelf(); }));
    }
    std::vector<AnalyticsRecord> RateEvents() {
        const auto& log =
            static_cast<const MemoryAnalyticsLog&>(w.session.world.Service<Analytics>().Destination());
        std::vector<AnalyticsRecord> found;
        for (const AnalyticsRecord& record : log.Records()) {
            if (record.kind == AnalyticsRecord::Kind::Event && record.name == "Rate") {
                found.push_back(record);
            }
        }
        return found;
    }
    const std::vector<std::string>& Opened() { return w.session.world.Service<AddressOpener>().Recorded(); }
    // "L" for a lit star, "." for an unlit one, first star first.
    static std::string Stars() {
        std::string lit;
        for (const UiImage* image : Rate().startImage) {
            lit += image->color == RateUs::kLitStar.ToColor() ? 'L' : '.';
        }
        return lit;
    }
};

// A rating of one or two stars leaves the player unrated, so the card may come again in the same run:
// it comes back asking, not thanking.
TEST_F(RateCard, EachShowingStartsWithTheStarsUnlit) {
    Open(false);
    Tap("star 2");
    CloseAndWaitTillGone();
    Open(false);
    EXPECT_TRUE(Rate().stars->ActiveSelf());
    EXPECT_FALSE(Rate().thanks->ActiveSelf());
    EXPECT_EQ(Stars(), ".....");
}

// The card slides away for a while after its close: a quick second tap on the close control, or on a
// star, is no rating and no second refusal, and not even a click.
TEST_F(RateCard, AClosingCardTakesNoTaps) {
    Open(false);
    Tap("rate close");
    Tap("rate close");
    Tap("star 4");
    ASSERT_TRUE(Card().Object().ActiveSelf()) << "the taps came while the card was still leaving";
    EXPECT_EQ(RateEvents().size(), 1u);
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_FALSE(Player::isRate(Prefs()));
    EXPECT_EQ(test::TimesHeard(w, "click"), 1);
}

TEST_F(RateCard, ASecondCloseDoesNothing) {
    Open(false);
    Rate().Close();
    Rate().Close();
    EXPECT_EQ(RateEvents().size(), 1u);
}

struct OriginCase {
    std::string name;
    bool isClick;
    const char* rateClick;
};

class RateCardOrigin : public RateCard, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(RateCardOrigin, TheRefusalSaysWhoOpenedTheCard) {
    Open(GetParam().isClick);
    Tap("rate close");
    ASSERT_EQ(RateEvents().size(), 1u);
    EXPECT_EQ(RateEvents()[0].parameters[0], (AnalyticsParameter{"RateClick", GetParam().rateClick}));
}

INSTANTIATE_TEST_SUITE_P(Table, RateCardOrigin,
                         ::testing::Values(OriginCase{"ThePlayer", true, "True"},
                                           OriginCase{"TheGame", false, "False"}),
                         test::CaseName());

struct StarCase {
    std::string name;
    int star;
    const char* lit;
    bool rates;

    friend void PrintTo(const StarCase& row, std::ostream* out) { *out << row.name; }
};

class RateCardStar : public RateCard, public ::testing::WithParamInterface<StarCase> {};

// Three stars or more rate the game at once: the rating is written, the store page opens and analytics
// hears of it. Fewer rate nothing, and the close that follows is the refusal. Either way the card thanks
// the player and goes at the close.
TEST_P(RateCardStar, ATappedStarRatesFromThreeUpAndTheCloseRefusesBelow) {
    const StarCase& c = GetParam();
    Open(false);
    Tap("star " + std::to_string(c.star));
    EXPECT_EQ(Stars(), c.lit);
    EXPECT_FALSE(Rate().stars->ActiveSelf());
    EXPECT_TRUE(Rate().thanks->ActiveSelf());
    EXPECT_EQ(w.WrittenInt(Player::KEY_RATE), c.rates ? std::optional<int>(1) : std::nullopt);
    const std::string storePage = w.content.settings.storePage;
    EXPECT_EQ(Opened(), c.rates ? std::vector<std::string>{storePage} : std::vector<std::string>{});
    if (c.rates) {
        ASSERT_EQ(RateEvents().size(), 1u);
        EXPECT_THAT(RateEvents()[0].parameters,
                    IsSupersetOf({AnalyticsParameter{"success", "True"},
                                  AnalyticsParameter{"Stars", std::int64_t{c.star}}}));
    } else {
        EXPECT_THAT(RateEvents(), IsEmpty());
    }

    CloseAndWaitTillGone();
    ASSERT_EQ(RateEvents().size(), 1u) << "a rating is logged once, a refusal at the close";
    EXPECT_THAT(RateEvents()[0].parameters,
                Contains(AnalyticsParameter{"success", c.rates ? "True" : "False"}));
}

INSTANTIATE_TEST_SUITE_P(Table, RateCardStar,
                         ::testing::Values(StarCase{"OneStar", 1, "L....", false},
                                           StarCase{"TwoStars", 2, "LL...", false},
                                           StarCase{"ThreeStars", 3, "LLL..", true},
                                           StarCase{"FourStars", 4, "LLLL.", true},
                                           StarCase{"FiveStars", 5, "LLLLL", true}),
                         test::CaseName());

struct BeneathCase {
    std::string name;
    std::function<void(GameWorld&)> touch;
};

class RateCardBeneath : public RateCard, public ::testing::WithParamInterface<BeneathCase> {
public:
    // What the player sees of the game beneath the card and of its settings.
    std::string Beneath() {
        return test::BoardTextNow(w) + " tray " + std::to_string(w.Slot(0).cells.size()) + " score " +
               UIController::ui->scoreText->text + " losses " + std::to_string(Player::LoseCount(Prefs())) +
               " sound " + (AudioManager::EnableSound() ? "on" : "off") + " light " +
               (LightController::Enable(Prefs()) ? "on" : "off") + " opened " +
               std::to_string(Opened().size());
    }
};

// While the card is up, the game beneath it takes no touch, whether it lands on the tray, an in-world
// toggle or a control of the screen.
TEST_P(RateCardBeneath, TheGameBeneathAnOpenCardTakesNoTouch) {
    Open(false);
    const std::string before = Beneath();
    GetParam().touch(w);
    w.Seconds(1);
    EXPECT_EQ(Beneath(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RateCardBeneath,
    ::testing::Values(BeneathCase{"DropAPiece",
                                  [](GameWorld& w) {
                                      w.Place(0, {0, 0});
                                  }},
                      BeneathCase{"SoundToggle", [](GameWorld& w) { w.touch.Tap("sound button"); }},
                      BeneathCase{"LightToggle", [](GameWorld& w) { w.touch.Tap("light button"); }},
                      BeneathCase{"Restart", [](GameWorld& w) { w.touch.Tap("restart button"); }},
                      BeneathCase{"Privacy", [](GameWorld& w) { w.touch.Tap("policy button"); }}),
    test::CaseName());

}  // namespace
}  // namespace octo
