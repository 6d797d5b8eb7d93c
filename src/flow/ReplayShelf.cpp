#include "flow/ReplayShelf.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ReadNumber.h"
#include "platform/core/RegularFile.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/ReplaceMakingRoom.h"
#include "platform/system/StorageWriter.h"

namespace octo {
namespace {

constexpr std::string_view kPrefix = "game-";
constexpr std::string_view kSuffix = ".replay";

std::optional<std::uint64_t> NumberOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    // The length cannot wrap below zero: the suffix starts with a dot, which the prefix lacks, so
    // the two never overlap in a name that passed both tests.
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    std::uint64_t number = 0;
    return ReadNumber(digits, number) ? std::optional(number) : std::nullopt;
}

}  // namespace

ReplayShelf::ReplayShelf(World& world) : writer_(world.Service<StorageWriter>()), prefs_(world.Prefs()) {}

void ReplayShelf::SetFolder(std::filesystem::path folder, PrefsFileOperations files) {
    folder_ = std::move(folder);
    files_ = std::move(files);
    prefs_.MakeRoomWith([folder = *folder_, files = files_] { return MakeRoom(folder, files); });
}

std::string ReplayShelf::FileName(std::uint64_t number) {
    return std::string(kPrefix) + std::to_string(number) + std::string(kSuffix);
}

std::vector<std::uint64_t> ReplayShelf::Kept() const {
    return folder_ ? Kept(*folder_) : std::vector<std::uint64_t>();
}

std::vector<std::uint64_t> ReplayShelf::Kept(const std::filesystem::path& folder) {
    std::vector<std::uint64_t> numbers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const std::optional<std::uint64_t> number = NumberOf(entry.path().filename().string())) {
            numbers.push_back(*number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<std::filesystem::path> ReplayShelf::Newest(const std::filesystem::path& folder) {
    const std::vector<std::uint64_t> numbers = Kept(folder);
    if (numbers.empty()) {
        return std::nullopt;
    }
    return folder / FileName(numbers.back());
}

// The listing, the write and the removals all happen on the writer: each reads the folder as the
// writes handed before it left it.
void ReplayShelf::Keep(const Replay& game) {
    if (!folder_) {
        return;
    }
    writer_.Append(
        [folder = *folder_, files = files_, text = game.Write()] { return Write(folder, files, text); },
        [this](const std::string& problem) {
            // A disk that stays full would say it after every game.
            if (!problem.empty() && !keepFailed_) {
                Log::Error("the game's replay was not kept: " + problem);
            }
            keepFailed_ = !problem.empty();
        });
}

// A disk too full for the newest game makes room from the oldest: they would go before it anyway.
std::string ReplayShelf::Write(const std::filesystem::path& folder, const PrefsFileOperations& files,
                               const std::string& text) {
    const std::vector<std::uint64_t> numbers = Kept(folder);
    const std::uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    if (std::string problem = ReplaceFileMakingRoom(
            files, [&folder, &files] { return MakeRoom(folder, files); }, folder / "replay.tmp",
            folder / FileName(next), text);
        !problem.empty()) {
        return problem;
    }
    RemoveSurplus(folder, files, Kept(folder));
    return {};
}

// A file that cannot be read as a replay is no one's best: it goes once it is no longer recent.
std::optional<std::uint64_t> ReplayShelf::Best(const std::filesystem::path& folder,
                                               const std::vector<std::uint64_t>& numbers) {
    std::optional<std::uint64_t> best;
    int bestScore = -1;
    for (const std::uint64_t number : numbers) {
        const RegularFile read = ReadRegularFile(folder / FileName(number), kTextFileLimit);
        std::string error;
        const std::optional<Replay> replay = read ? Replay::Parse(read.content, error) : std::nullopt;
        if (replay && replay->score > bestScore) {
            bestScore = replay->score;
            best = number;
        }
    }
    return best;
}

void ReplayShelf::RemoveSurplus(const std::filesystem::path& folder, const PrefsFileOperations& files,
                                const std::vector<std::uint64_t>& numbers) {
    if (numbers.size() <= kRecentGames) {
        return;
    }
    const std::size_t older = numbers.size() - kRecentGames;
    const std::optional<std::uint64_t> best = Best(folder, numbers);
    for (std::size_t i = 0; i < older; ++i) {
        if (numbers[i] != best) {
            files.remove(folder / FileName(numbers[i]));
        }
    }
}

// Runs on the writer, within the save that found the disk full, so that no write of the shelf's comes
// between: a file that would not go stops the save's tries.
bool ReplayShelf::MakeRoom(const std::filesystem::path& folder, const PrefsFileOperations& files) {
    const std::vector<std::uint64_t> numbers = Kept(folder);
    const std::optional<std::uint64_t> best = Best(folder, numbers);
    const auto oldest = std::find_if(numbers.begin(), numbers.end(),
                                     [&best](std::uint64_t number) { return number != best; });
    if (oldest == numbers.end()) {
        return false;
    }
    const std::filesystem::path file = folder / FileName(*oldest);
    files.remove(file);
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace octo
