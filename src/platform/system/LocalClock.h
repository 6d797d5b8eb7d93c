#pragma once

#include <chrono>
#include <string>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// A date and time on the player's local clock, to the millisecond.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

// The earliest date and time: 1 January of the year 1. Any moment of the game lies long after it.
inline constexpr LocalDateTime kMinLocalDateTime{
    std::chrono::local_days{std::chrono::year{1} / std::chrono::January / 1}};

// "YYYY-MM-DDTHH:MM:SS.mmm".
std::string ToText(LocalDateTime time);

// The local date and time as the game reads it. Simulated unless told otherwise: a fixed start plus
// the world's clock, so that a headless run reads the same times on every machine and a test can step
// over a gap of seconds. A back end with a real window switches it to the system clock.
class LocalClock : public WorldService {
public:
    static constexpr LocalDateTime kSimulatedStart{
        std::chrono::local_days{std::chrono::year{2024} / std::chrono::June / 1} + std::chrono::hours{9}};

    explicit LocalClock(World& world) : world_(&world) {}

    LocalDateTime Now() const;
    // The day in Coordinated Universal Time, which is the same for every player at once. The simulated
    // clock has no zone: its day is its date.
    std::chrono::sys_days UtcToday() const;
    void UseSystemClock() { system_ = true; }
    // Where the simulated clock starts, so that a test can play a game across a midnight of its choice.
    void StartAt(LocalDateTime start) { start_ = start; }

private:
    const World* world_;
    LocalDateTime start_ = kSimulatedStart;
    bool system_ = false;
};

}  // namespace octo
