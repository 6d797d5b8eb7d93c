/*
 * Turns one 64-bit state into repeatable 32-bit draws and maps those onto integer ranges. Each
 * draw advances the state, so the number and order of calls decide what later callers get.
 */
#include "platform/core/Random.h"

namespace octo {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Random::Next() {
    std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    auto rot = static_cast<std::uint32_t>(old >> 59U);
    // The mask keeps the left shift below 32: with rot 0 both shifts are by 0, where a shift by 32
    // would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

// Lemire's multiply-and-reject: unbiased for every bound.
std::uint32_t Random::Below(std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // 2^32 mod bound through unsigned wrap-around: for bound 10 it is 6, so a low word of 0 to
        // 5 draws again.
        std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32U);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

std::uint64_t Random::NextSeed() {
    // Drawn in its own statement, since the operands of one expression have no fixed order.
    const std::uint64_t high = Next();
    return (high << 32U) | Next();
}

}  // namespace octo
