#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/prefs/PrefsFileOperations.h"
#include "rules/Replay.h"

namespace octo {

class PrefsStore;
class StorageWriter;
class World;

// The folder of replays in the data directory: each finished game as game-N.replay (N counting up),
// of which the ten most recent and the best (the highest score, the first to reach it) are kept. Without
// a folder, as for the bot without a data directory and in the browser, nothing is kept. The replays
// give way to the preferences: a save of them that finds the disk full deletes replays, the oldest
// first, never the best, until it is written; a replay that finds the disk full does the same for itself.
// Every listing, write and deletion of the folder happens on the storage writer, one after another, and
// the shelf keeps no list of its own: each reads the folder as the ones before it left it.
class ReplayShelf : public WorldService {
public:
    static constexpr std::size_t kRecentGames = 10;
    // The shelf's folder in the data directory.
    static constexpr const char* kFolderName = "replays";

    explicit ReplayShelf(World& world);

    // And makes the world's preferences delete the folder's replays when the disk is full.
    void SetFolder(std::filesystem::path folder, PrefsFileOperations files = {});
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }

    // Hands the writer the game, to be written as the newest file, crash-safe, after which those no
    // longer kept are removed. A write that fails is said in an error line on the frame after it.
    void Keep(const Replay& game);
    // The numbers of the files there now, oldest first.
    std::vector<std::uint64_t> Kept() const;

    static std::string FileName(std::uint64_t number);
    // The newest replay kept in the folder; none when it holds none.
    static std::optional<std::filesystem::path> Newest(const std::filesystem::path& folder);

private:
    static std::vector<std::uint64_t> Kept(const std::filesystem::path& folder);
    static std::string Write(const std::filesystem::path& folder, const PrefsFileOperations& files,
                             const std::string& text);
    // The highest score there, the first to reach it; none when no file reads as a replay.
    static std::optional<std::uint64_t> Best(const std::filesystem::path& folder,
                                             const std::vector<std::uint64_t>& numbers);
    // Deletes the oldest file but the best; false when there is no other, or it would not go.
    static bool MakeRoom(const std::filesystem::path& folder, const PrefsFileOperations& files);
    static void RemoveSurplus(const std::filesystem::path& folder, const PrefsFileOperations& files,
                              const std::vector<std::uint64_t>& numbers);

    StorageWriter& writer_;
    PrefsStore& prefs_;
    std::optional<std::filesystem::path> folder_;
    PrefsFileOperations files_;
    // The last game's replay could not be kept: the next failure is not said again.
    bool keepFailed_ = false;
};

}  // namespace octo
