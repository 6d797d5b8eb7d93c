/*
 * Lists of words go through Options::Parse and come back either as settings or as no value with an
 * error text. The helper below turns the words into the argc and argv that call takes. The first
 * tests check what is read and which defaults follow, then the usage text is held against a table
 * of accepted lines. Two parameterized suites cover refused lines and the forms of --daily. Tests
 * use their own words and error string, so they do not depend on their order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace octo {
namespace {

// Takes the words by value: argv points into this copy, which lives until the call returns. A
// refused line gives no value, and its reason goes to error.
std::optional<Options> Parse(std::vector<std::string> words, std::string& error) {
    // The program's name goes in before the pointers are taken, since inserting may move the
    // strings and leave earlier pointers dangling.
    words.insert(words.begin(), "octoblock");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    return Options::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, TheHeadlessDriversSettingsAreRead) {
    std::string error;
    const auto options =
        Parse({"--headless", "--seed", "42", "--data-dir", "/tmp/x", "--script", "-"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->dataDirectory, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(options->script, "-");
    EXPECT_FALSE(options->autoplay);
}

TEST(Options, TheBotKeepsNothingUnlessToldWhere) {
    std::string error;
    const auto bot = Parse({"--headless", "--autoplay", "--games", "20", "--report-heap"}, error);
    ASSERT_TRUE(bot) << error;
    EXPECT_EQ(bot->games, 20);
    EXPECT_TRUE(bot->reportHeap);
    // --autoplay without --data-dir leaves the folder unset, while a headless run without the bot
    // falls back to the default one.
    EXPECT_FALSE(bot->dataDirectory);
    const auto player = Parse({"--headless"}, error);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->dataDirectory, Options::DefaultDataDirectory());
    EXPECT_FALSE(player->seed);
}

TEST(Options, AReplayPlaysInMemory) {
    std::string error;
    const auto options = Parse({"--headless", "--replay", "game-3.replay"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->replay, std::filesystem::path("game-3.replay"));
    EXPECT_FALSE(options->dataDirectory);
}

// The file is optional: without one the last game kept in the data directory is shared.
TEST(Options, ShareTakesAFileOrTheLastGameKept) {
    std::string error;
    // The word after --share begins with two dashes, so it is read as the next option and
    // shareFile stays unset.
    const auto last = Parse({"--share", "--data-dir", "d"}, error);
    ASSERT_TRUE(last) << error;
    EXPECT_TRUE(last->share);
    EXPECT_FALSE(last->shareFile);
    EXPECT_EQ(last->dataDirectory, std::filesystem::path("d"));
    EXPECT_EQ(last->page, "http://127.0.0.1:8080/");
    const auto file = Parse({"--share", "game-3.replay", "--page", "https://example.org/octoblock/"}, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->shareFile, std::filesystem::path("game-3.replay"));
    EXPECT_EQ(file->page, "https://example.org/octoblock/");
    EXPECT_EQ(file->dataDirectory, Options::DefaultDataDirectory());
}

TEST(Options, HelpAsksForTheUsageWhateverElseIsGiven) {
    std::string error;
    // --fly is refused when given alone; after --help it no longer fails the line.
    const auto options = Parse({"--headless", "--help", "--fly"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->help);
}

// The usage lists the options the command line takes, each once, and nothing else (those of the bot
// alone are read here with --autoplay).
TEST(Options, TheUsageListsEveryOption) {
    const std::string usage = Options::Usage();
    const std::vector<std::vector<std::string>> every = {{"--headless"},
                                                         {"--seed", "1"},
                                                         {"--daily", "2027-01-01"},
                                                         {"--data-dir", "d"},
                                                         {"--script", "-"},
                                                         {"--autoplay"},
                                                         {"--games", "2", "--autoplay"},
                                                         {"--report-heap", "--autoplay"},
                                                         {"--ads", "none"},
                                                         {"--replay", "g"},
                                                         {"--share"},
                                                         {"--page", "https://example.org/"},
                                                         {"--size", "64x64"},
                                                         {"--fullscreen"},
                                                         {"--screenshot", "s.png"},
                                                         {"--frames", "1"},
                                                         {"--log", "all"},
                                                         {"--help"}};
    std::size_t listed = 0;
    // An entry counts when its line is indented by two spaces and begins with dashes. The search
    // goes on from at + 1, so the same entry is not found twice.
    for (std::size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1)) {
        ++listed;
    }
    // The count catches an option listed but absent from the table; the loop below catches one in
    // the table but not listed.
    EXPECT_EQ(listed, every.size()) << usage;
    for (const std::vector<std::string>& words : every) {
        SCOPED_TRACE(words.front());
        // The space after the name keeps a longer option that begins the same from passing for
        // this one.
        EXPECT_NE(usage.find("\n  " + words.front() + " "), std::string::npos) << usage;
        std::string error;
        EXPECT_TRUE(Parse(words, error)) << error;
    }
}

// As many frames as a script's "frames" takes, and not one more.
TEST(Options, FramesRunUpToADay) {
    std::string error;
    // A day at 60 frames a second: 60 * 60 * 60 * 24 = 5184000.
    const auto day = Parse({"--headless", "--frames", "5184000"}, error);
    ASSERT_TRUE(day) << error;
    EXPECT_EQ(day->frames, 5'184'000);
    for (const char* more : {"5184001", "1000000000"}) {
        SCOPED_TRACE(more);
        EXPECT_FALSE(Parse({"--headless", "--frames", more}, error));
        EXPECT_NE(error.find("from 1 to a day's (5184000)"), std::string::npos) << error;
    }
}

class OptionsRefused : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(OptionsRefused, WithAMessageNamingTheProblem) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam(), error));
    EXPECT_FALSE(error.empty());
}

// The lines fail for different reasons: a value missing, malformed or out of range, an option
// unknown, or two that do not go together. --games 3 is refused for want of --autoplay, not for
// its number. 2027-02-29 has the right shape, but 2027 is no leap year. --daily with --seed is
// tried in both orders, so the clash must be found whichever comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefused,
    ::testing::Values(
        std::vector<std::string>{"--seed"}, std::vector<std::string>{"--seed", "x"},
        std::vector<std::string>{"--seed", "-1"}, std::vector<std::string>{"--games", "0"},
        std::vector<std::string>{"--headless", "--games", "3"},
        std::vector<std::string>{"--headless", "--report-heap"},
        std::vector<std::string>{"--headless", "--data-dir", ""}, std::vector<std::string>{"--replay"},
        std::vector<std::string>{"--replay", "g", "--seed", "4"},
        std::vector<std::string>{"--replay", "g", "--autoplay"},
        std::vector<std::string>{"--replay", "g", "--script", "-"},
        std::vector<std::string>{"--replay", "g", "--data-dir", "d"}, std::vector<std::string>{"--log"},
        std::vector<std::string>{"--share", "g", "--replay", "g"},
        std::vector<std::string>{"--share", "--autoplay"},
        std::vector<std::string>{"--share", "--script", "-"}, std::vector<std::string>{"--page"},
        std::vector<std::string>{"--log", "some"}, std::vector<std::string>{"--daily", "2027-02-29"},
        std::vector<std::string>{"--daily", "1.1.2027"}, std::vector<std::string>{"--daily", "--seed", "4"},
        std::vector<std::string>{"--seed", "4", "--daily", "2027-01-01"},
        std::vector<std::string>{"--replay", "g", "--daily"}, std::vector<std::string>{"--fly"}));

struct DailyLine {
    std::vector<std::string> words;
    // The day asked for; empty for today's.
    std::string day;
};

class OptionsDaily : public ::testing::TestWithParam<DailyLine> {};

TEST_P(OptionsDaily, AskForTheDayGivenOrToday) {
    std::string error;
    const std::optional<Options> options = Parse(GetParam().words, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->daily, GetParam().day);
}

// A bare --daily gives an empty day, also when another option follows, which is not taken for the
// date. 2028 is a leap year, so its 29 February passes where that of 2027 is refused.
INSTANTIATE_TEST_SUITE_P(Lines, OptionsDaily,
                         ::testing::Values(DailyLine{{"--daily"}, ""},
                                           DailyLine{{"--daily", "--headless"}, ""},
                                           DailyLine{{"--headless", "--daily", "2028-02-29"}, "2028-02-29"},
                                           DailyLine{{"--daily", "2026-12-31", "--autoplay"}, "2026-12-31"}));

// Month 13 fits the pattern of digits and dashes but is no day of the calendar, so the check goes
// beyond the shape.
TEST(Options, AMalformedDailyDateSaysWhatItTakes) {
    std::string error;
    EXPECT_FALSE(Parse({"--daily", "2027-13-01"}, error));
    EXPECT_EQ(error, "--daily takes a date as YYYY-MM-DD (a day of the calendar), not 2027-13-01");
}

}  // namespace
}  // namespace octo
