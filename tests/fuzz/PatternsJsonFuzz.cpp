// The shape list and the block colours, assets/patterns.json, as the game reads it at start.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "rules/Patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return octo::fuzz::ReadContent(data, size, "patterns.json", octo::Patterns::Parse);
}
