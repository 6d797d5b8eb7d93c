#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace octo {

// The game of a day that every player shares: its seed follows from the date alone, by a function
// anyone can work out by hand, so that the same day draws the same pieces on every machine.
class DailyGame {
public:
    // How many days of daily bests the preferences keep, the newest day counted in.
    static constexpr int kDaysKept = 30;

    // The day of "YYYY-MM-DD" (four digits, two, two; a day the calendar has); none for anything else.
    static std::optional<std::chrono::sys_days> ParseDate(std::string_view text);
    // "YYYY-MM-DD".
    static std::string DateText(std::chrono::sys_days day);
    // The 64-bit FNV-1a hash of the eight digits YYYYMMDD: starting from 14695981039346656037, for each
    // digit's ASCII byte in turn, exclusive-or the byte in, then multiply by 1099511628211 (modulo 2^64).
    static std::uint64_t Seed(std::chrono::sys_days day);
};

}  // namespace octo
