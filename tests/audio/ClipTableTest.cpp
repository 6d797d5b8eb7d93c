/*
 * Checks how clip entries in JSON become AuthoredClip and myClip values, and how bad ones are
 * refused with a ContentError. Reading works on the text alone and keeps an engine clip's file
 * name beside its entry; loading also opens those files from a sound folder and puts the audio in
 * the entry's Clip. An entry flagged isANA is native: it goes by its Name and is left without a
 * Clip. Tests of reading and loading write small JSON files to a temporary folder, padded with
 * filler entries so that the minimum count does not hide the rule under test.
 */
#include "audio/ClipTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Content.h"

namespace octo {
namespace {

const std::filesystem::path kShippedTable = OCTO_ASSETS_DIR "/clips.json";

// ---- The shipped table ----

TEST(ShippedClipTable, GivesASoundToEveryNumberTheGamePlaysOnBothPaths) {
    const std::vector<AuthoredClip> table = ReadClipTable(kShippedTable);
    // Must stop the test on failure, since the loop below indexes up to 10 without a bounds check.
    // The minimum is above 10: a table of 10 entries is refused further down.
    ASSERT_GE(table.size(), kMinClipCount);
    for (int number : {0, 2, 3, 4, 5, 6, 7, 8, 10}) {
        const AuthoredClip& authored = table[static_cast<std::size_t>(number)];
        EXPECT_TRUE(!authored.clipFile.empty() || authored.entry.isANA) << "sound " << number << " is silent";
    }
    // Both kinds must occur in the table, or one of the two playback paths would ship without a
    // sound.
    EXPECT_TRUE(std::ranges::any_of(table, [](const AuthoredClip& a) { return a.entry.isANA; }));
    EXPECT_TRUE(std::ranges::any_of(
        table, [](const AuthoredClip& a) { return !a.entry.isANA && !a.clipFile.empty(); }));
}

// ---- Reading entries ----

class ClipTableFile : public testing::Test {
protected:
    // The entries are raw JSON objects placed ahead of the fillers, so the first one is clips[0]
    // in error messages. The fillers come on top of them: one entry with 10 fillers makes a table
    // of 11.
    std::filesystem::path WriteTable(const std::string& entries, std::size_t fillerCount = kMinClipCount) {
        std::string text = "{\"clips\": [" + entries;
        for (std::size_t i = 0; i < fillerCount; ++i) {
            // Only the first filler of a table without entries goes without a comma; with no
            // entries and two fillers the list is {"note": "filler"}, {"note": "filler"}.
            text += std::string(entries.empty() && i == 0 ? "" : ", ") + "{\"note\": \"filler\"}";
        }
        text += "]}";
        return folder.Write("clips.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    test::TempFolder folder;
};

TEST_F(ClipTableFile, AnEntryLeftBareTakesTheDefaults) {
    // With no entries given, entry 0 is a filler whose only member is a note, so the values below
    // are the reader's defaults.
    const std::vector<AuthoredClip> table = ReadClipTable(WriteTable(""));
    const myClip& entry = table[0].entry;
    EXPECT_EQ(table[0].clipFile, "");
    EXPECT_EQ(entry.Name, "");
    EXPECT_FALSE(entry.PlayOnWake || entry.Loop || entry.isANA || entry.BGM);
    EXPECT_EQ(entry.Priority, 128);
    EXPECT_FLOAT_EQ(entry.Volume, 1.0f);
    EXPECT_EQ(entry.ANAID, -1);
}

TEST_F(ClipTableFile, EveryMemberIsRead) {
    // The flags, priority and volume differ from the defaults, so a member that was skipped would
    // show. Loop needs PlayOnWake beside it, and isANA needs a Name, or the entry would be
    // refused.
    const std::vector<AuthoredClip> table = ReadClipTable(WriteTable(
        R"({"Clip": "a.wav", "Name": "b.wav", "audioType": "UNKNOWN", "PlayOnWake": true, "Loop": true,)"
        R"( "Priority": 7, "Volume": 0.25, "isANA": true, "BGM": true})"));
    const myClip& entry = table[0].entry;
    EXPECT_EQ(table[0].clipFile, "a.wav");
    EXPECT_EQ(entry.Name, "b.wav");
    EXPECT_EQ(entry.audioType, AudioType::UNKNOWN);
    EXPECT_TRUE(entry.PlayOnWake && entry.Loop && entry.isANA && entry.BGM);
    EXPECT_EQ(entry.Priority, 7);
    EXPECT_FLOAT_EQ(entry.Volume, 0.25f);
    EXPECT_EQ(table.size(), kMinClipCount + 1);
}

struct BadTable {
    std::string name;
    std::string entries;
    std::size_t fillers;
    // A part of the message that follows the file's path, starting with the place in the table.
    std::string expected;
};

class MalformedClipTable : public ClipTableFile, public testing::WithParamInterface<BadTable> {};

TEST_P(MalformedClipTable, NamesTheFileTheEntryAndTheProblem) {
    const std::filesystem::path file = WriteTable(GetParam().entries, GetParam().fillers);
    // The message is checked as well as the type, hence the catch. A table that is accepted
    // reaches FAIL, and an exception of another type escapes and fails the test.
    try {
        ReadClipTable(file);
        FAIL() << "accepted";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only there, so this asks that the message
        // start with the path.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

// Rows with a bad entry still hold 11 entries, as 1 + 10 or 2 + 9, so the count is not what
// refuses them. The last row puts its fault in the second entry to show that the index in the
// message follows it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedClipTable,
    testing::Values(
        BadTable{"TooFewEntries", "", 10, "clips: holds 10 entries"},
        BadTable{"MisspeltMember", R"({"Volumn": 0.5})", 10, "clips[0]: has an unknown member \"Volumn\""},
        BadTable{"VolumeAboveOne", R"({"Volume": 1.5})", 10,
                 "clips[0].Volume: expected a volume from 0 to 1"},
        BadTable{"VolumeAsText", R"({"Volume": "loud"})", 10, "clips[0].Volume: expected a number"},
        BadTable{"FlagAsText", R"({"Loop": "yes"})", 10, "clips[0].Loop: expected true or false"},
        BadTable{"ClipOutsideTheFolder", R"({"Clip": "../x.wav"})", 10,
                 "clips[0].Clip: expected a file name"},
        BadTable{"ClipNotWav", R"({"Clip": "x.mp3"})", 10, "clips[0].Clip: expected a file name ending in"},
        BadTable{"NameNotText", R"({"Name": 3, "isANA": true})", 10, "clips[0].Name: expected a string"},
        BadTable{"NativeWithoutName", R"({"isANA": true})", 10,
                 "clips[0]: is native (isANA) but has no Name"},
        BadTable{"PriorityOutOfRange", R"({"Priority": 300})", 10, "clips[0].Priority: expected a priority"},
        BadTable{"UnknownType", R"({"audioType": "MPEG"})", 10, "clips[0].audioType: expected \"WAV\""},
        BadTable{"EntryNotAnObject", R"(5)", 10, "clips[0]: expected an object"},
        // The game plays its numbered sounds as one-shots: only a sound played on wake can loop.
        BadTable{"LoopOnAOneShot", R"({"Clip": "a.wav", "Loop": true})", 10,
                 "clips[0].Loop: is true, but PlayOnWake is not"},
        BadTable{"LoopOnANativeSound", R"({"note": "x"}, {"Name": "b.wav", "isANA": true, "Loop": true})", 9,
                 "clips[1].Loop: is true, but PlayOnWake is not"}),
    test::CaseName());

// Loop set on every entry of the shipped table is refused at the first that never plays on wake.
TEST_F(ClipTableFile, LoopOnEveryShippedClipIsRefused) {
    std::ifstream in(kShippedTable);
    nlohmann::json document = nlohmann::json::parse(in);
    // Taken by reference, so the flag is set in the document itself and not in a copy.
    for (nlohmann::json& entry : document["clips"]) {
        entry["Loop"] = true;
    }
    const std::string text = document.dump();
    const auto file = folder.Write("clips.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    // Expects index 0 because the first shipped entry does not play on wake; putting one that does
    // in its place would move the error to a later index.
    EXPECT_THAT([&] { ReadClipTable(file); }, testing::ThrowsMessage<ContentError>(
                                                  testing::HasSubstr(file.string() + ": clips[0].Loop: ")));
}

TEST_F(ClipTableFile, ANonArrayListIsRefused) {
    // Written by hand because WriteTable can only produce an array.
    const std::string text = R"({"clips": {"Clip": "a.wav"}})";
    const auto file = folder.Write("clips.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_THROW(ReadClipTable(file), ContentError);
}

// ---- Loading the engine-path clips ----

TEST_F(ClipTableFile, LoadingReadsEachEngineClipFromTheFolder) {
    // The sound has to be in the folder before the table is loaded. The name given here does not
    // survive: the loaded clip is called "tap", after its file.
    folder.WriteWav("Audios/tap.wav", *test::ClipOfFrames("ignored", 3));
    const std::vector<myClip> clips = LoadClipTable(
        WriteTable(R"({"Clip": "tap.wav"}, {"Name": "pick.wav", "isANA": true})"), folder.Path() / "Audios");
    ASSERT_NE(clips[0].Clip, nullptr);
    EXPECT_EQ(clips[0].Clip->Name(), "tap");
    EXPECT_EQ(clips[0].Clip->FrameCount(), 3 * test::kSamplesPerFrame);
    EXPECT_EQ(clips[1].Clip, nullptr) << "native files are the plug-in's to read";
}

TEST_F(ClipTableFile, AClipFileThatCannotBeReadIsABrokenInstallation) {
    // The first entry names no clip and passes, so the error must point at clips[1]. No gone.wav
    // is ever written.
    const auto file = WriteTable(R"({"note": "first"}, {"Clip": "gone.wav"})");
    try {
        LoadClipTable(file, folder.Path() / "Audios");
        FAIL() << "accepted";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("clips[1].Clip: "));
        EXPECT_THAT(error.what(), testing::HasSubstr("gone.wav: cannot be opened"));
    }
}

TEST(ClipTableFiles, EachSoundFileIsNamedOnceInTableOrder) {
    // Entry 2 repeats a.wav, already named by entry 1, and adds only c.wav; entry 3 is left blank
    // and adds nothing. No entry sets isANA, so a Name counts here without it.
    std::vector<AuthoredClip> table(4);
    table[0].clipFile = "b.wav";
    table[1].entry.Name = "a.wav";
    table[2].clipFile = "a.wav";
    table[2].entry.Name = "c.wav";
    EXPECT_THAT(SoundFilesOf(table), testing::ElementsAre("b.wav", "a.wav", "c.wav"));
}

}  // namespace
}  // namespace octo
