#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/Player.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "support/Command.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace octo {
namespace {

namespace fs = std::filesystem;

// The kills of one run; OCTO_KILLS asks for more (or fewer).
int KillCount() {
    const char* asked = std::getenv("OCTO_KILLS");
    return asked != nullptr ? std::atoi(asked) : 200;
}

// The bot playing game after game with the data folder, its log going to a file.
pid_t StartPlaying(const fs::path& data, int seed, const fs::path& log) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string seedText = std::to_string(seed);
    const std::string dataText = data.string();
    std::vector<char*> arguments = {const_cast<char*>(OCTO_GAME_BINARY), const_cast<char*>("--headless"),
                                    const_cast<char*>("--autoplay"),     const_cast<char*>("--games"),
                                    const_cast<char*>("1000000"),        const_cast<char*>("--seed"),
                                    const_cast<char*>(seedText.c_str()), const_cast<char*>("--data-dir"),
                                    const_cast<char*>(dataText.c_str()), nullptr};
    pid_t child = -1;
    const int failed = posix_spawn(&child, OCTO_GAME_BINARY, &files, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? child : -1;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The boards the log says were stored, oldest first; a line cut short by the kill is none.
std::vector<std::string> StoredBoardsIn(const std::string& log) {
    constexpr std::string_view kMark = "SaveBoard - ";
    std::vector<std::string> boards;
    std::size_t start = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', start)) {
        const std::string_view line(log.data() + start, end - start);
        if (line.starts_with(kMark)) {
            boards.emplace_back(line.substr(kMark.size()));
        }
        start = end + 1;
    }
    return boards;
}

struct Stored {
    int score = 0;
    int highScore = 0;
    std::string board;
    std::string tray;
};

// The store as the next start reads it; every error line it gives is a failure.
Stored ReadStore(const fs::path& data) {
    LogCapture log;
    PrefsStore store = PrefsStore::InDirectory(data);
    for (const LogLine& line : log.Lines()) {
        ADD_FAILURE() << "the store does not read back whole: " << line.text;
    }
    return {Player::Score(store), Player::HighScore(store), store.GetString(Player::KEY_BOARDDATA),
            store.GetString(Player::KEY_BLOCKDATA)};
}

// What the next start shows once its game is on the board.
nlohmann::json StartAgain(const fs::path& data) {
    const std::string command = "printf 'wait 5\\ndump\\n' | '" + std::string(OCTO_GAME_BINARY) +
                                "' --headless --seed 1 --data-dir '" + data.string() + "' --script - 2>'" +
                                (data / "start.log").string() + "'";
    const test::CommandRun run = test::RunCommand(command);
    EXPECT_EQ(run.status, 0) << ReadText(data / "start.log");
    const std::string log = ReadText(data / "start.log");
    EXPECT_EQ(log.find("error: "), std::string::npos) << log;
    return nlohmann::json::parse(run.out, nullptr, false);
}

bool HasAPiece(const std::string& tray) {
    return !tray.empty() && tray != Player::kEmptyTray;
}

// The bot plays and stores turn after turn; each time it is killed at a random instant, the store
// reads back whole, the best never falls, the board stored is the last turn it stored (or, killed
// between that turn and the write, the one before), and the next start resumes it.
TEST(KillLoop, EveryKillLeavesAWholeStoreThatTheNextStartResumes) {
    const test::ScratchFolder folder("kill");
    const fs::path data = folder.Path();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetime(20, 400);
    Stored before = ReadStore(data);
    int resumable = 0;
    for (int kill = 0; kill < KillCount() && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const fs::path log = data / "play.log";
        const pid_t child = StartPlaying(data, kill, log);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifetime(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the bot ended before its kill: " << ReadText(log);

        const Stored after = ReadStore(data);
        resumable += after.score > 0 ? 1 : 0;
        EXPECT_GE(after.highScore, before.highScore);
        const std::vector<std::string> boards = StoredBoardsIn(ReadText(log));
        std::vector<std::string> lastStored(boards.end() - std::min<std::ptrdiff_t>(2, std::ssize(boards)),
                                            boards.end());
        if (boards.size() < 2) {
            lastStored.insert(lastStored.begin(), before.board);
        }
        EXPECT_NE(std::find(lastStored.begin(), lastStored.end(), after.board), lastStored.end())
            << "stored " << after.board;

        const nlohmann::json shown = StartAgain(data);
        ASSERT_TRUE(shown.is_object());
        EXPECT_EQ(shown["score"], after.score);
        if (after.score > 0 && !shown["lose"].get<bool>()) {
            EXPECT_EQ(shown["board"], after.board);
            if (HasAPiece(after.tray)) {
                EXPECT_EQ(shown["tray"], after.tray);
            }
        }
        before = ReadStore(data);
    }
    // Most instants fall within a game, after some turn: a kill there must leave that game to resume.
    std::printf("%d of %d kills left a game to resume\n", resumable, KillCount());
    EXPECT_GE(resumable, KillCount() / 4);
}

}  // namespace
}  // namespace octo
