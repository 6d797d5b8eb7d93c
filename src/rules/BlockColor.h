#pragma once

#include <cstdint>

namespace octo {

// The colour of a cube. Saved games carry the integer value, so the values must never change.
enum class BlockColor : std::int32_t { NONE = 0, Red, Yellow, Blue, Green, Purple, LightBlue, Pink, Gray };

// Saved texts carry colours as bare integers; this tells whether one names a colour at all.
constexpr bool IsBlockColor(std::int32_t value) {
    return value >= static_cast<std::int32_t>(BlockColor::NONE) &&
           value <= static_cast<std::int32_t>(BlockColor::Gray);
}

}  // namespace octo
