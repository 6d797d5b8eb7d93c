#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "ColourVision.h"
#include "platform/core/Color.h"
#include "rules/Patterns.h"

namespace octo::palette {

// The cube colours a player must tell apart: Red to Pink. Gray is no colour of a piece but its state
// when it fits nowhere, and shows no mark.
constexpr std::size_t kCubeColorCount = Patterns::MarkCount;

// The colour-blind palette must stand at least this far apart under every simulation.
constexpr double kLeastColourBlindDifference = 20;

// The two closest of the palette's cube colours, as seen with the deficiency (or with full colour vision
// when there is none).
struct ClosestPair {
    std::size_t first = 0;
    std::size_t second = 0;
    double difference = 0;
};
ClosestPair Closest(std::span<const Color32> palette, std::optional<Deficiency> deficiency);

// A table of the closest pair of both shipped palettes under each simulation, one line a palette.
std::string Report(const Patterns& patterns);

}  // namespace octo::palette
