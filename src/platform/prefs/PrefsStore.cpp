#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/FilePrefsStorage.h"
#include "platform/prefs/MendedJson.h"

namespace octo {
namespace {

using json = nlohmann::json;
using Value = PrefsStore::Value;
using Entries = PrefsStore::Entries;
using ReadValue = std::optional<Value> (*)(const json&);

// Group names by the index of the type in Value.
constexpr const char* kGroups[] = {"ints", "floats", "strings"};
// The store's own groups nest one level deep. A newer game's group may nest further, but the group is
// kept by writing it out, which takes a step down the stack for every level: a group nested deeper
// than this is damage, not a file that must bring the game down.
constexpr int kMaxDepth = 64;

// How many levels a value nests, counted without recursion and no further than past kMaxDepth.
int Depth(const json& value) {
    std::vector<std::pair<const json*, int>> open{{&value, value.is_structured() ? 1 : 0}};
    int deepest = 0;
    while (!open.empty() && deepest <= kMaxDepth) {
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const json& child : *node) {
            if (child.is_structured()) {
                open.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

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

using Groups = std::map<std::string, std::string, std::less<>>;

// Takes the group's good entries; each bad one is left out and said in problems. A key already taken
// by another group goes into twice.
void ReadGroup(const json& root, const std::string& name, ReadValue read, Entries& entries,
               std::set<std::string>& twice, std::vector<std::string>& problems) {
    auto group = root.find(name);
    if (group == root.end()) {
        return;
    }
    if (!group->is_object()) {
        problems.push_back("\"" + name + "\" is not an object; left it out");
        return;
    }
    for (auto entry = group->begin(); entry != group->end(); ++entry) {
        std::optional<Value> value = read(entry.value());
        if (!value) {
            problems.push_back("\"" + name + "\" has a bad value for \"" + entry.key() + "\"; left it out");
        } else if (!entries.emplace(entry.key(), std::move(*value)).second) {
            twice.insert(entry.key());
        }
    }
}

// Takes out the member the damage is in, and says so in problems.
void LeaveOut(json& root, const JsonDamage& damage, std::vector<std::string>& problems) {
    std::string holder;
    json* object = &root;
    for (size_t level = 0; level + 1 < damage.path.size(); ++level) {
        holder += (level > 0 ? ".\"" : "\"") + damage.path[level] + "\"";
        // Gone when a key given twice above it took it out already.
        if (object != nullptr) {
            auto member = object->find(damage.path[level]);
            object = member != object->end() && member->is_object() ? &*member : nullptr;
        }
    }
    if (object != nullptr) {
        object->erase(damage.path.back());
    }
    problems.push_back((holder.empty() ? "the file" : holder) + " has " + damage.what + " for \"" +
                       damage.path.back() + "\"; left it out");
}

// Reads what is sound, entry by entry, and returns what is wrong with the rest: a text that is no JSON
// object gives nothing. Missing groups are fine (an empty store may be written as {}). Unknown top-level
// keys are no damage: a file from a newer game that adds a group still gives this one its entries, and
// keeps the group.
std::vector<std::string> ParseEntries(std::string_view text, Entries& entries, Groups& otherGroups) {
    try {
        MendedJson mended = MendedJson::Of(text, kMaxDepth);
        json root = json::parse(mended.text, nullptr, false);
        if (root.is_discarded()) {
            return {"it is not JSON"};
        }
        if (!root.is_object()) {
            return {"it is not a JSON object"};
        }
        std::vector<std::string> problems;
        for (const JsonDamage& damage : mended.damage) {
            LeaveOut(root, damage, problems);
        }
        std::set<std::string> twice;
        const ReadValue readers[] = {ReadInt, ReadFloat, ReadString};
        for (size_t group = 0; group < std::size(kGroups); ++group) {
            ReadGroup(root, kGroups[group], readers[group], entries, twice, problems);
        }
        // A key holds one value, and the groups are read in the order of kGroups, so the first group's
        // value is the one kept: an int before a float before a string. The game keeps its progress (the
        // best, the counts) in ints, so a stray copy in another group never costs it.
        for (const std::string& key : twice) {
            problems.push_back("\"" + key + "\" is in more than one group; kept the one in \"" +
                               kGroups[entries.find(key)->second.index()] + "\"");
        }
        for (auto member = root.begin(); member != root.end(); ++member) {
            if (std::find(std::begin(kGroups), std::end(kGroups), member.key()) != std::end(kGroups)) {
                continue;
            }
            if (Depth(member.value()) > kMaxDepth) {
                problems.push_back("\"" + member.key() + "\" nests deeper than " + std::to_string(kMaxDepth) +
                                   " levels; left it out");
            } else {
                otherGroups.emplace(member.key(), member.value().dump());
            }
        }
        return problems;
    } catch (const json::exception& error) {
        entries.clear();
        otherGroups.clear();
        return {error.what()};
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

const PrefsStore::IntGroup& PrefsStore::Group(std::string_view name) {
    assert(std::find(std::begin(kGroups), std::end(kGroups), name) == std::end(kGroups));
    auto opened = groups_.find(name);
    if (opened != groups_.end()) {
        return opened->second;
    }
    IntGroup& group = groups_[std::string(name)];
    auto stored = otherGroups_.find(name);
    if (stored == otherGroups_.end()) {
        return group;
    }
    const json root = json::object({{stored->first, json::parse(stored->second)}});
    otherGroups_.erase(stored);
    Entries entries;
    std::set<std::string> twice;
    std::vector<std::string> problems;
    ReadGroup(root, std::string(name), ReadInt, entries, twice, problems);
    for (const auto& [key, value] : entries) {
        group.emplace(key, std::get<int>(value));
    }
    if (!problems.empty()) {
        KeepAside(readText_, problems);
    }
    return group;
}

void PrefsStore::SetGroup(std::string_view name, IntGroup entries) {
    // Read first, so that damage in the stored group is told and kept aside before it is replaced.
    Group(name);
    IntGroup& group = groups_.find(name)->second;
    if (group != entries) {
        group = std::move(entries);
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
    for (const auto& [name, group] : groups_) {
        root[name] = json::object();
        for (const auto& [key, value] : group) {
            root[name][key] = value;
        }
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
    std::string text = Serialize();
    dirty_ = false;
    if (writer_ == nullptr) {
        return Saved(storage_->Write(text));
    }
    // Only the newest text matters, so one the writer has not reached yet gives way to this one.
    writer_->Replace(
        storage_->Location(),
        [storage = storage_.get(), text = std::move(text)] { return storage->Write(text); },
        [this](const std::string& problem) { Saved(problem); });
    return true;
}

void PrefsStore::MakeRoomWith(std::function<bool()> makeRoom) {
    if (writer_ == nullptr) {
        storage_->MakeRoomWith(std::move(makeRoom));
        return;
    }
    writer_->Append(
        [storage = storage_.get(), makeRoom = std::move(makeRoom)]() mutable {
            storage->MakeRoomWith(std::move(makeRoom));
            return std::string();
        },
        [](const std::string& /*problem*/) {});
}

bool PrefsStore::Saved(const std::string& problem) {
    if (!problem.empty()) {
        if (!lastSaveFailed_) {
            Log::Error("Preferences: could not save " + storage_->Location() + " (" + problem +
                       "); the changes are kept and saving will be tried again");
        }
        lastSaveFailed_ = true;
        dirty_ = true;
        return false;
    }
    lastSaveFailed_ = false;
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
    const std::vector<std::string> damage = ParseEntries(read.content, entries_, otherGroups_);
    if (!otherGroups_.empty()) {
        readText_ = read.content;
    }
    if (!damage.empty()) {
        KeepAside(read.content, damage);
    }
}

void PrefsStore::KeepAside(std::string_view text, const std::vector<std::string>& damage) {
    for (const std::string& problem : damage) {
        Log::Error("Preferences: " + storage_->Location() + " is damaged: " + problem);
    }
    const std::string kept = entries_.empty() ? "using defaults" : "using the other entries";
    std::string problem = storage_->KeepAside(text);
    if (!problem.empty()) {
        writable_ = false;
        Log::Error("Preferences: the damaged " + storage_->Location() + " could not be kept aside (" +
                   problem + "); " + kept + " and not saving over it for this run");
        return;
    }
    // The next save replaces the damaged text with what was sound in it.
    dirty_ = true;
    Log::Error("Preferences: kept a copy of the damaged " + storage_->Location() + " as " +
               storage_->AsideLocation() + "; " + kept);
}

}  // namespace octo
