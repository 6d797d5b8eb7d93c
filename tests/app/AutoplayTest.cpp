#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

// Every line but the summary's wall time; the interstitials shown on the way, when asked.
std::string Games(std::uint64_t seed, int games, int* interstitials = nullptr) {
    test::GameWorld w(seed, "{}");
    w.session.Start();
    w.Seconds(5);
    std::ostringstream out;
    EXPECT_TRUE(Autoplay(w.session, out).Play(games));
    if (interstitials != nullptr) {
        *interstitials = w.session.world.Service<LocalAdNetwork>().Report().interstitialsShown;
    }
    const std::string text = out.str();
    return text.substr(0, text.rfind(" in "));
}

TEST(Autoplay, TheSameSeedPlaysTheSameGames) {
    const std::string first = Games(3, 2);
    EXPECT_EQ(first, Games(3, 2));
    EXPECT_NE(first, Games(4, 2));
    EXPECT_NE(first.find("game 1: score "), std::string::npos) << first;
    EXPECT_NE(first.find("game 2: score "), std::string::npos) << first;
    EXPECT_NE(first.find("autoplay: 2 games, best "), std::string::npos) << first;
}

// An interstitial covers the game-over panel every few games; the bot closes it and every game is
// played, rather than the panel's tap going to the ad and the next games ending before they begin.
TEST(Autoplay, PlaysEveryGameThroughTheInterstitials) {
    int interstitials = 0;
    const std::string text = Games(1, 5, &interstitials);
    EXPECT_GE(interstitials, 1);
    EXPECT_EQ(text.find("pieces 0,"), std::string::npos) << text;
    EXPECT_NE(text.find("game 5: score "), std::string::npos) << text;
}

}  // namespace
}  // namespace octo
