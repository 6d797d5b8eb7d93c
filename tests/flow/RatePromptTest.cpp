#include <string>

#include <gtest/gtest.h>

#include "ads/GAdsManager.h"
#include "ads/RateUs.h"
#include "platform/ads/LocalAdNetwork.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

struct PromptCase {
    const char* name;
    AdNetworkMode ads;
    int loseCount;
    int rated;
    bool prompted;
};

class RatePrompt : public ::testing::TestWithParam<PromptCase> {};

// The game asks for a rating at the start of a game only once a banner has arrived, while the player
// has not rated, and after more than five games ended; the second game start is the first one after
// the banner can have arrived.
TEST_P(RatePrompt, ShowsAtAGameStartOnlyWhenItsConditionsHold) {
    const PromptCase& c = GetParam();
    test::GameWorld w(1, R"({"ints":{"1st-":1,"lose-count-":)" + std::to_string(c.loseCount) +
                             R"(,"rate-":)" + std::to_string(c.rated) + "}}");
    LocalAdNetwork& network = w.session.world.Service<LocalAdNetwork>();
    AdNetworkSettings settings = network.Settings();
    settings.mode = c.ads;
    network.SetSettings(settings);
    w.StartGame();
    w.Game().GameStart();
    w.Seconds(1);
    EXPECT_EQ(UIController::ui->UIObjects[UIController::kRatePopup]->Object().ActiveSelf(), c.prompted);
    if (c.prompted) {
        EXPECT_FALSE(RateUs::isCick);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatePrompt,
    ::testing::Values(PromptCase{"AfterSixGamesWithABanner", AdNetworkMode::House, 6, 0, true},
                      PromptCase{"AfterFiveGames", AdNetworkMode::House, 5, 0, false},
                      PromptCase{"WhenABannerNeverCame", AdNetworkMode::None, 9, 0, false},
                      PromptCase{"OnceRated", AdNetworkMode::House, 9, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace octo
