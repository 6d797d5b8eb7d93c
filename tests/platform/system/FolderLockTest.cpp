#include "platform/system/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "support/ScratchFolder.h"

extern char** environ;

namespace octo {
namespace {

using Status = FolderLock::Status;

TEST(FolderLock, OneHolderAtATimeAndTheFolderIsFreeOnceItGoes) {
    const test::ScratchFolder folder("lock");
    auto first = std::make_unique<FolderLock>(folder.Path());
    ASSERT_EQ(first->State(), Status::Owned) << first->Problem();
    EXPECT_EQ(FolderLock(folder.Path()).State(), Status::HeldElsewhere);
    first.reset();
    EXPECT_EQ(FolderLock(folder.Path()).State(), Status::Owned);
}

// A program the game starts (the browser for the privacy page) may outlive it: it must not take the lock
// along.
TEST(FolderLock, AProgramStartedMeanwhileDoesNotKeepTheFolder) {
    const test::ScratchFolder folder("lock");
    auto lock = std::make_unique<FolderLock>(folder.Path());
    ASSERT_EQ(lock->State(), Status::Owned) << lock->Problem();
    pid_t child = -1;
    char* arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, arguments, environ), 0);
    lock.reset();
    EXPECT_EQ(FolderLock(folder.Path()).State(), Status::Owned);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A game that died left its lock file behind: the file alone holds nothing.
TEST(FolderLock, ALockFileLeftBehindLocksNothing) {
    const test::ScratchFolder folder("lock");
    std::ofstream(folder.Path() / FolderLock::kFileName) << "left by a game that was killed\n";
    EXPECT_EQ(FolderLock(folder.Path()).State(), Status::Owned);
}

TEST(FolderLock, MakesAFolderThatIsNotThereYet) {
    const test::ScratchFolder folder("lock");
    const std::filesystem::path data = folder.Path() / "new" / "octoblock";
    const FolderLock lock(data);
    EXPECT_EQ(lock.State(), Status::Owned) << lock.Problem();
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

// A data folder that is a file, or a lock file that is a folder: the game is told why and plays on.
TEST(FolderLock, IsUnavailableWithTheReasonWhereNoLockFileCanBeMade) {
    const test::ScratchFolder folder("lock");
    std::ofstream(folder.Path() / "plain") << "not a folder";
    const FolderLock onAFile(folder.Path() / "plain");
    EXPECT_EQ(onAFile.State(), Status::Unavailable);
    EXPECT_NE(onAFile.Problem().find("plain"), std::string::npos) << onAFile.Problem();

    std::filesystem::create_directories(folder.Path() / "data" / FolderLock::kFileName);
    const FolderLock onAFolder(folder.Path() / "data");
    EXPECT_EQ(onAFolder.State(), Status::Unavailable);
    EXPECT_NE(onAFolder.Problem().find(FolderLock::kFileName), std::string::npos) << onAFolder.Problem();
}

}  // namespace
}  // namespace octo
