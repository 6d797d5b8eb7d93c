// The board scene's layout, assets/scene.json, as the game reads it at start.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "scenes/SceneContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return octo::fuzz::ReadContent(data, size, "scene.json", octo::SceneContent::Parse);
}
