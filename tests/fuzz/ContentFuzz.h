#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "platform/core/Content.h"

namespace octo::fuzz {

// Reads the input as the text of the named content file: malformed content may only end in a
// ContentError that names the file. Any other exception escapes, and the fuzzer reports it.
template <class Reader>
int ReadContent(const std::uint8_t* data, std::size_t size, const char* file, Reader read) {
    const std::filesystem::path name(file);
    try {
        read(name, Text(data, size));
    } catch (const ContentError& error) {
        Require(std::string(error.what()).starts_with(name.string() + ": "),
                "a content error names its file");
    }
    return 0;
}

}  // namespace octo::fuzz
