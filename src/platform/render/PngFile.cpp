/*
 * Checks a picture's byte count, then lets stb_image_write encode it, setting error only on
 * failure.
 */
#include "platform/render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace octo {

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
    constexpr int kChannels = 4;
    // The encoder gets no buffer length, so a mismatch must stop here: 2 by 3 pixels need exactly
    // 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * kChannels) {
        error = "the picture's size does not match its pixels";
        return false;
    }
    // Rows are packed without padding, hence a stride of width * 4 bytes; 0 means failure.
    if (stbi_write_png(file.c_str(), picture.width, picture.height, kChannels, picture.rgba.data(),
                       picture.width * kChannels) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace octo
