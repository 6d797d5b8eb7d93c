/*
 * Makes and recognizes the names of damaged copies and picks which to drop. The time is in UTC
 * with fixed-width fields from year down to millisecond, so sorting the names of one base as text
 * sorts them by age, which Surplus relies on.
 */
#include "platform/prefs/DamagedCopies.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace octo {
namespace {

constexpr std::string_view kMark = ".damaged-";

std::string TimeText(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part within the second: 1500123 ms since the epoch leaves 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

std::string DamagedCopies::NewName(std::string_view base, std::chrono::system_clock::time_point now,
                                   const std::vector<std::string>& taken) {
    const std::string stamped = std::string(base) + std::string(kMark) + TimeText(now);
    std::string name = stamped;
    for (int again = 1; std::find(taken.begin(), taken.end(), name) != taken.end(); ++again) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%02d", again);
        name = stamped + suffix;
    }
    return name;
}

bool DamagedCopies::IsCopyOf(std::string_view base, std::string_view name) {
    // Strictly longer, so a name that stops right after the mark, with no time, is no copy.
    return name.size() > base.size() + kMark.size() && name.starts_with(base) &&
           name.substr(base.size()).starts_with(kMark);
}

std::vector<std::string> DamagedCopies::Surplus(std::vector<std::string> names) {
    if (names.size() <= kKept) {
        return {};
    }
    std::sort(names.begin(), names.end());
    // Of 7 names the first 7 - 5 = 2 remain, the oldest. The early return above keeps this
    // subtraction from wrapping below zero.
    names.resize(names.size() - kKept);
    return names;
}

}  // namespace octo
