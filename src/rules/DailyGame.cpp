/*
 * Converts calendar days to and from their ten-character text, and derives a day's seed from that
 * text. Seed hashes what DateText prints, so the padding and the order of year, month and day are
 * part of the seed: changing them would change the pieces of a daily game.
 */
#include "rules/DailyGame.h"

#include <cctype>
#include <cstdio>

namespace octo {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// The digits at [first, first + count) as a number; none when any is no digit.
std::optional<int> Digits(std::string_view text, std::size_t first, std::size_t count) {
    int number = 0;
    // Nothing here checks the length, so text must reach to first + count; ParseDate sees to that
    // by asking for ten characters first.
    for (std::size_t i = first; i < first + count; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

}  // namespace

std::optional<std::chrono::sys_days> DailyGame::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const std::optional<int> year = Digits(text, 0, 4);
    const std::optional<int> month = Digits(text, 5, 2);
    const std::optional<int> day = Digits(text, 8, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // The digits of 2023-02-30 pass up to here, and the conversion below would make 2 March of
    // them.
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days{date};
}

std::string DailyGame::DateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::uint64_t DailyGame::Seed(std::chrono::sys_days day) {
    const std::string date = DateText(day);
    std::uint64_t hash = kFnvOffset;
    for (const char c : date) {
        // The dashes stay out of the hash: 2024-03-05 goes in as the eight bytes 20240305.
        if (c == '-') {
            continue;
        }
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

}  // namespace octo
