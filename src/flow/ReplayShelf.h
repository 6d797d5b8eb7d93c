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

class World;

// The folder of replays in the data directory: each finished game as game-N.replay (N counting up),
// of which the ten most recent and the best (the highest score, the first to reach it) are kept. Without
// a folder, as for the bot without a data directory and in the browser, nothing is kept.
class ReplayShelf : public WorldService {
public:
    static constexpr std::size_t kRecentGames = 10;

    explicit ReplayShelf(World& /*world*/) {}

    void SetFolder(std::filesystem::path folder, PrefsFileOperations files = {});
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }

    // Writes the game as the newest file, crash-safe, then removes those no longer kept. Empty when it
    // worked or there is no folder, else what went wrong.
    std::string Keep(const Replay& game);
    // The numbers of the files there now, oldest first.
    std::vector<std::uint64_t> Kept() const;

    static std::string FileName(std::uint64_t number);

private:
    void RemoveSurplus(const std::vector<std::uint64_t>& numbers);

    std::optional<std::filesystem::path> folder_;
    PrefsFileOperations files_;
};

}  // namespace octo
