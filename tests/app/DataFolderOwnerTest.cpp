// Two games on one data folder: the real program, the first holding the folder while its script waits for
// its next line, the others started beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/FolderLock.h"
#include "support/Command.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace octo {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderInUse = 5;

// A headless game whose script is a pipe the test writes: between lines it waits, holding its folder.
class Owner {
public:
    explicit Owner(const fs::path& data) {
        int script[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (::pipe2(script, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, script[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&files, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string dataText = data.string();
        std::vector<char*> arguments = {const_cast<char*>(OCTO_GAME_BINARY),
                                        const_cast<char*>("--headless"),
                                        const_cast<char*>("--seed"),
                                        const_cast<char*>("1"),
                                        const_cast<char*>("--data-dir"),
                                        const_cast<char*>(dataText.c_str()),
                                        const_cast<char*>("--script"),
                                        const_cast<char*>("-"),
                                        nullptr};
        if (posix_spawn(&pid_, OCTO_GAME_BINARY, &files, nullptr, arguments.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&files);
        ::close(script[0]);
        ::close(output[1]);
        script_ = script[1];
        output_ = output[0];
    }
    ~Owner() {
        Kill();
        ::close(script_);
        ::close(output_);
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    // Runs one line of the script and waits for the one line it prints: the game is then under way.
    std::string Ask(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(script_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return {};
        }
        std::string answer;
        char c = 0;
        while (::read(output_, &c, 1) == 1 && c != '\n') {
            answer += c;
        }
        return answer;
    }

    // SIGKILL: the game has no say in what it leaves behind.
    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int script_ = -1;
    int output_ = -1;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A run of its own on the folder, for a few frames; its standard error goes to a file beside it.
test::CommandRun RunBeside(const fs::path& data, const std::string& how, const fs::path& errors) {
    return test::RunCommand("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(OCTO_GAME_BINARY) + "' " + how + " --frames 2 --data-dir '" +
                            data.string() + "' 2>'" + errors.string() + "'");
}

struct Second {
    const char* name;
    const char* how;
};

const Second kSeconds[] = {
    {"headless", "--headless"},
    {"window", ""},
    {"bot", "--headless --autoplay"},
};

TEST(DataFolderOwner, ASecondGameOnAHeldFolderIsRefusedInOneLineAndTheOwnersKillFreesIt) {
    const test::ScratchFolder folder("owner");
    const fs::path data = folder.Path() / "data";
    const fs::path errors = folder.Path() / "second.err";
    Owner owner(data);
    ASSERT_TRUE(owner.Started());
    ASSERT_NE(owner.Ask("dump").find("\"seed\":1"), std::string::npos);
    const std::string prefs = ReadText(data / "prefs.json");
    const std::string line = "octoblock: the game is already open with the data folder " + data.string() +
                             " (close it first, or give another --data-dir)\n";
    for (const Second& second : kSeconds) {
        SCOPED_TRACE(second.name);
        const test::CommandRun run = RunBeside(data, second.how, errors);
        EXPECT_EQ(run.status, kFolderInUse);
        EXPECT_EQ(ReadText(errors), line);
        EXPECT_EQ(ReadText(data / "prefs.json"), prefs);
    }

    owner.Kill();
    // The dead owner's lock file is still in the folder, and holds nothing.
    ASSERT_TRUE(fs::exists(data / FolderLock::kFileName));
    for (const Second& second : kSeconds) {
        SCOPED_TRACE(second.name);
        const test::CommandRun run = RunBeside(data, second.how, errors);
        EXPECT_EQ(run.status, 0) << ReadText(errors);
        EXPECT_EQ(ReadText(errors).find("already open"), std::string::npos) << ReadText(errors);
    }
}

}  // namespace
}  // namespace octo
