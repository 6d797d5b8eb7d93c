#include "flow/ReplayShelf.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ReadNumber.h"
#include "platform/core/RegularFile.h"
#include "platform/core/World.h"
#include "platform/system/StorageWriter.h"

namespace octo {
namespace {

constexpr std::string_view kPrefix = "game-";
constexpr std::string_view kSuffix = ".replay";

std::optional<std::uint64_t> NumberOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    std::uint64_t number = 0;
    return ReadNumber(digits, number) ? std::optional(number) : std::nullopt;
}

}  // namespace

ReplayShelf::ReplayShelf(World& world) : writer_(world.Service<StorageWriter>()) {}

void ReplayShelf::SetFolder(std::filesystem::path folder, PrefsFileOperations files) {
    folder_ = std::move(folder);
    files_ = std::move(files);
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

// The listing, the write and the removals all happen on the writer: each reads the folder as the
// writes handed before it left it.
void ReplayShelf::Keep(const Replay& game) {
    if (!folder_) {
        return;
    }
    writer_.Append(
        [folder = *folder_, files = files_, text = game.Write()] { return Write(folder, files, text); },
        [](const std::string& problem) {
            if (!problem.empty()) {
                Log::Error("the game's replay was not kept: " + problem);
            }
        });
}

std::string ReplayShelf::Write(const std::filesystem::path& folder, const PrefsFileOperations& files,
                               const std::string& text) {
    std::vector<std::uint64_t> numbers = Kept(folder);
    const std::uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    if (std::string problem = ReplaceFile(files, folder / "replay.tmp", folder / FileName(next), text);
        !problem.empty()) {
        return problem;
    }
    numbers.push_back(next);
    RemoveSurplus(folder, files, numbers);
    return {};
}

// A file that cannot be read as a replay is no one's best: it goes once it is no longer recent.
void ReplayShelf::RemoveSurplus(const std::filesystem::path& folder, const PrefsFileOperations& files,
                                const std::vector<std::uint64_t>& numbers) {
    if (numbers.size() <= kRecentGames) {
        return;
    }
    const std::size_t older = numbers.size() - kRecentGames;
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
    for (std::size_t i = 0; i < older; ++i) {
        if (numbers[i] != best) {
            files.remove(folder / FileName(numbers[i]));
        }
    }
}

}  // namespace octo
