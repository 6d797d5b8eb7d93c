/*
 * Turns the authored JSON clip table into entries whose position is their sound number, and
 * refuses a malformed table instead of repairing it. Reading from a file and from text both end in
 * ReadTable, which checks each entry through a short-lived EntryReader and then the length of the
 * whole. LoadClipTable goes on to read the engine-path WAV files, while SoundFilesOf only gathers
 * the file names.
 */
#include "audio/ClipTable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/audio/WavFile.h"
#include "platform/core/Content.h"

namespace octo {
namespace {

using nlohmann::json;

// CheckMembers refuses a key that is not listed here, so a new member has to be added both here
// and in ReadEntry. A "note" is accepted but not read into the entry.
constexpr std::array<std::string_view, 10> kMembers = {
    "note", "Clip", "Name", "audioType", "PlayOnWake", "Loop", "Priority", "Volume", "isANA", "BGM"};
constexpr std::int32_t kMaxPriority = 256;

// An object or array is named by its type, "an object" or "an array", so that a message does not
// carry its whole content. Other values appear as JSON text, so the string "1" keeps its quotes
// and differs from the number 1.
std::string Found(const json& value) {
    return value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
}

// Reads the optional members of one entry; a member left out keeps the entry's default.
class EntryReader {
public:
    EntryReader(const std::filesystem::path& file, const json& value, std::string entry)
        : node_(file, value, std::move(entry)), value_(&value) {
        // This has to precede CheckMembers, whose items() also walks arrays: the entry [5] would
        // otherwise be reported as having an unknown member "0".
        if (!value.is_object()) {
            node_.Fail("expected an object, found " + Found(value));
        }
        CheckMembers();
    }

    void FileName(std::string_view key, std::string& out) const {
        // Only an absent member counts as no file. One that is present but empty goes on to
        // CheckFileName and fails there.
        if (node_.Has(key)) {
            out = node_.Member(key).String();
            CheckFileName(key, out);
        }
    }
    void Bool(std::string_view key, bool& out) const {
        if (!node_.Has(key)) {
            return;
        }
        const json& value = value_->at(key);
        // Nothing is converted: 1, 0 and "true" are all refused.
        if (!value.is_boolean()) {
            node_.Member(key).Fail("expected true or false, found " + Found(value));
        }
        out = value.get<bool>();
    }
    void Priority(std::string_view key, std::int32_t& out) const {
        if (!node_.Has(key)) {
            return;
        }
        out = node_.Member(key).Int32(0, kMaxPriority, "a priority");
    }
    void Volume(std::string_view key, float& out) const {
        if (!node_.Has(key)) {
            return;
        }
        out = node_.Member(key).Float(0, 1, "a volume");
    }
    void Type(std::string_view key, AudioType& out) const {
        if (!node_.Has(key)) {
            return;
        }
        const std::string& name = node_.Member(key).String();
        // The comparison is exact, so "wav" fails. Past this test only two names remain, which is
        // why the choice below needs no third case.
        if (name != "WAV" && name != "UNKNOWN") {
            node_.Member(key).Fail("expected \"WAV\" or \"UNKNOWN\", found \"" + name + "\"");
        }
        out = name == "WAV" ? AudioType::WAV : AudioType::UNKNOWN;
    }
    [[noreturn]] void Fail(std::string_view problem) const { node_.Fail(problem); }
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
        node_.Member(key).Fail(problem);
    }

private:
    // A misspelt member would otherwise be dropped in silence and its default used.
    void CheckMembers() const {
        for (const auto& [key, value] : value_->items()) {
            if (std::find(kMembers.begin(), kMembers.end(), key) == kMembers.end()) {
                node_.Fail("has an unknown member \"" + key + "\"");
            }
        }
    }

    // The build writes the files by these names, so a name must stay inside the folder.
    void CheckFileName(std::string_view key, const std::string& name) const {
        // Both kinds of slash are refused on every platform, so "sub/a.wav" and "..\a.wav" both
        // fail. The ending is case-sensitive, so "a.WAV" fails as well.
        const bool plain =
            !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
        if (!plain || !name.ends_with(".wav")) {
            node_.Member(key).Fail("expected a file name ending in \".wav\", found \"" + name + "\"");
        }
    }

    ContentNode node_;
    // Borrowed from the caller's document, which must outlive the reader.
    const json* value_;
};

AuthoredClip ReadEntry(const EntryReader& reader) {
    AuthoredClip authored;
    myClip& entry = authored.entry;
    reader.FileName("Clip", authored.clipFile);
    reader.FileName("Name", entry.Name);
    reader.Type("audioType", entry.audioType);
    reader.Bool("PlayOnWake", entry.PlayOnWake);
    reader.Bool("Loop", entry.Loop);
    reader.Priority("Priority", entry.Priority);
    reader.Volume("Volume", entry.Volume);
    reader.Bool("isANA", entry.isANA);
    reader.Bool("BGM", entry.BGM);
    // The checks across members wait until everything is read, since they depend on defaults too:
    // {"isANA": true} fails because Name stays empty. A Clip does not make up for the missing
    // Name.
    if (entry.isANA && entry.Name.empty()) {
        reader.Fail("is native (isANA) but has no Name: it would never sound");
    }
    // The game starts its sounds as one-shots, which play once whatever the flag; only the source's own
    // play at the scene's start loops, and then until the scene ends, as a tune does.
    if (entry.Loop && !entry.PlayOnWake) {
        reader.Fail("Loop",
                    "is true, but PlayOnWake is not: the game plays this sound only as a one-shot, "
                    "which never loops");
    }
    return authored;
}

std::vector<AuthoredClip> ReadTable(const std::filesystem::path& file, const json& document) {
    const ContentNode list = ContentNode(file, document).Member("clips");
    const std::size_t count = list.Items().size();
    const json& entries = document.at("clips");
    std::vector<AuthoredClip> table;
    for (std::size_t i = 0; i < count; ++i) {
        // The index in the label is also the sound number, so an error at "clips[3]" points at
        // sound 3.
        table.push_back(ReadEntry(EntryReader(file, entries[i], "clips[" + std::to_string(i) + "]")));
    }
    // The length is checked after the entries, so a malformed entry is reported before a short
    // table. With kMinClipCount at 11, a table of 10 entries fails, as sound number 10 would have
    // none.
    if (table.size() < kMinClipCount) {
        list.Fail("holds " + std::to_string(table.size()) + " entries; the game plays sound numbers up to " +
                  std::to_string(kMinClipCount - 1) + ", so at least " + std::to_string(kMinClipCount) +
                  " are needed");
    }
    return table;
}

}  // namespace

std::vector<AuthoredClip> ReadClipTable(const std::filesystem::path& file) {
    return ReadTable(file, LoadContentFile(file));
}

std::vector<AuthoredClip> ParseClipTable(const std::filesystem::path& name, std::string_view text) {
    return ReadTable(name, ParseContentText(name, text));
}

std::vector<myClip> LoadClipTable(const std::filesystem::path& file,
                                  const std::filesystem::path& audiosFolder) {
    std::vector<myClip> clips;
    const std::vector<AuthoredClip> table = ReadClipTable(file);
    for (std::size_t i = 0; i < table.size(); ++i) {
        myClip entry = table[i].entry;
        // An entry without a clip file keeps its empty Clip and is still added below; skipping it
        // would shift the numbers of all later sounds.
        if (!table[i].clipFile.empty()) {
            WavResult read = LoadWavFile(audiosFolder / table[i].clipFile);
            if (!read) {
                // The error names the table and the member, such as "clips[3].Clip", along with
                // the reader's own message, so the entry that asked for the file can be found.
                throw ContentError(file, "clips[" + std::to_string(i) + "].Clip", read.error);
            }
            entry.Clip = read.clip;
        }
        clips.push_back(std::move(entry));
    }
    return clips;
}

std::vector<std::string> SoundFilesOf(const std::vector<AuthoredClip>& table) {
    std::vector<std::string> files;
    auto add = [&files](const std::string& name) {
        // The search through the result keeps the order of first appearance, which a sorted set
        // would lose. Entries naming a.wav and b.wav, then b.wav again, give a.wav, b.wav.
        if (!name.empty() && std::find(files.begin(), files.end(), name) == files.end()) {
            files.push_back(name);
        }
    };
    for (const AuthoredClip& authored : table) {
        add(authored.clipFile);
        add(authored.entry.Name);
    }
    return files;
}

}  // namespace octo
