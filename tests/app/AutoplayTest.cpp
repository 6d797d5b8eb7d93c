#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

// Every line but the summary's wall time.
std::string Games(std::uint64_t seed, int games) {
    test::GameWorld w(seed, "{}");
    w.session.Start();
    w.Seconds(5);
    std::ostringstream out;
    EXPECT_TRUE(Autoplay(w.session, out).Play(games));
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

}  // namespace
}  // namespace octo
