#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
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
    // "Rate" events: the rate card's refusals.
    int ratings = 0;
};

int RateEvents(World& world) {
    const auto& log = static_cast<const MemoryAnalyticsLog&>(world.Service<Analytics>().Destination());
    int found = 0;
    for (const AnalyticsRecord& record : log.Records()) {
        found += record.kind == AnalyticsRecord::Kind::Event && record.name == "Rate" ? 1 : 0;
    }
    return found;
}

Played Games(std::uint64_t seed, int games, Loop loop = Loop::Play, std::string storedText = "{}") {
    test::GameWorld w(seed, std::move(storedText));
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
            w.session.world.Service<LocalAdNetwork>().Report().interstitialsShown,
            RateEvents(w.session.world)};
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

// After more than five lost games the rate card asks at the start of every game: the bot closes it, as
// the card takes the touches meant for the tray while it is up.
TEST(Autoplay, ClosesTheRateCardAndPlaysEveryGame) {
    const Played played = Games(1, 3, Loop::Play, R"({"ints":{"lose-count-":6}})");
    EXPECT_EQ(played.ratings, 3);
    EXPECT_EQ(played.text.find("pieces 0,"), std::string::npos) << played.text;
    EXPECT_NE(played.text.find("game 3: score "), std::string::npos) << played.text;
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
