#include "audio/ClipTable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/audio/WavFile.h"
#include "platform/core/Content.h"

namespace octo {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 10> kMembers = {"note", "Clip",   "Name",  "audioType", "PlayOnWake",
                                                       "Loop", "Priority", "Volume", "isANA",    "BGM"};
constexpr std::int32_t kMaxPriority = 256;

std::string Found(const json& value) {
    return value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
}

// Reads the optional members of one entry; a member left out keeps the entry's default.
class EntryReader {
public:
    EntryReader(const std::filesystem::path& file, const json& value, std::string entry)
        : file_(&file), value_(&value), entry_(std::move(entry)) {
        if (!value.is_object()) {
            Node().Fail("expected an object, found " + Found(value));
        }
        CheckMembers();
    }

    void FileName(std::string_view key, std::string& out) const {
        if (value_->contains(key)) {
            out = Member(key).String();
            CheckFileName(key, out);
        }
    }
    void Bool(std::string_view key, bool& out) const {
        if (!value_->contains(key)) {
            return;
        }
        const json& value = value_->at(key);
        if (!value.is_boolean()) {
            Member(key).Fail("expected true or false, found " + Found(value));
        }
        out = value.get<bool>();
    }
    void Priority(std::string_view key, std::int32_t& out) const {
        if (!value_->contains(key)) {
            return;
        }
        out = Member(key).Int32();
        if (out < 0 || out > kMaxPriority) {
            Member(key).Fail("expected a priority from 0 to " + std::to_string(kMaxPriority));
        }
    }
    void Volume(std::string_view key, float& out) const {
        if (!value_->contains(key)) {
            return;
        }
        const json& value = value_->at(key);
        if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0)) {
            Member(key).Fail("expected a volume from 0 to 1, found " + Found(value));
        }
        out = value.get<float>();
    }
    void Type(std::string_view key, AudioType& out) const {
        if (!value_->contains(key)) {
            return;
        }
        const std::string& name = Member(key).String();
        if (name != "WAV" && name != "UNKNOWN") {
            Member(key).Fail("expected \"WAV\" or \"UNKNOWN\", found \"" + name + "\"");
        }
        out = name == "WAV" ? AudioType::WAV : AudioType::UNKNOWN;
    }
    [[noreturn]] void Fail(std::string_view problem) const { Node().Fail(problem); }

private:
    ContentNode Node() const { return ContentNode(*file_, *value_, entry_); }
    ContentNode Member(std::string_view key) const { return Node().Member(key); }

    // A misspelt member would otherwise be dropped in silence and its default used.
    void CheckMembers() const {
        for (const auto& [key, value] : value_->items()) {
            if (std::ranges::find(kMembers, key) == kMembers.end()) {
                Node().Fail("has an unknown member \"" + key + "\"");
            }
        }
    }

    // The build writes the files by these names, so a name must stay inside the folder.
    void CheckFileName(std::string_view key, const std::string& name) const {
        const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
                           name != "..";
        if (!plain || !name.ends_with(".wav")) {
            Member(key).Fail("expected a file name ending in \".wav\", found \"" + name + "\"");
        }
    }

    const std::filesystem::path* file_;
    const json* value_;
    std::string entry_;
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
    if (entry.isANA && entry.Name.empty()) {
        reader.Fail("is native (isANA) but has no Name: it would never sound");
    }
    return authored;
}

}  // namespace

std::vector<AuthoredClip> ReadClipTable(const std::filesystem::path& file) {
    const json document = LoadContentFile(file);
    const ContentNode list = ContentNode(file, document).Member("clips");
    const std::size_t count = list.Items().size();
    const json& entries = document.at("clips");
    std::vector<AuthoredClip> table;
    for (std::size_t i = 0; i < count; ++i) {
        table.push_back(ReadEntry(EntryReader(file, entries[i], "clips[" + std::to_string(i) + "]")));
    }
    if (table.size() < kMinClipCount) {
        list.Fail("holds " + std::to_string(table.size()) + " entries; the game plays sound numbers up to " +
                  std::to_string(kMinClipCount - 1) + ", so at least " + std::to_string(kMinClipCount) +
                  " are needed");
    }
    return table;
}

std::vector<myClip> LoadClipTable(const std::filesystem::path& file, const std::filesystem::path& audiosFolder) {
    std::vector<myClip> clips;
    const std::vector<AuthoredClip> table = ReadClipTable(file);
    for (std::size_t i = 0; i < table.size(); ++i) {
        myClip entry = table[i].entry;
        if (!table[i].clipFile.empty()) {
            WavResult read = LoadWavFile(audiosFolder / table[i].clipFile);
            if (!read) {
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
        if (!name.empty() && std::ranges::find(files, name) == files.end()) {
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
