#pragma once

#include <cstdint>

namespace octo {

// The game's one random generator (PCG32). Its own arithmetic, not the standard library's distributions,
// so that a seed gives the same game on every compiler and in the browser.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t SeedInUse() const { return seed_; }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A seed for a generator of its own, drawn from this one.
    std::uint64_t NextSeed();

private:
    std::uint32_t Next();
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace octo
