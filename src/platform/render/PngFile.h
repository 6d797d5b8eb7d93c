#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace octo {

// An RGBA picture, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
};

// Writes the picture as a PNG file; false, with the reason, when it cannot.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace octo
