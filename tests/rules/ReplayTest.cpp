/*
 * Checks that a Replay survives the trip to text and back, and that Parse refuses a damaged text
 * with a message naming the line at fault. EveryLine builds one full replay, which round-trip
 * tests write, parse and compare. Many damaged texts are a valid opening plus a row's own lines,
 * so the expected line number follows from the length of that opening. A last table holds the
 * longest games that still load, the near side of the frame limit that some damaged texts step
 * over.
 */
#include "rules/Replay.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace octo {
namespace {

using Kind = Replay::Step::Kind;

// Every kind of line, a seed beyond 32 bits, the last frame a game may reach and a range of shapes that
// is no short decimal.
Replay EveryLine() {
    Replay replay;
    // This is 2 to the 64th minus 1, the largest seed that fits; the SeedBeyond64Bits row has one
    // more and is refused.
    replay.seed = 18'446'744'073'709'551'615ULL;
    // A range reached by adding 0.4 a draw, whose text must read back to the very same float.
    replay.rate = 6.0f + 0.4f + 0.4f + 0.4f + 0.4f + 0.4f + 0.4f + 0.4f;
    // Shapes as authored (without a colour), drawn, and greyed.
    replay.list = {{0, 0, 0}, {1, 3, 7}, {0, 2, 8}};
    replay.draws = {{0, 1, 0, 0}, {11, 7, 2, 3}, {5, 4, 1, 2}};
    // The steps must form whole moves: a pick, then what happens to the held piece, then a release
    // or cancel before the next pick or the score. Frames may repeat, as the two squares at 21 do,
    // but may not go back.
    replay.steps = {{Kind::Pick, 19, 2, {}},
                    {Kind::Off, 20, 0, {}},
                    {Kind::Square, 21, 0, {7, 0}},
                    {Kind::Square, 21, 0, {0, 7}},
                    {Kind::Release, 22, 0, {}},
                    {Kind::Pick, 40, 0, {}},
                    {Kind::Cancel, kFramesPerDay, 0, {}}};
    // The highest score a replay may hold: the ScoreBeyondTheHighest row refuses 1000000000.
    replay.score = 999'999'999;
    return replay;
}

TEST(Replay, ReadsBackWhatItWrote) {
    const Replay replay = EveryLine();
    const std::string text = replay.Write();
    // Cutting at the first newline leaves the header without its line end. EveryLine sets no
    // version, so the 3 is the format a new Replay is written in.
    EXPECT_EQ(text.substr(0, text.find('\n')), "octoblock replay 3");
    std::string error;
    const std::optional<Replay> read = Replay::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, replay);
}

// A daily game says its day after the seed; any other game has no such line.
TEST(Replay, OfADailyGameReadsBackWithItsDay) {
    Replay replay = EveryLine();
    // Seed and day must match, because Parse refuses a pair that disagrees, as in the
    // DailyOfAnotherSeed row with seed 5. Changing the date below means changing this number too.
    replay.seed = 3843565620101871960ULL;
    replay.daily = "2027-01-01";
    const std::string text = replay.Write();
    // Searching for the three lines in one piece pins their order as well as their text: a daily
    // line anywhere but between seed and rate would not match.
    EXPECT_NE(text.find("\nseed 3843565620101871960\ndaily 2027-01-01\nrate "), std::string::npos) << text;
    std::string error;
    const std::optional<Replay> read = Replay::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, replay);
    EXPECT_EQ(EveryLine().Write().find("daily"), std::string::npos);
}

// The first replays have no list line: their games drew from copies of the authored shapes.
TEST(Replay, OfTheFirstVersionIsReadWithoutAListAndWrittenBackAsItWas) {
    const std::string text =
        "octoblock replay 1\nseed 5\nrate 6\ndraw 1 2 0 3\npick 0 4\nrelease 5\nscore 0\n";
    std::string error;
    const std::optional<Replay> read = Replay::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->version, Replay::kCopyDrawVersion);
    EXPECT_TRUE(read->list.empty());
    EXPECT_EQ(read->draws.size(), 1u);
    // Write follows the version that was read. If it used the newest format instead, the header
    // would say 3, and an old replay would change just by being loaded and saved.
    EXPECT_EQ(read->Write(), text);
}

TEST(Replay, ReadsLinesEndedTheWindowsWay) {
    std::string text;
    for (const char c : EveryLine().Write()) {
        // Both branches are std::string so that the conditional has one type.
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string error;
    const std::optional<Replay> read = Replay::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, EveryLine());
}

struct Damaged {
    const char* name;
    // A std::string carries its own length, which the NulInALine row needs: "pick 0 4" is eight
    // characters, and the length 9 keeps the zero byte after it. Read as a plain C string, the
    // text would end there and leave a valid pick line.
    std::string text;
    // The message begins with the line; then what it says must be in it.
    std::string line;
    std::string says;

    friend void PrintTo(const Damaged& c, std::ostream* out) { *out << c.name; }
};

class ADamagedReplay : public testing::TestWithParam<Damaged> {};

TEST_P(ADamagedReplay, IsRefusedNamingItsLine) {
    std::string error;
    EXPECT_FALSE(Replay::Parse(GetParam().text, error));
    EXPECT_EQ(error.substr(0, GetParam().line.size() + 1), GetParam().line + ":") << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

const std::string kHead = "octoblock replay 1\nseed 5\nrate 6\ndraw 1 2 0 3\n";
const std::string kListHead = "octoblock replay 2\nseed 5\nrate 6\n";
// The daily game of 2027-01-01 draws from this seed.
const std::string kDailyHead = "octoblock replay 3\nseed 3843565620101871960\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ADamagedReplay,
    testing::Values(
        Damaged{"Empty", "", "line 1", "before its score"},
        Damaged{"ForeignText", "{\"ints\":{}}\n", "line 1", "not an octoblock replay"},
        Damaged{"WrongMagic", "octoblock replays 1\nseed 5\nscore 0\n", "line 1", "not an octoblock replay"},
        Damaged{"LaterVersion", "octoblock replay 4\nseed 5\nscore 0\n", "line 1", "version 4"},
        Damaged{"VersionZero", "octoblock replay 0\nseed 5\nscore 0\n", "line 1", "version 0"},
        Damaged{"NoList", kListHead + "draw 1 2 0 3\nscore 0\n", "line 4", "list FLIP,TURN,COLOUR"},
        Damaged{"ListFlipTwo", kListHead + "list 0,0,0 2,0,1\nscore 0\n", "line 4",
                "shape 1 reads \"2,0,1\""},
        Damaged{"ListTurnFour", kListHead + "list 0,4,0\nscore 0\n", "line 4", "shape 0 reads \"0,4,0\""},
        Damaged{"ListColourNine", kListHead + "list 1,1,9\nscore 0\n", "line 4", "a colour 0 to 8"},
        Damaged{"ListStateShort", kListHead + "list 1,1 0,0,0\nscore 0\n", "line 4", "shape 0 reads"},
        Damaged{"ListStateLong", kListHead + "list 0,0,0 1,1,1,1\nscore 0\n", "line 4", "shape 1 reads"},
        Damaged{"ListStateSigned", kListHead + "list 0,+1,0\nscore 0\n", "line 4", "shape 0 reads"},
        Damaged{"ListLongerThanAnyList",
                kListHead + "list" +
                    [] {
                        std::string states;
                        // The bound is inclusive, so this builds 1001 entries, one more than a
                        // list may have. Each entry is valid by itself, which leaves the length as
                        // the reason to refuse the line.
                        for (int i = 0; i <= 1000; ++i) {
                            states += " 0,0,1";
                        }
                        return states;
                    }() +
                    "\nscore 0\n",
                "line 4", "up to 1000 shapes"},
        Damaged{"DailyNoDay", kDailyHead + "daily 2027-02-30\nrate 6\nlist\nscore 0\n", "line 3",
                "daily YYYY-MM-DD"},
        Damaged{"DailyTwoWords", kDailyHead + "daily 2027-01-01 x\nrate 6\nlist\nscore 0\n", "line 3",
                "daily YYYY-MM-DD"},
        Damaged{"DailyOfAnotherSeed", "octoblock replay 3\nseed 5\ndaily 2027-01-01\nrate 6\nlist\nscore 0\n",
                "line 3", "draws from seed 3843565620101871960, not 5"},
        Damaged{"DailyTwice", kDailyHead + "daily 2027-01-01\ndaily 2027-01-01\nrate 6\nlist\nscore 0\n",
                "line 4", "rate R"},
        Damaged{"DailyAfterTheRate", kDailyHead + "rate 6\ndaily 2027-01-01\nlist\nscore 0\n", "line 4",
                "list FLIP"},
        Damaged{"DailyInVersionTwo",
                "octoblock replay 2\nseed 3843565620101871960\ndaily 2027-01-01\nrate "
                "6\nlist\nscore 0\n",
                "line 3", "rate R"},
        Damaged{"VersionNoNumber", "octoblock replay one\nseed 5\nscore 0\n", "line 1", "version one"},
        Damaged{"NoSeed", "octoblock replay 1\ndraw 1 2 0 3\nscore 0\n", "line 2", "seed N"},
        Damaged{"NegativeSeed", "octoblock replay 1\nseed -5\nscore 0\n", "line 2", "seed N"},
        Damaged{"SeedBeyond64Bits", "octoblock replay 1\nseed 18446744073709551616\nscore 0\n", "line 2",
                "seed N"},
        Damaged{"NoRate", "octoblock replay 1\nseed 5\ndraw 1 2 0 3\nscore 0\n", "line 3", "rate R"},
        Damaged{"RateBelowOne", "octoblock replay 1\nseed 5\nrate 0.5\nscore 0\n", "line 3", "from 1 to 12"},
        Damaged{"RateBeyondTheWidest", "octoblock replay 1\nseed 5\nrate 12.5\nscore 0\n", "line 3",
                "rate R"},
        Damaged{"RateNoNumber", "octoblock replay 1\nseed 5\nrate nan\nscore 0\n", "line 3", "rate R"},
        Damaged{"RateWithTail", "octoblock replay 1\nseed 5\nrate 6x\nscore 0\n", "line 3", "rate R"},
        Damaged{"ColourOutOfRange", kHead + "draw 1 8 0 3\nscore 0\n", "line 5", "a colour 1 to 7"},
        Damaged{"FlipOutOfRange", kHead + "draw 1 2 3 0\nscore 0\n", "line 5", "a flip 0 to 2"},
        Damaged{"ShapeBeyondAnyList", kHead + "draw 1000 2 0 0\nscore 0\n", "line 5", "below 1000"},
        Damaged{"DrawShort", kHead + "draw 1 2 0\nscore 0\n", "line 5", "draw PATTERN"},
        Damaged{"NumberWithTail", kHead + "pick 1x 4\nrelease 5\nscore 0\n", "line 5", "pick SLOT"},
        Damaged{"SlotOutOfRange", kHead + "pick 3 4\nrelease 5\nscore 0\n", "line 5", "slot 0 to 2"},
        Damaged{"SquareOffTheBoard", kHead + "pick 0 4\nsquare 8 0 5\nrelease 6\nscore 0\n", "line 6",
                "8 by 8 board"},
        Damaged{"SquareNegative", kHead + "pick 0 4\nsquare 0 -1 5\nrelease 6\nscore 0\n", "line 6",
                "8 by 8 board"},
        Damaged{"FramesGoingBack", kHead + "pick 0 40\nsquare 1 1 39\nrelease 41\nscore 0\n", "line 6",
                "comes before"},
        Damaged{"FrameNegative", kHead + "pick 0 -1\nrelease 1\nscore 0\n", "line 5", "whole number"},
        Damaged{"SquareWithoutAPick", kHead + "square 1 1 4\nscore 0\n", "line 5", "without a held piece"},
        Damaged{"ReleaseWithoutAPick", kHead + "release 4\nscore 0\n", "line 5", "without a held piece"},
        Damaged{"TwoPicks", kHead + "pick 0 4\npick 1 5\nrelease 6\nscore 0\n", "line 6", "while a piece"},
        Damaged{"UnknownLine", kHead + "jump 4\nscore 0\n", "line 5", "unknown line \"jump\""},
        Damaged{"BlankLineInside", kHead + "\nscore 0\n", "line 5", "blank line"},
        Damaged{"TruncatedInAMove", kHead + "pick 0 4\nsquare 1 1 5\n", "line 7", "before its score"},
        Damaged{"TruncatedInALine", kHead + "pick 0 4\nsquare 1", "line 6", "square X Y FRAME"},
        Damaged{"ScoreWhileHeld", kHead + "pick 0 4\nscore 0\n", "line 6", "still held"},
        Damaged{"ScoreBeyondTheHighest", kHead + "score 1000000000\n", "line 5", "score N"},
        Damaged{"MoreAfterTheScore", kHead + "score 4\npick 0 5\n", "line 6", "more after the score"},
        // A step a day and a frame after the one before it, and a game of short steps that ends past a
        // day; then the frames that once kept the player stepping for minutes, or for ever.
        Damaged{"StepJustOverAWaitApart", kHead + "pick 0 0\nrelease 5184001\nscore 0\n", "line 6",
                "from 0 to a day's (5184000)"},
        Damaged{"GameJustOverADay",
                kHead + "pick 0 10\nsquare 1 1 2592000\nsquare 2 1 5184000\nrelease 5184001\nscore 0\n",
                "line 8", "a day's"},
        Damaged{"AHundredMillionFrames", kHead + "pick 0 4\nrelease 100000000\nscore 0\n", "line 6",
                "a day's"},
        Damaged{"TheLastFrameOf64Bits", kHead + "pick 0 4\nrelease 9223372036854775807\nscore 0\n", "line 6",
                "a day's"},
        Damaged{"FrameBeyond64Bits", kHead + "pick 0 4\nrelease 9223372036854775808\nscore 0\n", "line 6",
                "whole number"},
        Damaged{"NulInALine", kHead + std::string("pick 0 4\0", 9) + "\nrelease 5\nscore 0\n", "line 5",
                "whole number"}),
    [](const testing::TestParamInfo<Damaged>& param) { return param.param.name; });

struct WithinADay {
    const char* name;
    std::string text;
    std::int64_t lastFrame;

    friend void PrintTo(const WithinADay& c, std::ostream* out) { *out << c.name; }
};

class AReplayWithinADay : public testing::TestWithParam<WithinADay> {};

TEST_P(AReplayWithinADay, IsRead) {
    std::string error;
    const std::optional<Replay> read = Replay::Parse(GetParam().text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->steps.back().frame, GetParam().lastFrame);
}

// A release at 5184000 loads here, while StepJustOverAWaitApart has it at 5184001 and is refused.
// The number is 60 times the 86400 seconds of a day. GameJustOverADay ends 5183991 frames after
// its first pick at 10 and is still refused, so the limit counts from frame 0 and not from the
// first pick.
INSTANTIATE_TEST_SUITE_P(
    Cases, AReplayWithinADay,
    testing::Values(
        WithinADay{"StepJustAWaitApart", kHead + "pick 0 0\nrelease 5184000\nscore 0\n", 5'184'000},
        WithinADay{"GameJustADayLong", kHead + "pick 0 10\nsquare 1 1 2592000\nrelease 5184000\nscore 0\n",
                   5'184'000}),
    [](const testing::TestParamInfo<WithinADay>& param) { return param.param.name; });

}  // namespace
}  // namespace octo
