#include "platform/system/AddressOpener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct AddressCase {
    std::string name;
    std::string address;
};

class AddressOpenerRefuses : public ::testing::TestWithParam<AddressCase> {};

// Only the game's own kinds of address open: nothing that starts a program, reads a file or could be
// taken for an option of the opener.
TEST_P(AddressOpenerRefuses, AnAddressOfAnotherKindWithALogLine) {
    test::TestWorld t;
    LogCapture log;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    EXPECT_FALSE(opener.Open(GetParam().address));
    EXPECT_THAT(opener.Recorded(), IsEmpty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr("refused to open"));
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << "the log line stays one line";
}

// Where the game launches its opener, a refused address starts nothing: an opener that would make a file
// in an empty folder leaves it empty.
TEST_P(AddressOpenerRefuses, AnAddressOfAnotherKindWithoutStartingTheOpener) {
    test::TempFolder folder;
    test::TestWorld t;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    opener.SetLaunching(true);
    opener.SetOpener({"env", "-C", folder.Path().string(), "touch", "--", "started"});
    EXPECT_FALSE(opener.Open(GetParam().address));
    opener.WaitForOpeners();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Table, AddressOpenerRefuses,
                         ::testing::Values(AddressCase{"File", "file:///etc/passwd"},
                                           AddressCase{"Script", "javascript:alert(1)"},
                                           AddressCase{"Ftp", "ftp://octoblock.example/"},
                                           AddressCase{"NoScheme", "octoblock.example"},
                                           AddressCase{"AnOption", "--help"}, AddressCase{"Empty", ""},
                                           AddressCase{"SchemeAlone", "https:"},
                                           AddressCase{"LeadingSpace", " https://octoblock.example"},
                                           AddressCase{"UpperCase", "HTTPS://octoblock.example"},
                                           AddressCase{"WithALineBreak", "https://a.example/\nerror: forged"},
                                           AddressCase{"WithASpace", "https://a.example/ b"}),
                         test::CaseName());

// Headless, the addresses that would open are kept in order instead.
TEST(AddressOpener, HeadlessItRecordsTheAddressesOfTheGamesKinds) {
    test::TestWorld t;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    EXPECT_TRUE(opener.Open("market://details?id=com.octoblock.game"));
    EXPECT_TRUE(opener.Open("https://octoblock.example/privacy"));
    EXPECT_TRUE(opener.Open("http://octoblock.example/?a=1&b=$(x);y"));
    EXPECT_THAT(opener.Recorded(),
                ElementsAre("market://details?id=com.octoblock.game", "https://octoblock.example/privacy",
                            "http://octoblock.example/?a=1&b=$(x);y"));
}

// A page shipped with the game opens by the file: address of where it lies, which reads back as the
// path: every byte an opener or a browser could take for more than a letter of the path is escaped.
TEST(AddressOpener, APageOfTheGameOpensByItsFileAddress) {
    test::TempFolder folder;
    const std::filesystem::path page = folder.Path() / "our page #1?%.html";
    std::ofstream(page) << "<!doctype html>";
    test::TestWorld t;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    EXPECT_TRUE(opener.OpenPage(page));
    EXPECT_THAT(opener.Recorded(),
                ElementsAre("file://" + folder.Path().string() + "/our%20page%20%231%3F%25.html"));
    EXPECT_TRUE(AddressOpener::IsAllowed("https:" + opener.Recorded()[0].substr(5)))
        << "nothing in it but what an https: address may hold";
}

struct PageCase {
    std::string name;
    // The path asked for, in a folder that holds privacy.html and a folder named folder.html.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> page;
};

class AddressOpenerRefusesThePage : public ::testing::TestWithParam<PageCase> {};

// Only a file that is there opens, by its absolute path: nothing is looked for elsewhere.
TEST_P(AddressOpenerRefusesThePage, ThatIsNoInstalledFile) {
    test::TempFolder folder;
    std::ofstream(folder.Path() / "privacy.html") << "<!doctype html>";
    std::filesystem::create_directory(folder.Path() / "folder.html");
    test::TestWorld t;
    LogCapture log;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    EXPECT_FALSE(opener.OpenPage(GetParam().page(folder.Path())));
    EXPECT_THAT(opener.Recorded(), IsEmpty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no page installed with the game"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressOpenerRefusesThePage,
    ::testing::Values(PageCase{"Relative", [](const std::filesystem::path&) { return "privacy.html"; }},
                      PageCase{"Missing", [](const std::filesystem::path& f) { return f / "terms.html"; }},
                      PageCase{"AFolder", [](const std::filesystem::path& f) { return f / "folder.html"; }},
                      PageCase{"Empty", [](const std::filesystem::path&) { return ""; }}),
    test::CaseName());

TEST(AddressOpener, TheAddressIsOneArgumentAfterTheOpenersOwn) {
    const std::string address = "https://octoblock.example/?q=1;rm -rf ~&x=`id`";
    EXPECT_THAT(AddressOpener::ArgumentVector({AddressOpener::kSystemOpener}, address),
                ElementsAre("xdg-open", address));
}

// Started for real through an opener that makes a file named after its last argument: the file's name
// is the address letter for letter, and nothing in it ran as a command, as it would through a shell.
TEST(AddressOpener, LaunchingHandsTheAddressOnWithoutAShell) {
    test::TempFolder folder;
    test::TestWorld t;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    opener.SetLaunching(true);
    opener.SetOpener({"env", "-C", folder.Path().string(), "touch"});
    const std::string address = "https:a;touch${IFS}b&&touch$IFS'c'|touch`echo`d$(touch)e";
    ASSERT_TRUE(opener.Open(address));
    opener.WaitForOpeners();
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        made.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(made, ElementsAre(address));
    EXPECT_THAT(opener.Recorded(), IsEmpty());
}

// The opener ends once it has handed the address on; the game collects it a frame later rather than
// keeping a finished process about until the next address or the end of the game.
TEST(AddressOpener, AnOpenerThatHasEndedIsCollectedByTheNextFrame) {
    test::TestWorld t;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    opener.SetLaunching(true);
    opener.SetOpener({"true"});
    ASSERT_TRUE(opener.Open("https://octoblock.example/"));
    siginfo_t ended{};
    // Waits for it to end and leaves it to be collected.
    ASSERT_EQ(waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT), 0);
    t.Frames(1);
    EXPECT_EQ(waitpid(ended.si_pid, nullptr, WNOHANG), -1) << "the ended opener was not collected";
}

TEST(AddressOpener, AnOpenerThatCannotStartIsReported) {
    test::TestWorld t;
    LogCapture log;
    AddressOpener& opener = t.world.Service<AddressOpener>();
    opener.SetLaunching(true);
    opener.SetOpener({"/nonexistent/octoblock-opener"});
    EXPECT_FALSE(opener.Open("https://octoblock.example/"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start /nonexistent/octoblock-opener"));
}

}  // namespace
}  // namespace octo
