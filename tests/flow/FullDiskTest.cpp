#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "flow/Player.h"
#include "flow/ReplayShelf.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/FilePrefsStorage.h"
#include "platform/system/StorageWriter.h"
#include "support/ScratchFolder.h"

namespace octo {
namespace {

namespace fs = std::filesystem;

// A game of many pieces, so that its file is large beside the preferences; scores of one length give
// files of one length.
Replay GameScoring(int score) {
    Replay game;
    game.seed = static_cast<std::uint64_t>(score);
    game.draws.assign(40, {1, 2, 0, 0});
    game.score = score;
    return game;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A disk of `capacity` bytes holding the data folder: a write that would take the files there past it
// fails as a full disk (or a used-up quota) does, before anything reaches the disk.
class SmallDisk {
public:
    explicit SmallDisk(fs::path root) : root_(std::move(root)) {}

    std::uintmax_t Used() const {
        std::uintmax_t used = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            used += entry.is_regular_file() ? entry.file_size() : 0;
        }
        return used;
    }

    PrefsFileOperations Operations() {
        PrefsFileOperations files;
        files.write = [this, write = files.write](std::FILE* file, std::string_view text) {
            return Used() + text.size() > capacity ? error : write(file, text);
        };
        return files;
    }

    std::atomic<std::uintmax_t> capacity = std::numeric_limits<std::uintmax_t>::max();
    std::error_code error = std::make_error_code(std::errc::no_space_on_device);

private:
    fs::path root_;
};

struct FullDiskFixture {
    test::ScratchFolder data{"full-disk"};
    fs::path replays = data.Path() / "replays";
    fs::path prefsFile = data.Path() / "prefs.json";
    SmallDisk disk{data.Path()};
    World world{
        std::make_unique<PrefsStore>(std::make_unique<FilePrefsStorage>(data.Path(), disk.Operations()))};
    ReplayShelf& shelf = world.Service<ReplayShelf>();
    StorageWriter& writer = world.Service<StorageWriter>();

    // Replays stored by earlier games, game-1 first.
    void Store(const std::vector<int>& scores) {
        fs::create_directories(replays);
        for (std::size_t i = 0; i < scores.size(); ++i) {
            std::ofstream(replays / ReplayShelf::FileName(i + 1)) << GameScoring(scores[i]).Write();
        }
        shelf.SetFolder(replays, disk.Operations());
    }
};

struct PrefsOnAFullDiskCase {
    const char* name;
    int error;
    // The replays stored, game-1 first: each score of three digits.
    std::vector<int> scores;
    // How many replays' worth of space the save lacks.
    int lacking;
    std::vector<std::uint64_t> kept;
    bool saved;
    friend void PrintTo(const PrefsOnAFullDiskCase& row, std::ostream* out) { *out << row.name; }
};

class PrefsOnAFullDiskTest : public testing::TestWithParam<PrefsOnAFullDiskCase>, public FullDiskFixture {};

// The run stores its progress while the disk has room; then the disk is too full for the next save.
// The save deletes replays, the oldest first and never the best, until it is written; a disk still too
// full says so once, and leaves what was stored as it was until there is room again.
TEST_P(PrefsOnAFullDiskTest, DeletesTheOldestReplaysButTheBestToSave) {
    const PrefsOnAFullDiskCase& row = GetParam();
    Store(row.scores);
    PrefsStore& prefs = world.Prefs();
    Player::HighScore(prefs, 500);
    Player::LoseCount(prefs, 4);
    prefs.Save();
    ASSERT_TRUE(writer.Wait());
    const std::string stored = ReadBytes(prefsFile);

    const auto replaySize = static_cast<std::uintmax_t>(GameScoring(row.scores[0]).Write().size());
    disk.capacity = disk.Used() + prefs.Serialize().size() - row.lacking * replaySize;
    disk.error = std::error_code(row.error, std::generic_category());
    LogCapture log;
    for (int game = 5; game <= 7; ++game) {
        Player::HighScore(prefs, 596 + game);
        Player::LoseCount(prefs, game);
        prefs.Save();
        ASSERT_TRUE(writer.Wait());
    }

    EXPECT_EQ(shelf.Kept(), row.kept);
    const auto best = std::max_element(row.scores.begin(), row.scores.end());
    EXPECT_EQ(ReadBytes(replays / ReplayShelf::FileName(best - row.scores.begin() + 1)),
              GameScoring(*best).Write());
    if (row.saved) {
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(prefs.IsDirty());
    } else {
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save " + prefsFile.string()));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, std::error_code(row.error, std::generic_category()).message()));
        EXPECT_EQ(ReadBytes(prefsFile), stored);
        disk.capacity = std::numeric_limits<std::uintmax_t>::max();
        prefs.Save();
        ASSERT_TRUE(writer.Wait());
    }
    const PrefsStore read = PrefsStore::InDirectory(data.Path());
    EXPECT_EQ(Player::HighScore(read), 603);
    EXPECT_EQ(Player::LoseCount(read), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, PrefsOnAFullDiskTest,
    testing::Values(
        PrefsOnAFullDiskCase{"RoomToSpare", ENOSPC, {100, 200, 300, 400, 500}, 0, {1, 2, 3, 4, 5}, true},
        PrefsOnAFullDiskCase{"TheOldestGoFirst", ENOSPC, {900, 100, 200, 300, 400}, 2, {1, 4, 5}, true},
        PrefsOnAFullDiskCase{"TheBestStaysWhereverItIs", EDQUOT, {100, 200, 900, 300, 400}, 3, {3, 5}, true},
        PrefsOnAFullDiskCase{"ADiskThatStaysFull", ENOSPC, {100, 900, 200, 300, 400}, 5, {2}, false}),
    [](const testing::TestParamInfo<PrefsOnAFullDiskCase>& test) { return std::string(test.param.name); });

struct ReplayOnAFullDisk : testing::Test, FullDiskFixture {};

// The newest game takes the place of the oldest, which would have gone once it was kept; the best stays.
TEST_F(ReplayOnAFullDisk, TheNewestGameTakesTheOldestsPlace) {
    Store({100, 900, 200, 300, 400, 500, 600, 700, 800, 110});
    disk.capacity = disk.Used();
    LogCapture log;
    shelf.Keep(GameScoring(120));
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(shelf.Kept(), (std::vector<std::uint64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ReadBytes(replays / ReplayShelf::FileName(11)), GameScoring(120).Write());
}

// A disk that stays full costs each game its replay, in one line, and the best is never given up for them.
TEST_F(ReplayOnAFullDisk, ADiskThatStaysFullSaysSoOnceAndKeepsTheBest) {
    Store({100, 900, 200});
    // Too small for the best alone.
    disk.capacity = disk.Used() - 2 * GameScoring(100).Write().size();
    LogCapture log;
    shelf.Keep(GameScoring(1200));
    shelf.Keep(GameScoring(1300));
    ASSERT_TRUE(writer.Wait());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the game's replay was not kept"));
    EXPECT_EQ(shelf.Kept(), std::vector<std::uint64_t>{2});
}

}  // namespace
}  // namespace octo
