#include "platform/system/StorageWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/prefs/FilePrefsStorage.h"
#include "platform/prefs/PrefsStore.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What the writer did, in its order, as the writer thread saw it.
class Disk {
public:
    StorageWriter::Write Writing(std::string what) {
        return [this, what] {
            const std::lock_guard lock(mutex_);
            written_.push_back(what);
            return std::string();
        };
    }
    std::vector<std::string> Written() {
        const std::lock_guard lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> written_;
};

// Holds the writer on its first write until opened, as a slow disk would.
class Gate {
public:
    StorageWriter::Write Holding() {
        return [opened = opened_] {
            opened.wait();
            return std::string();
        };
    }
    void Open() { open_.set_value(); }

private:
    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
};

void Ignore(const std::string& /*problem*/) {}

struct StorageWriterThread : ::testing::Test {
    test::TestWorld t;
    StorageWriter& writer = t.world.Service<StorageWriter>();
    Disk disk;
    Gate gate;
};

// Texts handed while the disk is busy give way to newer ones of the same file; each file keeps its
// newest, and appends are all written, in the order handed.
TEST_F(StorageWriterThread, OnlyEachFilesNewestTextIsWrittenAndAppendsKeepTheirOrder) {
    writer.Append(gate.Holding(), Ignore);
    for (int i = 1; i <= 50; ++i) {
        writer.Replace("prefs", disk.Writing("prefs " + std::to_string(i)), Ignore);
        writer.Append(disk.Writing("line " + std::to_string(i)), Ignore);
        if (i <= 3) {
            writer.Replace("replay", disk.Writing("replay " + std::to_string(i)), Ignore);
        }
    }
    gate.Open();
    ASSERT_TRUE(writer.Wait());
    std::vector<std::string> expected = {"prefs 50", "line 1", "replay 3"};
    for (int i = 2; i <= 50; ++i) {
        expected.push_back("line " + std::to_string(i));
    }
    EXPECT_EQ(disk.Written(), expected);
}

// A text handed after its file's write began is a newer one, written after it.
TEST_F(StorageWriterThread, ATextHandedWhileItsFileIsBeingWrittenFollowsIt) {
    writer.Replace("prefs", gate.Holding(), Ignore);
    writer.Replace("prefs", disk.Writing("newer"), Ignore);
    gate.Open();
    ASSERT_TRUE(writer.Wait());
    EXPECT_THAT(disk.Written(), ElementsAre("newer"));
}

// What came of a write is heard on the frame, never on the writer's thread.
TEST_F(StorageWriterThread, ResultsComeBackOnTheFrame) {
    std::vector<std::string> heard;
    std::vector<std::thread::id> on;
    const auto hear = [&](const std::string& problem) {
        heard.push_back(problem);
        on.push_back(std::this_thread::get_id());
    };
    writer.Append([] { return std::string(); }, hear);
    writer.Append([] { return std::string("the disk is full"); }, hear);
    ASSERT_TRUE(writer.Wait());
    EXPECT_THAT(heard, ElementsAre("", "the disk is full"));
    EXPECT_THAT(on, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
}

TEST_F(StorageWriterThread, ResultsWaitForTheNextFrameWhenNotWaitedFor) {
    std::promise<void> written;
    std::vector<std::string> heard;
    writer.Append(
        [&written] {
            written.set_value();
            return std::string("refused");
        },
        [&heard](const std::string& problem) { heard.push_back(problem); });
    written.get_future().wait();
    EXPECT_THAT(heard, IsEmpty());
    for (int frame = 0; frame < 1000 && heard.empty(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.Frames(1);
    }
    EXPECT_THAT(heard, ElementsAre("refused"));
}

// A disk that does not answer holds the wait no longer than its bound, and says so.
TEST_F(StorageWriterThread, AWaitOnADiskThatDoesNotAnswerGivesUpWithAnErrorLine) {
    LogCapture log;
    writer.Append(gate.Holding(), Ignore);
    writer.Replace("prefs", disk.Writing("prefs"), Ignore);
    EXPECT_FALSE(writer.Wait(std::chrono::milliseconds(50)));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("the disk has not answered"));
    EXPECT_THAT(disk.Written(), IsEmpty());
    gate.Open();
    EXPECT_TRUE(writer.Wait());
    EXPECT_THAT(disk.Written(), ElementsAre("prefs"));
}

// The store in a world saves through the world's writer: a burst of saves while the disk is busy is one
// write, of the last text, on the disk once focus loss returns.
struct StorageWriterThroughTheStore : ::testing::Test {
    test::ScratchFolder folder{"writer"};
    std::filesystem::path file = folder.Path() / "prefs.json";
};

std::unique_ptr<PrefsStore> StoreIn(const std::filesystem::path& folder, PrefsFileOperations files = {}) {
    return std::make_unique<PrefsStore>(std::make_unique<FilePrefsStorage>(folder, std::move(files)));
}

TEST_F(StorageWriterThroughTheStore, FocusLossReturnsWithTheLastTextOnTheDisk) {
    World world(StoreIn(folder.Path()));
    Gate slow;
    world.Service<StorageWriter>().Append(slow.Holding(), Ignore);
    for (int score = 1; score <= 20; ++score) {
        world.Prefs().SetInt("score-", score);
        world.Step();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    slow.Open();
    world.SetFocus(false);
    const RegularFile read = ReadRegularFile(file, kTextFileLimit);
    ASSERT_TRUE(read) << read.problem;
    EXPECT_EQ(read.content, world.Prefs().Serialize());
    EXPECT_THAT(read.content, HasSubstr("\"score-\": 20"));
}

TEST_F(StorageWriterThroughTheStore, QuitReturnsWithTheLastTextOnTheDisk) {
    World world(StoreIn(folder.Path()));
    world.Prefs().SetInt("score-", 7);
    world.Quit();
    EXPECT_EQ(ReadRegularFile(file, kTextFileLimit).content, world.Prefs().Serialize());
}

// A write that fails on the writer comes back to the frame: the store is dirty again and says so once,
// until a write works.
TEST_F(StorageWriterThroughTheStore, AFailedWriteComesBackToTheStoreOnTheFrame) {
    auto failing = std::make_shared<bool>(true);
    PrefsFileOperations files;
    const auto rename = files.rename;
    files.rename = [failing, rename](const std::filesystem::path& from, const std::filesystem::path& to) {
        return *failing ? std::make_error_code(std::errc::io_error) : rename(from, to);
    };
    LogCapture log;
    World world(StoreIn(folder.Path(), files));
    StorageWriter& writer = world.Service<StorageWriter>();
    world.Prefs().SetInt("score-", 1);
    EXPECT_TRUE(world.Prefs().Save());
    EXPECT_FALSE(world.Prefs().IsDirty());
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(world.Prefs().IsDirty());
    EXPECT_TRUE(world.Prefs().Save());
    ASSERT_TRUE(writer.Wait());
    EXPECT_TRUE(world.Prefs().IsDirty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("could not save"));
    *failing = false;
    world.Prefs().Save();
    ASSERT_TRUE(writer.Wait());
    EXPECT_FALSE(world.Prefs().IsDirty());
    EXPECT_EQ(ReadRegularFile(file, kTextFileLimit).content, world.Prefs().Serialize());
}

}  // namespace
}  // namespace octo
