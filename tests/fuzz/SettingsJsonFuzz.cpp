// The game's settings, assets/settings.json, as the game reads it at start.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "ads/SettingsContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return octo::fuzz::ReadContent(data, size, "settings.json", octo::SettingsContent::Parse);
}
