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

class StorageWriter;
class World;

// The folder of replays in the data directory: each finished game as game-N.replay (N counting up),
// of which the ten most recent and the best (the highest score, the first to reach it) are kept. Without
// a folder, as for the bot without a data directory and in the browser, nothing is kept.
class ReplayShelf : public WorldService {
public:
    static constexpr std::size_t kRecentGames = 10;

    explicit ReplayShelf(World& world);

    void SetFolder(std::filesystem::path folder, PrefsFileOperations files = {});
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }

    // Hands the writer the game, to be written as the newest file, crash-safe, after which those no
    // longer kept are removed. A write that fails is said in an error line on the frame after it.
    void Keep(const Replay& game);
    // The numbers of the files there now, oldest first.
    std::vector<std::uint64_t> Kept() const;

    static std::string FileName(std::uint64_t number);

private:
    static std::vector<std::uint64_t> Kept(const std::filesystem::path& folder);
    static std::string Write(const std::filesystem::path& folder, const PrefsFileOperations& files,
                             const std::string& text);
    static void RemoveSurplus(const std::filesystem::path& folder, const PrefsFileOperations& files,
                              const std::vector<std::uint64_t>& numbers);

    StorageWriter& writer_;
    std::optional<std::filesystem::path> folder_;
    PrefsFileOperations files_;
};

}  // namespace octo
