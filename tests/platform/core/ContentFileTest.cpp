#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Content.h"
#include "platform/core/RegularFile.h"
#include "support/SpecialFile.h"

namespace octo {
namespace {

class SpecialContentFileTest : public testing::TestWithParam<test::SpecialFileCase> {};

// The installation is broken, and the message says which file and how, as for any other broken content.
TEST_P(SpecialContentFileTest, IsAContentErrorNamingTheFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "patterns.json";
    test::MakeSpecialFile(GetParam().kind, file, kTextFileLimit);
    try {
        LoadContentFile(file);
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": " + GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialContentFileTest,
                         testing::ValuesIn(test::SpecialFileCases("is larger than 1 MiB")), test::CaseName());

}  // namespace
}  // namespace octo
