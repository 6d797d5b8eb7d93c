// The clip table, assets/clips.json, as the game reads it at start.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "audio/ClipTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return octo::fuzz::ReadContent(data, size, "clips.json", octo::ParseClipTable);
}
