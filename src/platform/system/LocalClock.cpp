/*
 * Reads the time from the system clock shifted to local time, or from a start time plus the
 * world's run time, and writes such times as text.
 */
#include "platform/system/LocalClock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/World.h"

namespace octo {
namespace {

using TickDuration = std::chrono::duration<Ticks, std::ratio<1, kTicksPerSecond>>;

LocalDateTime SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch());
    // local_time carries no zone, so the offset goes into the count itself: with tm_gmtoff at
    // 7200, 10:00 UTC reads as 12:00.
    return LocalDateTime{sinceEpoch + std::chrono::seconds{local.tm_gmtoff}};
}

}  // namespace

std::string ToText(LocalDateTime time) {
    // Rounding down rather than toward zero keeps the time of day non-negative for dates before
    // 1970 too.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

LocalDateTime LocalClock::Now() const {
    if (system_) {
        return SystemNow();
    }
    return start_ + std::chrono::floor<std::chrono::milliseconds>(TickDuration{world_->RunTime()});
}

std::chrono::sys_days LocalClock::UtcToday() const {
    if (system_) {
        return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    }
    // The local day count is relabelled as a UTC day with no shift: 1 June 09:00 gives 1 June.
    return std::chrono::sys_days{std::chrono::floor<std::chrono::days>(Now()).time_since_epoch()};
}

}  // namespace octo
