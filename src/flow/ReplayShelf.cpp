/*
 * Stores finished games as numbered files in one folder and thins them out after each addition.
 * The folder itself is the only record: Keep lists it through Kept, takes the next number, writes
 * the game and passes the list on to RemoveSurplus, which reads the scores back from the files.
 * Until SetFolder has been called, Kept and Keep return empty results and touch no file.
 */
#include "flow/ReplayShelf.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/ReadNumber.h"
#include "platform/core/RegularFile.h"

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

void ReplayShelf::SetFolder(std::filesystem::path folder, PrefsFileOperations files) {
    folder_ = std::move(folder);
    files_ = std::move(files);
}

std::string ReplayShelf::FileName(std::uint64_t number) {
    return std::string(kPrefix) + std::to_string(number) + std::string(kSuffix);
}

std::vector<std::uint64_t> ReplayShelf::Kept() const {
    std::vector<std::uint64_t> numbers;
    if (!folder_) {
        return numbers;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder_, error)) {
        if (const std::optional<std::uint64_t> number = NumberOf(entry.path().filename().string())) {
            numbers.push_back(*number);
        }
    }
    // Directory order is unspecified, and both Keep and RemoveSurplus need the newest number last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string ReplayShelf::Keep(const Replay& game) {
    if (!folder_) {
        return {};
    }
    std::vector<std::uint64_t> numbers = Kept();
    const std::uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    if (std::string problem =
            ReplaceFile(files_, *folder_ / "replay.tmp", *folder_ / FileName(next), game.Write());
        !problem.empty()) {
        // A failed write returns before anything is removed, so it costs no older game.
        return problem;
    }
    numbers.push_back(next);
    RemoveSurplus(numbers);
    return {};
}

// A file that cannot be read as a replay is no one's best: it goes once it is no longer recent.
void ReplayShelf::RemoveSurplus(const std::vector<std::uint64_t>& numbers) {
    if (numbers.size() <= kRecentGames) {
        return;
    }
    // With 12 files this is 2: only the two lowest numbers may go, yet all 12 compete for best.
    const std::size_t older = numbers.size() - kRecentGames;
    std::optional<std::uint64_t> best;
    // Below zero, so that a game with score 0 can still be the best.
    int bestScore = -1;
    for (const std::uint64_t number : numbers) {
        const RegularFile read = ReadRegularFile(*folder_ / FileName(number), kTextFileLimit);
        std::string error;
        const std::optional<Replay> replay = read ? Replay::Parse(read.content, error) : std::nullopt;
        if (replay && replay->score > bestScore) {
            bestScore = replay->score;
            best = number;
        }
    }
    for (std::size_t i = 0; i < older; ++i) {
        // An empty best equals no number, so when no file parses every older one goes.
        if (numbers[i] != best) {
            files_.remove(*folder_ / FileName(numbers[i]));
        }
    }
}

}  // namespace octo
