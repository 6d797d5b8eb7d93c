#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStorage.h"
#include "platform/system/StorageWriter.h"

namespace octo {

// The player's settings and progress: typed entries by key, read with a default.
// A key holds one value of one type; setting it with another type replaces it, and reading it as another type
// gives the default. Reads happen during frames, so they look keys up without allocating.
// Changes stay in memory until Save(), which the frame loop calls at the end of a frame that changed
// something and at once on focus loss and quit. In a world the store saves through the world's storage
// writer, off the frame; on its own (a tool, a check of the format) it writes at once.
class PrefsStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;
    using IntGroup = std::map<std::string, int, std::less<>>;

    // Loads at once, entry by entry: a damaged entry (a number no double holds, a string that cannot be
    // read and a key given twice in a group included) is left out with an error line, a text that is no
    // JSON object (or one nested more than 64 levels deep) gives none, and a copy of damaged text is kept
    // aside by the storage. A key in more than one group keeps its int, else its float.
    explicit PrefsStore(std::unique_ptr<PrefsStorage> storage);
    // prefs.json in the data directory.
    static PrefsStore InDirectory(const std::filesystem::path& dataDirectory);
    // Starts empty and never touches the disk.
    static PrefsStore InMemory();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // The file cannot hold NaN or infinity, so such a value is refused with an error line.
    void SetFloat(std::string_view key, float value);
    // Strings are UTF-8; bytes that are not valid UTF-8 are saved as U+FFFD.
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // A group of ints of its own beside the typed ones, by a name the game gives it (the best of each
    // day, say): read from the stored group of that name the first time it is asked for, where a member
    // that is no int is left out with an error line and the damaged text kept aside, as in the typed
    // groups. Empty when there is none.
    const IntGroup& Group(std::string_view name);
    void SetGroup(std::string_view name, IntGroup entries);

    // From now on saves hand their text to the writer, which must outlive the store's saves.
    void SaveThrough(StorageWriter& writer) { writer_ = &writer; }
    // From now on a save that finds the disk full frees space this way and writes again before anything
    // else is written. The storage hears of it on the thread its saves run on, after the saves handed so far.
    void MakeRoomWith(std::function<bool()> makeRoom);

    // True while there are changes not yet saved or handed to the writer, including after a failed save.
    bool IsDirty() const { return dirty_; }
    // Writes only when dirty. Returns true when the storage now holds every entry, or the writer has
    // them. A failed write logs an error (once until a write works again, so a broken disk does not flood
    // the log) and makes the store dirty again so the next save tries again; through the writer, that
    // happens when its result comes back to the frame.
    bool Save();
    // The text a save writes: {"ints":{…},"floats":{…},"strings":{…}}, and the other groups beside them.
    std::string Serialize() const;

    const PrefsStorage& Storage() const { return *storage_; }

private:
    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Load();
    void KeepAside(std::string_view text, const std::vector<std::string>& damage);
    // What came of a write: a failure is logged and leaves the store dirty, to be tried again.
    bool Saved(const std::string& problem);

    std::unique_ptr<PrefsStorage> storage_;
    StorageWriter* writer_ = nullptr;
    Entries entries_;
    // Top-level groups not asked for as a Group, as their JSON text: a newer game's, written back as read.
    std::map<std::string, std::string, std::less<>> otherGroups_;
    std::map<std::string, IntGroup, std::less<>> groups_;
    // The text read, while a group in it may still turn out damaged and a copy of it must be kept aside.
    std::string readText_;
    bool dirty_ = false;
    // Off when the stored text could not be read or kept aside: writing would destroy what the player has.
    bool writable_ = true;
    bool lastSaveFailed_ = false;
};

}  // namespace octo
