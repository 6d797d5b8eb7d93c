/*
 * Checks how analytics events and user properties are stamped, kept in memory, turned into JSON
 * lines and appended to a file. Records go from Analytics to its current destination: a bounded
 * memory log at first, or a file log once SetLog has put one in. The file log works through the
 * world's StorageWriter, so a test must call Wait() before it reads the file. The later tests
 * cover files that cannot be opened, end in a torn line, or lie on a disk that fills up.
 */
#include "platform/analytics/Analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Log.h"
#include "platform/system/LocalClock.h"
#include "platform/system/StorageWriter.h"
#include "support/JsonLines.h"
#include "support/SmallFolder.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;

// A last line without its newline counts as a line too, while a closing newline adds no empty one.
// A file that cannot be opened gives no lines.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadBytes(const std::filesystem::path& file) {
    // Binary keeps the bytes as they are on disk, so the newlines can be compared as well.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The world is declared first because the two references below are bound to its services while the
// fixture is built.
struct AnalyticsTest : ::testing::Test {
    test::TestWorld t;
    Analytics& analytics = t.world.Service<Analytics>();
    StorageWriter& writer = t.world.Service<StorageWriter>();
};

TEST_F(AnalyticsTest, RecordsAreStampedWithTheLocalTimeAndKeepTheirParametersInOrder) {
    // Time passes first, so that a record stamped with the start of the run would not match the
    // clock.
    t.Seconds(2);
    analytics.SetUserProperty("OS", "Linux 6.1");
    // The values mix integers and text, and the names are not in alphabetical order, so a log that
    // sorted them or turned them all into text would not pass.
    analytics.LogEvent("QuitGame",
                       {{"LoseCount", std::int64_t{3}}, {"score", std::int64_t{120}}, {"HiScore", "x"}});
    // A cast to a reference throws if the destination is of another type, so this also proves that
    // a world starts with the memory log.
    const auto& records = dynamic_cast<const MemoryAnalyticsLog&>(analytics.Destination()).Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, AnalyticsRecord::Kind::UserProperty);
    EXPECT_EQ(records[0].value, "Linux 6.1");
    EXPECT_EQ(records[1].time, t.world.Service<LocalClock>().Now());
    EXPECT_THAT(records[1].parameters, ElementsAre(AnalyticsParameter{"LoseCount", std::int64_t{3}},
                                                   AnalyticsParameter{"score", std::int64_t{120}},
                                                   AnalyticsParameter{"HiScore", "x"}));
}

// A run without files keeps only the latest records, however many games it plays.
TEST_F(AnalyticsTest, TheMemoryLogForgetsTheOldestRecordsPastItsBound) {
    // Three past the bound: the events number from 0 to kKept + 2, so 0, 1 and 2 are dropped and 3
    // is the oldest left.
    const std::size_t logged = MemoryAnalyticsLog::kKept + 3;
    for (std::size_t i = 0; i < logged; ++i) {
        analytics.LogEvent("Rate", {{"LoseCount", static_cast<std::int64_t>(i)}});
    }
    const auto& records = dynamic_cast<const MemoryAnalyticsLog&>(analytics.Destination()).Records();
    ASSERT_EQ(records.size(), MemoryAnalyticsLog::kKept);
    EXPECT_THAT(records.front().parameters, ElementsAre(AnalyticsParameter{"LoseCount", std::int64_t{3}}));
    EXPECT_THAT(records.back().parameters,
                ElementsAre(AnalyticsParameter{"LoseCount", static_cast<std::int64_t>(logged - 1)}));
}

struct LineCase {
    std::string name;
    // Filled in the order time, kind, name, parameters, value; an event leaves the value empty,
    // and a user property the parameters.
    AnalyticsRecord record;
    std::string line;
};

class AnalyticsLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnalyticsLine, IsOneObjectWithTheTimeTheNameAndTheTypedParametersInOrder) {
    EXPECT_EQ(ToJsonLine(GetParam().record), GetParam().line);
}

// 41500 ms after the simulated start, which makes the expected time 09:00:41.500 and shows that
// the milliseconds are written.
const LocalDateTime kAt = LocalClock::kSimulatedStart + std::chrono::milliseconds{41500};

// 5000000000 does not fit in 32 bits, so it shows that integers keep their full width. The raw
// string with the j delimiter holds a bracket followed by a quote, which would end a plain one. In
// the last row the newline and quotes are escaped, and the byte ff, which is not valid UTF-8,
// becomes the replacement character ef bf bd.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsLine,
    ::testing::Values(
        LineCase{
            "Event",
            {kAt,
             AnalyticsRecord::Kind::Event,
             "Rate",
             {{"RateClick", "True"}, {"LoseCount", std::int64_t{6}}, {"Stars", std::int64_t{5000000000}}},
             {}},
            R"({"time":"2024-06-01T09:00:41.500","event":"Rate","parameters":[{"name":"RateClick","text":"True"},)"
            R"({"name":"LoseCount","integer":6},{"name":"Stars","integer":5000000000}]})"},
        LineCase{"EventWithoutParameters",
                 {kAt, AnalyticsRecord::Kind::Event, "Start", {}, {}},
                 R"({"time":"2024-06-01T09:00:41.500","event":"Start","parameters":[]})"},
        LineCase{"UserProperty",
                 {kAt, AnalyticsRecord::Kind::UserProperty, "OS", {}, "Linux 6.1 (x86_64)"},
                 R"j({"time":"2024-06-01T09:00:41.500","userProperty":"OS","value":"Linux 6.1 (x86_64)"})j"},
        LineCase{"TextThatWouldBreakTheLine",
                 {kAt, AnalyticsRecord::Kind::UserProperty, "OS", {}, "a\n\"b\"\xff"},
                 R"({"time":"2024-06-01T09:00:41.500","userProperty":"OS","value":"a\n\"b\")"
                 "\xef\xbf\xbd\"}"}),
    test::CaseName());

// The file grows by one line a record and keeps what earlier runs wrote.
TEST_F(AnalyticsTest, TheFileLogAppendsOneLineARecord) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / FileAnalyticsLog::kFileName;
    // The temporary stream closes at the end of this statement, so the earlier line is on disk
    // before the log is made.
    std::ofstream(file) << "{\"earlier\":true}\n";
    analytics.SetLog(std::make_unique<FileAnalyticsLog>(file, writer));
    analytics.SetUserProperty("OS", "Linux");
    analytics.LogEvent("QuitGame", {{"score", std::int64_t{7}}});
    ASSERT_TRUE(writer.Wait());
    const std::vector<std::string> lines = LinesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["userProperty"], "OS");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["parameters"][0]["integer"], 7);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    test::TempFolder folder;
    LogCapture log;
    // A file stands where the log's folder would have to be.
    std::ofstream(folder.Path() / "blocked") << "not a folder";
    analytics.SetLog(
        std::make_unique<FileAnalyticsLog>(folder.Path() / "blocked" / FileAnalyticsLog::kFileName, writer));
    // Two events meet the same obstacle, but only one message may come of it.
    analytics.LogEvent("QuitGame", {});
    analytics.LogEvent("QuitGame", {});
    // Wait() is expected to succeed here too, so its result does not tell whether the lines
    // reached the file; the log message does.
    ASSERT_TRUE(writer.Wait());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr("analytics: cannot write"));
}

struct TornCase {
    std::string name;
    std::string before;
    // What must be left of the text before, byte for byte, with the new line straight after it.
    std::string kept;
    friend void PrintTo(const TornCase& row, std::ostream* out) { *out << row.name; }
};

// Takes its parameter through WithParamInterface because AnalyticsTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class AnalyticsFileEndingInATornLine : public AnalyticsTest,
                                       public ::testing::WithParamInterface<TornCase> {};

// A line an older game cut short, killed or on a full disk, is taken back before the next line is
// written, which would otherwise run on from it.
TEST_P(AnalyticsFileEndingInATornLine, IsTakenBackBeforeTheNextLine) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / FileAnalyticsLog::kFileName;
    std::ofstream(file, std::ios::binary) << GetParam().before;
    analytics.SetLog(std::make_unique<FileAnalyticsLog>(file, writer));
    analytics.LogEvent("QuitGame", {});
    ASSERT_TRUE(writer.Wait());
    const std::string text = ReadBytes(file);
    ASSERT_TRUE(text.starts_with(GetParam().kept)) << text;
    // parse() accepts one JSON value and nothing but white space around it, so any remains of the
    // torn line would make it throw.
    EXPECT_EQ(nlohmann::json::parse(text.substr(GetParam().kept.size()))["event"], "QuitGame");
    EXPECT_TRUE(test::WholeJsonLines(file));
}

// The closing newline is part of the line: it is what tells a whole line from a torn one.
const std::string kWholeLine = R"({"time":"2024-06-01T09:25:30.400","event":"Rate","parameters":[]})"
                               "\n";

INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsFileEndingInATornLine,
    ::testing::Values(TornCase{"Whole", kWholeLine + kWholeLine, kWholeLine + kWholeLine},
                      TornCase{"TornAfterAWholeLine", kWholeLine + R"({"time":"2024-06-01T09)", kWholeLine},
                      TornCase{"OnlyATornLine", R"({"time":"2024-06-01T09)", ""},
                      TornCase{"ATornLineLongerThanAReadBlock", kWholeLine + std::string(10000, 'x'),
                               kWholeLine}),
    test::CaseName());

// Fills what the file system has left with a file of its own.
void Fill(const std::filesystem::path& file) {
    std::FILE* filler = std::fopen(file.c_str(), "wb");
    // Leaves only this function when it fails; the calling test goes on.
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    // Flushes after each block, since fwrite alone may only fill the stream's buffer and not
    // notice that the disk is full. The loop ends only when a write fails, so the path must lie on
    // a small disk.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

// On a disk that fills, a line that does not fit is taken back whole, said once, and the lines after it
// are written once there is room again.
TEST_F(AnalyticsTest, ALineThatDoesNotFitIsTakenBackWhole) {
    const test::SmallFolder disk("analytics-full", 16 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    const std::filesystem::path file = disk.Path() / FileAnalyticsLog::kFileName;
    analytics.SetLog(std::make_unique<FileAnalyticsLog>(file, writer));
    // Gives the file a first line while there is still room; the filler then takes the rest.
    analytics.LogEvent("Start", {});
    ASSERT_TRUE(writer.Wait());
    Fill(disk.Path() / "filler");
    LogCapture log;
    // More than the file's last block of the disk holds.
    for (std::int64_t game = 1; game <= 60; ++game) {
        analytics.LogEvent("QuitGame", {{"LoseCount", game}});
    }
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(test::WholeJsonLines(file));
    const std::size_t written = LinesOf(file).size();
    // Start and 60 games would make 61 lines; fewer means that the disk did fill during the loop.
    EXPECT_LT(written, 61u);
    // Several lines may have failed to fit, yet the error is logged once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics: cannot write " + file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::make_error_code(std::errc::no_space_on_device).message()));

    std::filesystem::remove(disk.Path() / "filler");
    analytics.LogEvent("Rate", {});
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(test::WholeJsonLines(file));
    const std::vector<std::string> lines = LinesOf(file);
    // Exactly one more: the events refused while the disk was full are lost, not written later.
    ASSERT_EQ(lines.size(), written + 1);
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "Rate");
}

}  // namespace
}  // namespace octo
