#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace octo {

// Files a person writes or edits by hand: the preferences, the content, scripts. Ours are a few KB.
inline constexpr std::size_t kTextFileLimit = std::size_t{1} << 20;
// Sounds and typefaces: larger than any text, still far from what would exhaust a phone's memory.
inline constexpr std::size_t kAssetFileLimit = std::size_t{64} << 20;

// A file read from outside the program, whole, or why it was not.
struct RegularFile {
    enum class Status { Read, Missing, Refused };

    Status status = Status::Missing;
    std::string content;
    // Words that follow the file's name in a message: "is not a regular file". Given when missing too,
    // for a caller to whom a missing file is as wrong as any other.
    std::string problem;

    explicit operator bool() const { return status == Status::Read; }
    // The same bytes, for the readers of binary formats.
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()};
    }
};

// Only a regular file is read, a link to one included: a pipe would hold the game until someone writes
// to it, a device such as /dev/zero never ends, a folder has no bytes. A file above `limit` bytes is
// refused, and so is one that grows past it while being read. Missing only when nothing has the name.
RegularFile ReadRegularFile(const std::filesystem::path& file, std::size_t limit);
// How a refusal for size reads: "is larger than 1 MiB".
std::string LargerThan(std::size_t limit);

}  // namespace octo
