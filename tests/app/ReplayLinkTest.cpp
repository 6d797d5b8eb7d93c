/*
 * Replay texts are turned into links and read back, and broken links must each give their own
 * error. A link carries the text in its fragment as base64url, deflated after #r=z. or plain after
 * #r=p., and reading undoes the form it finds. The damage cases use the plain form as a bare
 * base64url coder, to get at deflated bytes, spoil them and wrap them again.
 */
#include "app/ReplayLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/core/RegularFile.h"

namespace octo {
namespace {

std::string Kept(const char* name) {
    return ReadRegularFile(std::filesystem::path(OCTO_TESTS_DIR) / "replays" / name, kTextFileLimit).content;
}

// Folds the text and the error into one string, so that a failed comparison shows why the link was
// refused.
std::string ReadOrSay(std::string_view link) {
    std::string error;
    const std::optional<std::string> text = ReplayLink::Read(link, error);
    return text ? *text : "error: " + error;
}

// The replay's deflated bytes: the z. fragment's base64url read as the plain form's.
std::string DeflatedBytes(const std::string& text) {
    return ReadOrSay("#r=p." + ReplayLink::Fragment(text).substr(std::string_view("#r=z.").size()));
}

TEST(ReplayLink, TheKeptGamesGoThereAndBackInEitherFormWholeOrByTheirFragment) {
    for (const char* name : {"bot-seed-11.replay", "bot-seed-11-v2.replay"}) {
        const std::string text = Kept(name);
        ASSERT_FALSE(text.empty()) << name;
        const std::string link = ReplayLink::Make("https://example.org/octoblock/", text);
        EXPECT_EQ(link.rfind("https://example.org/octoblock/#r=z.", 0), 0u) << link;
        EXPECT_EQ(ReadOrSay(link), text) << name;
        EXPECT_EQ(ReadOrSay(link.substr(link.find('#'))), text) << name;
        EXPECT_EQ(ReadOrSay(link.substr(link.find('#') + 1)), text) << name;
        const std::string plain = ReplayLink::Fragment(text, false);
        EXPECT_EQ(plain.rfind("#r=p.", 0), 0u);
        EXPECT_EQ(ReadOrSay(plain), text) << name;
        // Deflated, a game is a fraction of its text.
        EXPECT_LT(link.size(), text.size()) << name;
    }
}

// Both forms are tried at the limit. One byte more still deflates to a short link, so that excess
// shows only when the text is inflated.
TEST(ReplayLink, TheLargestReplayReadsAndOneByteMoreDoesNot) {
    const std::string largest(ReplayLink::kMostText, 'a');
    EXPECT_EQ(ReadOrSay(ReplayLink::Fragment(largest)), largest);
    EXPECT_EQ(ReadOrSay(ReplayLink::Fragment(largest, false)), largest);
    EXPECT_EQ(ReadOrSay(ReplayLink::Fragment(largest + "a")),
              "error: the link's replay is larger than 1 MiB");
}

TEST(ReplayLink, OnlyAWordWithTheFragmentIsALink) {
    EXPECT_TRUE(ReplayLink::IsLink("http://127.0.0.1:8080/#r=z.eNo"));
    EXPECT_TRUE(ReplayLink::IsLink("#r=p.b2N0"));
    EXPECT_TRUE(ReplayLink::IsLink("r=p.b2N0"));
    EXPECT_FALSE(ReplayLink::IsLink("replays/game-1.replay"));
    EXPECT_FALSE(ReplayLink::IsLink("http://127.0.0.1:8080/#seed=4"));
}

struct Damage {
    const char* name;
    // A function, so that the link is built when its case runs; the largest ones take megabytes.
    std::function<std::string()> link;
    const char* error;
    friend void PrintTo(const Damage& row, std::ostream* out) { *out << row.name; }
};

class DamagedLink : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLink, IsRefusedWithItsOneError) {
    EXPECT_EQ(ReadOrSay(GetParam().link()), std::string("error: ") + GetParam().error);
}

const std::string kText = Kept("bot-seed-11-v2.replay");

// Deflated bytes as a z. fragment carries them.
std::string Deflated(const std::string& bytes) {
    // The plain form only encodes, so bytes already deflated are not deflated again.
    return "#r=z." + ReplayLink::Fragment(bytes, false).substr(std::string_view("#r=p.").size());
}

// The longest plain link carries 1048576 bytes: 1398102 characters of base64url and the two of its
// form make 1398104, and PlainTooLarge goes over by one. Bomb deflates well below that, so its
// inflated size is what refuses it. Positions count from 1 after the form: in eNq+ the plus is at
// 4. In b2N0b four characters give three bytes, and the fifth holds only six bits.
INSTANTIATE_TEST_SUITE_P(
    ReplayLink, DamagedLink,
    ::testing::Values(
        Damage{"NoFragment", [] { return std::string("http://127.0.0.1:8080/"); },
               "the link carries no replay: it has no #r="},
        Damage{"AnotherFragment", [] { return std::string("http://127.0.0.1:8080/#seed=4"); },
               "the link carries no replay: it has no #r="},
        Damage{"Megabytes", [] { return "#r=z." + std::string(std::size_t{3} << 20, 'A'); },
               "the link is longer than any replay's, 1398104 characters"},
        Damage{"NoForm", [] { return std::string("#r=eNqdV0tu"); },
               "the link's replay is neither deflated (z.) nor plain (p.)"},
        Damage{"NotBase64Url", [] { return std::string("#r=z.eNq+dV0tu"); },
               "the link holds a character that is not base64url, at 4"},
        Damage{"PaddedBase64", [] { return std::string("#r=p.b2N=="); },
               "the link holds a character that is not base64url, at 4"},
        Damage{"CutWithinAByte", [] { return std::string("#r=p.b2N0b"); },
               "the link is cut short: its last character holds no whole byte"},
        Damage{"CutDeflated",
               [] {
                   const std::string link = ReplayLink::Fragment(kText);
                   // The cut falls on a multiple of 4, and five of those characters are the
                   // prefix. A link of 1000 is cut to 500, leaving 495 of base64url, which is 3
                   // past a multiple of 4. That still decodes to whole bytes, so the deflated data
                   // is found short, not the encoding.
                   return link.substr(0, link.size() / 2 / 4 * 4);
               },
               "the link's replay is cut short"},
        Damage{"Empty", [] { return std::string("#r=z."); }, "the link's replay is cut short"},
        Damage{"ChangedByte",
               [] {
                   std::string bytes = DeflatedBytes(kText);
                   // XOR with a mask that is not zero is sure to change the byte, whatever it was.
                   bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
                   return Deflated(bytes);
               },
               "the link's replay is damaged"},
        Damage{"BytesAfterTheEnd", [] { return Deflated(DeflatedBytes(kText) + "x"); },
               "the link's replay is damaged"},
        Damage{"Bomb", [] { return ReplayLink::Fragment(std::string(std::size_t{64} << 20, ' ')); },
               "the link's replay is larger than 1 MiB"},
        Damage{"PlainTooLarge",
               [] { return ReplayLink::Fragment(std::string(ReplayLink::kMostText + 1, 'a'), false); },
               "the link is longer than any replay's, 1398104 characters"}));

}  // namespace
}  // namespace octo
