#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/FilePrefsStorage.h"

namespace octo {
namespace {

using json = nlohmann::json;
using Value = PrefsStore::Value;
using Entries = PrefsStore::Entries;
using ReadValue = std::optional<Value> (*)(const json&);

// Group names by the index of the type in Value.
constexpr const char* kGroups[] = {"ints", "floats", "strings"};

std::optional<Value> ReadInt(const json& value) {
    // Unsigned first: reading a huge unsigned number as signed would wrap it into range.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        return std::in_range<int>(number) ? std::optional<Value>(static_cast<int>(number)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        return std::in_range<int>(number) ? std::optional<Value>(static_cast<int>(number)) : std::nullopt;
    }
    return std::nullopt;
}

// Whole numbers are accepted: a hand-edited file may say 2 where the game wrote 2.0.
std::optional<Value> ReadFloat(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    auto number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<Value> ReadString(const json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::string ReadGroup(const json& root, const std::string& name, ReadValue read, Entries& entries) {
    auto group = root.find(name);
    if (group == root.end()) {
        return {};
    }
    if (!group->is_object()) {
        return "\"" + name + "\" is not an object";
    }
    for (auto entry = group->begin(); entry != group->end(); ++entry) {
        std::optional<Value> value = read(entry.value());
        if (!value) {
            return "\"" + name + "\" has a bad value for \"" + entry.key() + "\"";
        }
        // A key holds one value, so the same key in two groups cannot be what the game wrote.
        if (!entries.emplace(entry.key(), std::move(*value)).second) {
            return "\"" + entry.key() + "\" is in more than one group";
        }
    }
    return {};
}

// Returns what is wrong with the text, or an empty string when it held entries of the right shape.
// Missing groups are fine (an empty store may be written as {}). Unknown top-level keys are no damage:
// a file from a newer game that adds a group still gives this one its entries, and keeps the group.
std::string ParseEntries(std::string_view text, Entries& entries,
                         std::map<std::string, std::string, std::less<>>& otherGroups) {
    try {
        json root = json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) {
            return "it is not JSON";
        }
        if (!root.is_object()) {
            return "it is not a JSON object";
        }
        const ReadValue readers[] = {ReadInt, ReadFloat, ReadString};
        for (size_t group = 0; group < std::size(kGroups); ++group) {
            std::string problem = ReadGroup(root, kGroups[group], readers[group], entries);
            if (!problem.empty()) {
                return problem;
            }
        }
        for (auto member = root.begin(); member != root.end(); ++member) {
            if (std::find(std::begin(kGroups), std::end(kGroups), member.key()) == std::end(kGroups)) {
                otherGroups.emplace(member.key(), member.value().dump());
            }
        }
        return {};
    } catch (const json::exception& error) {
        return error.what();
    }
}

// The same value saved again is not a change. Floats compare by bits so that -0 replaces 0.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* number = std::get_if<float>(&a)) {
        return std::memcmp(number, &std::get<float>(b), sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
    Load();
}

PrefsStore PrefsStore::InDirectory(const std::filesystem::path& dataDirectory) {
    return PrefsStore(std::make_unique<FilePrefsStorage>(dataDirectory));
}

PrefsStore PrefsStore::InMemory() {
    return PrefsStore(std::make_unique<MemoryPrefsStorage>());
}

template <typename T>
const T* PrefsStore::Find(std::string_view key) const {
    auto entry = entries_.find(key);
    return entry == entries_.end() ? nullptr : std::get_if<T>(&entry->second);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Preferences: refused a float that is not finite for \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto entry = entries_.find(key);
    if (entry != entries_.end()) {
        entries_.erase(entry);
        dirty_ = true;
    }
}

void PrefsStore::Set(std::string_view key, Value value) {
    auto entry = entries_.find(key);
    if (entry == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameValue(entry->second, value)) {
        entry->second = std::move(value);
        dirty_ = true;
    }
}

std::string PrefsStore::Serialize() const {
    json root;
    for (const auto& [name, text] : otherGroups_) {
        root[name] = json::parse(text);
    }
    for (const char* group : kGroups) {
        root[group] = json::object();
    }
    for (const auto& entry : entries_) {
        json& group = root[kGroups[entry.second.index()]];
        std::visit([&](const auto& typed) { group[entry.first] = typed; }, entry.second);
    }
    // Replacing bad UTF-8 keeps one odd string from making the whole file unwritable.
    return root.dump(2, ' ', false, json::error_handler_t::replace);
}

bool PrefsStore::Save() {
    if (!dirty_) {
        return true;
    }
    if (!writable_) {
        return false;
    }
    std::string problem = storage_->Write(Serialize());
    if (!problem.empty()) {
        if (!lastSaveFailed_) {
            Log::Error("Preferences: could not save " + storage_->Location() + " (" + problem +
                       "); the changes are kept and saving will be tried again");
        }
        lastSaveFailed_ = true;
        return false;
    }
    lastSaveFailed_ = false;
    dirty_ = false;
    return true;
}

void PrefsStore::Load() {
    PrefsReadResult read = storage_->Read();
    if (read.status == PrefsReadResult::Status::Missing) {
        return;
    }
    if (read.status == PrefsReadResult::Status::Failed) {
        writable_ = false;
        Log::Error("Preferences: " + read.problem + "; using defaults and leaving " + storage_->Location() +
                   " untouched for this run");
        return;
    }
    Entries loaded;
    std::map<std::string, std::string, std::less<>> otherGroups;
    std::string damage = ParseEntries(read.content, loaded, otherGroups);
    if (!damage.empty()) {
        KeepAside(damage);
        return;
    }
    entries_ = std::move(loaded);
    otherGroups_ = std::move(otherGroups);
}

void PrefsStore::KeepAside(const std::string& damage) {
    std::string problem = storage_->KeepAside();
    if (!problem.empty()) {
        writable_ = false;
        Log::Error("Preferences: " + storage_->Location() + " is damaged (" + damage +
                   ") and could not be kept aside (" + problem +
                   "); using defaults and not saving over it for "
                   "this run");
        return;
    }
    Log::Error("Preferences: " + storage_->Location() + " is damaged (" + damage + "); kept it aside as " +
               storage_->AsideLocation() + " and using defaults");
}

}  // namespace octo
