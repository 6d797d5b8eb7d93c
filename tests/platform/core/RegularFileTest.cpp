#include "platform/core/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioTestKit.h"
#include "support/SpecialFile.h"

namespace octo {
namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class RefusedFileTest : public testing::TestWithParam<test::SpecialFileCase> {};

// Each of these once held the game: opening a pipe waited for a writer, /dev/zero was read until the
// memory ran out, and a folder read as an empty file.
TEST_P(RefusedFileTest, IsRefusedWithTheReasonAndNoBytes) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "prefs.json";
    test::MakeSpecialFile(GetParam().kind, file, kTextFileLimit);
    const RegularFile read = ReadRegularFile(file, kTextFileLimit);
    EXPECT_EQ(read.status, RegularFile::Status::Refused);
    EXPECT_EQ(read.problem, GetParam().problem);
    EXPECT_TRUE(read.content.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFileTest,
                         testing::ValuesIn(test::SpecialFileCases("is larger than 1 MiB")), test::CaseName());

TEST(RegularFile, AFileOfExactlyTheLimitIsReadWhole) {
    test::TempFolder folder;
    const std::string text = "{" + std::string(kTextFileLimit - 2, ' ') + "}";
    WriteText(folder.Path() / "big.json", text);
    const RegularFile read = ReadRegularFile(folder.Path() / "big.json", kTextFileLimit);
    ASSERT_TRUE(read) << read.problem;
    EXPECT_EQ(read.content, text);
}

TEST(RegularFile, ALinkToARegularFileReadsThatFile) {
    test::TempFolder folder;
    WriteText(folder.Path() / "kept.json", "{\"a\": 1}");
    std::filesystem::create_symlink(folder.Path() / "kept.json", folder.Path() / "prefs.json");
    const RegularFile read = ReadRegularFile(folder.Path() / "prefs.json", kTextFileLimit);
    ASSERT_TRUE(read) << read.problem;
    EXPECT_EQ(read.content, "{\"a\": 1}");
}

TEST(RegularFile, AnEmptyFileIsReadAsEmpty) {
    test::TempFolder folder;
    WriteText(folder.Path() / "empty.json", "");
    const RegularFile read = ReadRegularFile(folder.Path() / "empty.json", kTextFileLimit);
    EXPECT_TRUE(read) << read.problem;
    EXPECT_TRUE(read.content.empty());
}

// A first start has no preferences yet: that must stay apart from a file that is there but wrong.
TEST(RegularFile, NothingUnderTheNameOrALinkToNothingIsMissing) {
    test::TempFolder folder;
    std::filesystem::create_symlink(folder.Path() / "gone.json", folder.Path() / "dangling.json");
    for (const char* name : {"none.json", "dangling.json"}) {
        const RegularFile read = ReadRegularFile(folder.Path() / name, kTextFileLimit);
        EXPECT_EQ(read.status, RegularFile::Status::Missing) << name;
        EXPECT_EQ(read.problem, "cannot be opened: No such file or directory") << name;
    }
}

TEST(RegularFile, AFileUnderSomethingThatIsNoFolderIsRefusedNotMissing) {
    test::TempFolder folder;
    WriteText(folder.Path() / "data", "a file where a folder should be");
    const RegularFile read = ReadRegularFile(folder.Path() / "data" / "prefs.json", kTextFileLimit);
    EXPECT_EQ(read.status, RegularFile::Status::Refused);
    EXPECT_EQ(read.problem, "cannot be opened: Not a directory");
}

// The kernel's files are regular yet give no size, so only the reading itself can keep them to the limit;
// the same holds for a file that grows while it is read.
TEST(RegularFile, AFileThatGivesNoSizeIsStillHeldToTheLimit) {
    const std::filesystem::path status = "/proc/self/status";
    struct stat about {};
    if (::stat(status.c_str(), &about) != 0 || about.st_size != 0) {
        GTEST_SKIP() << status << " is not a sizeless regular file here";
    }
    const RegularFile whole = ReadRegularFile(status, kTextFileLimit);
    ASSERT_TRUE(whole) << whole.problem;
    EXPECT_GT(whole.content.size(), 16u);

    const RegularFile held = ReadRegularFile(status, 16);
    EXPECT_EQ(held.status, RegularFile::Status::Refused);
    EXPECT_EQ(held.problem, "is larger than 16 bytes");
}

}  // namespace
}  // namespace octo
