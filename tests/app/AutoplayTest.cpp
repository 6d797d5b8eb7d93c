#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "rules/BoardModel.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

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
    // What analytics holds in memory at the end.
    std::size_t records = 0;
};

const MemoryAnalyticsLog& AnalyticsOf(World& world) {
    return static_cast<const MemoryAnalyticsLog&>(world.Service<Analytics>().Destination());
}

int RateEvents(World& world) {
    int found = 0;
    for (const AnalyticsRecord& record : AnalyticsOf(world).Records()) {
        found += record.kind == AnalyticsRecord::Kind::Event && record.name == "Rate" ? 1 : 0;
    }
    return found;
}

Played Games(std::uint64_t seed, int games, Loop loop = Loop::Play, std::string storedText = "{}") {
    test::GameWorld w(seed, std::move(storedText));
    w.session.Start();
    w.Seconds(5);
    std::ostringstream out;
    std::ostringstream err;
    Autoplay bot(w.session, out, err);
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
    EXPECT_EQ(err.str(), "");
    const std::string text = out.str();
    return {text.substr(0, text.rfind(" in ")), w.session.world.FrameCount(),
            w.session.world.Service<LocalAdNetwork>().Report().interstitialsShown,
            RateEvents(w.session.world), AnalyticsOf(w.session.world).Records().size()};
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

// Every game of a long run without files logs the rate card's answer, and analytics keeps only the
// latest in memory: the heap of a run of hundreds of games does not grow with them.
TEST(Autoplay, KeepsABoundedAnalyticsRecordOverManyGames) {
    const int games = static_cast<int>(MemoryAnalyticsLog::kKept) + 8;
    const Played played = Games(1, games, Loop::Play, R"({"ints":{"lose-count-":6}})");
    EXPECT_NE(played.text.find("game " + std::to_string(games) + ": score "), std::string::npos)
        << played.text;
    EXPECT_EQ(played.records, MemoryAnalyticsLog::kKept);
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

struct StuckCase {
    std::string name;
    // Brings the session to a game the bot cannot play.
    std::function<void(test::GameWorld&)> start;
    // A seed whose first trays bring the stuck case about: the bot plays round some trays.
    std::uint64_t seed = 1;

    friend void PrintTo(const StuckCase& c, std::ostream* out) { *out << c.name; }
};

class StuckGame : public ::testing::TestWithParam<StuckCase> {};

// A game in which the bot drops nothing is given up after a minute of the game's clock: the bot says so
// and stops, rather than picking at the tray or waiting for ever.
TEST_P(StuckGame, IsGivenUpWithAMessage) {
    test::GameWorld w(GetParam().seed);
    GetParam().start(w);
    std::ostringstream out;
    std::ostringstream err;
    Autoplay bot(w.session, out, err);
    bot.Begin(2);
    // Well beyond the bot's bound, so that a bot without one fails here instead of hanging the suite.
    constexpr int kFrameLimit = 120 * 60;
    Autoplay::Status status = bot.StepFrame();
    for (int frame = 0; frame < kFrameLimit && status == Autoplay::Status::Playing; ++frame) {
        w.Frames(1);
        status = bot.StepFrame();
    }
    EXPECT_EQ(status, Autoplay::Status::Failed);
    const std::string problem = "game 1 made no progress in 60 s of game time; giving up";
    EXPECT_EQ(err.str(), "autoplay: " + problem + "\n");
    EXPECT_THAT(out.str(), HasSubstr("autoplay: 0 of 2 games, best 0, mean 0, simulated "));
    EXPECT_THAT(out.str(), EndsWith(" s wall; " + problem + "\n"));
}

// The content is changed before the start, as a damaged file would have it.
std::function<void(test::GameWorld&)> StartWith(std::function<void(SceneContent&)> change) {
    return [change](test::GameWorld& w) {
        change(w.content.scene);
        w.session.Start();
        w.Seconds(5);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StuckGame,
    ::testing::Values(
        // The loader takes it, but the slots are narrower than the pieces' pick areas: the area of a
        // slot already emptied stays live and takes the press on the middle of its neighbour's piece.
        StuckCase{"TrayNarrowerThanItsPickAreas", StartWith([](SceneContent& scene) {
                      scene.traySize.x = 3;
                      scene.blockSpace = 0;
                  }),
                  2},
        // Past the loader, which refuses it: the camera stands behind the board and the tray.
        StuckCase{"CameraBehindTheTray", StartWith([](SceneContent& scene) { scene.cameraPosition.z = 10; })},
        // Nothing fits and nothing ends the game: the board filled behind the game's back, so that no
        // drop runs the game's check.
        StuckCase{"BoardFilledBehindTheGamesBack",
                  [](test::GameWorld& w) {
                      w.StartGame();
                      for (int x = 0; x < 8; ++x) {
                          for (int y = 0; y < 8; ++y) {
                              w.Board().model.Set({x, y}, BlockColor::Red);
                          }
                      }
                  }}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return info.param.name; });

// Asked for the heap, the bot adds a line after each game and plays the same games.
TEST(Autoplay, ReportsTheHeapAfterEachGameWhenAsked) {
    const std::string unasked = Games(3, 2).text;
    test::GameWorld w(3, "{}");
    w.session.Start();
    w.Seconds(5);
    std::ostringstream out;
    Autoplay bot(w.session, out, std::cerr);
    bot.ReportHeapAfterEachGame();
    ASSERT_TRUE(bot.Play(2));
    std::istringstream lines(out.str());
    std::string games;
    std::vector<std::string> heap;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("heap after game ")) {
            heap.push_back(line);
        } else {
            games += line + '\n';
        }
    }
    const std::regex shape(R"(heap after game \d: [1-9]\d* bytes)");
    ASSERT_EQ(heap.size(), 2u) << out.str();
    EXPECT_TRUE(std::regex_match(heap[0], shape)) << heap[0];
    EXPECT_TRUE(std::regex_match(heap[1], shape)) << heap[1];
    EXPECT_TRUE(heap[0].starts_with("heap after game 1: ")) << heap[0];
    EXPECT_EQ(games.substr(0, games.rfind(" in ")), unasked);
}

}  // namespace
}  // namespace octo
