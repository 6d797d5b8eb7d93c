#include "flow/ReplayShelf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/World.h"
#include "platform/system/StorageWriter.h"
#include "support/ScratchFolder.h"

namespace octo {
namespace {

namespace fs = std::filesystem;

Replay GameScoring(int score) {
    Replay game;
    game.seed = static_cast<std::uint64_t>(score) * 7;
    game.draws = {{1, 2, 0, 0}};
    game.score = score;
    return game;
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ReplayShelfTest : public testing::Test {
protected:
    test::ScratchFolder data{"replays"};
    World world{std::make_unique<PrefsStore>(PrefsStore::InMemory())};
    ReplayShelf& shelf = world.Service<ReplayShelf>();
    StorageWriter& writer = world.Service<StorageWriter>();
    fs::path folder = data.Path() / "replays";
};

// The best is kept however old; what is not a replay is no one's best and goes with age; what is not
// named as a replay is not the shelf's and stays.
TEST_F(ReplayShelfTest, KeepsTheTenMostRecentGamesAndTheBest) {
    fs::create_directories(folder);
    std::ofstream(folder / "game-1.replay") << "octoblock replay 1\nseed";
    std::ofstream(folder / "notes.txt") << "mine";
    shelf.SetFolder(folder);
    LogCapture log;
    for (int game = 2; game <= 14; ++game) {
        shelf.Keep(GameScoring(game == 3 ? 5000 : game == 6 ? 5000 : game * 10));
    }
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(shelf.Kept(), (std::vector<std::uint64_t>{3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_TRUE(NamesIn(folder).contains("notes.txt"));
    EXPECT_FALSE(NamesIn(folder).contains("replay.tmp"));
    const RegularFile best = ReadRegularFile(folder / ReplayShelf::FileName(3), kTextFileLimit);
    EXPECT_EQ(best.content, GameScoring(5000).Write());
}

TEST_F(ReplayShelfTest, WithoutAFolderKeepsNothing) {
    shelf.Keep(GameScoring(10));
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(shelf.Kept().empty());
    EXPECT_TRUE(NamesIn(data.Path()).empty());
}

// The file is written as the preferences are: a failing step leaves the games kept before, and no
// half-written file under either name.
TEST_F(ReplayShelfTest, AFailedWriteLeavesWhatWasKept) {
    shelf.SetFolder(folder);
    shelf.Keep(GameScoring(10));
    PrefsFileOperations failing;
    failing.rename = [](const fs::path&, const fs::path&) {
        return std::make_error_code(std::errc::io_error);
    };
    LogCapture log;
    shelf.SetFolder(folder, failing);
    shelf.Keep(GameScoring(20));
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "the game's replay was not kept: could not rename the new file over " +
                                          (folder / "game-2.replay").string()));
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"game-1.replay"});
}

}  // namespace
}  // namespace octo
