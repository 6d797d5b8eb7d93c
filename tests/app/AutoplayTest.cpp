#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

// Who runs the frames: the bot's own loop, or a browser's main loop that steps one frame after each
// call to the bot.
enum class Loop { Play, Stepped };

struct Played {
    // Every line but the summary's wall time.
    std::string text;
    std::int64_t frames = 0;
    int interstitials = 0;
};

Played Games(std::uint64_t seed, int games, Loop loop = Loop::Play) {
    test::GameWorld w(seed, "{}");
    w.session.Start();
    w.Seconds(5);
    std::ostringstream out;
    Autoplay bot(w.session, out);
    if (loop == Loop::Play) {
        EXPECT_TRUE(bot.Play(games));
    } else {
        bot.Begin(games);
        Autoplay::Status status = bot.StepFrame();
        for (; status == Autoplay::Status::Playing; status = bot.StepFrame()) {
            w.Frames(1);
        }
        EXPECT_EQ(status, Autoplay::Status::Finished);
    }
    const std::string text = out.str();
    return {text.substr(0, text.rfind(" in ")), w.session.world.FrameCount(),
            w.session.world.Service<LocalAdNetwork>().Report().interstitialsShown};
}

TEST(Autoplay, TheSameSeedPlaysTheSameGames) {
    const std::string first = Games(3, 2).text;
    EXPECT_EQ(first, Games(3, 2).text);
    EXPECT_NE(first, Games(4, 2).text);
    EXPECT_NE(first.find("game 1: score "), std::string::npos) << first;
    EXPECT_NE(first.find("game 2: score "), std::string::npos) << first;
    EXPECT_NE(first.find("autoplay: 2 games, best "), std::string::npos) << first;
}

// An interstitial covers the game-over panel every few games; the bot closes it and every game is
// played, rather than the panel's tap going to the ad and the next games ending before they begin.
TEST(Autoplay, PlaysEveryGameThroughTheInterstitials) {
    const Played played = Games(1, 5);
    EXPECT_GE(played.interstitials, 1);
    EXPECT_EQ(played.text.find("pieces 0,"), std::string::npos) << played.text;
    EXPECT_NE(played.text.find("game 5: score "), std::string::npos) << played.text;
}

// In a browser the bot cannot run frames: it is called before each one. It must touch on the same
// frames as when it runs them itself, through the interstitials too, or a seed would play other games.
TEST(Autoplay, PlaysTheSameGamesWhenTheCallerStepsTheFrames) {
    const Played own = Games(1, 5);
    const Played stepped = Games(1, 5, Loop::Stepped);
    EXPECT_EQ(stepped.text, own.text);
    EXPECT_EQ(stepped.frames, own.frames);
    EXPECT_GE(stepped.interstitials, 1);
    EXPECT_NE(stepped.text.find("game 5: score "), std::string::npos) << stepped.text;
}

}  // namespace
}  // namespace octo
