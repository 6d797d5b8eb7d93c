#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "flow/Player.h"
#include "platform/core/RegularFile.h"
#include "platform/prefs/PrefsStore.h"
#include "rules/Replay.h"
#include "support/Command.h"
#include "support/JsonLines.h"
#include "support/SmallFolder.h"

namespace octo {
namespace {

namespace fs = std::filesystem;

// The highest score among the replays kept.
int BestReplayIn(const fs::path& folder) {
    int best = -1;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const RegularFile read = ReadRegularFile(entry.path(), kTextFileLimit);
        std::string error;
        if (const std::optional<Replay> replay = read ? Replay::Parse(read.content, error) : std::nullopt) {
            best = std::max(best, replay->score);
        }
    }
    return best;
}

// The bot plays on a data folder of 64 KiB, which its replays and analytics fill long before the end:
// the preferences still hold the best and the games the run reached, the best game's replay is kept,
// and the analytics file holds whole lines.
TEST(FullDiskRun, ThePreferencesHoldWhatTheRunReached) {
    const test::SmallFolder data("full-run", 64 * 1024);
    if (!data.Mounted()) {
        GTEST_SKIP() << data.Why();
    }
    const test::CommandRun run = test::RunCommand("'" + std::string(OCTO_GAME_BINARY) +
                                                  "' --headless --autoplay --games 60 --seed 3 --data-dir '" +
                                                  data.Path().string() + "' 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(run.out, summary, std::regex("autoplay: 60 games, best ([0-9]+),")))
        << run.out;
    const int best = std::stoi(summary[1]);

    const PrefsStore prefs = PrefsStore::InDirectory(data.Path());
    EXPECT_EQ(Player::HighScore(prefs), best);
    EXPECT_EQ(Player::LoseCount(prefs), 60);
    EXPECT_EQ(BestReplayIn(data.Path() / "replays"), best);
    EXPECT_TRUE(test::WholeJsonLines(data.Path() / "analytics.jsonl"));
}

}  // namespace
}  // namespace octo
